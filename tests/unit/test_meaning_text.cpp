// SPDX-License-Identifier: MIT
// The fixed meanings of a key, stored as fixed words, shown in the language on screen; a custom
// request as typed.
#include "i18n/meaning_text.h"
#include "i18n/translator.h"

#include <QTest>

// Checks how a stored key meaning becomes the text on screen, by two routes: the direct call
// shownMeaning and a ShownMeanings object, which takes its texts from the translator when it is
// built. The data table sends the same rows through both routes, so that they must agree. A second
// test changes the language after the object was built and shows that its texts stay as they were
// taken.
class TestMeaningText : public QObject {
    Q_OBJECT

private slots:
    void aStoredMeaningIsShownInTheLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("service in English") << "en-US"
                                            << "Servis"
                                            << "Service";
        QTest::newRow("bill in English") << "en-US"
                                         << "Hesap"
                                         << "Bill";
        QTest::newRow("call in English") << "en-US"
                                         << "Çağrı"
                                         << "Call";
        QTest::newRow("cancel in English") << "en-US"
                                           << "cancel"
                                           << "Cancel";
        QTest::newRow("service in Turkish") << "tr-TR"
                                            << "Servis"
                                            << "Servis";
        QTest::newRow("cancel in Turkish") << "tr-TR"
                                           << "cancel"
                                           << "İptal";
        QTest::newRow("a custom request as typed") << "en-US"
                                                   << "Su"
                                                   << "Su";
        // The stored word is matched by its exact spelling: "servis" in lower case is not
        // "Servis", so it comes back as typed instead of as "Service".
        QTest::newRow("only the stored word itself is fixed") << "en-US"
                                                              << "servis"
                                                              << "servis";
        QTest::newRow("a key without meaning") << "en-US"
                                               << "-"
                                               << "-";
    }
    void aStoredMeaningIsShownInTheLanguage() {
        QFETCH(QString, locale);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        Translator translator;
        QVERIFY(translator.load(locale));
        QCOMPARE(shownMeaning(translator, stored), shown);
        // The object is built after load(), because it can only take the texts of the language
        // loaded by then.
        QCOMPARE(ShownMeanings(translator)(stored), shown);
    }

    void theTakenTextsStayWhenTheLanguageChanges() {
        Translator translator;
        QVERIFY(translator.load("en-US"));
        // Taken while en-US is loaded; the load of tr-TR on the same translator must not reach it,
        // so "Hesap" still gives "Bill".
        const ShownMeanings taken(translator);
        QVERIFY(translator.load("tr-TR"));
        QCOMPARE(taken("Hesap"), "Bill");
        QCOMPARE(ShownMeanings()("Hesap"), "Hesap"); // none taken: as stored
    }
};

QTEST_GUILESS_MAIN(TestMeaningText)
#include "test_meaning_text.moc"
