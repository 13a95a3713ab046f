// SPDX-License-Identifier: MIT
#include "i18n/translator.h"
#include "reports/report_builder.h"
#include "reports/report_csv.h"
#include "support/fresh_database.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

namespace {

// Stores calls in a fresh database, runs exportCalls and exportReport over them, and compares the
// records read back from the files with the expected ones. store() puts one call into the database
// and readWithPython() turns an exported file into lists of strings, so the quoting is judged by a
// reader that shares no code with the writer. The stored calls lie on the one day that the shared
// period covers. Two tests go round the reader: one looks at the raw first bytes, the other at a
// file that must stay as it was.
const QDate day(2025, 3, 5);
// Both ends are the same date, and calls at 12:00 and 13:00 of that day are expected in the
// export, so the last day counts in full.
const ReportPeriod period{day, day};

// The first list is the header record as written. The second names how a call ended: durum 1 is
// expected as its first text, "Konsol", and durum 4 as its fourth, "Toplu iptal".
const CallCsvTexts callTexts{{"Kod", "Masa", "İstek", "Çağrı zamanı", "Kapanış",
                              "Bekleme (sn), toplam", "Sonuç", "Üstlenme", "Üstlenme (sn)"},
                             {"Konsol", "İptal", "Otomatik", "Toplu iptal", "Bilinmiyor"}};

// The second list holds the labels that open each record of the report. Its order matters: "Masa"
// at index 0 marks a table's record, and index 1 marks a request's.
const ReportCsvTexts reportTexts{
    {"Grup", "Ad", "Çağrı", "Medyan (sn)", "P90 (sn)", "Üstlenme medyan (sn)", "Üstlenme P90 (sn)"},
    {"Masa", "İstek", "Saat", "Gün", "Bölüm", "Personel"},
    "Bölümsüz"};

/** The records of a CSV file as Python's csv module reads them, BOM taken off. */
QList<QStringList> readWithPython(const QString& path) {
    QProcess python;
    // The path goes in as an argument, not into the program text, so it needs no Python quoting.
    // newline='' keeps CR LF inside a field as two characters, and strict=True turns bad quoting
    // into an error. json.dumps writes non-ASCII letters as escapes, so the output does not depend
    // on the console's encoding.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
                  path});
    // waitForFinished() is false for a python3 that never started as well as for one still running
    // after 30 seconds. The helper returns a value, so QVERIFY cannot be used in it; qFatal ends
    // the whole test program instead.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        qFatal("python3 could not read %s: %s", qPrintable(path),
               python.readAllStandardError().constData());
    QList<QStringList> records;
    for (const QJsonValue& record : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        records << record.toVariant().toStringList();
    return records;
}

// The values are passed beside the statement, not pasted into it, so names with quotes or line
// breaks need no escaping. They follow the order of the columns, not of the parameters: durum
// comes before request.
void store(const FreshDatabase& db, const QString& table, const QString& request,
           const QString& zaman, const QString& completetime, int durum) {
    db.peek("INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, completetime, "
            "onaylayan, count) VALUES ('12', ?, ?, ?, '1000', ?, ?, 'YourName', 1)",
            {table, zaman, durum, request, completetime});
}

} // namespace

class TestReportCsv : public QObject {
    Q_OBJECT

