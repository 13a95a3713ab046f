// SPDX-License-Identifier: MIT
// Consoles of one venue, as real call-console processes sharing a mosquitto the test starts with
// the README's configuration: "bar" on the serial rig, "upstairs" without a receiver, and later
// "terrace" on a receiver of its own.
#include "records/call_change.h"
#include "rig_session.h"
#include "support/broker_peer.h"
#include "support/mosquitto_broker.h"
#include "venue/venue_messages.h"

#include <QRegularExpression>
#include <QTest>

namespace {

const QHash<QString, QString> users{{"bar", "bar-secret"},
                                    {"upstairs", "upstairs-secret"},
                                    {"terrace", "terrace-secret"},
                                    {"intruder", "intruder-secret"}};

const QStringList definitions = {
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('5', 'Masa 5', 'Servis', 'Hesap', '-', 'cancel', '')",
    "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
    "VALUES ('6', 'Masa 6', 'Servis', 'Hesap', '-', '-', '')",
};

/** "5/1000 0 x1" for each row, in order. */
QStringList rowsOf(ConsoleProcess& console, const QString& where = "1") {
    QStringList rows;
    for (const Row& row : console.query("SELECT butonkodu, tus, durum, count FROM cagri WHERE " +
                                        where + " ORDER BY id"))
        rows << QStringLiteral("%1/%2 %3 x%4")
                    .arg(row.value("butonkodu").toString(), row.value("tus").toString(),
                         row.value("durum").toString(), row.value("count").toString());
    return rows;
}

/** The call id of the open call of a pair, read from the console's database. */
QString openCallId(ConsoleProcess& console, const QString& code, const QString& tus) {
    const Rows rows = console.query(QStringLiteral("SELECT * FROM cagri WHERE butonkodu = '%1' AND "
                                                   "tus = '%2' AND durum = 0")
                                        .arg(code, tus));
    if (rows.size() != 1)
        return {};
    const Result<Cagri> call = Cagri::fromMap(rows.front());
    return call.ok() ? callId(*call) : QString();
}

bool hasLine(ConsoleProcess& console, const QString& pattern, int from, int ms = 8000) {
    const QRegularExpression expected(pattern);
    return console.waitForLine([&](const QString& line) { return expected.match(line).hasMatch(); },
                               ms, from) >= 0;
}

} // namespace

class TestVenueConsoles : public QObject {
    Q_OBJECT

    using Step = void (TestVenueConsoles::*)();

    MosquittoBroker broker;
    RigSession bar;
    ConsoleProcess upstairs;

    QStringList brokerArguments(const QString& name, const QString& password) {
        return {"--broker",
                QStringLiteral("127.0.0.1:%1").arg(broker.port()),
                "--broker-user",
                name,
                "--broker-password-file",
                broker.writeFile(name + ".password", password),
                "--venue",
                MosquittoBroker::venue,
                "--console-name",
                name};
    }

    void pressOnTheReceiversConsoleMakesTheCardOnTheOther() {
        const int from = upstairs.log().size();
        QVERIFY(bar.send(pressLine(5, "1000")));
        QVERIFY(bar.sync() >= 0);
        const QString id = openCallId(bar.console, "5", "1000");
        QVERIFY(!id.isEmpty());
        QVERIFY(hasLine(upstairs, "^Diğer konsolun çağrısı: bar " + id + " \\(1\\)$", from));
        QCOMPARE(rowsOf(upstairs), QStringList{});
    }

    void closeOnTheOtherClosesTheRowAndBothCards() {
        const QString id = openCallId(bar.console, "5", "1000");
        const int from = upstairs.log().size();
        // What upstairs sends when its staff close the card (a tap is tested on the screen).
        BrokerPeer tap(broker, "upstairs", users["upstairs"]);
        QVERIFY(tap.waitConnected());
        tap.publish("bistro/close/bar/" + id + "/upstairs", venuemsg::encodeClose("upstairs"));
        QVERIFY(hasLine(bar.console, "^Kapatma isteği: " + id + " \\(upstairs\\)$", 0));
        QTRY_COMPARE(rowsOf(bar.console), QStringList{"5/1000 1 x1"});
        QVERIFY(hasLine(upstairs, "^Diğer konsolun çağrısı kapandı: bar " + id + "$", from));
    }

