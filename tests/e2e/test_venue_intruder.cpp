// SPDX-License-Identifier: MIT
// Consoles of one venue against a login of the venue's broker that is no console of theirs:
// "bar" and "terrace", each a real call-console on a receiver of its own, a mosquitto with the
// README's configuration and ACL, and "intruder", an ordinary console login played by a client.
// The consoles wait on each other for short times here, set in their station files.
#include "records/call_change.h"
#include "rig_session.h"
#include "support/broker_peer.h"
#include "support/mosquitto_broker.h"
#include "venue/venue_messages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <mosquitto.h>

#include <atomic>
#include <csignal>
#include <functional>

namespace {

const QHash<QString, QString> users{{"bar", "bar-secret"},
                                    {"upstairs", "upstairs-secret"},
                                    {"terrace", "terrace-secret"},
                                    {"intruder", "intruder-secret"}};

// Tables 100 .. 100 + busyTables - 1 are a busy evening's: open at the bar while it is flooded.
constexpr int busyTables = 300;

const QStringList definitions = [] {
    QStringList statements = {
        "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
        "VALUES ('5', 'Masa 5', 'Servis', 'Hesap', 'Su', '-', '')",
        "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
        "VALUES ('6', 'Masa 6', 'Servis', 'Hesap', 'Su', '-', '')",
        "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, butontip) "
        "VALUES ('7', 'Masa 7', 'Servis', 'Hesap', 'Su', '-', '')",
    };
    for (int code = 100; code < 100 + busyTables; ++code)
        statements << QStringLiteral("INSERT INTO butonlar (btncode, btnadi, button_a, button_b, "
                                     "button_c, button_d, butontip) VALUES ('%1', 'Masa %1', "
                                     "'Servis', '-', '-', '-', '')")
                          .arg(code);
    return statements;
}();

// A press handed to another console waits this long for its confirmation; a console beats
// this often (and is gone after 2.5 beats of silence).
constexpr int confirmMs = 500;
constexpr int beatMs = 300;

QStringList rowsOf(ConsoleProcess& console, const QString& where) {
    QStringList rows;
    for (const Row& row : console.query("SELECT butonkodu, tus, durum, count FROM cagri WHERE " +
                                        where + " ORDER BY id"))
        rows << QStringLiteral("%1/%2 %3 x%4")
                    .arg(row.value("butonkodu").toString(), row.value("tus").toString(),
                         row.value("durum").toString(), row.value("count").toString());
    return rows;
}

QString pairIs(int code, const char* keys) {
    return QStringLiteral("butonkodu = '%1' AND tus = '%2'").arg(code).arg(QLatin1String(keys));
}

/** The presses stored of a pair on a console: the sum of its rows' counts. */
int storedPresses(ConsoleProcess& console, int code, const char* keys) {
    int presses = 0;
    for (const Row& row : console.query("SELECT count FROM cagri WHERE " + pairIs(code, keys)))
        presses += row.value("count").toInt();
    return presses;
}

QString openCallId(ConsoleProcess& console, int code, const char* keys) {
    const Rows rows =
        console.query("SELECT * FROM cagri WHERE durum = 0 AND " + pairIs(code, keys));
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

/** The resident memory of a process, in MiB; 0 when it cannot be read. */
double residentMib(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression rss(QStringLiteral("VmRSS:\\s+(\\d+) kB"));
    const QRegularExpressionMatch match = rss.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024 : 0;
}

/** A fake open call of table `code`, first pressed at `time`, as the intruder publishes it. */
QByteArray fakeCall(int code, const char* keys, const QString& time, int count = 1) {
    return venuemsg::encodeCallState(Cagri(QString::number(code), "Masa", time, Durum::Active,
                                           QLatin1String(keys), "Servis", "", "", count),
                                     0, "intruder");
}

QString fakeCallTopic(int code, const char* keys, const QString& time) {
    return QStringLiteral("bistro/calls/intruder/%1-%2-%3")
        .arg(code)
        .arg(QLatin1String(keys), QString(time).remove(QRegularExpression("[^0-9]")));
}

/**
 * Sends `count` messages as `user` at QoS 0, as fast as the broker takes them (an MqttClient
 * sends at QoS 1, as fast as the acknowledgements come back); true once all are written.
 */
bool floodAtQos0(const MosquittoBroker& broker, const QString& user, int count,
                 const std::function<std::pair<QByteArray, QByteArray>(int)>& message) {
    std::atomic<int> written{0};
    mosquitto* client = mosquitto_new(nullptr, true, &written);
    mosquitto_publish_callback_set(
        client, [](mosquitto*, void* data, int) { ++*static_cast<std::atomic<int>*>(data); });
    mosquitto_username_pw_set(client, user.toUtf8().constData(), users[user].toUtf8().constData());
    bool sent = mosquitto_connect(client, "127.0.0.1", broker.port(), 30) == MOSQ_ERR_SUCCESS &&
                mosquitto_loop_start(client) == MOSQ_ERR_SUCCESS;
    for (int i = 0; sent && i < count; ++i) {
        const auto [topic, payload] = message(i);
        sent = mosquitto_publish(client, nullptr, topic.constData(), int(payload.size()),
                                 payload.constData(), 0, false) == MOSQ_ERR_SUCCESS;
    }
    QElapsedTimer waited;
    waited.start();
    while (sent && written < count && waited.elapsed() < 30000)
        QTest::qWait(10);
    mosquitto_disconnect(client);
    mosquitto_loop_stop(client, false);
    mosquitto_destroy(client);
    return sent && written == count;
}

} // namespace

class TestVenueIntruder : public QObject {
    Q_OBJECT

