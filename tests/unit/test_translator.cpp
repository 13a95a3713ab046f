// SPDX-License-Identifier: MIT
#include "i18n/banner_text.h"
#include "i18n/duration_text.h"
#include "i18n/translation_file.h"
#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "support/temp_home.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Checks how a language is chosen, loaded, changed and remembered, how texts, banners and
// durations come out of it, and whether the language files, the key catalogue and the program's
// sources agree. Tests that need particular or broken files write them into a LanguageFolder,
// which redirects the assets folder through the environment; the checks of the real files and
// sources find them through CALLCONSOLE_SOURCE_DIR. The stored preferences are shared by all tests
// in one temporary home, so the locale is cleared before each one. BannerText is registered here
// because a test table has a column of that type.
Q_DECLARE_METATYPE(BannerText)

namespace {

using Args = QHash<QString, QString>;

/** A folder of language files written by the test, used as the assets folder while it lives. */
class LanguageFolder {
public:
    // The old value is read in the initialiser list, before the body overwrites the variable. A
    // translator that is to see these files has to load them while this object lives.
    LanguageFolder()
        : oldAssets_(qgetenv("CALLCONSOLE_ASSETS")) {
        // QFile creates files but no folders, so "lang" has to exist before the first write.
        QDir(dir_.path()).mkpath(QStringLiteral("lang"));
        qputenv("CALLCONSOLE_ASSETS", QFile::encodeName(dir_.path()));
    }
    // Runs before the members are destroyed, so the variable no longer points at the folder by the
    // time QTemporaryDir deletes it.
    ~LanguageFolder() { qputenv("CALLCONSOLE_ASSETS", oldAssets_); }

    // Takes raw bytes, so that a test can also write a file that is not valid JSON.
    void write(const QString& locale, const QByteArray& content) {
        QFile file(dir_.filePath(QStringLiteral("lang/%1.json").arg(locale)));
        // QVERIFY returns from the function it stands in, so a failure is recorded here and ends
        // this write, not the calling test.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void write(const QString& locale, const QJsonObject& texts) {
        write(locale, QJsonDocument(texts).toJson());
    }

private:
    QTemporaryDir dir_;
    QByteArray oldAssets_;
};

// Opens the same settings that the translator stores its choice in. A QSettings can be neither
// copied nor moved; it can be returned like this because the object is built directly in the
// caller.
QSettings preferences() {
    return QSettings(QStringLiteral("CallConsole"), QStringLiteral("CallConsole"));
}

// Empty when the variable is not set, as when the program is started by hand and not through
// ctest.
QString sourceDir() {
    return qEnvironmentVariable("CALLCONSOLE_SOURCE_DIR");
}

// A file that cannot be read gives a warning and an empty list, so the comparison of keys then
// fails with every key missing and the warning tells why.
QStringList keysOfFile(const QString& locale) {
    const QString path = sourceDir() + QStringLiteral("/assets/lang/%1.json").arg(locale);
    const auto table = readTranslationFile(path);
    if (!table.ok())
        qWarning().noquote() << table.error();
    return table.ok() ? table->keys() : QStringList{};
}

// A set has no fixed order, so both lists are sorted to give the same message on each run.
// Expected {a, b} against actual {b, c} gives "missing: [a] extra: [c]".
QString describeDifference(const QSet<QString>& expected, const QSet<QString>& actual) {
    QStringList missing = (expected - actual).values();
    QStringList extra = (actual - expected).values();
    missing.sort();
    extra.sort();
    return QStringLiteral("missing: [%1] extra: [%2]")
        .arg(missing.join(QStringLiteral(", ")), extra.join(QStringLiteral(", ")));
}

// The result is sorted because two languages may place the same placeholders in a different order.
// Repeats are kept: "{name} and {name}" gives two entries, so a translation that names it once
// does not match.
QStringList placeholders(const QString& text) {
    // No brace may stand inside a match, so an unclosed one is passed over: "{other} {name} {name"
    // gives only {name} and {other}.
    static const QRegularExpression placeholder(QStringLiteral("\\{[^{}]*\\}"));
    QStringList found;
    for (const auto& match : placeholder.globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}

// The two shapes in which code names a translation key: a direct lookup, and a key kept in a
// table for a later lookup.
QStringList keysUsedIn(const QString& source) {
    // Group 1 holds the key of a direct lookup and group 2 that of a trKey entry. The word
    // boundary keeps "context(" out, and the case of the letter keeps "setText(" out. Only a key
    // written as a literal is found; one held in a variable is not seen here.
    static const QRegularExpression use(QStringLiteral(
        "\\btext\\(\\s*QStringLiteral\\(\\s*\"([^\"]*)\"|\\btrKey\\(\\s*\"([^\"]*)\""));
    QStringList keys;
    // Only one of the two groups takes part in a match and the other is null, which is how the
    // right one is picked. Keys come out in the order of the source, repeats included.
    for (const auto& match : use.globalMatch(source))
        keys << (match.captured(1).isNull() ? match.captured(2) : match.captured(1));
    return keys;
}

} // namespace

// QTest runs the private slots as tests in the order they are declared. A slot whose name ends in
// _data fills the table for the slot of the same name, which then runs once per row; initTestCase
// and init are called by the framework and are no tests.
class TestTranslator : public QObject {
    Q_OBJECT