    void theBrokerRestartedBothResyncNothingLostOrDoubled() {
        const int barFrom = bar.console.log().size();
        const int upFrom = upstairs.log().size();
        QTest::qWait(1100); // the engine takes no repeat of the first case's press within 1 s
        QVERIFY(bar.send(pressLine(5, "1000")));
        QVERIFY(hasLine(upstairs, "^Diğer konsolun çağrısı: bar 5-1000-", upFrom));
        broker.stop();
        QVERIFY(hasLine(bar.console, "^Aracıya ulaşılamıyor", barFrom));
        QVERIFY(hasLine(upstairs, "^Aracıya ulaşılamıyor", upFrom));
        // Alone meanwhile: a new call, and the cancel key closing the one the others saw.
        QVERIFY(bar.send(pressLine(6, "1000")));
        QVERIFY(bar.send(pressLine(5, "0001")));
        QVERIFY(bar.sync() >= 0);
        QVERIFY2(broker.restart().isEmpty(), qPrintable(broker.log()));
        const QString synced = "^Aracıyla eşitlendi: diğer konsollarda %1 açık çağrı\\.$";
        QVERIFY(hasLine(bar.console, synced.arg(0), barFrom, 20000));
        QVERIFY(hasLine(upstairs, synced.arg(1), upFrom, 20000));
        QCOMPARE(rowsOf(bar.console), (QStringList{"5/1000 1 x1", "5/1000 2 x1", "6/1000 0 x1"}));
        BrokerPeer look(broker, "intruder", users["intruder"], {"bistro/calls/#"});
        QTRY_COMPARE(look.messages.size(), 1);
        QCOMPARE(look.messages.front().topic,
                 "bistro/calls/bar/" + openCallId(bar.console, "6", "1000"));
    }

    void aClientPublishingGarbageOnEveryTopicChangesNothing() {
        const QStringList before = rowsOf(bar.console);
        const QString id = openCallId(bar.console, "6", "1000");
        const int barFrom = bar.console.log().size();
        const int upFrom = upstairs.log().size();
        BrokerPeer intruder(broker, "intruder", users["intruder"]);
        QVERIFY(intruder.waitConnected());
        const QList<QByteArray> garbage{"{{{", QByteArray(20 * 1024, 'x'), R"({"v":2})",
                                        QByteArray("\x00\xff", 2), "[]"};
        // Some of these the broker's ACL drops; the rest reach the consoles, which refuse them.
        for (const QString& topic : QStringList{
                 "bistro/calls/intruder/" + id, "bistro/calls/bar/" + id,
                 "bistro/consoles/intruder", "bistro/consoles/bar",
                 "bistro/close/bar/" + id + "/intruder", "bistro/renew/bar/" + id + "/intruder",
                 "bistro/close/upstairs/" + id + "/intruder",
                 QStringLiteral("bistro/renew/upstairs/x/intruder")})
            for (const QByteArray& payload : garbage)
                intruder.publish(topic, payload, topic.contains("/calls/"));
        // Well formed, but upstairs does not hold the call: only its owner acts on a close.
        intruder.publish("bistro/close/upstairs/" + id + "/intruder",
                         venuemsg::encodeClose("intruder"));
        QVERIFY(hasLine(
            upstairs, "^Kapatma isteği yok sayıldı, çağrı bu konsolda açık değil: " + id, upFrom));
        intruder.publish("bistro/close/bar/9-1111-1/intruder", venuemsg::encodeClose("intruder"));
        QVERIFY(hasLine(bar.console, "^Kapatma isteği yok sayıldı", barFrom));
        QVERIFY(hasLine(bar.console, "^Aracıdan gelen ileti yok sayıldı", barFrom, 0));
        QVERIFY(hasLine(upstairs, "^Aracıdan gelen ileti yok sayıldı", upFrom, 0));
        QCOMPARE(rowsOf(bar.console), before);
        QVERIFY(bar.console.isRunning() && upstairs.isRunning());
    }