    using Step = void (TestVenueIntruder::*)();

    MosquittoBroker broker;
    RigSession bar;
    RigSession terrace;
    std::unique_ptr<BrokerPeer> intruder;

    QStringList brokerArguments(const QString& name) {
        return {"--broker",
                QStringLiteral("127.0.0.1:%1").arg(broker.port()),
                "--broker-user",
                name,
                "--broker-password-file",
                broker.writeFile(name + ".password", users[name]),
                "--venue",
                MosquittoBroker::venue,
                "--console-name",
                name};
    }

    static void shortenWaits(ConsoleProcess& console) {
        QDir().mkpath(console.documentsPath());
        QFile station(QDir(console.documentsPath()).filePath("station.ini"));
        QVERIFY(station.open(QIODevice::WriteOnly));
        station.write(QStringLiteral("[broker]\nconfirmMs=%1\nbeatMs=%2\n")
                          .arg(confirmMs)
                          .arg(beatMs)
                          .toLatin1());
        station.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    /** Presses `count` times, 1.3 s apart (the engine's repeat window). */
    void pressEvery(RigSession& on, int code, const char* keys, int count) {
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                QTest::qWait(1300);
            QVERIFY(on.send(pressLine(code, keys)));
        }
    }

    // 7: a retained open call under the intruder's name makes no console hand it presses.
    void aFakeCallOfATableLosesNoPress() {
        const QString now = isoDateTimeText(QDateTime::currentDateTime());
        intruder->publish(fakeCallTopic(5, "1000", now), fakeCall(5, "1000", now), true);
        QVERIFY(hasLine(bar.console, "^Diğer konsolun çağrısı: intruder 5-1000-", 0));
        const int from = bar.console.log().size();
        pressEvery(bar, 5, "1000", 3);
        // The first waits for a confirmation that never comes, then all are stored here.
        QTRY_COMPARE_WITH_TIMEOUT(storedPresses(bar.console, 5, "1000"), 3, confirmMs + 3000);
        QVERIFY(hasLine(bar.console, "^Basışı intruder konsolu onaylamadı", from, 0));
        qInfo("finding 7: presses stored at the bar %d of 3",
              storedPresses(bar.console, 5, "1000"));
    }

