// SPDX-License-Identifier: MIT
#include "console_fixture.h"
#include "support/folder_opener.h"
#include "support/recording_banner_presenter.h"
#include "ui/reports/report_chart.h"
#include "ui/reports/report_figures.h"
#include "ui/reports/reports_page.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Stores a call made at `at` and completed waitSeconds later, so 40 gives a wait of 40s in the
// report. It writes through the shared DatabaseHelper, so the test's ConsoleFixture must exist
// first. A failed insert ends the run, because a report on missing rows would mislead.
void storeClosed(const QDateTime& at, int waitSeconds, Durum durum = Durum::ClosedByStaff) {
    const Cagri call("5", "Bahçe 5", isoDateTimeText(at), durum, "1000", "Servis",
                     isoDateTimeText(at.addSecs(waitSeconds)), "YourName", 1);
    if (!DatabaseHelper::instance().insertCagri(call).ok())
        qFatal("cannot store a call");
}

} // namespace

// Each test builds its own fixture, stores calls, and only then opens the page, because the page
// starts reading as soon as it is built. Reports arrive later by reportShown, so a test that
// causes a new one sets up a spy before the change and waits on it.
class TestReportsPage : public QObject {
    Q_OBJECT

    static std::unique_ptr<ReportsPage> make(ConsoleFixture& f, RecordingBannerPresenter& banners) {
        // The page goes on using the fixture and the banners after this call, so both must outlive
        // it. The tests declare them before the page, which is therefore destroyed first.
        return std::make_unique<ReportsPage>(ReportsPage::Context{
            f.translator, banners.ref(), f.clock, f.database.path(), *f.graph.dialogs, f.settings});
    }

    /** The page once its first report is shown; the save dialog answers `answer`. */
    std::unique_ptr<ReportsPage> open(ConsoleFixture& f, RecordingBannerPresenter& banners,
                                      std::optional<QString> answer = std::nullopt) {
        f.dialogs->saveFile = std::move(answer);
        auto page = make(f, banners);
        // The first reading is already under way here. Its signal comes through the event loop, so
        // a spy made right after construction does not miss it.
        QSignalSpy shown(page.get(), &ReportsPage::reportShown);
        // Gives up after five seconds and ends the run, rather than hand a test a page without
        // figures.
        if (!shown.wait(5000))
            qFatal("no report shown");
        return page;
    }

private slots:
    void showsTheLastSevenDaysFirst() {
        ConsoleFixture f;
        // Times are counted from the fixture's clock, which the page is given too, so both agree
        // on which day is today.
        const QDateTime now = f.clock.now();
        storeClosed(now.addSecs(-3600), 40);
        storeClosed(now.addDays(-6), 20);
        // Today is the first of the seven days, so six days back is the last one inside. Waits of
        // 40 and 20 give a median of 30s and a longest of 40s. If this call were let in, the count
        // would be 3, the median 40s and the longest wait ten minutes.
        storeClosed(now.addDays(-7), 600); // the eighth day back: outside
        RecordingBannerPresenter banners;
        const auto page = open(f, banners);
        QCOMPARE(page->period().dayCount(), 7);
        QCOMPARE(page->figures().value("report_calls"), QString("2"));
        QCOMPARE(page->figures().value("report_median_wait"), QString("30s"));
        QCOMPARE(page->figures().value("report_longest_wait"), QString("40s"));
        QVERIFY(!page->showsNoCallsText());
    }

    void theRequestsTableNamesFixedRequestsInTheLanguageOnScreen() {
        ConsoleFixture f;
        storeClosed(f.clock.now().addSecs(-3600), 40); // stored "Servis"
        RecordingBannerPresenter banners;
        const auto page = open(f, banners);
        // The page has several tables, so the right one is found by its first header. The header
        // text is asked for on each call, which lets the search still work after the language
        // changes.
        const auto requests = [&]() -> QAbstractItemModel* {
            const QString header = f.translator.text("report_request");
            for (QTableView* view : page->findChildren<QTableView*>())
                if (view->model()->headerData(0, Qt::Horizontal).toString() == header)
                    return view->model();
            return nullptr;
        };
        QVERIFY(requests());
        QCOMPARE(requests()->index(0, 0).data().toString(), "Service");
        // The page is not reopened and no new report is awaited: the names in the table on screen
        // must follow the language by themselves.
        f.translator.changeLocale("tr-TR");
        QCOMPARE(requests()->index(0, 0).data().toString(), "Servis");
    }

