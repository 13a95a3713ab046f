// SPDX-License-Identifier: MIT
#include "reports/report_builder.h"
#include "reports/report_runner.h"
#include "support/fresh_database.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Checks the figures of a call report against a small set of stored calls whose results can be
// worked out by hand. The rows are stored once, before the first test, and the tests only read
// them, so they share one database and can run in any order. Most tests build the report directly
// and compare counts, waits and groups; the last ones go through the runner, which answers later
// by signal and therefore needs a running event loop.
struct StoredCall {
    const char* table;
    const char* request;
    const char* zaman;
    const char* completetime;
    int durum;
};

// A hand-made day, 5 March 2025, with its neighbours. Waits of calls closed by staff on the
// 5th: Masa 1 10 s, 30 s, 90 s; Masa 2 20 s (at midnight sharp), 50 s (a second before the next
// midnight); one more whose close time is lost.
const StoredCall history[] = {
    {"Masa 1", "Servis", "2025-03-04T23:59:59.999", "2025-03-05T00:00:09.999", 1},
    {"Masa 1", "Servis", "2025-03-05T12:00:00.000", "2025-03-05T12:00:10.000", 1},
    {"Masa 1", "Hesap", "2025-03-05T12:05:00.000", "2025-03-05T12:05:30.000", 1},
    {"Masa 1", "Servis", "2025-03-05T13:00:00.000", "2025-03-05T13:01:30.000", 1},
    {"Masa 2", "Servis", "2025-03-05T00:00:00.000", "2025-03-05T00:00:20.000", 1},
    {"Masa 2", "Hesap", "2025-03-05T23:59:59.999", "2025-03-06T00:00:49.999", 1},
    {"Masa 2", "Servis", "2025-03-05T12:00:00.000", "2025-03-05T12:02:00.000", 3},
    {"Masa 3", "Servis", "2025-03-05T14:00:00.000", "2025-03-05T14:00:05.000", 2},
    {"Masa 3", "Servis", "2025-03-05T14:00:00.000", "2025-03-05T14:00:07.000", 4},
    {"Masa 3", "Servis", "2025-03-05T15:00:00.000", "", 1},
    {"Masa 3", "Servis", "dün akşam", "2025-03-05T15:00:00.000", 1},
    {"Masa 4", "Çağrı", "2025-03-05T16:00:00.000", "2025-03-05T16:00:01.000", 7},
    {"Masa 4", "Çağrı", "2025-03-05T16:30:00.000", "", 0},
    {"Masa 4", "Çağrı", "2025-03-06T00:00:00.000", "2025-03-06T00:00:03.000", 1},
};

// The button code is the same in each row, so groups by table can only come from the table name.
// The texts are UTF-8 literals with Turkish letters and are converted as such.
void store(const FreshDatabase& db, const StoredCall& call) {
    db.peek("INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, completetime, "
            "onaylayan, count) VALUES ('5', ?, ?, ?, '1000', ?, ?, 'YourName', 1)",
            {QString::fromUtf8(call.table), QString::fromUtf8(call.zaman), call.durum,
             QString::fromUtf8(call.request), QString::fromUtf8(call.completetime)});
}

// Writes a group as name, number of calls, then median/p90 in seconds, as in "Masa 2 3 35/47". A
// dash stands for a group without any waiting time. Numbers are printed with six digits, which
// hides tiny rounding errors.
QString groupsText(const std::vector<CallGroup>& groups) {
    QStringList shown;
    for (const CallGroup& group : groups)
        shown << QStringLiteral("%1 %2 %3/%4")
                     .arg(group.name)
                     .arg(group.calls)
                     .arg(group.wait.median ? QString::number(*group.wait.median / 1000) : "-")
                     .arg(group.wait.p90 ? QString::number(*group.wait.p90 / 1000) : "-");
    return shown.join(QStringLiteral(", "));
}

// A fixed date, so that the presets do not depend on the day the tests run.
const QDate today(2025, 3, 5);

} // namespace

class TestCallReport : public QObject {
    Q_OBJECT

    std::unique_ptr<FreshDatabase> db_;

    // Ends the test program when the report can't be built: QVERIFY returns without a value, so it
    // can't be used in a function that returns one.
    CallReport reportOf(const ReportPeriod& period) {
        const Result<CallReport> report = buildReport(db_->path(), period, {});
        if (!report.ok())
            qFatal("report: %s", qPrintable(report.error()));
        return report.value();
    }

private slots:
    void initTestCase() {
        db_ = std::make_unique<FreshDatabase>();
        for (const StoredCall& call : history)
            store(*db_, call);
    }
    void cleanupTestCase() { db_.reset(); }

