// SPDX-License-Identifier: MIT
#include "forms/insert_banner.h"
#include "i18n/banner_text.h"
#include "storage/database_helper.h"
#include "support/fresh_database.h"
#include "support/recording_banner_presenter.h"
#include "support/translators.h"

#include <QTest>

namespace {

// Read in Turkish: the texts stay exactly as they always were.
QString turkish(const BannerText& text) {
    // Made on the first call and kept for the later ones.
    static const auto translator = translatorFor("tr-TR");
    return translateBannerText(*translator, text);
}

// The title for both a successful insert and an ordinary refusal. The title below is used when the
// code already belongs to the other kind of button.
const QString addition = QStringLiteral("Ekleme İşlemi");
const QString conflict = QStringLiteral("Çakışma Hatası");

// Fixtures go in through a second connection, past the checks under test.
void addCallButton(const FreshDatabase& db, const QString& code) {
    db.peek("INSERT INTO butonlar (btncode, btnadi) VALUES (?, 'Masa')", {code});
}

void addBulkButton(const FreshDatabase& db, const QString& code, const QString& tus) {
    // The name is fixed because no check here looks at it; only the code and the key pattern
    // decide whether a later insert is refused.
    db.peek("INSERT INTO toplu_iptal_butonlar (btncode, btnadi, tus_id) VALUES (?, 'Toplu', ?)",
            {code, tus});
}

/** One row of the data table being built, its cells in the order of its columns. */
template <typename... Cells> void addRow(const char* tag, const Cells&... cells) {
    (QTest::newRow(tag) << ... << cells);
}

// A table name cannot be bound as a parameter, so it is joined into the text; the callers pass
// fixed names. The count is read through the second connection, so it covers rows that are
// committed.
qint64 count(const FreshDatabase& db, const QString& table) {
    return db.peek("SELECT COUNT(*) AS n FROM " + table).first().value("n").toLongLong();
}

} // namespace

class TestDatabaseDefinitions : public QObject {
    Q_OBJECT

private slots:
    // Each row can set up several reasons to refuse at once, and the expected message shows which
    // check comes first: empty fields, then a call button with the code, then a bulk cancel button
    // with it.
    void insertButtonChecksInOrder_data() {
        // callCode and bulkCode are codes already registered before the insert, and an empty text
        // means there is none. The code column is the one being inserted.
        QTest::addColumn<QString>("callCode");
        QTest::addColumn<QString>("bulkCode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stored");

        const QString empty = QStringLiteral("Buton Kodu ve Buton Adı boş olamaz.");
        const QString taken =
            QStringLiteral("Bu Buton ID ile zaten bir Çağrı Butonu kaydı mevcut.");
        const QString bulk = QStringLiteral("Bu Buton ID bir Toplu İptal Butonu olarak kayıtlı.");
        const QString added = QStringLiteral("Buton Başarıyla Eklendi");
        addRow("blank code", "", "", "   ", "Masa 1", addition, empty, false);
        addRow("blank name", "", "", "42", "\t ", addition, empty, false);
        // Code 42 is registered in both tables and the name is empty; the complaint is about the
        // empty name.
        addRow("empty wins over taken", "42", "42", "42", "", addition, empty, false);
        addRow("code taken", "42", "", "42", "Masa 2", addition, taken, false);
        addRow("taken before bulk", "42", "42", "42", "Masa 2", addition, taken, false);
        addRow("bulk-cancel code", "", "42", "42", "Masa 2", conflict, bulk, false);
        // Blanks matter only when a field holds nothing else. " 42" is not trimmed, so it is a
        // different code from "42" and is stored.
        addRow("codes compare exactly", "42", "", " 42", "Masa 2", addition, added, true);
        addRow("new", "41", "43", "42", "Masa 2", addition, added, true);
    }
    void insertButtonChecksInOrder() {
        QFETCH(QString, callCode);
        QFETCH(QString, bulkCode);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, stored);
        FreshDatabase db;
        if (!callCode.isEmpty())
            addCallButton(db, callCode);
        if (!bulkCode.isEmpty())
            addBulkButton(db, bulkCode, "1000");
        // Counted after the fixtures are in. In the row "new" one call button is already there, so
        // the count must go from 1 to 2.
        const qint64 before = count(db, "butonlar");