    // 7: a fake call dated long ago, of a table the bar has open, deletes no row of the bar's.
    void aFakeOlderCallOfAnOpenTableLeavesTheRow() {
        const QStringList before = rowsOf(bar.console, pairIs(5, "1000"));
        QCOMPARE(before, QStringList{"5/1000 0 x3"});
        const int from = bar.console.log().size();
        const QString old = "2000-01-01T00:00:00.000";
        intruder->publish(fakeCallTopic(5, "1000", old), fakeCall(5, "1000", old, 40), true);
        QVERIFY(hasLine(bar.console, "^intruder konsolu devri onaylamadı; çağrı burada kalıyor",
                        from, confirmMs + 5000));
        QCOMPARE(rowsOf(bar.console, pairIs(5, "1000")), before);
    }

    // 8: a close or a count names the login that sent it, whatever its message says.
    void aCloseOrCountNamesOnlyItsSender() {
        const QString id = openCallId(bar.console, 5, "1000");
        QVERIFY(!id.isEmpty());
        const int from = bar.console.log().size();
        const QByteArray asUpstairs = venuemsg::encodeClose("upstairs");
        // Under upstairs' name and in the older form the broker's ACL drops it; under its own
        // name with upstairs' in the message the bar refuses it.
        intruder->publish("bistro/close/bar/" + id + "/upstairs", asUpstairs);
        intruder->publish("bistro/close/bar/" + id, asUpstairs);
        intruder->publish("bistro/close/bar/" + id + "/intruder", asUpstairs);
        QVERIFY(hasLine(bar.console,
                        "^Aracıdan gelen ileti yok sayıldı .*gönderen konuyla uyuşmuyor", from));
        QCOMPARE(rowsOf(bar.console, pairIs(5, "1000")), QStringList{"5/1000 0 x3"});
        // In its own name it may ask, as any console may; the bar says who asked.
        intruder->publish("bistro/close/bar/" + id + "/intruder",
                          venuemsg::encodeClose("intruder"));
        QVERIFY(hasLine(bar.console, "^Kapatma isteği: " + id + " \\(intruder\\)$", from));
        QTRY_COMPARE(rowsOf(bar.console, pairIs(5, "1000")), QStringList{"5/1000 1 x3"});
        QVERIFY(!bar.console.log().mid(from).join('\n').contains("(upstairs)"));

        QVERIFY(bar.send(pressLine(6, "0100")));
        QTRY_VERIFY(!openCallId(bar.console, 6, "0100").isEmpty());
        const QString renewed = openCallId(bar.console, 6, "0100");
        QTest::qWait(3100); // within 3 s it would be the bar's own press, heard again
        intruder->publish("bistro/renew/bar/" + renewed + "/intruder",
                          venuemsg::encodeRenew({"intruder", 1000, "x-1", false}));
        QVERIFY(hasLine(bar.console, "^Basış sayısı sınırlandı", from));
        const int count = storedPresses(bar.console, 6, "0100");
        // One a second since the call opened (and 3 s for clocks that differ), not 1,000.
        QVERIFY2(count > 1 && count <= 8, qPrintable(QString::number(count)));
        qInfo("finding 8: a renew of 1000 presses added %d", count - 1);
    }

