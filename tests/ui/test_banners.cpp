// SPDX-License-Identifier: MIT
#include "i18n/translator.h"
#include "ui/widgets/banner_host.h"
#include "ui/widgets/banner_widget.h"

#include <QTest>
#include <QWidget>

using namespace std::chrono_literals;

/** The banner host over a bare window, with short times so expiry is seen quickly. */
class TestBanners : public QObject {
    Q_OBJECT

    Translator translator;
    // Declared before host, which is built on a raw pointer to it, so the window is also the later
    // of the two to be destroyed.
    std::unique_ptr<QWidget> window;
    std::unique_ptr<BannerHost> host;
    PageId page = 0;

    // Builds a banner whose title can be compared as plain text later. The cause is left out and
    // takes its default, since these tests are about place, time and colour.
    static Banner banner(const QString& title, BannerPlace place = BannerPlace::TopRight,
                         bool dark = false, BannerKind kind = BannerKind::Success) {
        // No language loaded: a key shows as itself.
        return Banner{{title}, {QStringLiteral("message")}, kind, place, dark};
    }

    // Waits out the 50 ms slide set in init, with a margin, so that geometry is read at rest. With
    // no banner shown there is nothing to wait for.
    void waitUntilSettled() { QTest::qWait(int(host->shownBanners().empty() ? 0 : 120)); }

private slots:
    void init() {
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        window->show();
        host = std::make_unique<BannerHost>(window.get(), translator);
        // Keeps the top 50 pixels free: the first banner at the top right then starts at 50 plus
        // the margin, which the tests below count on.
        host->setTopInset(50);
        host->setTiming({1000ms, 50ms});
        // Each show call names the page it is meant for, so the tests need this id; a banner with
        // another id is dropped.
        page = host->enterPage();
    }

    void cleanup() {
        // The host goes first, while the window it was given still exists.
        host.reset();
        window.reset();
    }

    void bannersStackInTheirCornerWithAGap_data() {
        QTest::addColumn<BannerPlace>("place");
        QTest::newRow("top right: the second below the first") << BannerPlace::TopRight;
        QTest::newRow("bottom left: the second above the first") << BannerPlace::BottomLeft;
    }
    void bannersStackInTheirCornerWithAGap() {
        QFETCH(BannerPlace, place);
        host->show(banner(QStringLiteral("first"), place), page);
        host->show(banner(QStringLiteral("second"), place), page);
        waitUntilSettled();
        const auto shown = host->shownBanners();
        QCOMPARE(shown.size(), 2u);
        const QRect first = shown[0]->geometry();
        const QRect second = shown[1]->geometry();
        QVERIFY(window->rect().contains(first));
        QVERIFY(window->rect().contains(second));
        if (place == BannerPlace::TopRight) {
            QCOMPARE(first.right(), window->width() - BannerHost::margin - 1);
            QCOMPARE(first.top(), 50 + BannerHost::margin);
            QCOMPARE(second.top(), first.bottom() + 1 + BannerHost::gap);
        } else {
            QCOMPARE(first.left(), BannerHost::margin);
            QCOMPARE(first.bottom(), window->height() - BannerHost::margin - 1);
            // The bottom stack grows upwards: the second banner's last row, plus one, plus the
            // gap, is the first banner's top row.
            QCOMPARE(second.bottom() + 1 + BannerHost::gap, first.top());
        }
    }

    void eachBannerLeavesAfterItsTimeAndTheRestMoveUp() {
        host->show(banner(QStringLiteral("first")), page);
        // Half a banner's lifetime. The first leaves at about 1000 ms and the second at about 1500
        // ms, which leaves some 500 ms in which only the second is shown.
        QTest::qWait(500);
        host->show(banner(QStringLiteral("second")), page);
        QTRY_COMPARE_WITH_TIMEOUT(host->shownBanners().size(), 1u, 2000);
        QCOMPARE(host->shownBanners()[0]->title(), QStringLiteral("second"));
        // The second has to slide into the first one's place before its own time runs out, hence
        // the polling rather than a fixed wait.
        QTRY_COMPARE_WITH_TIMEOUT(host->shownBanners()[0]->y(), 50 + BannerHost::margin, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(host->shownBanners().size(), 0u, 2000);
    }

    // Both ways to be late are tried with the old id: while no page is entered, and after the next
    // page has its own id. Neither banner may show up or be kept for later.
    void aBannerForAPageNoLongerOnScreenIsNotShown() {
        const PageId left = page;
        host->leavePage();
        host->show(banner(QStringLiteral("between pages")), left);
        const PageId next = host->enterPage();
        QVERIFY(next != left);
        host->show(banner(QStringLiteral("for the old page")), left);
        QVERIFY(host->shownBanners().empty());
        host->show(banner(QStringLiteral("for the new page")), next);
        QCOMPARE(host->shownBanners().size(), 1u);
        QCOMPARE(host->currentPage(), std::optional<PageId>(next));
    }

    void removeAllTakesEveryBannerAtOnce() {
        host->removeAll(); // none shown: nothing happens
        host->show(banner(QStringLiteral("a")), page);
        host->show(banner(QStringLiteral("b"), BannerPlace::BottomLeft), page);
        QCOMPARE(host->shownBanners().size(), 2u);
        host->removeAll();
        QVERIFY(host->shownBanners().empty());
        // The widgets must be gone from the window by now; with a deferred deletion they would
        // still be found as its children.
        QVERIFY(window->findChildren<BannerWidget*>().isEmpty());
    }

    void darkBannersAreDrawnDarkAndKindsDiffer() {
        host->show(banner(QStringLiteral("light")), page);
        host->show(banner(QStringLiteral("dark"), BannerPlace::BottomLeft, true), page);
        host->show(banner(QStringLiteral("error"), BannerPlace::TopRight, false, BannerKind::Error),
                   page);
        // The list follows the order of the show calls, not the corners: 0 is the light one, 1 the
        // dark one, 2 the error.
        const auto shown = host->shownBanners();
        QVERIFY(shown[0]->background().lightness() > 180);
        QVERIFY(shown[1]->background().lightness() < 80);
        QVERIFY(shown[0]->background() != shown[2]->background());
        // What is drawn is what the banner says it is.
        waitUntilSettled();
        // Samples the middle of the banner four rows above its bottom edge. Text or a border drawn
        // there would make the comparison fail, so a new layout may need another point.
        const QImage image = shown[1]->grab().toImage();
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 4), shown[1]->background());
    }
};

QTEST_MAIN(TestBanners)
#include "test_banners.moc"