    // calls, by staff, cancelled, automatic, bulk, other, unreadable; waits in seconds.
    void figuresOfAPeriod_data() {
        QTest::addColumn<ReportPeriod>("period");
        QTest::addColumn<QList<qint64>>("counts");
        QTest::addColumn<QList<double>>("waits"); // median, p90, longest; empty: none
        using P = ReportPeriod::Preset;
        // Ten calls began on the 5th; the one still open is not counted. The two unreadable ones
        // are the lost close time and the start "dün akşam". Sorted waits are 10, 20, 30, 50, 90:
        // the median is 30, and p90 lies at 0.9 * 4 = 3.6, so 50 + 0.6 * 40 = 74.
        QTest::newRow("today: odd count, midnight on both sides, every outcome")
            << ReportPeriod::preset(P::Today, today) << QList<qint64>{10, 6, 1, 1, 1, 1, 2}
            << QList<double>{30, 74, 90};
        // A call belongs to the day it began, even if it was closed after midnight. The start that
        // can't be read has no day and is counted as unreadable in whatever period is asked for.
        QTest::newRow("yesterday: one call a millisecond before midnight")
            << ReportPeriod::preset(P::Yesterday, today) << QList<qint64>{1, 1, 0, 0, 0, 0, 1}
            << QList<double>{10, 10, 10};
        QTest::newRow("tomorrow alone")
            << ReportPeriod::range(today.addDays(1), today.addDays(1))
            << QList<qint64>{1, 1, 0, 0, 0, 0, 1} << QList<double>{3, 3, 3};
        // The 3 s call of the 6th joins in: 3, 10, 20, 30, 50, 90. The median is (20 + 30) / 2 =
        // 25, and p90 lies at 4.5, so 50 + 0.5 * 40 = 70.
        QTest::newRow("two days given backwards, even count")
            << ReportPeriod::range(today.addDays(1), today) << QList<qint64>{11, 7, 1, 1, 1, 1, 2}
            << QList<double>{25, 70, 90};
        QTest::newRow("a week without calls")
            << ReportPeriod::range(QDate(2024, 1, 1), QDate(2024, 1, 7))
            << QList<qint64>{0, 0, 0, 0, 0, 0, 1} << QList<double>{};
    }
    void figuresOfAPeriod() {
        QFETCH(ReportPeriod, period);
        QFETCH(QList<qint64>, counts);
        QFETCH(QList<double>, waits);
        const CallReport r = reportOf(period);
        QCOMPARE((QList<qint64>{r.calls, r.closedByStaff, r.cancelled, r.completedAutomatically,
                                r.bulkCancelled, r.otherOutcome, r.unreadable}),
                 counts);
        QList<double> seconds;
        // The three waits are there together or not at all, so the median is checked for all of
        // them. Rounding to whole milliseconds removes what the interpolation leaves behind the
        // point.
        if (r.wait.median)
            seconds << qRound64(*r.wait.median) / 1000.0 << qRound64(*r.wait.p90) / 1000.0
                    << *r.wait.longest / 1000.0;
        QCOMPARE(seconds, waits);
        // Days without calls have an entry too: the empty week still gives seven.
        QCOMPARE(qint64(r.byDay.size()), period.dayCount());
    }

    // Groups without a waiting time come last. A group counts all its closed calls, but only
    // readable closings by staff give waits, so Masa 2 shows 3 calls with the waits of two.
    void groupsAreSortedByMedianWaitLongestFirst() {
        const CallReport r = reportOf(ReportPeriod::preset(ReportPeriod::Preset::Today, today));
        // Masa 2: 20 s and 50 s, an even count; Masa 3 and 4 gave no waiting time.
        QCOMPARE(groupsText(r.byTable),
                 QString("Masa 2 3 35/47, Masa 1 3 30/78, Masa 3 3 -/-, Masa 4 1 -/-"));
        // Hesap has waits of 30 and 50 s, so 40 and 30 + 0.9 * 20 = 48. Servis has 10, 20 and 90
        // s, so 20 and 20 + 0.8 * 70 = 76.
        QCOMPARE(groupsText(r.byRequest), QString("Hesap 2 40/48, Servis 7 20/76, Çağrı 1 -/-"));
        QCOMPARE(r.byHour[0].calls, qint64(1));
        // Calls at 12:00 and 12:05 closed by staff after 10 and 30 s, and one with another outcome
        // that adds to the count but not to the median of 20 s.
        QCOMPARE(r.byHour[12].calls, qint64(3));
        QCOMPARE(*r.byHour[12].wait.median, 20000.0);
        QCOMPARE(*r.byHour[23].wait.median, 50000.0);
    }

    void daysOfARangeEachHaveTheirCalls() {
        const CallReport r = reportOf(ReportPeriod::range(today.addDays(-1), today.addDays(1)));
        // Days stay in calendar order, unlike the other groups: medians of 10, 30 and 3 s are not
        // sorted.
        QCOMPARE(groupsText(r.byDay),
                 QString("2025-03-04 1 10/10, 2025-03-05 10 30/74, 2025-03-06 1 3/3"));
    }

    void runnerDeliversTheReportOnItsThread() {
        ReportRunner runner(db_->path());
        // The spy is set up before the start, so the signal can't be missed.
        QSignalSpy ready(&runner, &ReportRunner::reportReady);
        runner.startReport(ReportPeriod::preset(ReportPeriod::Preset::Today, today));
        QVERIFY(ready.wait(5000));
        QCOMPARE(runner.report().calls, qint64(10));
        QVERIFY(!runner.isRunning());
    }

    void aDroppedJobIsNeverHeardOf() {
        ReportRunner runner(db_->path());
        QSignalSpy ready(&runner, &ReportRunner::reportReady);
        QSignalSpy failed(&runner, &ReportRunner::failed);
        runner.startReport(ReportPeriod::preset(ReportPeriod::Preset::Today, today));
        runner.stop();
        // Runs the event loop for a while, so that a signal already on its way would be delivered
        // and counted.
        QTest::qWait(100);
        QCOMPARE(ready.count() + failed.count(), 0);
    }

    void aMissingFileIsAFailureNotAnEmptyReport() {
        ReportRunner runner(db_->path() + QStringLiteral(".missing"));
        QSignalSpy failed(&runner, &ReportRunner::failed);
        runner.startReport(ReportPeriod::preset(ReportPeriod::Preset::Today, today));
        QVERIFY(failed.wait(5000));
    }
};

QTEST_GUILESS_MAIN(TestCallReport)
#include "test_call_report.moc"