    // One home for the whole program: Qt settles the preferences folder at its first use.
    std::unique_ptr<TempHome> home_;

private slots:
    // Runs once, before any test touches the preferences, so the user's own settings are left
    // alone.
    void initTestCase() { home_ = std::make_unique<TempHome>(); }
    // Runs before each test and each data row. Without it the Turkish stored by one test would
    // still be there for the next, and the check that a refused change stores nothing would fail.
    void init() { preferences().remove(QStringLiteral("locale")); }

    // `stored` and `system` are written with an underscore, as in the preferences and system
    // names, while the chosen one has a dash, as in the names of the language files.
    void choosesLocale_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("chosen");
        const auto row = [](const char* name, const char* stored, const char* system,
                            const char* chosen) {
            QTest::newRow(name) << QString(stored) << QString(system) << QString(chosen);
        };
        row("stored Turkish wins over an English system", "tr_TR", "en_US", "tr-TR");
        row("stored English wins over a Turkish system", "en_US", "tr_TR", "en-US");
        row("nothing stored, German system", "", "de_DE", "en-US");
        row("nothing stored, Turkish system", "", "tr_TR", "tr-TR");
        // Only the language counts, not the country: tr_CY gets tr-TR, and en_GB below gets en-US.
        row("Turkish of another country", "", "tr_CY", "tr-TR");
        row("English of another country", "", "en_GB", "en-US");
        row("bare language code", "", "tr", "tr-TR");
        row("dash separator, any case", "TR-tr", "en_US", "tr-TR");
        row("script between language and country", "", "tr_Latn_TR", "tr-TR");
        // A stored value that is not blank settles the matter alone. French is not supported, so
        // the result is English, and the Turkish system is not asked.
        row("unsupported stored one is matched, not the system", "fr_FR", "tr_TR", "en-US");
        // Spaces alone count as nothing stored, so here the system does decide.
        row("blank stored value counts as none", "  ", "tr_TR", "tr-TR");
        row("C locale", "", "C", "en-US");
        row("nothing known", "", "", "en-US");
    }
    void choosesLocale() {
        QFETCH(QString, stored);
        QFETCH(QString, system);
        QFETCH(QString, chosen);
        // Both inputs are passed in, so the rule is tested without touching the preferences or the
        // machine's own language.
        QCOMPARE(Translator::chooseLocale(stored, system), chosen);
    }