    QTemporaryDir out_;

private slots:
    // A comma, a quote or a line break forces a field into quotes; the blanks must come back
    // untrimmed and the letters as the same UTF-8 text.
    void namesSurviveTheRoundTrip_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("comma") << "Masa 5, bahçe";
        QTest::newRow("quotes") << "\"Köşe\" masa";
        QTest::newRow("line feed") << "Üst\nKat";
        QTest::newRow("CR LF and a lone quote") << "Şömine\r\n\"";
        QTest::newRow("Turkish letters") << "İç Salon ğüşıöçĞÜŞİÖÇ";
        QTest::newRow("leading and trailing blanks") << "  Bar  ";
    }
    // The name stands in both the table and the request column, and is checked in the call list
    // and again as a group name in the report.
    void namesSurviveTheRoundTrip() {
        QFETCH(QString, name);
        FreshDatabase db;
        // From 12:00:00.250 to 12:01:15.100 is 74.85 s, expected as "74": the fraction is cut, not
        // rounded. The two times lose their milliseconds in the same way.
        store(db, name, name, "2025-03-05T12:00:00.250", "2025-03-05T12:01:15.100", 1);
        // A completetime that is no time is exported as it stands, and the wait beside it stays
        // empty.
        store(db, name, "Hesap", "2025-03-05T13:00:00.000", "bilinmiyor", 4);
        const QString path = out_.filePath(QStringLiteral("calls.csv"));
        QVERIFY(exportCalls(db.path(), period, {}, path, callTexts).ok());
        const QList<QStringList> expected{
            {callTexts.header.begin(), callTexts.header.end()},
            {"12", name, name, "2025-03-05 12:00:00", "2025-03-05 12:01:15", "74", "Konsol", "",
             ""},
            {"12", name, "Hesap", "2025-03-05 13:00:00", "bilinmiyor", "", "Toplu iptal", "", ""}};
        QCOMPARE(readWithPython(path), expected);

        const Result<CallReport> report = buildReport(db.path(), period, {});
        QVERIFY(report.ok());
        const QString reportPath = out_.filePath(QStringLiteral("report.csv"));
        QVERIFY(exportReport(*report, reportTexts, reportPath).ok());
        const QList<QStringList> records = readWithPython(reportPath);
        // Record 0 is the header. The table has 2 calls but only one measurable wait, so median
        // and P90 are both 74; nobody took a call, so the last two fields are empty.
        QCOMPARE(records.value(1), (QStringList{"Masa", name, "2", "74", "74", "", ""}));
    }

    void fixedRequestsAreNamedInTheLanguageOfTheExport_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("bill");
        QTest::newRow("English") << "en-US"
                                 << "Bill";
        QTest::newRow("Turkish") << "tr-TR"
                                 << "Hesap";
    }
    void fixedRequestsAreNamedInTheLanguageOfTheExport() {
        QFETCH(QString, locale);
        QFETCH(QString, bill);
        Translator translator;
        QVERIFY(translator.load(locale));
        FreshDatabase db;
        store(db, "Masa 1", "Hesap", "2025-03-05T12:00:00.000", "2025-03-05T12:00:10.000", 1);
        store(db, "Masa 2", "Su", "2025-03-05T12:05:00.000", "2025-03-05T12:05:20.000", 1);
        const QString path = out_.filePath(QStringLiteral("named.csv"));
        QVERIFY(exportCalls(db.path(), period, {}, path, CallCsvTexts::from(translator)).ok());
        const QList<QStringList> calls = readWithPython(path);
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[1][2], bill);
        QCOMPARE(calls[2][2], "Su"); // a custom request as typed

        const Result<CallReport> report = buildReport(db.path(), period, {});
        QVERIFY(report.ok());
        const QString reportPath = out_.filePath(QStringLiteral("named-report.csv"));
        const ReportCsvTexts texts = ReportCsvTexts::from(translator);
        QVERIFY(exportReport(*report, texts, reportPath).ok());
        // Only records labelled as requests are gathered, and they are sorted because their order
        // is not what this test is about.
        QStringList requests;
        for (const QStringList& record : readWithPython(reportPath))
            if (record.value(0) == texts.groups[1])
                requests << record.value(1);
        requests.sort();
        QCOMPARE(requests, (QStringList{bill, "Su"}));
        // The translation happens on the way out; the stored row must still hold "Hesap".
        QCOMPARE(db.peek("SELECT istek FROM cagri ORDER BY id")[0].value("istek"), "Hesap");
    }

    // The taker's name leaves the console only where the owner switched staff figures on.
    void timesToTakeAreExportedAndTheTakerOnlyWhenSwitchedOn_data() {
        QTest::addColumn<bool>("staffFigures");
        QTest::newRow("team figures") << false;
        QTest::newRow("staff figures") << true;
    }
    void timesToTakeAreExportedAndTheTakerOnlyWhenSwitchedOn() {
        QFETCH(bool, staffFigures);
        Translator translator;
        QVERIFY(translator.load("en-US"));
        FreshDatabase db;
        // Taken 25.5 s and completed 60 s after the press, so the expected figures are 25, cut to
        // whole seconds, and 60.
        db.peek("INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, completetime, "
                "onaylayan, count, taken_by, taken_at) VALUES ('12', 'Masa 1', "
                "'2025-03-05T12:00:00.000', 1, '1000', 'Servis', '2025-03-05T12:01:00.000', "
                "'Ayşe', 1, 'Ayşe', '2025-03-05T12:00:25.500')");
        db.peek("INSERT INTO sections (uid, name, tables_json) VALUES ('a', 'Bahçe', '[\"12\"]')");
        const QString path = out_.filePath(QStringLiteral("taken.csv"));
        // For the list of calls the switch sits in the texts: with it off there is no "Taken by"
        // column at all, not an empty one.
        const CallCsvTexts texts = CallCsvTexts::from(translator, staffFigures);
        QVERIFY(exportCalls(db.path(), period, {}, path, texts).ok());
        const QList<QStringList> calls = readWithPython(path);
        QCOMPARE(calls[0].mid(7), staffFigures
                                      ? QStringList({"Taken at", "Time to take (s)", "Taken by"})
                                      : QStringList({"Taken at", "Time to take (s)"}));
        QCOMPARE(calls[1].mid(7), staffFigures ? QStringList({"2025-03-05 12:00:25", "25", "Ayşe"})
                                               : QStringList({"2025-03-05 12:00:25", "25"}));

        // For the report the switch goes to buildReport instead; the texts are the same in both
        // cases, so the staff records must already be absent from the report itself.
        const Result<CallReport> report = buildReport(db.path(), period, {}, {staffFigures, {}, 0});
        QVERIFY(report.ok());
        const QString reportPath = out_.filePath(QStringLiteral("taken-report.csv"));
        QVERIFY(exportReport(*report, ReportCsvTexts::from(translator), reportPath).ok());
        QStringList groups;
        for (const QStringList& record : readWithPython(reportPath).mid(1))
            if (record[0] == "Section" || record[0] == "Staff member")
                groups << record.join("|");
        QStringList expected{"Section|Bahçe|1|60|60|25|25"};
        if (staffFigures)
            expected << "Staff member|Ayşe|1|60|60|25|25";
        QCOMPARE(groups, expected);
    }

    // Read as raw bytes, because readWithPython() takes the mark off. With no call stored, the
    // file must still begin with the mark and the header.
    void fileStartsWithAByteOrderMark() {
        FreshDatabase db;
        const QString path = out_.filePath(QStringLiteral("empty.csv"));
        QVERIFY(exportCalls(db.path(), period, {}, path, callTexts).ok());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("\xEF\xBB\xBF"
                                          "Kod,Masa,"));
    }

    void aStoppedExportLeavesTheFileThereUntouched() {
        FreshDatabase db;
        store(db, "Masa 1", "Servis", "2025-03-05T12:00:00.000", "2025-03-05T12:00:10.000", 1);
        // A directory of its own, since the listing at the end must show calls.csv alone: a
        // partial file left beside it would fail the test.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("calls.csv"));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier export");
        earlier.close();
        // Set before the export starts, so the call must report failure and leave the earlier
        // contents in place.
        const std::atomic<bool> stop{true};
        QVERIFY(!exportCalls(db.path(), period, {&stop, {}}, path, callTexts).ok());
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier export"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"calls.csv"});
    }

    // The failure must carry a text as well, not just a status that is not ok.
    void anUnwritableFolderIsAnError() {
        FreshDatabase db;
        const Status written =
            exportCalls(db.path(), period, {}, "/nonexistent/dir/calls.csv", callTexts);
        QVERIFY(!written.ok());
        QVERIFY(!written.error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReportCsv)
#include "test_report_csv.moc"
