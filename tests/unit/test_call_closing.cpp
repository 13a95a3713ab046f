// SPDX-License-Identifier: MIT
#include "storage/database_helper.h"
#include "support/engine_fixture.h"
#include "support/translators.h"

#include <QTest>

namespace {

// Names each call by its button and key, as in "1/0100", in the order given, so a comparison
// checks the order as well as the content.
QStringList pairs(const std::vector<CagriPtr>& calls) {
    QStringList shown;
    for (const CagriPtr& call : calls)
        shown << call->butonkodu() + "/" + call->tus();
    return shown;
}

/** Fails every statement that starts with `prefix`, from its `nth` (1-based) on. */
void failFrom(const QString& prefix, int nth) {
    // The hook outlives this function and may be copied, so the count sits behind a shared
    // pointer. That also lets the lambda, which captures by value, raise it.
    auto seen = std::make_shared<int>(0);
    DatabaseHelper::instance().setFailureHook([=](const QString& sql) -> std::optional<QString> {
        // Only statements with the prefix are counted, as && stops before the increment for
        // others. With nth = 3 the first two pass, and the third and all later ones fail.
        if (sql.startsWith(prefix) && ++*seen >= nth)
            return QStringLiteral("disk I/O error");
        return std::nullopt;
    });
}

// Three calls of two buttons: 1/1000, 1/0100 and 2/1000, a second apart.
void threeCalls(EngineFixture& f) {
    f.addButton("1", "Bahçe", "Servis", "Hesap");
    f.addButton("2", "Salon", "Servis");
    f.addBulkCancelButton("90", "Kasa", "1000");
    f.start();
    f.press(1, "1000");
    // The steps of the clock give each call its own creation time, which the history's order is
    // checked by.
    f.clock.advanceSecs(1);
    f.press(1, "0100");
    f.clock.advanceSecs(1);
    f.press(2, "1000");
    // The presses have left their own banners and sounds. Clearing them lets a case count only
    // what closing adds.
    f.banners.banners.clear();
    f.sounds->clear();
}

} // namespace

// Each case builds its own engine, presses buttons or calls closeCall(), and then compares what
// the engine holds in memory with the rows storage holds. Failures are injected through
// DatabaseHelper's hook, which sees the text of each statement and can answer with an error.
class TestCallClosing : public QObject {
    Q_OBJECT

private slots:
    void closeCallStoresTheStaffCloseWithTheRenewedCount() {
        EngineFixture f;
        threeCalls(f);
        f.clock.advanceSecs(2);
        f.press(1, "0100"); // renewed: count 2
        f.clock.advanceSecs(40);
        f.engine().closeCall("1", "0100");
        QCOMPARE(pairs(f.engine().callList()), QStringList({"1/1000", "2/1000"}));
        // Reads the table directly, so the check does not lean on the engine's own view of the
        // call.
        const Rows rows = f.db.peek("SELECT * FROM cagri WHERE tus = '0100'");
        QCOMPARE(rows[0].value("durum").toLongLong(), 1);
        QCOMPARE(rows[0].value("onaylayan").toString(), "YourName");
        QCOMPARE(rows[0].value("count").toLongLong(), 2);
        // The clock starts at 12:00:00 and moves 1 + 1 + 2 + 40 = 44 s before the close.
        QCOMPARE(rows[0].value("completetime").toString(), "2025-03-05T12:00:44.000");
        QCOMPARE(f.banners.titles(f.translator).back(), "Call Completed");
        QCOMPARE(f.banners.messages(f.translator).back(), "The call was completed successfully!");
        // The same banner is read through another translator, so its text must not be fixed in one
        // language when it is raised.
        QCOMPARE(f.banners.messages(*translatorFor("tr-TR")).back(), "Çağrı başarıyla tamamlandı!");
        QCOMPARE(f.engine().callHistory.size(), 1);
        QCOMPARE(f.engine().callHistory.at(0)->count(), 2);
    }

    void closingAnAbsentCallChangesNothing() {
        EngineFixture f;
        threeCalls(f);
        // Button 1 has open calls for 1000 and 0100 but none for 0010, so the button alone must
        // not be enough to match.
        f.engine().closeCall("1", "0010");
        QCOMPARE(f.console.lines.last(), "Çağrı bulunamadı!");
        QCOMPARE(f.engine().callList().size(), std::size_t(3));
        QVERIFY(f.banners.banners.empty());
    }

    void failedCloseKeepsTheCard() {
        EngineFixture f;
        threeCalls(f);
        // The close itself cannot be stored, so the card must stay, no banner may claim success,
        // and the console line ends with storage's error.
        failFrom("UPDATE cagri", 1);
        f.engine().closeCall("2", "1000");
        QCOMPARE(f.engine().callList().size(), std::size_t(3));
        QVERIFY(f.banners.banners.empty());
        QCOMPARE(f.console.lines.last(), "Çağrı kapatılamadı: disk I/O error");
    }