    void aPeriodWithoutCallsSaysSo() {
        ConsoleFixture f;
        // Yesterday's date lies in the week shown first but outside today, so the choice of period
        // below is what leaves the call out.
        storeClosed(f.clock.now().addDays(-1), 40, Durum::Automatic);
        RecordingBannerPresenter banners;
        const auto page = open(f, banners);
        // open has already used up the first report, so this spy sees only the one for the new
        // period.
        QSignalSpy shown(page.get(), &ReportsPage::reportShown);
        page->choosePeriod(0); // today
        QVERIFY(shown.wait(5000));
        QVERIFY(page->showsNoCallsText());
        QCOMPARE(page->figures().value("report_calls"), QString("0"));
        // No calls means no median, shown as a dash, since 0s would read as calls answered at
        // once. The count is a real 0.
        QCOMPARE(page->figures().value("report_median_wait"), QString("–"));
    }

    void unreadableTimesAreNamed() {
        ConsoleFixture f;
        // Written as plain SQL because storeClosed can only make readable times. 'dün' is no date,
        // and the page must mention such a row instead of dropping it silently.
        f.database.peek("INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, "
                        "completetime, onaylayan, count) VALUES ('5', 'Bahçe 5', 'dün', 1, "
                        "'1000', 'Servis', '', 'YourName', 1)");
        RecordingBannerPresenter banners;
        const auto page = open(f, banners);
        QCOMPARE(page->notes(), QString("1 calls without a readable time"));
    }

    void exportsThePeriodsCalls() {
        ConsoleFixture f;
        storeClosed(f.clock.now().addSecs(-60), 42);
        QTemporaryDir dir;
        const QString path = dir.filePath("calls.csv");
        RecordingBannerPresenter banners;
        const auto page = open(f, banners, path);
        // This export ends after exportCalls has returned, so the spy has to be there before the
        // call.
        QSignalSpy done(page.get(), &ReportsPage::exportDone);
        page->exportCalls();
        QVERIFY(done.wait(5000));
        QCOMPARE(done.first().first().toBool(), true);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Bahçe 5,Service")); // stored "Servis", in English
        // The dialog was opened exactly once, and with the title for calls, not the one for the
        // report.
        QCOMPARE(f.dialogs->asked, QStringList{"report_export_calls"});
        QCOMPARE(banners.banners.back().kind, BannerKind::Success);
    }

