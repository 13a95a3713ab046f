// SPDX-License-Identifier: MIT
// A report reads only the ids its period's calls lie in: those ids must hold every call of the
// period, whatever the order of ids and call times, read in one part or in several.
#include "reports/report_builder.h"
#include "reports/report_scan.h"
#include "support/fresh_database.h"

#include <QTest>

namespace {

// In the order the console stored them: the clock was set back two days before the fourth
// call and a year before the sixth; the seventh's time cannot be read; the last is open.
const char* const stored[][2] = {
    {"2025-03-05T10:00:00.000", "1"},
    {"2025-03-06T10:00:00.000", "1"},
    {"2025-03-07T09:00:00.000", "2"},
    {"2025-03-05T11:00:00.000", "1"},
    {"2025-03-07T10:00:00.000", "3"},
    {"2024-03-07T10:00:00.000", "1"},
    {"bozuk", "1"},
    {"2025-03-08T10:00:00.000", "4"},
    {"2025-03-06T12:00:00.000", "0"},
};

using Ranges = std::vector<IdRange>;

} // namespace

// Ranges and lists of them are used as test data columns, and QTest can store and fetch only types
// known to Qt's meta-type system. The macro must stand outside the unnamed namespace and before
// the first addColumn that uses the type.
Q_DECLARE_METATYPE(Ranges)
Q_DECLARE_METATYPE(std::vector<Ranges>)

class TestReportPeriods : public QObject {
    Q_OBJECT

    std::unique_ptr<FreshDatabase> db_;

private slots:
    // Filled once, because the tests only read it. In a fresh database the rows get ids 1 to 9 in
    // the order of the array, and the expected ranges below are written in those ids. durum 0 is
    // the open call.
    void initTestCase() {
        db_ = std::make_unique<FreshDatabase>();
        for (const auto& [zaman, durum] : stored)
            db_->peek("INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, "
                      "completetime, onaylayan, count) VALUES ('5', 'Masa 5', ?, ?, '1000', "
                      "'Servis', '2025-03-09T00:00:00.000', 'YourName', 1)",
                      {QString::fromLatin1(zaman), QString::fromLatin1(durum).toInt()});
    }
    void cleanupTestCase() { db_.reset(); }

    void callTimesOutOfCreationOrderCountInTheirPeriod_data() {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<qint64>("calls");
        QTest::addColumn<Ranges>("ranges");
        const QDate day(2025, 3, 5);
        // The calls of 5 March are ids 1 and 4. The range still reaches id 7, the row with the
        // unreadable time: it can't be placed in any period, so each period has to read it to
        // count it.
        QTest::newRow("a day whose calls are split by later ones")
            << day << day << qint64(2) << Ranges{{1, 7}};
        // 6 March has ids 2 and 9. Id 9 is open, so it widens the range to 9 but isn't counted,
        // which leaves one call.
        QTest::newRow("a day with an open call after the unreadable one")
            << day.addDays(1) << day.addDays(1) << qint64(1) << Ranges{{2, 9}};
        QTest::newRow("the day the clock was set back from")
            << day.addDays(2) << day.addDays(2) << qint64(2) << Ranges{{3, 7}};
        // Only id 6 is from 2024; id 7 is there as the unreadable row.
        QTest::newRow("a year back: one call far from its neighbours")
            << QDate(2024, 3, 7) << QDate(2024, 3, 7) << qint64(1) << Ranges{{6, 7}};
        // Seven of the nine rows count: the unreadable id 7 and the open id 9 fall out.
        QTest::newRow("all days") << QDate(2024, 1, 1) << day.addDays(3) << qint64(7)
                                  << Ranges{{1, 9}};
        QTest::newRow("a day without calls: only the unreadable one")
            << day.addDays(5) << day.addDays(5) << qint64(0) << Ranges{{7, 7}};
    }
    void callTimesOutOfCreationOrderCountInTheirPeriod() {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(qint64, calls);
        QFETCH(Ranges, ranges);
        const ReportPeriod period = ReportPeriod::range(first, last);
        ClosedCallReader reader;
        QVERIFY(reader.open(db_->path()).ok());
        // The ranges are checked apart from the figures: a range that is too wide would still give
        // the right report, only after reading more rows than needed.
        QCOMPARE(*periodIdRanges(reader, period), ranges);
        // In one part, and in as many as there are ids: the same figures.
        for (const qint64 idsPerPart : {qint64(100000), qint64(1)}) {
            ScanControl control;
            // At 100000 the nine ids are too few to divide, so one part reads them all. At 1 the
            // scan may be cut down to single ids, and the results of the parts then have to be
            // merged without losing a call or counting one twice.
            control.fewestIdsPerPart = idsPerPart;
            const Result<CallReport> report = buildReport(db_->path(), period, control);
            QVERIFY(report.ok());
            QCOMPARE(report->calls, calls);
            // The unreadable call is reported for every period, even for one without calls.
            QCOMPARE(report->unreadable, qint64(1));
            // Each counted call falls under exactly one of the four ways of closing, so the four
            // add up to the total.
            QCOMPARE(report->closedByStaff + report->cancelled + report->completedAutomatically +
                         report->bulkCancelled,
                     calls);
            qint64 byDay = 0;
            for (const CallGroup& group : report->byDay)
                byDay += group.calls;
            QCOMPARE(byDay, calls);
        }
    }

    void idRangesAreCutIntoEvenParts_data() {
        QTest::addColumn<Ranges>("ranges");
        QTest::addColumn<int>("parts");
        QTest::addColumn<std::vector<Ranges>>("pieces");
        QTest::newRow("one range in two")
            << Ranges{{1, 10}} << 2 << std::vector<Ranges>{{{1, 5}}, {{6, 10}}};
        // Five ids in two parts give 3 and 2.
        QTest::newRow("odd count: the first part takes the extra id")
            << Ranges{{1, 5}} << 2 << std::vector<Ranges>{{{1, 3}}, {{4, 5}}};
        // The ranges hold 1 + 5 + 1 = 7 ids, so the parts get 4 and 3. The first takes id 1 and
        // ids 5 to 7, which cuts the middle range, and the second takes 8, 9 and 20. Ids in the
        // gaps don't count towards a part's size.
        QTest::newRow("a cut between ranges and inside one")
            << Ranges{{1, 1}, {5, 9}, {20, 20}} << 2
            << std::vector<Ranges>{{{1, 1}, {5, 7}}, {{8, 9}, {20, 20}}};
        // Two ids fill two parts; the other two are left out instead of being returned empty. With
        // no ids at all, as in the next row, no parts come back.
        QTest::newRow("more parts than ids")
            << Ranges{{3, 4}} << 4 << std::vector<Ranges>{{{3, 3}}, {{4, 4}}};
        QTest::newRow("nothing to read") << Ranges{} << 2 << std::vector<Ranges>{};
    }
    void idRangesAreCutIntoEvenParts() {
        QFETCH(Ranges, ranges);
        QFETCH(int, parts);
        QFETCH(std::vector<Ranges>, pieces);
        QCOMPARE(splitIdRanges(ranges, parts), pieces);
    }
};

QTEST_GUILESS_MAIN(TestReportPeriods)
#include "test_report_periods.moc"