    void historyIsOrderedByCreationNewestFirst() {
        EngineFixture f;
        threeCalls(f);
        int notified = 0;
        // The subscription is held in a variable for the whole case, so each close can be counted.
        Subscription watch =
            f.engine().callHistory.subscribe([&](const HistoryChange&) { ++notified; });
        QVERIFY(f.engine().callHistory.isEmpty());
        f.engine().closeCall("2", "1000"); // the newest call, closed first
        f.engine().closeCall("1", "1000"); // the oldest, closed last
        QCOMPARE(notified, 2);
        // Ordering by time of closing would put 1/1000 first, as it was closed last. It was
        // created first, so it comes last.
        QCOMPARE(pairs(f.engine().callHistory.range(0, 10)), QStringList({"2/1000", "1/1000"}));
        // Closed last but created second, so it has to be inserted between two entries instead of
        // added at an end.
        f.engine().closeCall("1", "0100"); // lands between the two
        QCOMPARE(pairs(f.engine().callHistory.range(0, 10)),
                 QStringList({"2/1000", "1/0100", "1/1000"}));
        QCOMPARE(f.engine().callHistory.size(), 3);
    }

    void bulkCancelClosesEveryCallOnce() {
        EngineFixture f;
        threeCalls(f);
        // An hour and minute below 10 show that the stored and logged times keep their leading
        // zeros.
        f.clock.set(QDateTime(QDate(2025, 3, 5), QTime(9, 7, 3)));
        f.press(90, "1000");
        QVERIFY(f.engine().callList().empty());
        QVERIFY(!f.engine().isBulkCancelRunning());
        const Rows rows = f.db.peek("SELECT durum, onaylayan, completetime FROM cagri");
        QCOMPARE(rows.size(), 3);
        for (const Row& row : rows) {
            QCOMPARE(row.value("durum").toLongLong(), 4);
            QCOMPARE(row.value("onaylayan").toString(), "Kasa");
            QCOMPARE(row.value("completetime").toString(), "2025-03-05T09:07:03.000");
        }
        QCOMPARE(f.engine().bulkCancelLogs().size(), std::size_t(1));
        const Row log = f.engine().bulkCancelLogs().front();
        QCOMPARE(log.value("btncode").toString(), "90");
        QCOMPARE(log.value("btnadi").toString(), "Kasa");
        QCOMPARE(log.value("tarih").toString(), "05.03.2025");
        QCOMPARE(log.value("saat").toString(), "09:07:03");
        // Three calls are closed, but the staff get one banner and one sound for the whole press.
        QCOMPARE(f.banners.banners.size(), std::size_t(1));
        QCOMPARE(f.banners.titles(f.translator), QStringList{"Bulk Cancel"});
        QCOMPARE(f.banners.messages(f.translator),
                 QStringList{"All calls were cancelled by Kasa."});
        QCOMPARE(f.banners.messages(*translatorFor("tr-TR")),
                 QStringList{"Kasa tarafından tüm çağrılar iptal edildi."});
        QCOMPARE(f.banners.banners[0].kind, BannerKind::Warning);
        QCOMPARE(*f.sounds, QStringList{"sounds/1.mp3"});
        QCOMPARE(f.engine().callHistory.size(), 3);

        // With nothing open, a second press logs nothing and adds no entry.
        f.clock.advanceSecs(5);
        f.press(90, "1000");
        QCOMPARE(f.console.lines.last(), "Bulk cancel ignored: No active calls.");
        QCOMPARE(f.engine().bulkCancelLogs().size(), std::size_t(1));
        QCOMPARE(f.sounds->size(), 1);
    }