        // What storage decides, as the button definition form tells it.
        RecordingBannerPresenter banners;
        const InsertOutcome outcome =
            DatabaseHelper::instance().insertButton(code, name, "a", "b", "c", "d");
        // A storage error would also leave the table unchanged, so it is ruled out before the
        // refusals are looked at.
        QVERIFY(outcome.kind != InsertOutcome::Kind::StorageError);
        tellInsertOutcome(buttonInsertTexts, outcome, banners.ref());
        QCOMPARE(banners.banners.size(), std::size_t(1));
        const Banner& shown = banners.banners.front();
        QCOMPARE(turkish(shown.title), title);
        QCOMPARE(turkish(shown.message), message);
        QCOMPARE(shown.kind, stored ? BannerKind::Success : BannerKind::Error);
        QCOMPARE(shown.place, BannerPlace::TopRight);
        QCOMPARE(count(db, "butonlar"), before + (stored ? 1 : 0));
    }

    // Here the other table is checked before the button's own, the reverse of insertButton. A bulk
    // cancel button is identified by code and key together.
    void insertBulkCancelButtonChecksInOrder_data() {
        QTest::addColumn<QString>("callCode");
        QTest::addColumn<QString>("bulkTus");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tus");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stored");

        const QString empty = QStringLiteral("Buton ID ve Buton Adı boş olamaz.");
        const QString isCall = QStringLiteral("Bu Buton ID zaten bir Çağrı Butonu olarak kayıtlı.");
        const QString same = QStringLiteral("Bu Buton ID ve Tuş ID ile zaten bir kayıt mevcut.");
        const QString added = QStringLiteral("Toplu İptal Butonu Başarıyla Eklendi");
        addRow("blank code", "", "", " ", "Kasa", "1000", addition, empty, false);
        addRow("blank name", "", "", "9", "", "1000", addition, empty, false);
        // Both reasons to refuse apply, a call button with code 9 and the same bulk cancel entry,
        // and the conflict with the call button wins.
        addRow("call button code", "9", "1000", "9", "Kasa", "1000", conflict, isCall, false);
        addRow("same code and key", "", "1000", "9", "Kasa", "1000", addition, same, false);
        // The same code with another key is a separate entry, so one remote can have several bulk
        // cancel keys.
        addRow("same code, other key", "", "1000", "9", "Kasa", "0100", addition, added, true);
        // Only the code and the name must not be blank; an empty key pattern is stored.
        addRow("empty key pattern", "", "", "9", "Kasa", "", addition, added, true);
    }
    void insertBulkCancelButtonChecksInOrder() {
        QFETCH(QString, callCode);
        QFETCH(QString, bulkTus);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, tus);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, stored);
        FreshDatabase db;
        if (!callCode.isEmpty())
            addCallButton(db, callCode);
        // The entry always has code "9", the code that the rows with a bulkTus try to insert.
        if (!bulkTus.isEmpty())
            addBulkButton(db, "9", bulkTus);
        const qint64 before = count(db, "toplu_iptal_butonlar");

        RecordingBannerPresenter banners;
        // The name comes first here and the code second, while insertButton takes the code first.
        // All three are texts, so the compiler would not notice a swap.
        const InsertOutcome outcome =
            DatabaseHelper::instance().insertBulkCancelButton(name, code, tus);
        QVERIFY(outcome.kind != InsertOutcome::Kind::StorageError);
        tellInsertOutcome(bulkCancelInsertTexts, outcome, banners.ref());
        QCOMPARE(banners.banners.size(), std::size_t(1));
        QCOMPARE(turkish(banners.banners.front().title), title);
        QCOMPARE(turkish(banners.banners.front().message), message);
        QCOMPARE(count(db, "toplu_iptal_butonlar"), before + (stored ? 1 : 0));
    }

    void bannerForALeftPageIsDroppedButRowStored() {
        FreshDatabase db;
        RecordingBannerPresenter banners;
        // Taken while the first page is showing. The presenter then moves to page 2, so the
        // reference points to a page that has been left.
        PageRef leftPage = banners.ref();
        banners.page = PageId{2};
        const InsertOutcome outcome =
            DatabaseHelper::instance().insertButton("5", "M", "", "", "", "");
        tellInsertOutcome(buttonInsertTexts, outcome, leftPage);
        QVERIFY(banners.banners.empty());
        // Storing and telling are separate steps: the row went in before the banner was dropped.
        QCOMPARE(count(db, "butonlar"), 1);
    }

    void textIsStoredLiterally_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QStringLiteral("Masa 'A' \"B\"");
        // Pasted between quotes in an INSERT, this would close the text and start a statement of
        // its own. It has to come back as plain text instead.
        QTest::newRow("statement") << QStringLiteral("x'); DROP TABLE butonlar; --");
        QTest::newRow("keywords") << QStringLiteral("SELECT * FROM cagri WHERE 1=1 OR");
        QTest::newRow("turkish") << QStringLiteral("Şişli Bahçe ığüöç İĞÜŞÖÇ");
        QTest::newRow("blanks kept") << QStringLiteral("  Teras 3  ");
        // To SQLite's LIKE the first two are wildcards, and to GLOB the last two. They must be
        // stored and looked up as ordinary characters.
        QTest::newRow("wildcards") << QStringLiteral("%_*?");
    }
    void textIsStoredLiterally() {
        QFETCH(QString, text);
        FreshDatabase db;
        DatabaseHelper& helper = DatabaseHelper::instance();
        QVERIFY(helper.insertButton(text, text, text, text, text, text).stored());
        // The code gets a "b" at the end because the call button above already owns the plain
        // text, and insertBulkCancelButton refuses a code that a call button has.
        QVERIFY(helper.insertBulkCancelButton(text, text + "b", text).stored());

        const auto button = helper.getButtonByCode(text);
        QVERIFY(button.ok() && button->has_value());
        for (const char* column : {"btncode", "btnadi", "button_a", "button_d"})
            QCOMPARE(button->value().value(column).toString(), text);
        // insertButton is given no value for this column, so it reads as empty whatever the text
        // was.
        QCOMPARE(button->value().value("butontip").toString(), QString(""));
        const auto bulk = helper.getBulkCancelButtonByCode(text + "b", text);
        QVERIFY(bulk.ok() && bulk->has_value());
        QCOMPARE(bulk->value().value("btnadi").toString(), text);
        QCOMPARE(*helper.isCodeUsedInBulkCancel(text + "b"), true);
        // Only the call button is listed, as bulk cancel buttons have a table of their own.
        QCOMPARE(helper.getButtonList()->size(), 1);
    }

    // A result wraps the answer, so two questions are asked in different ways: has_value() tells
    // whether an entry was found, while the star takes out the bool before it is negated. The
    // lookup needs code and key to match; isCodeUsedInBulkCancel looks at the code alone.
    void bulkCancelLookupNeedsCodeAndKey() {
        FreshDatabase db;
        DatabaseHelper& helper = DatabaseHelper::instance();
        addBulkButton(db, "9", "1000");
        QVERIFY(helper.getBulkCancelButtonByCode("9", "1000")->has_value());
        QVERIFY(!helper.getBulkCancelButtonByCode("9", "0100")->has_value());
        QVERIFY(!helper.getBulkCancelButtonByCode("8", "1000")->has_value());
        QVERIFY(!*helper.isCodeUsedInBulkCancel("8"));
    }

    void listsInIdOrderAndDeleteById() {
        FreshDatabase db;
        DatabaseHelper& helper = DatabaseHelper::instance();
        // Added out of order on purpose: the ids rise with insertion, so the list must read 3, 1,
        // 2 and not be sorted by code.
        for (const char* code : {"3", "1", "2"})
            addCallButton(db, code);
        addBulkButton(db, "7", "1000");
        addBulkButton(db, "7", "0100");
        const Rows buttons = *helper.getButtonList();
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons[0].value("btncode").toString(), "3");
        QCOMPARE(buttons[2].value("btncode").toString(), "2");
        QVERIFY(helper.deleteButton(buttons[0].value("id").toLongLong()).ok());
        // Deleting an id that does not exist is no error.
        QVERIFY(helper.deleteButton(999).ok());
        QCOMPARE(helper.getButtonList()->first().value("btncode").toString(), "1");

        const Rows bulk = *helper.getBulkCancelButtonList();
        QCOMPARE(bulk.size(), 2);
        QCOMPARE(bulk[1].value("tus_id").toString(), "0100");
        QVERIFY(helper.deleteBulkCancelButton(bulk[1].value("id").toLongLong()).ok());
        // Both entries have code 7, and one of them remains, since the delete goes by id and not
        // by code.
        QCOMPARE(helper.getBulkCancelButtonList()->size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseDefinitions)
#include "test_database_definitions.moc"
