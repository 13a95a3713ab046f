// SPDX-License-Identifier: MIT
// What the definition forms tell the operator about an insert, read in Turkish: the banner and,
// when the database refused the statement, the console line. The refusals storage decides are
// held to their texts in test_database_definitions.
#include "forms/insert_banner.h"
#include "support/console_capture.h"
#include "support/recording_banner_presenter.h"
#include "support/translators.h"

#include <QTest>

using Kind = InsertOutcome::Kind;
// Makes the pointer type known to Qt's meta-type system, which a QTest column needs. It stands at
// global scope and before the first use, as the macro requires.
Q_DECLARE_METATYPE(const InsertTexts*)

class TestInsertBanner : public QObject {
    Q_OBJECT

private slots:
    void eachOutcomeIsToldOnce_data() {
        QTest::addColumn<const InsertTexts*>("texts");
        // The enum travels as an int and is cast back in the test, so it needs no meta-type
        // declaration of its own.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("console");
        const auto row = [](const char* name, const InsertTexts& texts, Kind kind,
                            const char* title, const char* message, QStringList console) {
            // Only the address is stored and it is read after this function has returned, so
            // `texts` must be a long-lived object, never a temporary.
            QTest::newRow(name) << &texts << int(kind) << QString::fromUtf8(title)
                                << QString::fromUtf8(message) << console;
        };
        // The same sentence, prefix and reason, is expected both on the banner and on the console.
        row("a button the database refused is told with its reason", buttonInsertTexts,
            Kind::StorageError, "Ekleme İşlemi", "Buton eklenemedi: disk I/O error",
            {"Buton eklenemedi: disk I/O error"});
        row("a bulk-cancel button the database refused is told with its reason",
            bulkCancelInsertTexts, Kind::StorageError, "Ekleme İşlemi",
            "Toplu iptal butonu eklenemedi: disk I/O error",
            {"Toplu iptal butonu eklenemedi: disk I/O error"});
        // A refusal by rule is the operator's matter alone, hence the empty console list.
        row("a refused button writes no console line", buttonInsertTexts,
            Kind::CodeIsBulkCancelButton, "Çakışma Hatası",
            "Bu Buton ID bir Toplu İptal Butonu olarak kayıtlı.", {});
        row("a stored bulk-cancel button writes no console line", bulkCancelInsertTexts,
            Kind::Stored, "Ekleme İşlemi", "Toplu İptal Butonu Başarıyla Eklendi", {});
    }
    void eachOutcomeIsToldOnce() {
        QFETCH(const InsertTexts*, texts);
        QFETCH(int, kind);
        // Has to exist before the outcome is told, or the console line would be missed.
        ConsoleCapture console;
        RecordingBannerPresenter banners;
        // Only a storage error carries a reason; the other kinds have fixed texts.
        const InsertOutcome outcome{Kind(kind), Kind(kind) == Kind::StorageError
                                                    ? QStringLiteral("disk I/O error")
                                                    : QString()};
        tellInsertOutcome(*texts, outcome, banners.ref());
        const auto turkish = translatorFor("tr-TR");
        // value(0) yields an empty string when there is no banner, so a missing one fails the
        // comparison instead of reading past the end.
        QTEST(banners.titles(*turkish).value(0), "title");
        QTEST(banners.messages(*turkish).value(0), "message");
        QCOMPARE(banners.banners.size(), 1u);
        QCOMPARE(banners.banners[0].kind,
                 outcome.stored() ? BannerKind::Success : BannerKind::Error);
        QCOMPARE(banners.banners[0].place, BannerPlace::TopRight);
        QTEST(console.lines, "console");
    }
};

QTEST_GUILESS_MAIN(TestInsertBanner)
#include "test_insert_banner.moc"
