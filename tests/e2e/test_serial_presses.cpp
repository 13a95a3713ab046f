// SPDX-License-Identifier: MIT
// Key presses from the fake receiver, through the real libserialport and the console binary,
// into the database; and input the receiver should never send, which must not stop it.
#include "rig_session.h"

#include <QRegularExpression>
#include <QTest>

using Chunks = QList<QByteArray>;

namespace {

const QStringList definitions = {
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('5', 'Masa 5', 'Servis', 'Hesap', 'Çağrı', 'cancel', '')",
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('6', 'Masa 6', 'Servis', 'Hesap', '-', '', '')",
    "INSERT INTO toplu_iptal_butonlar (btncode, btnadi, tus_id) VALUES ('9', 'Kasa', '1000')",
};

QStringList callRows(ConsoleProcess& console) {
    QStringList rows;
    QString error;
    for (const Row& row : console.query("SELECT butonkodu, masaadi, tus, istek, durum, "
                                        "onaylayan, count FROM cagri ORDER BY id",
                                        &error)) {
        QStringList fields;
        for (const char* column :
             {"butonkodu", "masaadi", "tus", "istek", "durum", "onaylayan", "count"})
            fields << row.value(column).toString();
        rows << fields.join('|');
    }
    if (!error.isEmpty())
        rows << "error: " + error;
    return rows;
}

/** Bytes of every value, in an order that looks like noise, line ends included. */
QByteArray garbage() {
    QByteArray bytes;
    std::uint32_t state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += char(state >> 24);
    }
    return bytes;
}

} // namespace

class TestSerialPresses : public QObject {
    Q_OBJECT

    RigSession session;
    int row_ = 0;

    /** Index of the last of the patterns found in order from `from`, or -1. */
    int findInOrder(const QStringList& patterns, int from) {
        int at = from;
        for (const QString& pattern : patterns) {
            const QRegularExpression expected(pattern);
            at = session.console.waitForLine(
                [&](const QString& line) { return expected.match(line).hasMatch(); }, 5000, at);
            if (at < 0)
                return -1;
            ++at;
        }
        return at - 1;
    }

private slots:
    void initTestCase() {
        const QString error = session.open(definitions);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void pressesBecomeCallsRenewalsAndCancels() {
        QVERIFY(session.send(pressLine(5, "1000")));
        QVERIFY(session.send(pressLine(6, "0100")));
        QVERIFY(session.send(pressLine(6, "1000")));
        QVERIFY(session.send(pressLine(7, "1000"))); // no such button
        QVERIFY(session.sync() >= 0);
        QCOMPARE(callRows(session.console),
                 (QStringList{"5|Masa 5|1000|Servis|0||1", "6|Masa 6|0100|Hesap|0||1",
                              "6|Masa 6|1000|Servis|0||1"}));
        QVERIFY(session.console.log().contains("Buton kodu veritabanında bulunamadı: 7"));

        QTest::qWait(1100); // the engine ignores a repeat within one second
        QVERIFY(session.send(pressLine(5, "1000", true))); // the dropped bit changes nothing
        QVERIFY(session.sync() >= 0);
        QCOMPARE(callRows(session.console).value(0), "5|Masa 5|1000|Servis|0||2");

        QVERIFY(session.send(pressLine(5, "0001"))); // key D of 5 means "cancel"
        QVERIFY(session.send(pressLine(9, "1000"))); // the bulk-cancel button
        QVERIFY(session.sync() >= 0);
        QCOMPARE(callRows(session.console),
                 (QStringList{"5|Masa 5|1000|Servis|2|YourName|2", "6|Masa 6|0100|Hesap|4|Kasa|1",
                              "6|Masa 6|1000|Servis|4|Kasa|1"}));
        const Rows log = session.console.query("SELECT btncode, btnadi FROM toplu_iptal_log");
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].value("btncode").toString(), "9");
        QCOMPARE(log[0].value("btnadi").toString(), "Kasa");
    }

    void survivesWhatAReceiverShouldNotSend_data() {
        QTest::addColumn<Chunks>("chunks");
        QTest::addColumn<QStringList>("expected"); // patterns, found in this order
        // Each press is of another (unknown) button, so that none is a repeat of the one before.
        const auto press = [](int code, const QString& line) {
            return QStringList{
                "^Processing line: '" + QRegularExpression::escape(line) + "'$",
                QStringLiteral("^Buton kodu veritabanında bulunamadı: %1$").arg(code)};
        };
        const QStringList notNumber{"^Processing line: ", "^Warning: Line is not a valid integer"};

        QTest::newRow("split anywhere")
            << Chunks{"3", "20", "08", "\r", "\n"} << press(1000, "32008");
        QTest::newRow("CR") << Chunks{"32040\r"} << press(1001, "32040");
        QTest::newRow("LF") << Chunks{"32072\n"} << press(1002, "32072");
        QTest::newRow("CRLF") << Chunks{"32104\r\n"} << press(1003, "32104");
        QTest::newRow("blanks around") << Chunks{"  32136\t \r\n"} << press(1004, "32136");
        QTest::newRow("0x hex") << Chunks{"0x7DA8\n"} << press(1005, "0x7DA8");
        QTest::newRow("letters") << Chunks{"abc\r\n"} << notNumber;
        QTest::newRow("beyond 64 bits") << Chunks{"18446744073709551616\n"} << notNumber;
        QTest::newRow("a megabyte without a line end")
            << Chunks{QByteArray(1 << 20, '7'), "\n"}
            << QStringList{"^Satır tamponu taştı, \\d+ bayt atıldı\\.$",
                           "^Taşan satır sona erdi, toplam 1048576 bayt atıldı\\.$"};
        QTest::newRow("binary garbage") << Chunks{garbage()} << notNumber;
    }
    void survivesWhatAReceiverShouldNotSend() {
        QFETCH(Chunks, chunks);
        QFETCH(QStringList, expected);
        const int from = session.console.log().size();
        for (const QByteArray& chunk : chunks) {
            QVERIFY(session.send(chunk));
            QTest::qWait(20); // give the pieces a chance to arrive as chunks of their own
        }
        QVERIFY2(findInOrder(expected, from) >= 0, qPrintable(expected.join(" … ")));

        // The next good press still reaches the engine.
        const int code = 200 + row_++;
        QVERIFY(session.send("\n" + pressLine(code, "1000")));
        QVERIFY(findInOrder({QStringLiteral("^Buton kodu veritabanında bulunamadı: %1$").arg(code)},
                            from) >= 0);
        QVERIFY(session.console.isRunning());
    }
};

CALLCONSOLE_E2E_MAIN(TestSerialPresses)
#include "test_serial_presses.moc"