    // 9: a flood of retained calls under one login stops no press and keeps no junk.
    void aFloodOfRetainedCallsStopsNoPress() {
        const double before = residentMib(bar.console.pid());
        const int from = bar.console.log().size();
        constexpr int flood = 100000;
        QDateTime pressed;
        for (int i = 0; i < flood; ++i) {
            const QString time = QStringLiteral("2026-01-01T00:00:00.000");
            intruder->publish(
                QStringLiteral("bistro/calls/intruder/%1-1000-20260101000000000").arg(1000 + i),
                venuemsg::encodeCallState(Cagri(QString::number(1000 + i), "x", time, Durum::Active,
                                                "1000", "Servis", "", "", 1),
                                          0, "intruder"),
                true);
            if (i == flood / 10) {
                pressed = QDateTime::currentDateTime();
                QVERIFY(bar.send(pressLine(5, "0100")));
            }
            if (i % 1000 == 0)
                QCoreApplication::processEvents();
        }
        // And one while the consoles are taking the last of it in.
        const QDateTime pressedLast = QDateTime::currentDateTime();
        QVERIFY(bar.send(pressLine(6, "0010")));
        // Stored while the flood goes on, on time: the row's time is when the engine took it.
        for (const auto& [code, keys, at] :
             {std::tuple{5, "0100", pressed}, std::tuple{6, "0010", pressedLast}}) {
            QTRY_COMPARE_WITH_TIMEOUT(rowsOf(bar.console, pairIs(code, keys)).size(), 1, 5000);
            const Rows row =
                bar.console.query("SELECT zaman FROM cagri WHERE " + pairIs(code, keys));
            const qint64 lateMs =
                at.msecsTo(*parseIsoDateTime(row.front().value("zaman").toString()));
            qInfo("finding 9: a press during the flood taken %lld ms after it was sent", lateMs);
            QVERIFY2(lateMs < 1000, qPrintable(QString::number(lateMs)));
        }
        QVERIFY(hasLine(bar.console,
                        "^Konsolun çağrıları sınırda; fazlası yok sayılıyor: intruder$", from,
                        30000));
        // The intruder's last call is in the broker once the flood has all been through it.
        BrokerPeer look(broker, "upstairs", users["upstairs"],
                        {QStringLiteral("bistro/calls/intruder/%1-1000-20260101000000000")
                             .arg(1000 + flood - 1)});
        QTRY_VERIFY_WITH_TIMEOUT(!look.messages.isEmpty(), 60000);
        QVERIFY(bar.sync(30000) >= 0);
        const double after = residentMib(bar.console.pid());
        qInfo("finding 9: memory of the bar %.1f MiB before, %.1f MiB after %d retained calls",
              before, after, flood);
        // AddressSanitizer keeps what is freed in its quarantine: there the figure says nothing.
        if (!qEnvironmentVariableIsSet("ASAN_OPTIONS"))
            QVERIFY2(after < before + 40,
                     qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
        QCOMPARE(bar.console.log()
                     .mid(from)
                     .filter(QRegularExpression("^Konsolun çağrıları sınırda"))
                     .size(),
                 1);
        // A console started now keeps no more of them than its limit either.
        ConsoleProcess later;
        QVERIFY(later.seed({}).isEmpty());
        shortenWaits(later);
        QVERIFY(later.start("offscreen", brokerArguments("upstairs")).isEmpty());
        const QRegularExpression synced("^Aracıyla eşitlendi: diğer konsollarda (\\d+) açık");
        const int line = later.waitForLine(
            [&](const QString& text) { return synced.match(text).hasMatch(); }, 60000);
        QVERIFY(line >= 0);
        const int kept = synced.match(later.log().at(line)).captured(1).toInt();
        qInfo("finding 9: a console started after the flood keeps %d calls of others, %.1f MiB",
              kept, residentMib(later.pid()));
        QVERIFY2(kept <= 600, qPrintable(later.log().at(line)));
    }

    // A flood of closes and presses for calls the bar does not hold: what it reads of them is
    // refused, and the receiver's presses are taken among them, on time.
    void aFloodOfClosesAndPressesDelaysNoPress() {
        constexpr int flood = 200000;
        for (int code = 100; code < 100 + busyTables; ++code)
            QVERIFY(bar.send(pressLine(code, "1000")));
        QTRY_COMPARE_WITH_TIMEOUT(int(bar.console
                                          .query("SELECT id FROM cagri WHERE durum = 0 AND "
                                                 "CAST(butonkodu AS INTEGER) >= 100")
                                          .size()),
                                  busyTables, 20000);
        const int from = bar.console.log().size();
        QVERIFY(floodAtQos0(broker, "intruder", flood, [](int i) {
            const QByteArray id = QByteArray::number(1000 + i) + "-1000-20260101000000000";
            if (i % 2 == 0)
                return std::pair{"bistro/close/bar/" + id + "/intruder",
                                 venuemsg::encodeClose("intruder")};
            return std::pair{"bistro/renew/bar/" + id + "/intruder",
                             venuemsg::encodeRenew({"intruder", 1, QString::number(i), false})};
        }));
        // Pressed while the bar is taking the flood in.
        QVERIFY(hasLine(bar.console, "^Kapatma isteği yok sayıldı", from, 10000));
        QList<QDateTime> pressed;
        const char* const keys[] = {"1000", "0100", "0010"};
        for (const char* key : keys) {
            pressed << QDateTime::currentDateTime();
            QVERIFY(bar.send(pressLine(7, key)));
            QTest::qWait(150);
        }
        for (int n = 0; n < 3; ++n) {
            QTRY_COMPARE_WITH_TIMEOUT(rowsOf(bar.console, pairIs(7, keys[n])).size(), 1, 60000);
            const Rows row =
                bar.console.query("SELECT zaman FROM cagri WHERE " + pairIs(7, keys[n]));
            const qint64 lateMs =
                pressed[n].msecsTo(*parseIsoDateTime(row.front().value("zaman").toString()));
            qInfo("a press during a flood of closes and presses taken %lld ms after it was sent",
                  lateMs);
            QVERIFY2(lateMs < 500, qPrintable(QString::number(lateMs)));
        }
        // Refused, each kind in a line every 10 s with its count, not a line each.
        const QStringList refused = bar.console.log().mid(from).filter(
            QRegularExpression("^(Kapatma isteği|Basış) yok sayıldı"));
        qInfo("a flood of %d closes and presses: %lld refusal lines", flood, refused.size());
        QVERIFY2(refused.size() <= 12, qPrintable(refused.join('\n')));
    }

    // 10: after a broker crash, a call told again is no new press, and no real press a duplicate.
    void aBrokerCrashLosesNoPress() {
        pressEvery(terrace, 6, "1000", 2); // terrace holds table 6's A
        QTRY_VERIFY(!openCallId(terrace.console, 6, "1000").isEmpty());
        QVERIFY(hasLine(bar.console, "^Diğer konsolun çağrısı: terrace 6-1000-.* \\(2\\)$", 0));
        QTest::qWait(3100); // past the 3 s in which another receiver's press is the same press
        const int barFrom = bar.console.log().size();
        const int terraceFrom = terrace.console.log().size();
        broker.kill();
        QVERIFY2(broker.restart().isEmpty(), qPrintable(broker.log()));
        QVERIFY(hasLine(bar.console, "^Aracıyla eşitlendi", barFrom, 20000));
        QVERIFY(hasLine(terrace.console, "^Aracıyla eşitlendi", terraceFrom, 20000));
        // Within the 3 s after, the bar's receiver hears table 6's A (held by terrace) and
        // table 5's C (held by nobody): every press is counted once, somewhere.
        QVERIFY(bar.send(pressLine(6, "1000")));
        QVERIFY(bar.send(pressLine(5, "0010")));
        QTest::qWait(1300);
        QVERIFY(bar.send(pressLine(6, "1000")));
        QVERIFY(bar.send(pressLine(5, "0010")));
        const auto total = [&] {
            return storedPresses(bar.console, 6, "1000") +
                   storedPresses(terrace.console, 6, "1000");
        };
        QTRY_COMPARE_WITH_TIMEOUT(total(), 4, confirmMs + 3000);
        QTRY_COMPARE(storedPresses(bar.console, 5, "0010"), 2);
        QTest::qWait(confirmMs + 300); // nothing counted twice later
        QCOMPARE(total(), 4);
        QVERIFY(bar.console.log().mid(barFrom).filter("Aynı basış").isEmpty());
        qInfo("finding 10: presses counted after the broker crash %d of 2 (table 6), %d of 2 "
              "(table 5)",
              total() - 2, storedPresses(bar.console, 5, "0010"));
    }

    // 11: a console killed holds its tables no more; back, its call and the one taken meanwhile
    // become one, with every press and one history row.
    void aDeadOwnersTablesAreTakenAndMergedBack() {
        QCOMPARE(storedPresses(terrace.console, 6, "1000"), 4);
        QTest::qWait(1100); // the engine takes no repeat of the last case's press within 1 s
        const qint64 pid = terrace.console.pid();
        QVERIFY(pid > 0);
        ::kill(pid_t(pid), SIGKILL);
        QTRY_VERIFY(!terrace.console.isRunning());
        QElapsedTimer taken;
        taken.start();
        QVERIFY(bar.send(pressLine(6, "1000")));
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(bar.console, pairIs(6, "1000")),
                                  QStringList{"6/1000 0 x1"}, 5000);
        qInfo("finding 11: a press of the dead console's table stored at the bar in %lld ms",
              taken.elapsed());
        const int barFrom = bar.console.log().size();
        terrace.console.stop();
        QVERIFY(terrace.console.start("offscreen", brokerArguments("terrace")).isEmpty());
        QVERIFY(hasLine(bar.console, "^Aynı çağrı terrace konsolunda da açık; basışları orada",
                        barFrom, 20000));
        QTRY_COMPARE(rowsOf(bar.console, pairIs(6, "1000")), QStringList{});
        QTRY_COMPARE(rowsOf(terrace.console, pairIs(6, "1000")), QStringList{"6/1000 0 x5"});
    }

