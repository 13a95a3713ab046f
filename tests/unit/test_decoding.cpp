// SPDX-License-Identifier: MIT
#include "receiver/port_manager_controller.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <limits>

// Checks how a key code becomes a decoded signal and how PortManagerController hands that signal
// on. The rows of decodes() fix the arithmetic: the magnitude is written in binary, the last four
// digits are the key pattern, the fifth from the end is dropped, and the digits before it are the
// button code. The later tests publish signals on a fresh controller and compare the typed path,
// receivedSignal() and receivedPress(), with reading the text in receivedData.
class TestDecoding : public QObject {
    Q_OBJECT

private slots:
    // The JSON is compared character by character, so the order of the keys and the lack of spaces
    // are part of what is expected. 168 is 10101000: 101 gives 5, the next 0 is dropped and 1000
    // is left as tus.
    void decodes_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("json");
        QTest::newRow("168: key A of button 5")
            << qint64(168) << R"({"btntam":"10101000","b_binary":"101","decimal":5,"tus":"1000"})";
        // 184 is 168 + 16, and 16 is the weight of the dropped digit, so btntam differs while
        // b_binary, decimal and tus stay the same.
        QTest::newRow("184: the dropped bit changes nothing")
            << qint64(184) << R"({"btntam":"10111000","b_binary":"101","decimal":5,"tus":"1000"})";
        QTest::newRow("1234")
            << qint64(1234)
            << R"({"btntam":"10011010010","b_binary":"100110","decimal":38,"tus":"0010"})";
        QTest::newRow("32: smallest decodable")
            << qint64(32) << R"({"btntam":"100000","b_binary":"1","decimal":1,"tus":"0000"})";
        // Five digits or fewer leave nothing in front of the dropped one, so the result is the
        // empty signal, whose text is {}.
        QTest::newRow("31: five digits") << qint64(31) << "{}";
        QTest::newRow("16") << qint64(16) << "{}";
        QTest::newRow("7: fewer than four digits") << qint64(7) << "{}";
        QTest::newRow("0") << qint64(0) << "{}";
        QTest::newRow("-1") << qint64(-1) << "{}";
        QTest::newRow("-16") << qint64(-16) << "{}";
        // The sign does not count as a digit: -11111 has six characters but five digits, so it
        // stays empty.
        QTest::newRow("-31") << qint64(-31) << "{}";
        QTest::newRow("-32: smallest negative decodable")
            << qint64(-32) << R"({"btntam":"-100000","b_binary":"-1","decimal":-1,"tus":"0000"})";
        QTest::newRow("-40") << qint64(-40)
                             << R"({"btntam":"-101000","b_binary":"-1","decimal":-1,"tus":"1000"})";
        QTest::newRow("-1234")
            << qint64(-1234)
            << R"({"btntam":"-10011010010","b_binary":"-100110","decimal":-38,"tus":"0010"})";
        const QString ones63 = QString(63, QLatin1Char('1'));
        // 2^63 - 1 is 63 ones; without the last five, 58 ones are left, which is 2^58 - 1 =
        // 288230376151711743.
        QTest::newRow("largest 64-bit")
            << std::numeric_limits<qint64>::max()
            << QString(
                   R"({"btntam":"%1","b_binary":"%2","decimal":288230376151711743,"tus":"1111"})")
                   .arg(ones63, QString(58, QLatin1Char('1')));
        // The magnitude 2^63 does not fit in a qint64, so a decoder that simply negated the number
        // would overflow here. In digits it is a 1 and 63 zeros; cutting five leaves 2^58.
        QTest::newRow("smallest 64-bit")
            << std::numeric_limits<qint64>::min()
            << QString(
                   R"({"btntam":"-1%1","b_binary":"-1%2","decimal":-288230376151711744,"tus":"0000"})")
                   .arg(QString(63, QLatin1Char('0')), QString(58, QLatin1Char('0')));
    }
    void decodes() {
        QFETCH(qint64, number);
        QFETCH(QString, json);
        QCOMPARE(PortManagerController::decode(number).toJson(), json);
    }

    void everyNumberUpToFiveDigitsIsEmpty() {
        for (qint64 n = -31; n <= 31; ++n)
            QVERIFY2(PortManagerController::decode(n).toMap().isEmpty(),
                     qPrintable(QString::number(n)));
    }

    void btnBnNeedsFiveDigits() {
        // The limit lies one digit lower than for decode: 16 is 10000, whose five digits are all
        // cut off, and the empty text left over still counts as a value. 15 has four digits and
        // gives no value.
        QVERIFY(!PortManagerController::btnBn(15).has_value());
        QCOMPARE(PortManagerController::btnBn(16).value(), QString(""));
        QCOMPARE(PortManagerController::btnBnO(0), QString("0"));
    }

    void portStatusOffStopsThePing() {
        PortManagerController manager;
        manager.startPingPong();
        // A status of true leaves the running ping alone, which shows that the stop below comes
        // from false and not from any status update.
        manager.updatePortStatus(true);
        QVERIFY(manager.isPinging());
        manager.updatePortStatus(false);
        QVERIFY(!manager.isPinging());
    }

    void aPublishedPressIsReadBackAsItsTextWouldBe_data() {
        QTest::addColumn<qint64>("number");
        QTest::newRow("key A of button 5") << qint64(168);
        // The text of this signal is {}, which must still be read as a Press and not as Nothing.
        QTest::newRow("undecodable: the empty signal") << qint64(7);
        QTest::newRow("largest code") << std::numeric_limits<qint64>::max();
        QTest::newRow("negative code") << qint64(-1234);
    }
    void aPublishedPressIsReadBackAsItsTextWouldBe() {
        QFETCH(qint64, number);
        PortManagerController manager;
        const DecodedSignal signal = PortManagerController::decode(number);
        manager.publishSignal(signal);
        QCOMPARE(manager.receivedData.value(), signal.toJson());
        QCOMPARE(manager.receivedSignal(), std::optional<DecodedSignal>(signal));
        const ReceivedPress typed = manager.receivedPress();
        const ReceivedPress parsed = ReceivedPress::fromText(signal.toJson());
        QCOMPARE(typed.kind, ReceivedPress::Kind::Press);
        QCOMPARE(typed.kind, parsed.kind);
        QCOMPARE(typed.code, parsed.code);
        QCOMPARE(typed.tus, parsed.tus);
        QCOMPARE(DecodedSignal::fromMap(signal.toMap()), signal);
    }

    void theTypedSignalGoesWithItsTextOnly() {
        PortManagerController manager;
        manager.publishSignal(PortManagerController::decode(168));
        // Writing the text directly, even an empty one, must drop the typed signal, or
        // receivedPress() would go on reporting button 5.
        manager.receivedData.set(QString());
        QVERIFY(!manager.receivedSignal());
        QCOMPARE(manager.receivedPress().kind, ReceivedPress::Kind::Nothing);
        manager.publishLinkLost();
        QVERIFY(!manager.receivedSignal());
        QCOMPARE(manager.receivedData(), "Bağlantı koptu");
        // The forms log the same reason as when they read that text themselves.
        const ReceivedPress lost = manager.receivedPress();
        const ReceivedPress read = ReceivedPress::fromText(manager.receivedData());
        QCOMPARE(lost.kind, ReceivedPress::Kind::Unreadable);
        QCOMPARE(read.kind, lost.kind);
        QCOMPARE(read.error, lost.error);
        // Another writer's text for the same press is read, not served from the old value.
        manager.receivedData.set(R"({"decimal":6,"tus":"0100"})");
        QCOMPARE(manager.receivedPress().code, std::optional<QString>("6"));
    }

    // The text is written by hand: any string must come back as it went in.
    void signalTextIsJsonForAnyString_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("bits") << "10101000";
        QTest::newRow("quote and backslash") << "a\"b\\c";
        QTest::newRow("line ends and tab") << "\r\n\t\b\f";
        // 1 and 0x1f are the ends of the non-zero control range that JSON requires to be escaped;
        // 0x7f lies outside it and may stand as it is.
        QTest::newRow("other control characters") << QString(QChar(1)) + QChar(0x1f) + QChar(0x7f);
        QTest::newRow("Turkish letters") << "şğıİ";
    }
    void signalTextIsJsonForAnyString() {
        QFETCH(QString, text);
        // The null last field must compare equal to the empty text that comes back from the JSON.
        const DecodedSignal signal{text, text, -5, QString()};
        QJsonParseError error;
        const QJsonDocument read = QJsonDocument::fromJson(signal.toJson().toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(read.object().toVariantMap(), signal.toMap());
    }

    void sameReceivedTextNotifiesOnce() {
        PortManagerController manager;
        int seen = 0;
        // A count of 1 also shows that subscribing does not call the handler with the current
        // value; otherwise it would be 2.
        auto sub = manager.receivedData.subscribe([&](const QString&) { ++seen; });
        const QString json = PortManagerController::decode(168).toJson();
        manager.receivedData.set(json);
        manager.receivedData.set(json);
        QCOMPARE(seen, 1);
    }
};

// This main creates a QCoreApplication, so no display is needed. The .moc include is there because
// a Q_OBJECT class declared in a .cpp needs its moc output compiled with it.
QTEST_GUILESS_MAIN(TestDecoding)
#include "test_decoding.moc"
