// SPDX-License-Identifier: MIT
// Banners on the monitoring screen: in the strip above the cards, never over a card, the newest
// three presses shown and the rest folded into one "and N more".
#include "console_fixture.h"

#include "ui/monitoring/call_grid.h"
#include "ui/monitoring/monitoring_screen.h"
#include "ui/shell/window_shell.h"
#include "ui/widgets/banner_host.h"
#include "ui/widgets/banner_widget.h"

#include <QLabel>

using namespace std::chrono_literals;

// Checks where the banner host puts banners in a console window and which of them it folds away.
// Each test opens a window with showFreshWindow, which fills console and app, sends banners
// through show, then reads geometry, titles and the folded count back from the host. The strip and
// the cards are mapped to the window's coordinates, because banner geometry is compared in those.
// The helpers reach everything through app, so they work only between showFreshWindow and the
// cleanup that follows each test.
class TestBannerStrip : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleFixture> console;
    // Declared after console, so it is destroyed first should both still be set.
    std::unique_ptr<ConsoleApp> app;

    BannerHost& host() { return app->window().banners(); }
    MonitoringScreen& screen() {
        // Usable only while the monitoring page is current; with another page selected the cast
        // gives null and there is nothing to refer to.
        return *qobject_cast<MonitoringScreen*>(app->window().shell()->currentPage());
    }
    void show(const QString& title, BannerCause cause) {
        // The banner goes to the page current at this moment, so a page must have been entered
        // before.
        host().show({{title},
                     {QStringLiteral("Masa 7 made a new Service call.")},
                     BannerKind::Success,
                     BannerPlace::TopRight,
                     false,
                     cause},
                    *host().currentPage());
    }
    /** A burst: an error, then presses "press 1" to "press `presses`", then a reminder. */
    void burst(int presses) {
        // Twenty seconds on screen outlast the test, so no banner expires between the checks; the
        // 30 ms slide is over well within the wait below.
        host().setTiming({20s, 30ms});
        show(QStringLiteral("error"), BannerCause::Other);
        for (int i = 1; i <= presses; ++i)
            show(QStringLiteral("press %1").arg(i), BannerCause::Press);
        show(QStringLiteral("reminder"), BannerCause::Other);
        QTest::qWait(150); // the slides end
    }
    /** Where card `index` is on screen, in the window's coordinates; empty when scrolled away. */
    QRect cardInWindow(int index) {
        CallGrid& grid = *screen().grid();
        const QRect card(grid.mapTo(&app->window(), grid.cardRect(index).topLeft()),
                         grid.cardRect(index).size());
        const QWidget* viewport = grid.parentWidget();
        // The grid's parent is the visible part of the scrolled area. Clipping to it matters: a
        // card scrolled out of sight would otherwise count as covered by a banner lying over its
        // unclipped rectangle.
        const QRect seen(viewport->mapTo(&app->window(), QPoint(0, 0)), viewport->size());
        return card.intersected(seen);
    }
    QStringList shownTitles() {
        QStringList titles;
        for (const BannerWidget* banner : host().shownBanners())
            titles << banner->title();
        return titles;
    }

