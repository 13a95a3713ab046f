// SPDX-License-Identifier: MIT
#include "reports/report_builder.h"
#include "support/fresh_database.h"

#include <QTest>

namespace {

// Loads seven calls and five sections into one database, builds the report once without and once
// with staff figures, and checks the figures for the time to take and the time to close.
// initTestCase() does this before the first test, and the tests then only read the two reports. A
// data row names a group in words, which group() looks up and seconds() makes comparable as text.
// The expected numbers all derive from history and the section list, so changing one call there
// can move several rows.
struct StoredCall {
    const char* code;
    const char* zaman;
    const char* takenAt; // "" for a call never taken
    const char* takenBy;
    const char* completetime;
    // 3 marks the automatic completion, which gets no time to close but keeps its time to take;
    // the other calls here carry 1.
    int durum;
};

// 5 March 2025. Times to take: button 1 10 s and 20 s, button 2 40 s (then completed
// automatically) and one never taken, button 3 5 s and one stamped before its press (a clock
// set back: no time), button 9 (in no section) 30 s.
const StoredCall history[] = {
    {"1", "2025-03-05T12:00:00.000", "2025-03-05T12:00:10.000", "Ayşe", "2025-03-05T12:01:00.000",
     1},
    {"1", "2025-03-05T12:10:00.000", "2025-03-05T12:10:20.000", "Ayşe", "2025-03-05T12:11:30.000",
     1},
    {"2", "2025-03-05T12:20:00.000", "2025-03-05T12:20:40.000", "Mehmet", "2025-03-05T12:21:40.000",
     3},
    {"2", "2025-03-05T13:00:00.000", "", "", "2025-03-05T13:00:30.000", 1},
    {"3", "2025-03-05T13:10:00.000", "2025-03-05T13:10:05.000", "Mehmet", "2025-03-05T13:10:50.000",
     1},
    {"3", "2025-03-05T13:20:00.000", "2025-03-05T13:19:00.000", "Mehmet", "2025-03-05T13:20:20.000",
     1},
    {"9", "2025-03-05T14:00:00.000", "2025-03-05T14:00:30.000", "Ayşe", "2025-03-05T14:00:40.000",
     1},
};

const ReportPeriod day{QDate(2025, 3, 5), QDate(2025, 3, 5)};

// The pointer leads into the given vector, so it is good only while that report lives unchanged.
// An empty name finds the group for calls of no section; an unknown one gives null.
const CallGroup* find(const std::vector<CallGroup>& groups, const QString& name) {
    for (const CallGroup& group : groups)
        if (group.name == name)
            return &group;
    return nullptr;
}

// A missing figure becomes "-", which keeps "no time" apart from a time of 0. 22500 ms becomes
// "22.5".
QString seconds(const std::optional<double>& ms) {
    return ms ? QString::number(*ms / 1000) : QStringLiteral("-");
}

} // namespace

class TestReportTake : public QObject {
    Q_OBJECT

    std::unique_ptr<FreshDatabase> db_;
    CallReport team_;
    CallReport withStaff_;

    // qFatal stops the program on a failed report, because QVERIFY cannot be used in a function
    // that returns a value.
    CallReport reportOf(bool staffFigures) {
        const Result<CallReport> report = buildReport(db_->path(), day, {}, {staffFigures, {}, 0});
        if (!report.ok())
            qFatal("report: %s", qPrintable(report.error()));
        return report.value();
    }

    /** The group a row names: "all", "hour 12", "section Bahçe", "staff Ayşe". */
    const CallGroup* group(const CallReport& report, const QString& which) {
        // The report has no group for all calls, so one is put together here. It is static so that
        // its address outlives the call, and the next "all" overwrites it.
        static CallGroup all;
        // The first word is the kind and everything after the first blank the name, so a name may
        // hold blanks itself.
        const QString kind = which.section(' ', 0, 0);
        const QString name = which.section(' ', 1);
        if (kind == "all") {
            all = {{}, report.calls, report.wait, report.take};
            return &all;
        }
        // The hour is the index, "hour 9" being byHour[9], so a row must name an hour of the day.
        if (kind == "hour")
            return &report.byHour[std::size_t(name.toInt())];
        if (kind == "section")
            return find(report.bySection, name == "none" ? QString() : name);
        return find(report.byStaff, name);
    }

private slots:
    void initTestCase() {
        db_ = std::make_unique<FreshDatabase>();
        // A call never taken is stored with empty texts for taker and time.
        for (const StoredCall& call : history)
            db_->peek("INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, "
                      "completetime, onaylayan, count, taken_by, taken_at) VALUES (?, 'Masa', ?, "
                      "?, '1000', 'Servis', ?, 'YourName', 1, ?, ?)",
                      {call.code, call.zaman, call.durum, call.completetime,
                       QString::fromUtf8(call.takenBy), call.takenAt});
        // A button in two sections counts in both; a removed section and a list that is no
        // JSON hold nothing.
        db_->peek("INSERT INTO sections (uid, name, tables_json, removed) VALUES "
                  "('a', 'Bahçe', '[\"1\", 2]', 0), ('b', 'Salon', '[\"3\"]', 0), "
                  "('c', 'Eski', '[\"1\"]', 1), ('d', 'Teras', 'bozuk', 0), "
                  "('e', 'Ön', '[\"3\"]', 0)");
        // Both reports come from the same rows, so any difference between them is due to the
        // switch alone.
        team_ = reportOf(false);
        withStaff_ = reportOf(true);
    }
    void cleanupTestCase() { db_.reset(); }