    // 11: a console that hangs (no will goes) holds its tables no more once silent past its beats.
    void aSilentOwnersTablesAreTakenAndMergedBack() {
        QTRY_COMPARE(rowsOf(terrace.console, pairIs(6, "1000")), QStringList{"6/1000 0 x5"});
        QVERIFY(hasLine(bar.console, "^Diğer konsolun çağrısı: terrace 6-1000-.* \\(5\\)$", 0));
        const int barFrom = bar.console.log().size();
        const qint64 pid = terrace.console.pid();
        ::kill(pid_t(pid), SIGSTOP);
        QVERIFY(hasLine(bar.console, "^Konsol sessiz, çevrimdışı sayıldı: terrace$", barFrom,
                        beatMs * 5));
        QTest::qWait(1100); // the engine takes no repeat of the last case's press within 1 s
        QVERIFY(bar.send(pressLine(6, "1000")));
        QTRY_COMPARE(rowsOf(bar.console, pairIs(6, "1000")), QStringList{"6/1000 0 x1"});
        // Taken at once: nothing was handed to a console known to be gone.
        QVERIFY(bar.console.log().mid(barFrom).filter("sahibine gönderildi").isEmpty());
        ::kill(pid_t(pid), SIGCONT);
        QVERIFY(hasLine(bar.console, "^Konsol çevrimiçi: terrace$", barFrom, 5000));
        QVERIFY(hasLine(bar.console, "^Aynı çağrı terrace konsolunda da açık; basışları orada",
                        barFrom, 5000));
        QTRY_COMPARE(rowsOf(bar.console, pairIs(6, "1000")), QStringList{});
        QTRY_COMPARE(rowsOf(terrace.console, pairIs(6, "1000")), QStringList{"6/1000 0 x6"});
    }