private slots:
    void cleanup() { closeWindow(console, app); }

    void aBurstLiesBesideTheCardsNeverOverOne_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1200 x 800") << QSize(1200, 800);
        QTest::newRow("narrow 500 x 600") << QSize(500, 600);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }
    void aBurstLiesBesideTheCardsNeverOverOne() {
        QFETCH(QSize, size);
        QVERIFY(showFreshWindow(console, app, size));
        for (int i = 1; i <= 12; ++i)
            console->openCall(QString::number(1000 + i), QStringLiteral("Masa %1").arg(i));
        burst(6);
        const auto shown = host().shownBanners();
        QVERIFY(!shown.empty());
        const QWidget* strip = screen().bannerStrip();
        const QRect stripArea(strip->mapTo(&app->window(), QPoint(0, 0)), strip->size());
        for (const BannerWidget* banner : shown) {
            QVERIFY2(stripArea.contains(banner->geometry()), qPrintable(banner->title()));
            for (int card = 0; card < 12; ++card)
                QVERIFY2(!banner->geometry().intersects(cardInWindow(card)),
                         qPrintable(banner->title() + " covers card " + QString::number(card)));
        }
        // The newest at the right; of the presses only the newest three, at most.
        QStringList titles = shownTitles();
        QCOMPARE(titles.last(), QStringLiteral("reminder"));
        const QStringList presses = titles.filter(QStringLiteral("press"));
        QVERIFY(presses.size() <= BannerHost::pressesShown);
        // The width decides how many presses fit, so the expected list is cut from its old end:
        // with two shown, mid(1) leaves "press 5" and "press 6".
        QCOMPARE(presses, (QStringList{"press 4", "press 5", "press 6"}).mid(3 - presses.size()));
        for (std::size_t i = 1; i < shown.size(); ++i)
            QVERIFY(shown[i - 1]->geometry().right() < shown[i]->geometry().left());
        // The burst makes 1 + 6 + 1 = 8 banners. At most three presses and the two others can
        // show, so at least three are folded at any width and the label must exist.
        const int folded = 8 - int(shown.size());
        QCOMPARE(host().foldedCount(), folded);
        QWidget* fold = host().foldLabel();
        QVERIFY(fold);
        QCOMPARE(qobject_cast<QLabel*>(fold)->text(), QStringLiteral("and %1 more").arg(folded));
        QVERIFY(stripArea.contains(fold->geometry()));
        QVERIFY(!fold->geometry().intersects(shown.front()->geometry()));
        host().removeAll();
        QCOMPARE(host().foldedCount(), 0);
        QVERIFY(!host().foldLabel());
    }

    void aFoldedPressComesBackWhenANewerOneGoes() {
        QVERIFY(showFreshWindow(console, app, {1920, 1080}));
        host().setTiming({20s, 30ms});
        for (int i = 1; i <= 4; ++i)
            show(QStringLiteral("press %1").arg(i), BannerCause::Press);
        QCOMPARE(shownTitles(), (QStringList{"press 2", "press 3", "press 4"}));
        QCOMPARE(host().foldedCount(), 1);
        // New timing holds for banners shown from now on; the four already there keep their 20 s.
        host().setTiming({50ms, 30ms});
        show(QStringLiteral("press 5"), BannerCause::Press); // goes first, the others stay 20 s
        QCOMPARE(shownTitles(), (QStringList{"press 3", "press 4", "press 5"}));
        // Of five presses two were folded. When "press 5" expires four are left, so "press 2"
        // returns and only "press 1" stays folded.
        QTRY_COMPARE(shownTitles(), (QStringList{"press 2", "press 3", "press 4"}));
        QCOMPARE(host().foldedCount(), 1);
    }

    // On the settings page the limit of three presses does not apply: all five stack downwards
    // from the top right corner and nothing is folded.
    void anotherPageKeepsItsCornerStack() {
        QVERIFY(showFreshWindow(console, app, {1200, 800}));
        app->window().shell()->select(SettingsPosition);
        host().setTiming({20s, 30ms});
        for (int i = 1; i <= 5; ++i)
            show(QStringLiteral("press %1").arg(i), BannerCause::Press);
        QTest::qWait(150);
        const auto shown = host().shownBanners();
        QCOMPARE(shown.size(), 5u);
        // QRect::right() is x + width - 1, hence the extra 1 here and the + 1 after bottom()
        // below.
        QCOMPARE(shown[0]->geometry().right(), 1200 - BannerHost::margin - 1);
        QCOMPARE(shown[1]->y(), shown[0]->geometry().bottom() + 1 + BannerHost::gap);
        QCOMPARE(host().foldedCount(), 0);
    }
};

QTEST_MAIN(TestBannerStrip)
#include "test_banner_strip.moc"
