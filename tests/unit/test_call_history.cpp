// SPDX-License-Identifier: MIT
#include "calls/call_history.h"
#include "storage/database_helper.h"
#include "support/console_capture.h"
#include "support/fresh_database.h"

#include <QCoreApplication>
#include <QTest>

namespace {

// Calls 1 to 25, every fifth one still open.
void storeCalls(const FreshDatabase& db) {
    for (int i = 1; i <= 25; ++i)
        db.peek("INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, completetime, "
                "onaylayan, count) VALUES (?, 'M', '2025-03-05T11:00:00.000', ?, '1000', "
                "'Servis', '', '', 1)",
                {QString::number(i), i % 5 == 0 ? 0 : 1});
}

QStringList codes(const std::vector<CagriPtr>& calls) {
    QStringList shown;
    for (const CagriPtr& call : calls)
        shown << (call ? call->butonkodu() : QStringLiteral("-"));
    return shown;
}

void close(const QString& code) {
    const Cagri open(code, "M", "2025-03-05T11:00:00.000", Durum::Active, "1000", "Servis", "", "",
                     1);
    QVERIFY(DatabaseHelper::instance()
                .updateCagri(open.copyWith({Durum::ClosedByStaff, QString("x"), QString("Y"), {}}))
                .ok());
}

/** Counts the statements that read records (not ids) from the history. */
struct RecordReads {
    int count = 0;
    explicit RecordReads(DatabaseHelper& db) {
        db.setFailureHook([this](const QString& sql) -> std::optional<QString> {
            if (sql.contains("SELECT *"))
                ++count;
            return std::nullopt;
        });
    }
};

} // namespace

class TestCallHistory : public QObject {
    Q_OBJECT

    DatabaseHelper& helper = DatabaseHelper::instance();

private slots:
    void readsOnlyTheWindowsAskedForAndKeepsFew() {
        FreshDatabase db;
        storeCalls(db);
        CallHistory history(helper, 4, 3);
        history.reload();
        RecordReads reads(helper);
        QCOMPARE(history.size(), 20);
        QCOMPARE(codes({history.at(19)}), QStringList({"1"})); // the last row, at once
        QCOMPARE(reads.count, 1);
        QCOMPARE(codes(history.range(0, 5)), QStringList({"24", "23", "22", "21", "19"}));
        QCOMPARE(codes(history.range(16, 10)), QStringList({"4", "3", "2", "1"}));
        QCOMPARE(reads.count, 3); // the window of row 19 was still kept
        (void)history.range(0, 20);
        QVERIFY(history.heldRecords() <= 3 * 4);
        QVERIFY(!history.at(20));
        QVERIFY(!history.at(-1));
    }

    // Start-up first shows the open calls: the history reads nothing until it is asked for
    // (or a few seconds have passed), then all it needs at once.
    void idsWaitUntilAskedFor() {
        FreshDatabase db;
        storeCalls(db);
        int idReads = 0;
        helper.setFailureHook([&idReads](const QString& sql) -> std::optional<QString> {
            if (sql.startsWith("SELECT id FROM cagri"))
                ++idReads;
            return std::nullopt;
        });
        CallHistory history(helper, 4, 8);
        history.reload();
        QTest::qWait(200);
        QCOMPARE(idReads, 0);
        QVERIFY(!history.idsComplete());
        QCOMPARE(history.size(), 20);
        QVERIFY(history.idsComplete());
        QCOMPARE(idReads, 1);
    }

    // Closes are named by storage: each lands at its id's place and is reported there, in
    // positions of the new order; windows read before the close see the new row too.
    void closesArriveAtTheirPlaces() {
        FreshDatabase db;
        storeCalls(db);
        QVERIFY(helper.getCallList().ok()); // open rows known by id, as after start-up
        CallHistory history(helper, 4, 8);
        history.reload();
        (void)history.range(0, 20);
        std::vector<HistoryChange> changes;
        Subscription watch =
            history.subscribe([&](const HistoryChange& change) { changes.push_back(change); });
        close("25"); // newer than all
        close("20"); // inside a window already read
        close("5");  // far down
        history.refresh();
        QCOMPARE(changes.size(), std::size_t(1));
        QVERIFY(!changes[0].reset);
        QCOMPARE(changes[0].inserted, std::vector<qint64>({0, 5, 18}));
        QCOMPARE(history.size(), 23);
        QCOMPARE(codes(history.range(0, 7)),
                 QStringList({"25", "24", "23", "22", "21", "20", "19"}));
        QCOMPARE(codes(history.range(17, 3)), QStringList({"6", "5", "4"}));
    }