    // Either export names the file it saved, in the banner and on the page, and opens its
    // folder on request.
    void aSavedExportNamesItsFileAndOpensItsFolder_data() {
        QTest::addColumn<bool>("report");
        QTest::newRow("the report's tables") << true;
        QTest::newRow("the period's calls") << false;
    }
    void aSavedExportNamesItsFileAndOpensItsFolder() {
        QFETCH(bool, report);
        ConsoleFixture f;
        storeClosed(f.clock.now().addSecs(-60), 42);
        QTemporaryDir dir;
        const QString path = dir.filePath("saved.csv");
        RecordingBannerPresenter banners;
        const auto page = open(f, banners, path);
        QSignalSpy done(page.get(), &ReportsPage::exportDone);
        report ? page->exportReport() : page->exportCalls();
        // exportReport may be done before it returns, and wait() only notices signals that come
        // later. The count is therefore looked at first, and the wait is for the calls export.
        QVERIFY(done.count() == 1 || done.wait(5000));
        QCOMPARE(page->savedFile(), path);
        QCOMPARE(banners.titles(f.translator), QStringList{"CSV file saved"});
        QCOMPARE(banners.messages(f.translator), QStringList{"Saved as saved.csv"});
        QPushButton* openFolder = nullptr;
        // Found by its English text, so the search has to come before the language changes. The
        // pointer is kept for the checks after that.
        for (QPushButton* button : page->findChildren<QPushButton*>())
            if (button->text() == "Open folder")
                openFolder = button;
        // The page itself is never shown in these tests, so isVisible() would be false for
        // everything on it. isVisibleTo asks whether the button would show along with the page.
        QVERIFY(openFolder && openFolder->isVisibleTo(page.get()));
        f.translator.changeLocale("tr-TR");
        QCOMPARE(openFolder->text(), "Klasörü aç");
        // Made before the click, so that the request to open the folder lands in its list.
        FolderOpener opener;
        openFolder->click();
        // The folder is opened, not the file: the address is that of dir, without saved.csv.
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(dir.path())});
    }

    // The median wait is drawn as heavily as the bars beside it: a thick line with markers,
    // over the bars, on both charts.
    void theMedianStandsOutOnBothCharts() {
        ConsoleFixture f;
        storeClosed(f.clock.now().addSecs(-3600), 40);
        storeClosed(f.clock.now().addDays(-2), 40);
        RecordingBannerPresenter banners;
        const auto page = open(f, banners);
        const QList<ReportChart*> charts = page->findChildren<ReportChart*>();
        QCOMPARE(charts.size(), 2);
        for (const ReportChart* chart : charts) {
            const QLineSeries* median = chart->medianLine();
            QVERIFY(median);
            QCOMPARE(median->name(), "Median wait (s)");
            // Lower limits rather than exact values, so the style can change as long as the line
            // stays heavy.
            QVERIFY(median->pen().widthF() >= 3);
            QVERIFY(median->pointsVisible());
            QVERIFY(median->markerSize() >= 6);
            QCOMPARE(chart->chart()->series().last(), median); // drawn last, over the bars
        }
    }

    // Team figures until the owner switches staff figures on; the report shown follows at once.
    void theStaffTableShowsOnlyOnceSwitchedOn() {
        ConsoleFixture f;
        const QDateTime at = f.clock.now().addSecs(-3600);
        // storeClosed has no way to say who took a call, so the row is written directly. It is
        // taken 12 seconds after the call and completed after 40, and the two differ so that a
        // mix-up of the figures would show.
        f.database.peek("INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, "
                        "completetime, onaylayan, count, taken_by, taken_at) VALUES ('5', "
                        "'Bahçe 5', ?, 1, '1000', 'Servis', ?, 'Ayşe', 1, 'Ayşe', ?)",
                        {isoDateTimeText(at), isoDateTimeText(at.addSecs(40)),
                         isoDateTimeText(at.addSecs(12))});
        RecordingBannerPresenter banners;
        const auto page = open(f, banners);
        QCOMPARE(page->figures().value("report_median_take"), QString("12s"));
        // Finds the table whether or not it is hidden; null would mean that the page has none at
        // all.
        const auto staffTable = [&]() -> QTableView* {
            for (QTableView* view : page->findChildren<QTableView*>())
                if (view->model()->headerData(0, Qt::Horizontal).toString() == "Staff member")
                    return view;
            return nullptr;
        };
        // The table exists from the start and is only hidden, so both are checked: present, and
        // not visible.
        QVERIFY(staffTable() && !staffTable()->isVisibleTo(page.get()));
        QSignalSpy shown(page.get(), &ReportsPage::reportShown);
        // The setting is changed while the page is open. The page has to notice and show a new
        // report without being asked.
        QVERIFY(f.settings.choose(f.settings.of(&Settings::staffFigures), true).ok());
        QVERIFY(shown.wait(5000));
        QVERIFY(staffTable()->isVisibleTo(page.get()));
        QCOMPARE(staffTable()->model()->index(0, 0).data().toString(), "Ayşe");
        // With one call the median is that call's own time: 12s from the call to its taking, not
        // the 40s to its completion.
        QCOMPARE(staffTable()->model()->index(0, 4).data().toString(), "12s");
    }

    void anExportThatCannotBeWrittenSaysSo() {
        ConsoleFixture f;
        RecordingBannerPresenter banners;
        const auto page = open(f, banners, "/nonexistent/folder/report.csv");
        QSignalSpy done(page.get(), &ReportsPage::exportDone);
        page->exportReport();
        // The failure is reported before exportReport returns, so there is no wait. exactly one
        // signal must come even when nothing was written.
        QCOMPARE(done.count(), 1);
        QCOMPARE(banners.banners.back().kind, BannerKind::Error);
    }

    void leavingWhileReadingIsSafe() {
        ConsoleFixture f;
        // Enough history that the report is still being read when the page goes.
        f.database.peek("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                        "100000) INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, "
                        "completetime, onaylayan, count) SELECT '5', 'Bahçe 5', "
                        "'2024-05-06T10:00:00.000', 1, '1000', 'Servis', "
                        "'2024-05-06T10:00:30.000', 'YourName', 1 FROM n");
        RecordingBannerPresenter banners;
        // Uses make and not open, which would wait until the reading is over.
        auto page = make(f, banners);
        // Proves the premise: if the reading had already ended, removing the page would test
        // nothing.
        QVERIFY(page->isReading());
        page.reset();
        // Runs the event loop for a moment, so that anything the reading still delivers arrives
        // while the page is gone and the fixture still stands.
        QTest::qWait(50);
    }
};

QTEST_MAIN(TestReportsPage)
#include "test_reports_page.moc"