    void twoReceiversHearingTheSameKeyGiveOneCard() {
        RigSession terrace; // a second receiver, bound over the port after bar opened its own
        QString error =
            terrace.open(definitions, "offscreen", brokerArguments("terrace", users["terrace"]));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(hasLine(terrace.console, "^Aracıyla eşitlendi", 0));
        const QString pair = "butonkodu = '5' AND tus = '0100'";
        QVERIFY(bar.send(pressLine(5, "0100")));
        QVERIFY(terrace.send(pressLine(5, "0100")));
        QVERIFY(bar.sync() >= 0 && terrace.sync() >= 0);
        QTRY_COMPARE(rowsOf(bar.console, pair) + rowsOf(terrace.console, pair),
                     QStringList{"5/0100 0 x1"});
        // The console that did not keep it has no trace of it; the other receiver's next press,
        // after the 3 s in which both hear one press, renews it where it is kept.
        RigSession& other = rowsOf(bar.console, pair).isEmpty() ? bar : terrace;
        QTest::qWait(3100);
        QVERIFY(other.send(pressLine(5, "0100")));
        QTRY_COMPARE(rowsOf(bar.console, pair) + rowsOf(terrace.console, pair),
                     QStringList{"5/0100 0 x2"});
        QCOMPARE(rowsOf(other.console, pair), QStringList{});
    }

    void aWrongPasswordGivesTheRefusedStatus() {
        ConsoleProcess wrong;
        QVERIFY(wrong.seed({}).isEmpty());
        QVERIFY(
            wrong.start("offscreen", brokerArguments("bar", "not-the-password-7731")).isEmpty());
        QVERIFY(hasLine(wrong, "^Aracı bağlantıyı reddetti: ", 0));
        QVERIFY(!wrong.log().join('\n').contains("not-the-password-7731"));
    }

private slots:
    void initTestCase() {
        QString error = broker.start(users);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = bar.open(definitions, "offscreen", brokerArguments("bar", users["bar"]));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(upstairs.seed({}).isEmpty());
        error = upstairs.start("offscreen", brokerArguments("upstairs", users["upstairs"]));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(hasLine(bar.console, "^Aracıyla eşitlendi", 0),
                 qPrintable(bar.console.log().join('\n')));
        QVERIFY(hasLine(upstairs, "^Aracıyla eşitlendi", 0));
    }

    // In order: each case starts from what the one before left.
    void venue_data() {
        QTest::addColumn<Step>("step");
        QTest::newRow("a press on the first makes the card on the second")
            << &TestVenueConsoles::pressOnTheReceiversConsoleMakesTheCardOnTheOther;
        QTest::newRow("a close on the second closes the row in the first and the card on both")
            << &TestVenueConsoles::closeOnTheOtherClosesTheRowAndBothCards;
        QTest::newRow("the broker stopped and restarted: both resync, nothing lost or doubled")
            << &TestVenueConsoles::theBrokerRestartedBothResyncNothingLostOrDoubled;
        QTest::newRow("a client publishing garbage on every topic changes nothing")
            << &TestVenueConsoles::aClientPublishingGarbageOnEveryTopicChangesNothing;
        QTest::newRow("two receivers hearing the same key give one card")
            << &TestVenueConsoles::twoReceiversHearingTheSameKeyGiveOneCard;
        QTest::newRow("a wrong password gives the refused status")
            << &TestVenueConsoles::aWrongPasswordGivesTheRefusedStatus;
    }
    void venue() {
        QFETCH(Step, step);
        (this->*step)();
    }
};

CALLCONSOLE_E2E_MAIN(TestVenueConsoles)
#include "test_venue_consoles.moc"