    // A filtered history scans from the newest down in id ranges and tells what each finds;
    // a close above the part scanned is asked for, one below it is left to the scan: each
    // counts once. The search folds Turkish letters.
    void aFilteredHistoryFindsAcrossSlicesAndCountsEachCloseOnce() {
        FreshDatabase db;
        db.peek("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 45000) "
                "INSERT INTO cagri (id, butonkodu, masaadi, zaman, durum, tus, istek, "
                "completetime, onaylayan, count) SELECT i, i, CASE i % 3 WHEN 0 THEN 'Bahçe' "
                "ELSE 'Bar' END, '2025-03-05T11:00:00.000', 1, '1000', 'Servis', '', '', 1 "
                "FROM n WHERE i != 5");
        for (const auto& [id, code] : {std::pair{5, "low"}, std::pair{45001, "top"}})
            db.peek("INSERT INTO cagri (id, butonkodu, masaadi, zaman, durum, tus, istek, "
                    "completetime, onaylayan, count) VALUES (?, ?, 'bahçe', "
                    "'2025-03-05T11:00:00.000', 0, '1000', 'Servis', '', '', 1)",
                    {id, QString(code)});
        QVERIFY(helper.getCallList().ok());
        CallHistory source(helper);
        source.reload();
        CallHistory filtered(helper, HistoryFilter{{}, {}, QStringLiteral("BAHÇE")}, source);
        qint64 told = 0;
        Subscription watch = filtered.subscribe([&](const HistoryChange& change) {
            QVERIFY(!change.reset);
            told += qint64(change.inserted.size());
        });
        QCoreApplication::processEvents(); // the first slice, at most
        QVERIFY(filtered.searching());
        QCOMPARE(filtered.size(), told);
        close("top");
        close("low");
        source.refresh();
        QTRY_VERIFY(!filtered.searching());
        QCOMPARE(filtered.size(), 15002);
        QCOMPARE(told, 15002);
        QCOMPARE(codes(filtered.range(0, 2)), QStringList({"top", "45000"}));
        QCOMPARE(codes(filtered.range(14999, 5)), QStringList({"6", "low", "3"}));
        QVERIFY(filtered.idsComplete());
    }

    void closesStorageCannotNameResetTheHistory() {
        FreshDatabase db;
        storeCalls(db);
        CallHistory history(helper, 4, 8);
        history.reload();
        QCOMPARE(history.size(), 20);
        std::vector<HistoryChange> changes;
        Subscription watch =
            history.subscribe([&](const HistoryChange& change) { changes.push_back(change); });
        close("10"); // open rows not known by id: closed by a scan of the table
        history.refresh();
        QCOMPARE(changes.size(), std::size_t(1));
        QVERIFY(changes[0].reset);
        QCOMPARE(history.size(), 21);
    }

    void failedReadsAreLoggedAndShowNothing() {
        FreshDatabase db;
        storeCalls(db);
        ConsoleCapture console;
        CallHistory history(helper, 4, 8);
        history.reload();
        QCOMPARE(history.size(), 20);
        helper.setFailureHook([](const QString& sql) -> std::optional<QString> {
            return sql.contains("BETWEEN") ? std::optional<QString>("disk I/O error")
                                           : std::nullopt;
        });
        QVERIFY(!history.at(0));
        QVERIFY(!history.at(1)); // the failed window is not read again at every repaint
        QCOMPARE(console.lines, QStringList({"Çağrı geçmişi okunamadı: disk I/O error"}));
        helper.setFailureHook({});
        history.reload();
        QCOMPARE(codes({history.at(0)}), QStringList({"24"}));
    }
};

QTEST_GUILESS_MAIN(TestCallHistory)
#include "test_call_history.moc"
