// SPDX-License-Identifier: MIT
#include "storage/database_helper.h"
#include "storage/sqlite_db.h"
#include "support/engine_fixture.h"
#include "support/translators.h"

#include <QTest>

#include <chrono>
#include <thread>

// Feeds key presses into the call engine and checks what follows from them: the cards in callList,
// the rows of cagri, the console lines, the banners and the sounds. A test builds its own
// EngineFixture, adds the buttons it needs, calls start and then presses, moving the fixture's
// clock by hand so that the one-second repeat window is met to the millisecond. Cards and rows are
// checked separately because they can part when storage fails. The metatype declared here lets a
// DecodedSignal be a column of a data table.
Q_DECLARE_METATYPE(DecodedSignal)

namespace {

// Flattens the cards to text in list order, so one comparison covers both content and order. A
// first press of key A of button 5 that asks for Servis reads "5/1000/Servisx1"; the x belongs to
// the text and the count follows it.
QStringList cards(const CallController& engine) {
    QStringList shown;
    for (const CagriPtr& call : engine.callList())
        shown << QStringLiteral("%1/%2/%3x%4")
                     .arg(call->butonkodu(), call->tus(), call->istek())
                     .arg(call->count());
    return shown;
}

// Counts rows in the table, not cards in memory. COUNT(*) gives one row even for an empty table,
// so first() has something to read.
qint64 storedCalls(const EngineFixture& f) {
    return f.db.peek("SELECT COUNT(*) AS n FROM cagri").first().value("n").toLongLong();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. QCOMPARE and QVERIFY return from the slot on failure, so nothing after a
// failed check runs.
class TestCallIncoming : public QObject {
    Q_OBJECT

private slots:
    // Presses of one key of one button, `gaps` ms apart: which were accepted.
    void repeatsWithinASecondAreSuppressed_data() {
        QTest::addColumn<QList<int>>("gaps");
        // The accepted presses, which the card counts. Together with debounced it makes up all the
        // presses, which is one more than the gaps, since the first press comes before any gap.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("debounced");
        QTest::newRow("999 ms") << QList<int>{999} << 1 << 1;
        QTest::newRow("1000 ms") << QList<int>{1000} << 2 << 0;
        // The presses fall at 0, 600 and 1200 ms. The one at 600 is suppressed; the one at 1200 is
        // accepted because it is measured from 0, though only 600 ms have passed since the press
        // before it.
        QTest::newRow("0, 600, 1200 ms") << QList<int>{600, 600} << 2 << 1;
        // The presses fall at 0, 500, 999 and 1000 ms. The two in the middle are suppressed and
        // the last is accepted on the exact second. If a suppressed press restarted the window,
        // the count would stay at 1.
        QTest::newRow("window counts from the accepted press") << QList<int>{500, 499, 1} << 2 << 2;
    }
    void repeatsWithinASecondAreSuppressed() {
        QFETCH(QList<int>, gaps);
        QFETCH(int, count);
        QFETCH(int, debounced);
        EngineFixture f;
        f.addButton("5", "Masa 5", "Servis");
        f.start();
        f.press(5, "1000");
        for (int gap : gaps) {
            f.clock.advanceMs(gap);
            f.press(5, "1000");
        }
        QCOMPARE(f.engine().callList().size(), std::size_t(1));
        QCOMPARE(f.engine().callList().front()->count(), count);
        QCOMPARE(f.console.lines.count("Signal debounced: 5-1000"), debounced);
        // Every press, suppressed or not, clears the banners on screen first.
        QCOMPARE(f.banners.removals, gaps.size() + 1);
        // An accepted press sounds whether it opens the card or renews it; a suppressed one is
        // silent.
        QCOMPARE(f.sounds->size(), count);
    }

    // The window belongs to a code and key together, so two keys of button 5 pressed at the same
    // instant are both accepted. Code 77 belongs to no button, yet its first press opens a window
    // too: the second, 300 ms later, is debounced instead of being logged as not found again.
    void differentKeysAndUnknownCodesHaveTheirOwnWindow() {
        EngineFixture f;
        f.addButton("5", "Masa 5", "Servis", "Hesap");
        f.start();
        f.press(5, "1000");
        f.press(5, "0100");
        f.press(77, "1000");
        f.clock.advanceMs(300);
        f.press(77, "1000");
        QCOMPARE(cards(f.engine()), QStringList({"5/1000/Servisx1", "5/0100/Hesapx1"}));
        QCOMPARE(f.console.lines, QStringList({"Buton kodu veritabanında bulunamadı: 77",
                                               "Signal debounced: 77-1000"}));
    }

    void keyPatternChoosesTheMeaning_data() {
        QTest::addColumn<QString>("tus");
        QTest::addColumn<QString>("meaning");
        QTest::newRow("A") << "1000"
                           << "Servis";
        QTest::newRow("B") << "0100"
                           << "Hesap";
        QTest::newRow("C") << "0010"
                           << "Çağrı";
        QTest::newRow("D") << "0001"
                           << "Su";
        // More than one key is normally unreadable, but all four together count as key D, so this
        // row expects D's text.
        QTest::newRow("all four read D") << "1111"
                                         << "Su";
        // An empty meaning in this table says that the pattern names no key. A key that is
        // readable but has no meaning is the subject of undefinedMeaningsAreLoggedAndWarned.
        QTest::newRow("two keys") << "1100"
                                  << "";
        QTest::newRow("none") << "0000"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    // Every key of the button has a meaning, so a press without a card can only come from the
    // pattern. Those rows end early, after checking that there is one console line and neither
    // card nor sound.
    void keyPatternChoosesTheMeaning() {
        QFETCH(QString, tus);
        QFETCH(QString, meaning);
        EngineFixture f;
        f.addButton("12", "Teras", "Servis", "Hesap", "Çağrı", "Su");
        f.start();
        f.press(12, tus);
        if (meaning.isEmpty()) {
            QVERIFY(f.engine().callList().empty());
            QCOMPARE(f.console.lines,
                     QStringList{"Bilinmeyen tuş sinyali (Sinyal Karışması): " + tus});
            QVERIFY(f.sounds->isEmpty());
            return;
        }
        QCOMPARE(f.engine().callList().size(), std::size_t(1));
        const Cagri& call = *f.engine().callList().front();
        QCOMPARE(call.istek(), meaning);
        // The card keeps the pattern as it was received: a press of "1111" takes its request from
        // key D but is not rewritten to "0001".
        QCOMPARE(call.tus(), tus);
        QCOMPARE(call.masaadi(), "Teras");
        // The clock has not been moved, so this is the time at which the fixture's clock starts.
        QCOMPARE(call.zaman(), "2025-03-05T12:00:00.000");
        QCOMPARE(call.durum(), Durum::Active);
        QCOMPARE(call.count(), 1);
        QCOMPARE(f.banners.banners.size(), std::size_t(1));
        // A named request in the language on screen; the Turkish text as it always was.
        const QHash<QString, QString> english{
            {"Servis", "Service"}, {"Hesap", "Bill"}, {"Çağrı", "Call"}};
        QCOMPARE(f.banners.titles(f.translator), QStringList{"New Call"});
        // A request without an entry in the table above falls back to its own text, so key D reads
        // "Teras made a new Su call." in English too.
        QCOMPARE(f.banners.messages(f.translator),
                 QStringList{"Teras made a new " + english.value(meaning, meaning) + " call."});
        QCOMPARE(f.banners.messages(*translatorFor("tr-TR")),
                 QStringList{"Teras Yeni " + meaning + " çağrısı yaptı."});
        QCOMPARE(f.banners.banners[0].kind, BannerKind::Success);
        QCOMPARE(*f.sounds, QStringList{"sounds/1.mp3"});
        QCOMPARE(storedCalls(f), 1);
    }

    // Four ways of having no meaning must end alike: a dash, an empty text, blanks only, and no
    // value at all.
    void undefinedMeaningsAreLoggedAndWarned_data() {
        QTest::addColumn<QVariant>("meaning");
        QTest::newRow("dash") << QVariant(QString("-"));
        QTest::newRow("empty") << QVariant(QString(""));
        QTest::newRow("blanks") << QVariant(QString("  \t"));
        QTest::newRow("null") << QVariant();
    }
    void undefinedMeaningsAreLoggedAndWarned() {
        QFETCH(QVariant, meaning);
        EngineFixture f;
        // The row goes in as SQL with a bound value, so that the column can hold a null as well as
        // a text. The press of "0100" below reads this column, button_b.
        f.db.peek("INSERT INTO butonlar (btncode, btnadi, button_b) VALUES ('3', 'Teras 3', ?)",
                  {meaning});
        f.start();
        f.press(3, "0100");
        QCOMPARE(f.console.lines, QStringList{"Tanımsız tuş fonksiyonu: 0100"});
        QVERIFY(f.engine().callList().empty());
        QVERIFY(f.sounds->isEmpty());
        // Nobody is called: the staff are told which key of which table, and where to mend it.
        QCOMPARE(f.banners.banners.size(), std::size_t(1));
        QCOMPARE(f.banners.banners[0].kind, BannerKind::Warning);
        QCOMPARE(f.banners.titles(f.translator), QStringList{"Key Without a Meaning"});
        QCOMPARE(f.banners.messages(f.translator),
                 QStringList{"Teras 3 pressed Key B, which has no meaning: nobody was called. "
                             "Give it one on the Button List page."});
        QCOMPARE(f.banners.messages(*translatorFor("tr-TR")),
                 QStringList{"Teras 3: B Tuşu tanımsız olduğu için kimse çağrılmadı. Tuşa Buton "
                             "Listesi sayfasında bir anlam verin."});
    }

    // Button 1 is pressed at 0, 3 and 5 s and button 2 at 1 s. Button 1 keeps its place ahead of
    // button 2 and the time of its first press, while its count rises to 3.
    void renewalKeepsPlaceAndFirstPressTime() {
        EngineFixture f;
        f.addButton("1", "Bahçe", "Servis");
        f.addButton("2", "Salon", "Servis");
        f.start();
        f.press(1, "1000");
        f.clock.advanceSecs(1);
        f.press(2, "1000");
        // Renaming the button between presses separates the two sources of a name: the card keeps
        // "Bahçe" from the first press, while the banner of a renewal uses "Bahçe 1", read from
        // storage at the time of the press.
        f.db.peek("UPDATE butonlar SET btnadi = 'Bahçe 1' WHERE btncode = '1'");
        f.clock.advanceSecs(2);
        f.press(1, "1000");
        f.clock.advanceSecs(2);
        f.press(1, "1000");
        QCOMPARE(cards(f.engine()), QStringList({"1/1000/Servisx3", "2/1000/Servisx1"}));
        const Cagri& renewed = *f.engine().callList().front();
        QCOMPARE(renewed.zaman(), "2025-03-05T12:00:00.000");
        QCOMPARE(renewed.masaadi(), "Bahçe");
        // A renewal updates the row of the first press, so three presses leave one row with count
        // 3.
        const Rows rows = f.db.peek("SELECT count, zaman FROM cagri WHERE butonkodu = '1'");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("count").toLongLong(), 3);
        QCOMPARE(rows[0].value("zaman").toString(), "2025-03-05T12:00:00.000");
        QCOMPARE(f.banners.titles(f.translator).back(), "Call Repeated");
        QCOMPARE(f.banners.messages(f.translator).back(), "Bahçe 1 repeated the Service call.");
        QCOMPARE(f.banners.messages(*translatorFor("tr-TR")).back(),
                 "Bahçe 1 Servis çağrısı yeniledi.");
        QCOMPARE(f.banners.banners.back().kind, BannerKind::Info);
        // Two first presses and two renewals, each with its sound.
        QCOMPARE(f.sounds->size(), 4);
    }

    void failedRenewalLeavesTheCardAsItWas() {
        EngineFixture f;
        f.addButton("1", "Bahçe", "Servis");
        f.start();
        f.press(1, "1000");
        // Held across the failed press, to be compared with what the list shows afterwards.
        const CagriPtr before = f.engine().callList().front();
        // The hook sees the SQL text and makes a statement fail by returning an error. Matching
        // the start of the text stops only the renewal's UPDATE, so the lookup of the button still
        // works. The helper is a single shared instance, which is why the hook has to be taken out
        // again further down.
        DatabaseHelper::instance().setFailureHook([](const QString& sql) -> std::optional<QString> {
            if (sql.startsWith("UPDATE cagri"))
                return QString("disk I/O error");
            return std::nullopt;
        });
        f.banners.banners.clear();
        f.clock.advanceSecs(2);
        f.press(1, "1000");
        QCOMPARE(f.engine().callList().front(), before);
        QVERIFY(f.banners.banners.empty());
        QCOMPARE(f.sounds->size(), 1);
        QCOMPARE(f.console.lines.last(), "Çağrı yenilenemedi: disk I/O error");
        // Storage is back: the next press renews as usual.
        DatabaseHelper::instance().setFailureHook({});
        f.clock.advanceSecs(2);
        f.press(1, "1000");
        // The count is 2, not 3: the press whose update failed left nothing behind.
        QCOMPARE(f.engine().callList().front()->count(), 2);
    }

    // With the table renamed the INSERT fails, but the waiting table is still shown. The card
    // stays in the list, though without banner, sound or row.
    void failedInsertKeepsTheCardWithoutARow() {
        EngineFixture f;
        f.addButton("1", "Bahçe", "Servis");
        f.start();
        f.db.peek("ALTER TABLE cagri RENAME TO cagri_gone");
        f.press(1, "1000");
        QCOMPARE(f.engine().callList().size(), std::size_t(1));
        QVERIFY(f.banners.banners.empty());
        QVERIFY(f.sounds->isEmpty());
        // Only the beginning is compared, because the storage layer's own error text follows it.
        QVERIFY(f.console.lines.last().startsWith("Çağrı kaydedilemedi: "));
    }

    void cancelKeyCancelsEveryKeyOfItsButton() {
        EngineFixture f;
        // The word "cancel" as a meaning turns the key into a cancel key for its button; here that
        // is key D.
        f.addButton("4", "Bar", "Servis", "-", "Hesap", "cancel");
        f.addButton("6", "Kapı", "Servis");
        f.start();
        f.press(4, "1000");
        f.press(4, "0010");
        f.press(6, "1000");
        // Cleared so that the counts below belong to the cancel alone and not to the three calls
        // before it.
        f.banners.banners.clear();
        f.sounds->clear();
        f.press(4, "1111"); // all four keys read D: cancel
        QCOMPARE(cards(f.engine()), QStringList({"6/1000/Servisx1"}));
        // Cancelled calls keep their rows. Both are marked with a status and a name instead of
        // being deleted.
        const Rows rows = f.db.peek("SELECT durum, onaylayan FROM cagri WHERE butonkodu = '4'");
        QCOMPARE(rows.size(), 2);
        for (const Row& row : rows) {
            QCOMPARE(row.value("durum").toLongLong(), 2);
            QCOMPARE(row.value("onaylayan").toString(), "YourName");
        }
        QCOMPARE(f.banners.banners.size(), std::size_t(1));
        QCOMPARE(f.banners.titles(f.translator), QStringList{"All Calls Canceled"});
        // Not a bulk cancel: the message names the one table whose calls went.
        QCOMPARE(f.banners.messages(f.translator), QStringList{"All calls of Bar were cancelled."});
        QCOMPARE(f.banners.messages(*translatorFor("tr-TR")),
                 QStringList{"Bar için tüm çağrılar iptal edildi."});
        // One sound for the whole cancel, though two calls went.
        QCOMPARE(f.sounds->size(), 1);
        QCOMPARE(f.engine().callHistory.size(), 2);

        // Without active calls the cancel key still sounds, and nothing else happens.
        f.clock.advanceSecs(2);
        f.banners.banners.clear();
        // "0001" is key D as well, so this is the same cancel key as the "1111" above.
        f.press(4, "0001");
        QVERIFY(f.banners.banners.empty());
        QCOMPARE(f.sounds->size(), 2);
    }

    // Code 9 is registered both as a call button and, for key "1000", as a bulk cancel button. The
    // bulk cancel is matched first, so key A opens no Servis card; as no call is active, it only
    // logs that.
    void bulkCancelButtonWinsOverACallButton() {
        EngineFixture f;
        f.addButton("9", "Masa 9", "Servis");
        f.addBulkCancelButton("9", "Kasa", "1000");
        f.start();
        f.press(9, "1000");
        QVERIFY(f.engine().callList().empty());
        QCOMPARE(f.console.lines.last(), "Bulk cancel ignored: No active calls.");
        f.press(9, "0100"); // another key of the same code is the call button's
        QVERIFY(f.console.lines.contains("Tanımsız tuş fonksiyonu: 0100"));
    }

    void badSignalsAreIgnored_data() {
        QTest::addColumn<DecodedSignal>("signal");
        QTest::addColumn<QString>("logged");
        QTest::newRow("the empty signal of a number that could not be decoded")
            << DecodedSignal{} << "";
        // The code -5 is -101 in binary. It reaches the lookup like any other code and is reported
        // as not found.
        QTest::newRow("negative decimal") << DecodedSignal{"-10101000", "-101", -5, "1000"}
                                          << "Buton kodu veritabanında bulunamadı: -5";
    }
    void badSignalsAreIgnored() {
        QFETCH(DecodedSignal, signal);
        QFETCH(QString, logged);
        EngineFixture f;
        f.addButton("5", "Masa 5", "Servis");
        f.start();
        f.engine().addCallFromPort(signal);
        // An empty text in the table expects no console line at all, not one empty line.
        QCOMPARE(f.console.lines, logged.isEmpty() ? QStringList() : QStringList{logged});
        QVERIFY(f.engine().callList().empty());
        QCOMPARE(storedCalls(f), 0);
        // The banners on screen are cleared even by a signal that leads to nothing.
        QCOMPARE(f.banners.removals, 1);
    }

    void deletedButtonIsNotFoundAnyMore() {
        EngineFixture f;
        f.addButton("5", "Masa 5", "Servis");
        f.start();
        f.press(5, "1000");
        // Buttons are deleted by row id, not by code, so the id is first looked up in the list.
        f.engine().deleteButton(f.engine().buttonList().front().value("id").toLongLong(), {});
        QCOMPARE(f.engine().callList().size(), std::size_t(1)); // its call stays on screen
        // Moves past the repeat window; otherwise the press would be debounced and never reach the
        // lookup.
        f.clock.advanceSecs(2);
        f.press(5, "1000");
        QCOMPARE(f.console.lines.last(), "Buton kodu veritabanında bulunamadı: 5");
    }

    // Another program reading the file (a backup, a report) holds a shared lock for a moment.
    void pressesWaitForAnotherReadersLock() {
        EngineFixture f;
        f.addButton("1", "Bahçe", "Servis");
        f.start();
        f.press(1, "1000");
        SqliteDb reader;
        QVERIFY(reader.open(f.db.path()).ok());
        // A plain BEGIN takes no lock in SQLite. The SELECT after it takes the shared lock, which
        // lasts until COMMIT.
        QVERIFY(reader.exec("BEGIN").ok());
        QVERIFY(reader.query("SELECT COUNT(*) FROM cagri").ok()); // holds the read lock
        // The commit has to come from another thread because the press below waits on this one.
        // This delay is real time, unlike the fixture's clock.
        std::thread release([&reader] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            (void)reader.exec("COMMIT");
        });
        f.clock.advanceSecs(2);
        f.press(1, "1000"); // a renewal
        f.press(2, "1000"); // unknown: only read
        // Joined before the checks: a failing QCOMPARE returns from the slot, and destroying a
        // thread that is still joinable ends the program. The thread also uses reader by reference
        // and must finish before reader goes.
        release.join();
        QCOMPARE(f.engine().callList().front()->count(), 2);
        QCOMPARE(f.db.peek("SELECT count FROM cagri").first().value("count").toLongLong(), 2);
        QVERIFY2(!f.console.lines.join('\n').contains("locked"),
                 qPrintable(f.console.lines.join('\n')));
    }

    // Ten thousand codes pass, one per millisecond, and none belongs to a button. The last one was
    // pressed 1 ms before it is pressed again, so however the older windows are handled, its own
    // must still be there.
    void manyDistinctCodesKeepTheRecentWindows() {
        EngineFixture f;
        f.start();
        for (int code = 0; code < 10000; ++code) {
            f.press(code, "1000");
            f.clock.advanceMs(1);
        }
        f.console.lines.clear();
        // The window of the latest codes still holds.
        f.press(9999, "1000");
        QCOMPARE(f.console.lines, QStringList{"Signal debounced: 9999-1000"});
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCallIncoming)
#include "test_call_incoming.moc"
