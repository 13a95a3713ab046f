// SPDX-License-Identifier: MIT
// The wall display at 1920 x 1080: every open call on screen while the cards stay readable
// across a room, and past that the oldest that fit and a tile that counts the others.
#include "console_fixture.h"

#include "ui/monitoring/call_grid.h"
#include "ui/monitoring/monitoring_screen.h"
#include "ui/shell/window_shell.h"
#include "ui/widgets/banner_host.h"
#include "ui/widgets/banner_widget.h"
#include "ui/widgets/theme.h"

// Checks how the call grid uses a window of 1920 x 1080 pixels. Before each test, init builds a
// console, puts an app on its services and shows the window; cleanup hands both to closeWindow. A
// test stores its calls with openCalls, which writes to the database and has the list loaded, then
// reads the outcome from the grid on the current page. Card text may shrink as calls are added,
// but not below 28 pixels; past that point cards give way to a tile with the remaining count.
class TestWall : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleFixture> console;
    // Declared after console, so that it is destroyed first: the app was built on services that
    // console supplies.
    std::unique_ptr<ConsoleApp> app;

    CallGrid& grid() {
        auto* screen = qobject_cast<MonitoringScreen*>(app->window().shell()->currentPage());
        return *screen->grid();
    }
    /** `count` open calls, the first the oldest, all read in one go. */
    void openCalls(int count) {
        // Times rise by one second per call, from 1000 seconds before the clock's now, so call 0
        // (code 100, Masa 1) is the oldest and the order is unambiguous.
        for (int i = 0; i < count; ++i) {
            const Cagri call(QString::number(100 + i), QStringLiteral("Masa %1").arg(i + 1),
                             isoDateTimeText(console->clock.now().addSecs(-1000 + i)),
                             Durum::Active, QStringLiteral("1000"), QStringLiteral("Servis"),
                             QString(), QString(), 1);
            QVERIFY(DatabaseHelper::instance().insertCagri(call).ok());
        }
        // The rows went straight to the database, so the list must be loaded before the grid can
        // show them.
        console->calls.loadCallList();
    }

private slots:
    void init() {
        console = std::make_unique<ConsoleFixture>();
        app = std::make_unique<ConsoleApp>(console->services(), true);
        // Not full screen: the test's screen is smaller than the wall's.
        app->window().resize(1920, 1080);
        app->window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&app->window()));
    }
    void cleanup() { closeWindow(console, app); }

    void everyCallFitsWhileTheNamesStayReadable_data() {
        QTest::addColumn<int>("calls");
        QTest::newRow("8: the console's own cards") << 8;
        QTest::newRow("32") << 32;
        QTest::newRow("48") << 48;
    }
    void everyCallFitsWhileTheNamesStayReadable() {
        QFETCH(int, calls);
        openCalls(calls);
        QCOMPARE(int(grid().cards().size()), calls);
        QCOMPARE(grid().shownCount(), calls);
        QCOMPARE(grid().hiddenCount(), 0);
        QVERIFY(grid().moreTileRect().isNull());
        QVERIFY(grid().cardFonts().name.pixelSize() >= 28);
        for (int i = 0; i < calls; ++i)
            QVERIFY2(grid().rect().contains(grid().cardRect(i)), qPrintable(QString::number(i)));
        // The last two cards stand for the whole layout here: with 48 calls these are cards 47 and
        // 46.
        QVERIFY(!grid().cardRect(calls - 1).intersects(grid().cardRect(calls - 2)));
    }

    void fewerCardsAreDrawnLarger() {
        openCalls(32);
        const int at32 = grid().cardFonts().name.pixelSize();
        console->calls.closeCall(QStringLiteral("100"), QStringLiteral("1000"));
        // Codes start at 100 again, so this batch uses 100 to 115 and joins the calls still open;
        // the grid is fuller and its font must be smaller.
        openCalls(16);
        QVERIFY(grid().cardFonts().name.pixelSize() < at32);
    }

    void bannersLieAboveTheCardsThatAllStayInSight() {
        openCalls(48);
        BannerHost& host = app->window().banners();
        for (int i = 0; i < 5; ++i)
            host.show({{QStringLiteral("new_call")},
                       {QStringLiteral("banner_reminder")},
                       BannerKind::Success,
                       BannerPlace::TopRight,
                       false,
                       BannerCause::Press},
                      *host.currentPage());
        QTRY_COMPARE(host.foldedCount(), 2);
        // The folded count can be right while banners are still moving, and a position read in
        // mid-slide would prove nothing.
        QTest::qWait(450); // the slides end
        QCOMPARE(grid().shownCount(), 48);
        // cardRect is in the grid's own coordinates, so its corner is mapped to the window's
        // before it is compared with a banner.
        for (const BannerWidget* banner : host.shownBanners())
            for (int i = 0; i < 48; ++i)
                QVERIFY(!banner->geometry().intersects(
                    QRect(grid().mapTo(&app->window(), grid().cardRect(i).topLeft()),
                          grid().cardRect(i).size())));
    }

    void pastWhatFitsTheOldestShowAndATileCountsTheRest() {
        openCalls(80);
        const int shown = grid().shownCount();
        // The exact number is left to the layout. If 60 fit, 20 are hidden and the tile reads "+20
        // more".
        QVERIFY(shown >= 40 && shown < 80);
        QCOMPARE(grid().hiddenCount(), 80 - shown);
        QCOMPARE(grid().moreText(), QStringLiteral("+%1 more").arg(80 - shown));
        QCOMPARE(grid().accessibleDescription(), grid().moreText());
        QVERIFY(grid().cardFonts().name.pixelSize() >= 28);
        // The oldest first, and the tile in the place after the last card shown.
        QCOMPARE(grid().cards().front().name, QStringLiteral("Masa 1"));
        // Cards count from 0, so index `shown` is the place just after the last one drawn.
        QCOMPARE(grid().moreTileRect(), grid().cardRect(shown));
        QVERIFY(grid().rect().contains(grid().moreTileRect()));
        QCOMPARE(grid().cardAt(grid().moreTileRect().center()), -1);
        // The tile is painted: dark, not a card's blue.
        const QImage painted = grid().grab(grid().moreTileRect()).toImage();
        QCOMPARE(painted.pixelColor(4, painted.height() / 2), theme::moreTile);
        QVERIFY(console->translator.load(QStringLiteral("tr-TR")));
        QCOMPARE(grid().moreText(), QStringLiteral("+%1 çağrı daha").arg(80 - shown));
        // Code 100 is Masa 1, a card on screen. A hidden call moves into the free place, so the
        // shown count stays and the hidden one drops by one, as from 20 to 19.
        console->calls.closeCall(QStringLiteral("100"), QStringLiteral("1000"));
        QCOMPARE(grid().hiddenCount(), 79 - shown);
    }
};

QTEST_MAIN(TestWall)
#include "test_wall.moc"