    // "calls" counts every call of the group, "taken" only those whose time to take could be
    // measured.
    void timesToTake_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<qint64>("calls");
        QTest::addColumn<qint64>("taken");
        QTest::addColumn<QString>("median");
        QTest::addColumn<QString>("p90");
        // Takes 5, 10, 20, 30, 40 s: p90 between 30 and 40, as a spreadsheet's PERCENTILE.INC.
        QTest::newRow("every call") << "all" << qint64(7) << qint64(5) << "20"
                                    << "36";
        // Calls at 13:00, 13:10 and 13:20: the first was never taken and the last is stamped
        // before its press, which leaves only the 5 s.
        QTest::newRow("an hour, a call never taken among them")
            << "hour 13" << qint64(3) << qint64(1) << "5"
            << "5";
        QTest::newRow("an hour of no call") << "hour 9" << qint64(0) << qint64(0) << "-"
                                            << "-";
        // The list names one button as text and one as a number, and both must match. Takes of 10,
        // 20 and 40 s put P90 at position 0.9 * 2 = 1.8, so 20 + 0.8 * 20 = 36.
        QTest::newRow("section of two buttons") << "section Bahçe" << qint64(4) << qint64(3) << "20"
                                                << "36";
        QTest::newRow("a button in two sections") << "section Ön" << qint64(2) << qint64(1) << "5"
                                                  << "5";
        QTest::newRow("a section whose list is no JSON")
            << "section Teras" << qint64(0) << qint64(0) << "-"
            << "-";
        QTest::newRow("calls of no section") << "section none" << qint64(1) << qint64(1) << "30"
                                             << "30";
        // Takes of 10, 20 and 30 s: 20 + 0.8 * 10 = 28.
        QTest::newRow("a staff member") << "staff Ayşe" << qint64(3) << qint64(3) << "20"
                                        << "28";
        // 5 and 40 s are left of three calls: the median is halfway, 22.5, and P90 is 5 + 0.9 * 35
        // = 36.5.
        QTest::newRow("a taker's call with no readable time")
            << "staff Mehmet" << qint64(3) << qint64(2) << "22.5"
            << "36.5";
    }
    void timesToTake() {
        QFETCH(QString, which);
        QFETCH(qint64, calls);
        QFETCH(qint64, taken);
        QFETCH(QString, median);
        QFETCH(QString, p90);
        const CallGroup* found = group(withStaff_, which);
        // Stops here with the row's words if no group has that name, before the pointer is used.
        QVERIFY2(found, qPrintable(which));
        QCOMPARE(found->calls, calls);
        QCOMPARE(found->take.timedCalls, taken);
        QCOMPARE(seconds(found->take.median), median);
        QCOMPARE(seconds(found->take.p90), p90);
    }

    // Six waits sorted are 20, 30, 40, 50, 60 and 90 s, so the median is 45. Salon holds button 3
    // with 50 and 20 s, hence 35: the call with the unusable take time still counts for its wait.
    void theWaitToCloseStaysBesideIt() {
        // Closed by staff: 60, 90, 30, 50, 20, 40 s; the automatic completion has none.
        QCOMPARE(team_.wait.timedCalls, 6);
        QCOMPARE(seconds(team_.wait.median), "45");
        QCOMPARE(seconds(find(team_.bySection, "Salon")->wait.median), "35");
    }

    void staffFiguresOnlyWhenSwitchedOn() {
        QVERIFY(!team_.staffFigures);
        QVERIFY(team_.byStaff.empty());
        QVERIFY(withStaff_.staffFigures);
        QStringList names;
        for (const CallGroup& member : withStaff_.byStaff)
            names << member.name;
        QCOMPARE(names, QStringList({"Ayşe", "Mehmet"}));
        // The team's figures are the same either way.
        QCOMPARE(team_.take.median, withStaff_.take.median);
        QCOMPARE(team_.bySection.size(), withStaff_.bySection.size());
    }

    // "Ön" after "Teras" shows an order by character code, not by the Turkish alphabet. The
    // removed "Eski" is absent, "Teras" is listed though it holds no call, and the nameless group
    // comes last.
    void sectionsInNameOrderThenTheCallsOfNone() {
        QStringList names;
        for (const CallGroup& section : team_.bySection)
            names << section.name;
        QCOMPARE(names, QStringList({"Bahçe", "Salon", "Teras", "Ön", ""}));
    }
};

QTEST_MAIN(TestReportTake)
#include "test_report_take.moc"
