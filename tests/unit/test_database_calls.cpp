// SPDX-License-Identifier: MIT
#include "storage/database_helper.h"
#include "support/fresh_database.h"

#include <QTest>

namespace {

// Tests how calls, their history and the bulk-cancel log are stored, on a database made anew in
// each test. The helper is one shared instance, so the fresh database comes first and stays in
// scope while the helper is used. Calls are built as plain values, inserted, then updated through
// a changed copy; the helper finds the open row by button code and key, or by the ids a full read
// of the open calls gave it. Ids start at 1 in each test and follow the order of insertion, which
// the expected lists rely on.
Cagri openCall(const QString& code, const QString& tus,
               const QString& zaman = "2025-03-05T09:00:00.000") {
    return Cagri(code, "Masa " + code, zaman, Durum::Active, tus, "Servis", "", "", 1);
}

// Returns a changed copy and leaves the given call as it is. The last field is left out, so the
// copy keeps its count.
Cagri closed(const Cagri& call, Durum durum, const QString& by = "YourName") {
    return call.copyWith({durum, QStringLiteral("2025-03-05T09:05:00.000"), by, std::nullopt});
}

// Code and key together, as in "2/1000", in the order of the list, so sorting is compared too.
QStringList codesOf(const std::vector<Cagri>& calls) {
    QStringList codes;
    for (const Cagri& call : calls)
        codes << call.butonkodu() + "/" + call.tus();
    return codes;
}

QStringList idsOf(const std::vector<DatabaseHelper::HistoryRow>& rows) {
    QStringList ids;
    for (const auto& row : rows)
        ids << QString::number(row.id);
    return ids;
}

} // namespace

class TestDatabaseCalls : public QObject {
    Q_OBJECT

    DatabaseHelper& db = DatabaseHelper::instance();

private slots:
    void openAndClosedCallsAreListedApart() {
        FreshDatabase fresh;
        for (const char* code : {"1", "2", "3", "4"})
            QVERIFY(db.insertCagri(openCall(code, "1000")).ok());
        // A newly built call with the same code and key is enough to reach the stored row; no id
        // is passed.
        QVERIFY(db.updateCagri(closed(openCall("1", "1000"), Durum::ClosedByStaff)).ok());
        QVERIFY(db.updateCagri(closed(openCall("3", "1000"), Durum::Automatic, "Otomatik")).ok());
        // The open calls come oldest first, the history newest first.
        QCOMPARE(codesOf(*db.getCallList()), QStringList({"2/1000", "4/1000"}));
        QCOMPARE(codesOf(*db.getCallHistory()), QStringList({"3/1000", "1/1000"}));
        const Cagri auto3 = db.getCallHistory()->front();
        QCOMPARE(auto3.durum(), Durum::Automatic);
        QCOMPARE(auto3.onaylayan(), "Otomatik");
    }