    // 12: a call of the intruder's own that names the bar as the receiver that heard it makes
    // no press the terrace hands to the bar look heard twice.
    void aCallNamingAnotherHearerDropsNoPress() {
        // Counted at the bar, or stored at the terrace when nobody confirms it: never lost.
        const auto total = [&] {
            return storedPresses(bar.console, 7, "1000") +
                   storedPresses(terrace.console, 7, "1000");
        };
        const int before = total();
        QVERIFY(bar.send(pressLine(7, "1000")));
        QTRY_COMPARE(total(), before + 1);
        QVERIFY(!openCallId(bar.console, 7, "1000").isEmpty());
        QTest::qWait(3100); // past the time within which the bar's press could be heard again
        const QDateTime now = QDateTime::currentDateTime();
        const QString time = isoDateTimeText(now);
        const QByteArray claim = venuemsg::encodeCallState(
            Cagri("7", "Masa", time, Durum::Active, "1000", "Servis", "", "", 1), 0, "bar",
            isoDateTimeText(now));
        const int from = terrace.console.log().size();
        intruder->publish(fakeCallTopic(7, "1000", time), claim);
        QVERIFY(hasLine(terrace.console, "^Diğer konsolun çağrısı: intruder 7-1000-", from));
        const int barFrom = bar.console.log().size();
        QVERIFY(terrace.send(pressLine(7, "1000")));
        QTRY_COMPARE_WITH_TIMEOUT(total(), before + 2, confirmMs + 3000);
        QTest::qWait(confirmMs + 300);
        QCOMPARE(total(), before + 2);
        QVERIFY(bar.console.log().mid(barFrom).filter("Aynı basış").isEmpty());
    }

private slots:
    void cleanup() {
        if (QTest::currentTestFailed() && qEnvironmentVariableIsSet("SHOW_LOGS"))
            qInfo("bar:\n%s\nterrace:\n%s", qPrintable(bar.console.log().join('\n')),
                  qPrintable(terrace.console.log().join('\n')));
    }
    void initTestCase() {
        QString error = broker.start(users);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        shortenWaits(bar.console);
        error = bar.open(definitions, "offscreen", brokerArguments("bar"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        shortenWaits(terrace.console);
        error = terrace.open(definitions, "offscreen", brokerArguments("terrace"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(hasLine(bar.console, "^Aracıyla eşitlendi", 0),
                 qPrintable(bar.console.log().join('\n')));
        QVERIFY(hasLine(terrace.console, "^Aracıyla eşitlendi", 0));
        intruder = std::make_unique<BrokerPeer>(broker, "intruder", users["intruder"]);
        QVERIFY(intruder->waitConnected());
    }

    // In order: each case starts from what the one before left.
    void findings_data() {
        QTest::addColumn<Step>("step");
        QTest::newRow("7 a fake call of a table loses no press")
            << &TestVenueIntruder::aFakeCallOfATableLosesNoPress;
        QTest::newRow("7 a fake older call of an open table leaves the row")
            << &TestVenueIntruder::aFakeOlderCallOfAnOpenTableLeavesTheRow;
        QTest::newRow("8 a close or count names only its sender")
            << &TestVenueIntruder::aCloseOrCountNamesOnlyItsSender;
        QTest::newRow("9 a flood of retained calls stops no press")
            << &TestVenueIntruder::aFloodOfRetainedCallsStopsNoPress;
        QTest::newRow("9 a flood of closes and presses delays no press")
            << &TestVenueIntruder::aFloodOfClosesAndPressesDelaysNoPress;
        QTest::newRow("10 a broker crash loses no press")
            << &TestVenueIntruder::aBrokerCrashLosesNoPress;
        QTest::newRow("11 a dead owner's tables are taken, and merged back")
            << &TestVenueIntruder::aDeadOwnersTablesAreTakenAndMergedBack;
        QTest::newRow("11 a silent owner's tables are taken, and merged back")
            << &TestVenueIntruder::aSilentOwnersTablesAreTakenAndMergedBack;
        QTest::newRow("12 a call naming another hearer drops no press")
            << &TestVenueIntruder::aCallNamingAnotherHearerDropsNoPress;
    }
    void findings() {
        QFETCH(Step, step);
        (this->*step)();
    }
};

CALLCONSOLE_E2E_MAIN(TestVenueIntruder)
#include "test_venue_intruder.moc"