    // Where storage fails during a bulk cancel, and what is left.
    void failedBulkCancelLeavesEveryCall_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("nth");
        QTest::addColumn<int>("closedRows");
        QTest::newRow("first update") << "UPDATE cagri" << 1 << 0;
        // The first two closes stay written when the third fails, while the engine goes on listing
        // all three calls.
        QTest::newRow("third update") << "UPDATE cagri" << 3 << 2;
        // The closes are already stored when the log entry fails, so all three rows are closed and
        // only the log is missing.
        QTest::newRow("log entry") << "INSERT INTO toplu_iptal_log" << 1 << 3;
        // The closes are committed together: when that fails, none of them stays written.
        QTest::newRow("commit") << "COMMIT" << 1 << 0;
    }
    void failedBulkCancelLeavesEveryCall() {
        QFETCH(QString, failing);
        QFETCH(int, nth);
        QFETCH(int, closedRows);
        EngineFixture f;
        threeCalls(f);
        failFrom(failing, nth);
        f.press(90, "1000");
        QVERIFY(!f.engine().isBulkCancelRunning());
        // Only a failed log entry comes after the calls have left the engine's list. The other
        // failures leave all three there.
        const std::size_t left = failing.startsWith("INSERT") ? 0 : 3;
        QCOMPARE(f.engine().callList().size(), left);
        QCOMPARE(f.db.peek("SELECT id FROM cagri WHERE durum = 4").size(), closedRows);
        QVERIFY(f.engine().bulkCancelLogs().empty());
        QVERIFY(f.banners.banners.empty());
        QVERIFY(f.sounds->isEmpty());
        QVERIFY(f.console.lines.last().endsWith(": disk I/O error"));

        // The engine keeps working: once storage is back a bulk cancel goes through, its
        // closes in one transaction.
        QStringList transactions;
        // Takes the failing hook's place, so storage works again, and notes where transactions
        // begin and end.
        DatabaseHelper::instance().setFailureHook(
            [&](const QString& sql) -> std::optional<QString> {
                if (sql.startsWith("BEGIN") || sql.startsWith("COMMIT"))
                    transactions << sql;
                return std::nullopt;
            });
        f.clock.advanceSecs(2);
        f.press(90, "1000");
        // After a failed log entry nothing is open, so the second press has nothing to close and
        // its transactions are not compared.
        if (left > 0)
            QCOMPARE(transactions, QStringList({"BEGIN IMMEDIATE", "COMMIT"}));
        QVERIFY(f.engine().callList().empty());
        // For the same reason that press is ignored and logs nothing, so the log stays empty in
        // that row.
        QCOMPARE(f.engine().bulkCancelLogs().size(), left == 0 ? 0u : 1u);
        QCOMPARE(f.db.peek("SELECT id FROM cagri WHERE durum = 4").size(), 3);
        // The engine still writes at its close, after `transactions` is gone.
        DatabaseHelper::instance().setFailureHook({});
    }

    void aSecondBulkCancelWhileOneRunsIsDropped() {
        EngineFixture f;
        threeCalls(f);
        f.addBulkCancelButton("91", "Bar", "1000");
        // Storage waits are where other events run in: press a second bulk-cancel button there.
        bool pressed = false;
        bool sawRunning = false;
        // Runs inside the first bulk cancel's own UPDATE, so the second press reaches the engine
        // while the first is halfway through.
        DatabaseHelper::instance().setFailureHook(
            [&](const QString& sql) -> std::optional<QString> {
                if (sql.startsWith("UPDATE cagri") && !pressed) {
                    // Set before the press, so an UPDATE that the press might cause does not press
                    // the button again.
                    pressed = true;
                    sawRunning = f.engine().isBulkCancelRunning();
                    f.press(91, "1000");
                }
                return std::nullopt;
            });
        f.press(90, "1000");
        // Without this the case could pass with the second press never made.
        QVERIFY(pressed);
        QVERIFY(sawRunning);
        QCOMPARE(f.engine().bulkCancelLogs().size(), std::size_t(1));
        // One distinct name over all rows means that a single button closed every call.
        QCOMPARE(f.db.peek("SELECT DISTINCT onaylayan FROM cagri").size(), 1);
        QCOMPARE(f.banners.banners.size(), std::size_t(1));
    }

    void cancelStopsAtTheFailingCall() {
        EngineFixture f;
        // The fourth key, 0001, is this button's "cancel": it closes the button's own calls,
        // stored with durum 2 where a bulk cancel stores 4.
        f.addButton("4", "Bar", "Servis", "Hesap", "Su", "cancel");
        f.start();
        for (const char* tus : {"1000", "0100", "0010"})
            f.press(4, tus);
        f.banners.banners.clear();
        // The first of the three closes is stored and the second fails, so 4/1000 goes and the
        // other two stay open.
        failFrom("UPDATE cagri", 2);
        f.press(4, "0001");
        QCOMPARE(pairs(f.engine().callList()), QStringList({"4/0100", "4/0010"}));
        QCOMPARE(f.db.peek("SELECT id FROM cagri WHERE durum = 2").size(), 1);
        // One call was closed, but the cancel did not finish, so no banner is shown. The history
        // still gets the call that was closed.
        QVERIFY(f.banners.banners.empty());
        QCOMPARE(f.engine().callHistory.size(), 1);

        DatabaseHelper::instance().setFailureHook({});
        f.clock.advanceSecs(2);
        // A second cancel picks up the two calls that were left and raises the one banner.
        f.press(4, "0001");
        QVERIFY(f.engine().callList().empty());
        QCOMPARE(f.banners.banners.size(), std::size_t(1));
    }

    void noBannerWithoutAPage() {
        EngineFixture f;
        threeCalls(f);
        // With no page to show it on, the banner is dropped, but the call must still be closed.
        f.banners.page.reset();
        f.engine().closeCall("1", "1000");
        QCOMPARE(f.engine().callList().size(), std::size_t(2));
        QVERIFY(f.banners.banners.empty());
    }
};

QTEST_GUILESS_MAIN(TestCallClosing)
#include "test_call_closing.moc"