    // Both ways of reaching the open row: before any full read (by the pair) and after it (by
    // the row ids that read found).
    void updateTouchesOnlyTheOpenRowOfItsPair_data() {
        QTest::addColumn<bool>("afterFullRead");
        QTest::newRow("by pair") << false;
        QTest::newRow("by known ids") << true;
    }
    void updateTouchesOnlyTheOpenRowOfItsPair() {
        QFETCH(bool, afterFullRead);
        FreshDatabase fresh;
        // An earlier, closed call of the same pair, and open calls of neighbouring pairs.
        QVERIFY(db.insertCagri(closed(openCall("7", "1000"), Durum::ClosedByStaff)).ok());
        QVERIFY(db.insertCagri(openCall("7", "0100")).ok());
        QVERIFY(db.insertCagri(openCall("8", "1000")).ok());
        // The read comes before the call under test is inserted, so it finds the ids of rows 2 and
        // 3 only; the updates below must still reach row 4.
        if (afterFullRead)
            QVERIFY(db.getCallList().ok());
        const Cagri call = openCall("7", "1000");
        QVERIFY(db.insertCagri(call).ok());

        // Only the count is given; the fields left empty keep their values, so the row stays open
        // for the next update.
        QVERIFY(db.updateCagri(call.copyWith({std::nullopt, std::nullopt, std::nullopt, 2})).ok());
        QVERIFY(db.updateCagri(call.copyWith({std::nullopt, std::nullopt, std::nullopt, 3})).ok());
        QVERIFY(db.updateCagri(closed(call.copyWith({std::nullopt, std::nullopt, std::nullopt, 3}),
                                      Durum::ClosedByStaff))
                    .ok());
        // The row is closed now: a second close finds nothing to write.
        QVERIFY(db.updateCagri(closed(call, Durum::CancelledByKey, "again")).ok());

        // Four inserts must still be four rows: an update never adds one. Had the second close
        // been written, row 4 would show "again" and a count of 1.
        const Rows rows = fresh.peek("SELECT id, butonkodu, tus, durum, onaylayan, count, "
                                     "completetime FROM cagri ORDER BY id");
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].value("count").toLongLong(), 1); // the old closed one
        QCOMPARE(rows[1].value("durum").toLongLong(), 0);
        QCOMPARE(rows[2].value("durum").toLongLong(), 0);
        QCOMPARE(rows[3].value("durum").toLongLong(), 1);
        QCOMPARE(rows[3].value("count").toLongLong(), 3);
        QCOMPARE(rows[3].value("onaylayan").toString(), "YourName");
        QCOMPARE(rows[3].value("completetime").toString(), "2025-03-05T09:05:00.000");
        // Rows 4 and 1 are closed, and the neighbours 2 and 3 are still open.
        QCOMPARE(*db.getClosedCallIds(std::nullopt, 10), std::vector<qint64>({4, 1}));
    }

    void storageFailuresAreReported() {
        FreshDatabase fresh;
        QVERIFY(db.insertCagri(openCall("1", "1000")).ok());
        // After this read the helper knows the row's id, so the failure below is met with known
        // ids.
        QVERIFY(db.getCallList().ok());
        fresh.peek("ALTER TABLE cagri RENAME TO cagri_elsewhere");
        const Status update = db.updateCagri(closed(openCall("1", "1000"), Durum::ClosedByStaff));
        QVERIFY(!update.ok());
        // The database's own message has to come through in the error, not just the fact that it
        // failed.
        QVERIFY2(update.error().contains("no such table"), qPrintable(update.error()));
        QVERIFY(!db.insertCagri(openCall("2", "1000")).ok());
        QVERIFY(!db.getCallList().ok());
    }

    void historyIdsAndRowsComeInWindowsNewestIdFirst() {
        FreshDatabase fresh;
        for (int i = 1; i <= 7; ++i)
            QVERIFY(db.insertCagri(openCall(QString::number(i), "1000")).ok());
        QVERIFY(db.getCallList().ok());
        // Closed in mixed order and all with the same close time, so only the id can give the
        // order expected below. Calls 4 and 7 stay open.
        for (int i : {2, 6, 3, 5, 1})
            QVERIFY(
                db.updateCagri(closed(openCall(QString::number(i), "1000"), Durum::ClosedByStaff))
                    .ok());
        // Without an upper bound the window starts at the newest closed id; the limit of 2 cuts it
        // after 5.
        QCOMPARE(*db.getClosedCallIds(std::nullopt, 2), std::vector<qint64>({6, 5}));
        // The bound itself is left out: below 5 come 3, 2 and 1, while 4 is skipped as it is still
        // open.
        QCOMPARE(*db.getClosedCallIds(5, 10), std::vector<qint64>({3, 2, 1}));
        // Here both ends belong to the range, so 2 and 6 are among the rows.
        const auto rows = db.getClosedCallsBetween(2, 6);
        QCOMPARE(idsOf(*rows), QStringList({"6", "5", "3", "2"}));
        QCOMPARE(rows->front().call->butonkodu(), "6");
    }

    void historyChangesNameTheClosedRows() {
        FreshDatabase fresh;
        for (int i = 1; i <= 3; ++i)
            QVERIFY(db.insertCagri(openCall(QString::number(i), "1000")).ok());
        // Taking the changes also resets them, so each check below sees only what happened since
        // the one before.
        QVERIFY(db.takeHistoryChanges().unknown); // a new connection: nothing known yet
        QVERIFY(db.updateCagri(closed(openCall("1", "1000"), Durum::ClosedByStaff)).ok());
        QVERIFY(db.takeHistoryChanges().unknown); // closed by a scan: ids not known
        // From here on the helper knows the ids of the open rows 2 and 3 and can name the one it
        // closes.
        QVERIFY(db.getCallList().ok());
        QVERIFY(db.updateCagri(closed(openCall("3", "1000"), Durum::ClosedByStaff)).ok());
        // A new count leaves the call open, so row 2 must not be among the closed ids.
        QVERIFY(db.updateCagri(
                      openCall("2", "1000").copyWith({std::nullopt, std::nullopt, std::nullopt, 2}))
                    .ok());
        const auto changes = db.takeHistoryChanges();
        QVERIFY(!changes.unknown);
        QCOMPARE(changes.closedIds, std::vector<qint64>({3}));
        QVERIFY(db.takeHistoryChanges().closedIds.empty());
        // Closed behind our back: the update led by its id changes nothing and can't name it.
        fresh.peek("UPDATE cagri SET durum = 1 WHERE id = 2");
        // The update still succeeds although it finds no open row, so "unknown" is the only sign
        // that the history must be read again.
        QVERIFY(db.updateCagri(closed(openCall("2", "1000"), Durum::ClosedByStaff)).ok());
        QVERIFY(db.takeHistoryChanges().unknown);
    }

    void bulkCancelLogTexts_data() {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        // The milliseconds are cut off, not rounded: 09:07:03.999 is stored as 09:07:03.
        QTest::newRow("leading zeros")
            << QDateTime(QDate(2025, 3, 5), QTime(9, 7, 3, 999)) << "05.03.2025"
            << "09:07:03";
        QTest::newRow("last second of a year")
            << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << "31.12.2024"
            << "23:59:59";
        QTest::newRow("midnight") << QDateTime(QDate(2026, 1, 10), QTime(0, 0)) << "10.01.2026"
                                  << "00:00:00";
    }
    void bulkCancelLogTexts() {
        QFETCH(QDateTime, at);
        QFETCH(QString, date);
        QFETCH(QString, time);
        FreshDatabase fresh;
        QVERIFY(db.insertBulkCancelLog("9", "Kasa", at).ok());
        const Row row = db.getBulkCancelLogs()->first();
        QCOMPARE(row.value("tarih").toString(), date);
        QCOMPARE(row.value("saat").toString(), time);
        QCOMPARE(row.value("btnadi").toString(), "Kasa");
    }

    void bulkCancelLogsNewestFirst() {
        FreshDatabase fresh;
        const QDateTime at(QDate(2025, 1, 1), QTime(12, 0));
        QVERIFY(db.insertBulkCancelLog("1", "first", at).ok());
        // Logged second but a minute earlier by its time, yet it comes first: the order is that of
        // insertion, not of the clock.
        QVERIFY(db.insertBulkCancelLog("2", "second", at.addSecs(-60)).ok());
        const Rows logs = *db.getBulkCancelLogs();
        QCOMPARE(logs[0].value("btnadi").toString(), "second");
        QCOMPARE(logs[1].value("btnadi").toString(), "first");
    }
};

QTEST_GUILESS_MAIN(TestDatabaseCalls)
#include "test_database_calls.moc"