    void looksUpWithArguments_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Args>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain text") << "plain" << Args{} << "Plain";
        QTest::newRow("argument put in")
            << "confirm" << Args{{"table_name", "Table 5"}} << "Close Table 5 now?";
        QTest::newRow("every occurrence replaced") << "twice" << Args{{"name", "A"}} << "A and A";
        // There is no argument for {other}, and "{name" has no closing brace, so both stay as
        // written while the complete {name} between them becomes A.
        QTest::newRow("unknown and unclosed braces kept")
            << "other" << Args{{"name", "A"}} << "{other} A {name";
        // The text "{a}{b}" is filled in a single pass: a puts in the characters "{b}", which are
        // not looked at again. Replacing one argument after the other could give "xx" instead.
        QTest::newRow("value holding braces is not expanded again")
            << "pair" << Args{{"a", "{b}"}, {"b", "x"}} << "{b}x";
        QTest::newRow("placeholder left as is without arguments")
            << "confirm" << Args{} << "Close {table_name} now?";
    }
    void looksUpWithArguments() {
        QFETCH(QString, key);
        // The alias is needed here: the comma inside QHash<QString, QString> would split the
        // macro's argument in two.
        QFETCH(Args, args);
        QFETCH(QString, expected);
        // Has to be made before the translator loads, as it sets the folder the files are read
        // from.
        LanguageFolder folder;
        folder.write("en-US", QJsonObject{{"plain", "Plain"},
                                          {"confirm", "Close {table_name} now?"},
                                          {"twice", "{name} and {name}"},
                                          {"other", "{other} {name} {name"},
                                          {"pair", "{a}{b}"}});
        Translator translator;
        QVERIFY(translator.load("en-US"));
        QCOMPARE(translator.text(key, args), expected);
    }

    // A key that the current language lacks shows as the key itself; the English text is not
    // borrowed, although it was loaded just before.
    void missingKeyShowsAsItselfInThatLanguageOnly() {
        LanguageFolder folder;
        folder.write("en-US", QJsonObject{{"only_english", "English only"}});
        folder.write("tr-TR", QJsonObject{{"other", "Başka"}});
        Translator translator;
        QVERIFY(translator.load("en-US"));
        QCOMPARE(translator.text("only_english"), QString("English only"));

        translator.changeLocale("tr-TR");
        // The message is expected as well as silenced: the test fails if the warning does not
        // come. From the next step on, the same warning counts as a failure.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("only_english"));
        QCOMPARE(translator.text("only_english"), QString("only_english"));
        // The screens redraw every second: the warning is given once, not on every draw.
        QTest::failOnWarning(QRegularExpression("only_english"));
        QCOMPARE(translator.text("only_english"), QString("only_english"));
    }

    // No LanguageFolder here, so the texts come from the program's real language files.
    void changeOfLocaleNotifiesOnceAndSurvivesRestart() {
        Translator translator;
        QVERIFY(translator.load("en-US"));
        int notified = 0;
        auto sub = translator.locale.subscribe([&](const QString&) { ++notified; });

        translator.changeLocale("tr-TR");
        // Asking for the language already in use must not notify again, so the count stays at 1.
        translator.changeLocale("tr-TR");
        QCOMPARE(notified, 1);
        QCOMPARE(translator.currentLocale(), QString("tr-TR"));
        QCOMPARE(translator.text("yes"), QString("Evet"));
        // Stored with an underscore although the locale in use has a dash; chooseLocale accepts
        // both forms.
        QCOMPARE(preferences().value("locale").toString(), QString("tr_TR"));

        // A new translator stands for the next start of the program. It knows the language only
        // from the preferences, and a stored one wins over the system's.
        Translator restarted;
        QVERIFY(restarted.initialise());
        QCOMPARE(restarted.currentLocale(), QString("tr-TR"));
        QCOMPARE(restarted.text("yes"), QString("Evet"));
    }

    void refusedChangeKeepsLanguageAndStoresNothing_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("turkishFile"); // empty: no file
        // The Turkish file is a good one in this row, so it is the unsupported name that causes
        // the refusal.
        QTest::newRow("unsupported locale") << "fr-FR" << QByteArray("{\"yes\": \"Evet\"}");
        QTest::newRow("missing file") << "tr-TR" << QByteArray();
        // The text breaks off after the colon, as in a file that was only partly written.
        QTest::newRow("not JSON") << "tr-TR" << QByteArray("{\"yes\": ");
        QTest::newRow("not an object") << "tr-TR" << QByteArray("[\"Evet\"]");
        QTest::newRow("value that is not text") << "tr-TR" << QByteArray("{\"yes\": 1}");
    }
    // A new language must be known to be readable before the old one is given up, so after each
    // refusal the locale, its texts, the subscribers and the preferences have to be as they were.
    void refusedChangeKeepsLanguageAndStoresNothing() {
        QFETCH(QString, target);
        QFETCH(QByteArray, turkishFile);
        LanguageFolder folder;
        folder.write("en-US", QJsonObject{{"yes", "Yes"}});
        // Empty content stands for "no file": writing it would test an empty file instead.
        if (!turkishFile.isEmpty())
            folder.write("tr-TR", turkishFile);
        Translator translator;
        QVERIFY(translator.load("en-US"));
        int notified = 0;
        auto sub = translator.locale.subscribe([&](const QString&) { ++notified; });

        // The pattern fits a warning of any wording, but one has to come: a change that failed in
        // silence would fail the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("."));
        translator.changeLocale(target);
        QCOMPARE(notified, 0);
        QCOMPARE(translator.currentLocale(), QString("en-US"));
        QCOMPARE(translator.text("yes"), QString("Yes"));
        QVERIFY(!preferences().contains("locale"));
    }

    // The expected texts are those of the real Turkish file, each chosen for letters outside ASCII
    // that a wrong encoding would spoil on the way from the file to the screen.
    void turkishLettersComeThroughUnchanged_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ç ğ ı") << "title" << QString::fromUtf8("Çağrı Konsolu");
        QTest::newRow("capital dotted İ") << "cancel" << QString::fromUtf8("İptal");
        QTest::newRow("ş") << "database_export_success"
                           << QString::fromUtf8("Veritabanı başarıyla dışa aktarıldı.");
        QTest::newRow("ö") << "transmitter_name_placeholder"
                           << QString::fromUtf8("Verici adı, örn. Masa 5");
        QTest::newRow("ü") << "duration" << QString::fromUtf8("Süre");
        // Here the letters also come in through the arguments, beside those of the text itself.
        QTest::newRow("ü ç in an argument text")
            << "close_call_confirmation"
            << QString::fromUtf8(
                   "Bahçe Üstü (Çağrı) çağrısını kapatmak istediğinizden emin misiniz?");
    }
    void turkishLettersComeThroughUnchanged() {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        Translator translator;
        QVERIFY(translator.load("tr-TR"));
        // Every row gets both arguments; a text without these placeholders comes out unchanged.
        QCOMPARE(translator.text(key, {{"table_name", QString::fromUtf8("Bahçe Üstü")},
                                       {"request", QString::fromUtf8("Çağrı")}}),
                 expected);
    }

    void bannersReadInTurkishAsTheyAlwaysDidAndInEnglishWithoutATurkishWord_data() {
        QTest::addColumn<BannerText>("text");
        QTest::addColumn<QString>("turkish");
        QTest::addColumn<QString>("english");
        // The named BannerText parameter lets the rows below be written as brace lists, which
        // could not be streamed into the table directly.
        const auto row = [](const char* name, BannerText text, const char* tr, const char* en) {
            QTest::newRow(name) << text << QString::fromUtf8(tr) << QString::fromUtf8(en);
        };
        // The first list holds values shown as they are, the second holds names that are
        // translated first: "service" becomes Servis in Turkish and Service in English, while
        // "Masa 5" stays the same in both.
        row("a new call of a named request",
            {"banner_new_call", {{"name", "Masa 5"}}, {{"request", "service"}}},
            "Masa 5 Yeni Servis çağrısı yaptı.", "Masa 5 made a new Service call.");
        // The operator's own word is given as a plain value, so "Su" also stands in the English
        // sentence.
        row("a new call of the operator's own request",
            {"banner_new_call", {{"name", "Masa 5"}, {"request", "Su"}}},
            "Masa 5 Yeni Su çağrısı yaptı.", "Masa 5 made a new Su call.");
        row("a renewal", {"banner_call_renewed", {{"name", "Bar"}}, {{"request", "bill"}}},
            "Bar Hesap çağrısı yeniledi.", "Bar repeated the Bill call.");
        // Most banners without a name or request need only the key; the two lists are then empty.
        row("closed", {"banner_call_completed"}, "Çağrı başarıyla tamamlandı!",
            "The call was completed successfully!");
        row("reminder title", {"banner_reminder_title"}, "Bakılmamış Çağrılar Var!",
            "Calls Are Waiting!");
        row("reminder", {"banner_reminder"}, "Bazı çağrılara henüz bakılmadı.",
            "Some calls have not been seen to yet.");
        row("settings not saved", {"banner_settings_not_saved"}, "Ayarlar kaydedilemedi.",
            "The settings could not be saved.");
        row("addition title", {"banner_addition"}, "Ekleme İşlemi", "Adding");
        row("a refused definition", {"banner_code_and_name_empty"},
            "Buton Kodu ve Buton Adı boş olamaz.", "Button code and button name cannot be empty.");
        row("bulk cancel", {"banner_bulk_canceled", {{"name", "Kasa"}}},
            "Kasa tarafından tüm çağrılar iptal edildi.", "All calls were cancelled by Kasa.");
        row("database title", {"banner_database"}, "Veritabanı", "Database");
    }
    void bannersReadInTurkishAsTheyAlwaysDidAndInEnglishWithoutATurkishWord() {
        QFETCH(BannerText, text);
        QFETCH(QString, turkish);
        QFETCH(QString, english);
        Translator translator;
        QVERIFY(translator.load("tr-TR"));
        QCOMPARE(translateBannerText(translator, text), turkish);
        // The same translator is loaded again, so this also shows that the second language
        // replaces the first one entirely for this text.
        QVERIFY(translator.load("en-US"));
        QCOMPARE(translateBannerText(translator, text), english);
    }

    // Goes through the whole catalogue and not only the banners. A key absent from the file reads
    // as an empty text and passes here; that the keys are there is checked by the tests of both
    // files below.
    void noEnglishTextOfABannerOrHintHoldsATurkishLetter() {
        const auto english = readTranslationFile(sourceDir() + "/assets/lang/en-US.json");
        QVERIFY2(english.ok(), qPrintable(english.error()));
        // Plain "i" and "I" are left out, since English uses them too.
        static const QRegularExpression turkishLetter(QStringLiteral("[çğışöüÇĞİŞÖÜ]"));
        for (const QString& key : translationKeys())
            QVERIFY2(!english->value(key).contains(turkishLetter), qPrintable(key));
    }

    // The values are wrapped in qint64 because QTest requires the type of the data to be that of
    // the column.
    void durationsInBothLanguages_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("exactText");
        QTest::newRow("zero") << "en-US" << qint64(0) << "0s"
                              << "0s";
        // Parts of a second are cut off and never rounded up: 999 ms is still 0s, and 3599999 ms
        // further down is 59m 59s and not yet an hour.
        QTest::newRow("a fraction is cut") << "en-US" << qint64(999) << "0s"
                                           << "0s";
        QTest::newRow("45 s") << "en-US" << qint64(45000) << "45s"
                              << "45s";
        // 307000 ms is 307 s, which is 5 times 60 and 7 left over.
        QTest::newRow("5 min 7 s") << "en-US" << qint64(307000) << "5m 7s"
                                   << "5m 7s";
        QTest::newRow("a second short of an hour") << "en-US" << qint64(3599999) << "59m 59s"
                                                   << "59m 59s";
        // The two forms part at exactly one hour: the short one stops counting and says 60+, while
        // the exact one goes over to hours and minutes and drops the seconds.
        QTest::newRow("an hour") << "en-US" << qint64(3600000) << "60+ min"
                                 << "1h 0m";
        QTest::newRow("an hour and 5 min") << "en-US" << qint64(3900000) << "60+ min"
                                           << "1h 5m";
        // Hours do not turn into days, so 86400000 ms reads 24h 0m.
        QTest::newRow("a day") << "en-US" << qint64(86400000) << "60+ min"
                               << "24h 0m";
        QTest::newRow("tr 45 s") << "tr-TR" << qint64(45000) << "45sn"
                                 << "45sn";
        QTest::newRow("tr 75 s") << "tr-TR" << qint64(75000) << "1dk 15sn"
                                 << "1dk 15sn";
        QTest::newRow("tr an hour and 5 min") << "tr-TR" << qint64(3900000) << "60+ dk"
                                              << "1 sa 5 dk";
    }
    void durationsInBothLanguages() {
        QFETCH(QString, locale);
        QFETCH(qint64, ms);
        QFETCH(QString, shortText);
        QFETCH(QString, exactText);
        Translator translator;
        QVERIFY(translator.load(locale));
        QCOMPARE(shortDurationText(translator, std::chrono::milliseconds(ms)), shortText);
        QCOMPARE(exactDurationText(translator, std::chrono::milliseconds(ms)), exactText);
    }

    // The catalogue is the reference, and each file has to match it in both directions: a key
    // missing from a file fails, and so does one that only the file has.
    void catalogueAndBothFilesHoldTheSameKeys() {
        const QStringList& catalogue = translationKeys();
        const QSet<QString> expected(catalogue.begin(), catalogue.end());
        // A set drops repeats, so its size equals that of the list only if no key stands there
        // twice.
        QCOMPARE(expected.size(), catalogue.size()); // no key listed twice
        // The total is fixed on purpose of the check: adding or removing a key in the catalogue
        // means changing this number too.
        QCOMPARE(catalogue.size(), 420); // with the 4 names of the caption buttons, 34 of phones,
                                         // 2 of a newer console's database, 6 of the board's
                                         // closes, 14 of taking calls, 34 of silent transmitters
                                         // and times to take, 17 of routing, 38 of the staff
                                         // page and the phones' sign-in
        for (const QString locale : {"en-US", "tr-TR"}) {
            const QStringList keys = keysOfFile(locale);
            // Compared as sets, so the order of the keys in a file does not matter.
            const QSet<QString> actual(keys.begin(), keys.end());
            QVERIFY2(actual == expected,
                     qPrintable(locale + ".json " + describeDifference(expected, actual)));
        }
    }

    // A placeholder missing from one language would lose a name or number on the screen, and a
    // misspelt one would be shown with its braces. Comparing the languages finds a difference
    // between them; the table finds a mistake made in both.
    void bothLanguagesGiveEveryKeyTextWithTheSamePlaceholders() {
        const auto english = readTranslationFile(sourceDir() + "/assets/lang/en-US.json");
        const auto turkish = readTranslationFile(sourceDir() + "/assets/lang/tr-TR.json");
        QVERIFY2(english.ok() && turkish.ok(), qPrintable(english.error() + turkish.error()));
        for (const QString& key : translationKeys()) {
            const QString en = english->value(key);
            const QString tr = turkish->value(key);
            // Asked first, because two empty texts would agree on their placeholders.
            QVERIFY2(!en.trimmed().isEmpty() && !tr.trimmed().isEmpty(), qPrintable(key));
            QVERIFY2(placeholders(en) == placeholders(tr), qPrintable(key));
            // Each list has to be in alphabetical order, as placeholders() sorts what it finds:
            // {request} stands before {table_name} whatever the order in the sentence.
            const QHash<QString, QStringList> withPlaceholders = {
                {"close_call_confirmation", {"{request}", "{table_name}"}},
                {"wall_more", {"{count}"}},
                {"take_call_who", {"{table_name}"}},
                {"card_taken_by", {"{name}", "{since}"}},
                {"phone_taker", {"{id}"}},
                {"banner_take_already_taken", {"{name}"}},
                {"banner_take_owner_away", {"{name}"}},
                {"banner_more", {"{count}"}},
                {"leave_unapplied_confirmation", {"{sections}"}},
                {"close_unapplied_confirmation", {"{sections}"}},
                {"last_backup", {"{time}"}},
                {"report_unreadable", {"{count}"}},
                {"report_other_outcome", {"{count}"}},
                {"report_not_heard_yet", {"{count}"}},
                {"heard_one_day_ago", {"{time}"}},
                {"heard_days_ago", {"{days}", "{time}"}},
                {"heard_silent", {"{days}"}},
                {"console_offline", {"{name}"}},
                {"staff_remove_confirm", {"{name}"}},
                {"console_last_known", {"{name}", "{time}"}},
                {"no_active_call_last_known", {"{time}"}},
                {"venue_link_refused", {"{detail}"}},
                {"venue_reason_refused", {"{detail}"}},
                {"venue_not_reached", {"{reason}"}},
                {"phones_listening", {"{count}"}},
                {"phone_others", {"{count}"}},
                {"phone_new_calls_below", {"{count}"}},
                {"history_searching_found", {"{count}"}},
                {"history_found", {"{count}"}},
                {"report_export_saved", {"{file}"}},
                {"report_export_folder_failed", {"{folder}"}},
                {"banner_new_call", {"{name}", "{request}"}},
                {"banner_call_renewed", {"{name}", "{request}"}},
                {"banner_bulk_canceled", {"{name}"}},
                {"banner_auto_completed", {"{name}"}},
                {"banner_button_not_deleted", {"{reason}"}},
                {"banner_bulk_button_not_deleted", {"{reason}"}},
                {"banner_button_not_added", {"{reason}"}},
                {"banner_bulk_cancel_not_added", {"{reason}"}},
                {"banner_export_failed", {"{reason}"}},
                {"banner_import_failed", {"{reason}"}},
                {"banner_backup_failed", {"{reason}"}},
                {"backup_failed", {"{reason}"}},
                {"duration_seconds", {"{seconds}"}},
                {"duration_minutes", {"{minutes}", "{seconds}"}},
                {"duration_hours", {"{hours}", "{minutes}"}},
                {"key_name_hint", {"{key}"}},
                {"banner_detail", {"{reason}"}},
                {"confirm_delete_named", {"{code}", "{name}"}},
                {"banner_calls_canceled", {"{name}"}},
                {"banner_key_without_meaning", {"{key}", "{name}", "{page}"}},
                {"same_name_question", {"{code}", "{name}"}},
                {"banner_button_not_saved", {"{reason}"}},
                {"last_press_is_call_button", {"{key}", "{name}"}},
                {"last_press_is_bulk_cancel", {"{key}", "{name}"}},
                {"close_waiting_for", {"{name}"}},
                {"close_not_confirmed_by", {"{name}"}},
                {"banner_close_owner_away", {"{name}"}},
                {"phones_asleep_since", {"{time}"}}};
            // A key without an entry gives an empty list, so its text may hold no placeholder at
            // all. A new text with one therefore needs an entry above. Checking the English is
            // enough, as the Turkish was just found equal to it.
            const QStringList expected = withPlaceholders.value(key);
            QVERIFY2(placeholders(en) == expected, qPrintable(key));
        }
    }

    // Tries the scanner on small pieces of source, since a pattern that found nothing would let
    // the check of the real sources pass without checking anything.
    void sourceScanFindsBothShapes_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("direct lookup")
            << "label->setText(translator.text(QStringLiteral(\"save\")));" << QStringList{"save"};
        // Spaces are allowed around the brackets, and the arguments after the key do not matter.
        QTest::newRow("lookup with arguments and spaces")
            << "t.text( QStringLiteral( \"close_call_confirmation\" ), {{a, b}})"
            << QStringList{"close_call_confirmation"};
        QTest::newRow("key kept in a table")
            << "{trKey(\"monitoring\"), 0xE80F}, {trKey(\"settings\"), 0xE713}"
            << QStringList{"monitoring", "settings"};
        // Near misses: a longer name that ends in "text", a setter with a capital T, and a call
        // that has no literal.
        QTest::newRow("other calls are not lookups")
            << "context(QStringLiteral(\"x\")); setText(QStringLiteral(\"y\")); text();"
            << QStringList{};
    }
    void sourceScanFindsBothShapes() {
        QFETCH(QString, source);
        QFETCH(QStringList, keys);
        // Lists are compared, so the order and the number of the keys found count as well.
        QCOMPARE(keysUsedIn(source), keys);
    }

    void everyKeyTheSourcesUseIsCatalogued() {
        // Without the variable the path below would be "/src", so this stops the test with a
        // message that says how to run it.
        QVERIFY2(!sourceDir().isEmpty(), "CALLCONSOLE_SOURCE_DIR is not set (run through ctest)");
        const QString srcDir = sourceDir() + "/src";
        QVERIFY2(QDir(srcDir).exists(), qPrintable(srcDir + " does not exist"));
        // Collected over all files and reported at the end, so one run names every key to be added
        // and the file that uses it.
        QStringList unknown;
        int filesRead = 0;
        // Goes down into all subfolders but reads only .cpp and .h files.
        QDirIterator files(srcDir, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            ++filesRead;
            for (const QString& key : keysUsedIn(QString::fromUtf8(file.readAll()))) {
                if (!translationKeys().contains(key))
                    unknown << QDir(srcDir).relativeFilePath(file.fileName()) + ": " + key;
            }
        }
        // With no file read the list of unknown keys would be empty too, and the test would pass
        // without having looked at anything.
        QVERIFY(filesRead > 0);
        QVERIFY2(unknown.isEmpty(), qPrintable("keys not catalogued: " + unknown.join(", ")));
    }
};

// Banners and durations are compared as plain strings, so the tests need no window and no display.
QTEST_GUILESS_MAIN(TestTranslator)
#include "test_translator.moc"
