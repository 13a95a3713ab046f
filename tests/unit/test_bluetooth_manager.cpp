// SPDX-License-Identifier: MIT
// The Bluetooth LE link on a scripted client, with the real engine behind it.
#include "core/running.h"
#include "receiver/bluetooth_manager_controller.h"
#include "receiver/port_manager_controller.h"
#include "support/engine_fixture.h"
#include "support/fake_ble_client.h"

#include <QTest>

namespace {

// Drives the Bluetooth LE link from scanning to closing, without a radio. A LinkFixture starts the
// real engine with one button, code 5, and gives the link a FakeBleClient, which records the calls
// made to it and answers only as the test tells it. Choosing a device through selectedPort sets
// off a connection attempt, the fake's answer leads after a pause to subscriptions, and a pushed
// value travels through the link into receivedData and on to the engine's call list. Tests read
// that path at three points: the fake's recorded calls, the console lines and the state in the
// port manager.
const QString json168 = R"({"btntam":"10101000","b_binary":"101","decimal":5,"tus":"1000"})";

/** The engine as start-up builds it, and the Bluetooth LE link on a FakeBleClient. */
struct LinkFixture {
    // The steps build on each other: the engine owns `ports`, the link needs both, and the events
    // in between must be handled before a test looks at anything. When the constructor returns,
    // the scan has already begun.
    explicit LinkFixture(std::vector<BleService> services = {}) {
        engine.addButton("5", "Masa 5", "Servis");
        engine.start();
        QCoreApplication::processEvents(); // the settings load start-up posts
        ports = &engine.graph().ports;
        auto client = std::make_unique<FakeBleClient>();
        client->services = std::move(services);
        // A plain pointer kept for the tests; the link takes over the client two lines on, so this
        // is valid only while the link lives.
        ble = client.get();
        link = std::make_unique<Running<BluetoothManagerController>>(
            *ports, engine.engine(), engine.settings().bluetoothEnabled, std::move(client));
        QCoreApplication::processEvents(); // the link starts on the next turn
    }

    /** Chooses the device, lets it connect and waits until the link reports it up. */
    bool connect(const QString& id) {
        // Setting the port starts the attempt, so there is one for answerConnect to answer. The
        // link reports itself connected only after its settling delay, hence a wait of that delay
        // plus a second; false means that it never came up.
        ports->selectedPort.set(id);
        ble->answerConnect(true);
        return QTest::qWaitFor([&] { return ports->isConnected(); },
                               BluetoothManagerController::settleDelayMs + 1000);
    }
    // Pass the line count taken before the action under test, so that lines from start-up or
    // earlier steps stay out of the comparison.
    QStringList linesSince(qsizetype from) const { return engine.console.lines.mid(from); }

    EngineFixture engine;
    PortManagerController* ports = nullptr;
    FakeBleClient* ble = nullptr;
    std::unique_ptr<Running<BluetoothManagerController>> link; // goes before the engine
};

// Gives "name=id" in the order of the list, so one comparison checks names, ids and sorting
// together.
QStringList listed(const PortManagerController& ports) {
    QStringList shown;
    for (const ReceiverDevice& device : ports.availablePorts())
        shown << device.deviceName() + "=" + device.deviceId();
    return shown;
}

// After each id come two flags, notify and indicate. The set covers neither, each alone and both,
// plus c-refused, which a test can make fail.
const std::vector<BleService> receiverServices = {
    {"svc-1", {{"c-read", false, false}, {"c-notify", true, false}}},
    {"svc-2", {{"c-indicate", false, true}, {"c-both", true, true}, {"c-refused", true, false}}},
};

} // namespace

class TestBluetoothManager : public QObject {
    Q_OBJECT

private slots:
    void valuesBecomeSignals_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("received"); // receivedData afterwards; "" when untouched
        QTest::addColumn<QString>("line");     // the console line it gives; "" for none
        QTest::addColumn<int>("calls");
        // 168 is 10101000 in binary. In the expected JSON, b_binary is its first three digits, 101
        // or decimal 5, and tus is its last four, 1000. Code 5 is the fixture's button, so one
        // call opens.
        QTest::newRow("a number and a line feed")
            << QByteArray("168\n") << json168 << "Alınan Veri (JSON): " + json168 << 1;
        // A8 is 10 x 16 + 8, the same 168, so both rows must end alike.
        QTest::newRow("hex with blanks around")
            << QByteArray("  0xA8\r\n") << json168 << "Alınan Veri (JSON): " + json168 << 1;
        // Still a valid number, so it counts as received data and not as a format error, yet it
        // opens no call.
        QTest::newRow("too small to decode: the empty map is handed on")
            << QByteArray("7") << "{}"
            << "Alınan Veri (JSON): {}" << 0;
        // Blanks are dropped at the ends only. Joined across the line feed this would read 1234, a
        // number nobody sent.
        QTest::newRow("two numbers are no number")
            << QByteArray("12\n34") << ""
            << "Geçersiz veri formatı (Sayı bekleniyor): 12\n34" << 0;
        QTest::newRow("letters") << QByteArray("abc") << ""
                                 << "Geçersiz veri formatı (Sayı bekleniyor): abc" << 0;
        QTest::newRow("white space only is ignored") << QByteArray(" \n") << ""
                                                     << "" << 0;
        // One digit over the limit. The console line repeats only the permitted length and ends in
        // an ellipsis, so an oversized value cannot flood it.
        QTest::newRow("digits beyond any receiver's number are refused")
            << QByteArray(BluetoothManagerController::maxValueBytes + 1, '1') << ""
            << "Geçersiz veri formatı (Sayı bekleniyor): " +
                   QString(BluetoothManagerController::maxValueBytes, '1') + "…"
            << 0;
    }
    void valuesBecomeSignals() {
        QFETCH(QByteArray, value);
        QFETCH(QString, received);
        QFETCH(QString, line);
        QFETCH(int, calls);
        LinkFixture f;
        const auto from = f.engine.console.lines.size();
        // Hands the value over directly; no device has to be connected for this.
        f.link->handleReceivedData(value);
        QCOMPARE(f.ports->receivedData(), received);
        // Counts both kinds of line together, so a value that was reported twice, or as both good
        // and bad, fails here.
        QCOMPARE(f.linesSince(from).filter("Alınan Veri").size() +
                     f.linesSince(from).filter("Geçersiz veri").size(),
                 line.isEmpty() ? 0 : 1);
        if (!line.isEmpty())
            QVERIFY2(f.linesSince(from).contains(line), qPrintable(f.linesSince(from).join('|')));
        QCOMPARE(int(f.engine.engine().callList().size()), calls);
    }

    void receivedDataChangesBeforeTheEngineSeesThePress() {
        LinkFixture f;
        // Neither 0 nor 1, so a subscriber that is never called cannot pass for one that saw an
        // empty list.
        std::size_t callsSeen = 99;
        const Subscription watch = f.ports->receivedData.subscribe(
            [&](const QString&) { callsSeen = f.engine.engine().callList().size(); });
        f.link->handleReceivedData("168");
        QCOMPARE(callsSeen, std::size_t(0));
        QCOMPARE(f.engine.engine().callList().size(), std::size_t(1));
    }

    void scanListsIdentifiersThenNames() {
        LinkFixture f;
        // Reading the calls also clears them, which is why other tests call takeCalls just to
        // start from an empty record.
        QCOMPARE(f.ble->takeCalls(), (QStringList{"stopScan", "startScan"}));
        int notified = 0;
        const Subscription watch = f.ports->availablePorts.subscribe([&] { ++notified; });
        f.ble->advertise("AA", "");
        f.ble->advertise("BB", "Kasa");
        f.ble->advertise("AA", "");      // again without a name: nothing changes
        f.ble->advertise("AA", "Salon"); // its name, in its place
        f.ble->advertise("BB", "Bar");   // a listed name is kept
        f.ble->advertise("AA", "Teras");
        QCOMPARE(listed(*f.ports), (QStringList{"Salon=AA", "Kasa=BB"}));
        // Three of the six advertisements change something: AA appears, BB appears, AA gets its
        // name.
        QCOMPARE(notified, 3);
    }

    void receiversComeFirstThenTheStrongestSignal() {
        LinkFixture f;
        f.ble->advertise("PH", "Phone", -40);
        f.ble->advertise("R1", "", -80, true); // a receiver, far
        f.ble->advertise("TV", "", -60);
        f.ble->advertise("R2", "Bar", -70, true);
        // Receivers lead whatever their signal: R2 at -70 and R1 at -80 stand before the phone at
        // -40. R1 sent no name, so its id takes that place.
        QCOMPARE(listed(*f.ports), (QStringList{"Bar=R2", "R1=R1", "Phone=PH", "TV=TV"}));
        f.ble->advertise("R1", "Kasa", -50);   // named, nearer; its service is remembered
        f.ble->advertise("TV", "Salon TV", 0); // an unknown strength keeps the last one
        // At -50, R1 now passes R2 at -70. Taken literally, 0 would be the strongest signal of all
        // and lift TV over the phone; it stays last because its -60 is kept.
        QCOMPARE(listed(*f.ports), (QStringList{"Kasa=R1", "Bar=R2", "Phone=PH", "Salon TV=TV"}));
    }

    void aSecondChoiceKeepsTheScanGoing() {
        LinkFixture f;
        f.ports->selectedPort.set("AA");
        f.ble->answerConnect(true);
        QTRY_VERIFY(f.ports->isConnected());
        f.ble->takeCalls();
        f.ports->selectedPort.set("BB");
        // Lets every pending close finish, so that the scan is checked after the switch is
        // complete and not halfway through it.
        while (!f.ble->disconnects.empty())
            f.ble->finishDisconnect();
        QVERIFY(!f.ble->takeCalls().contains("stopScan"));
        f.ble->advertise("CC", "Teras");
        QVERIFY(listed(*f.ports).contains("Teras=CC"));
    }

    void aPoweredOffAdapterIsSwitchedOnBeforeTheScan() {
        LinkFixture f;
        f.ble->adapter = BleClient::AdapterState::PoweredOff;
        f.ble->takeCalls();
        const auto from = f.engine.console.lines.size();
        // The adapter was turned off after the fixture's own scan had begun, so a second scan is
        // asked for to meet it in that state.
        f.link->listAvailableDevices();
        QCOMPARE(f.ble->takeCalls(), (QStringList{"stopScan", "enableAdapter", "startScan"}));
        QCOMPARE(f.linesSince(from), QStringList{"hata"});
    }

    void connectingSubscribesEveryCharacteristicThatPushes() {
        LinkFixture f(receiverServices);
        f.ble->failing = {"c-refused"};
        f.ble->takeCalls();
        const auto from = f.engine.console.lines.size();
        QVERIFY(f.connect("AA"));
        // The order is that of the services and their characteristics. c-read is passed over,
        // c-both is subscribed once, by notify, and the refused one is still attempted.
        QCOMPARE(f.ble->takeCalls(),
                 (QStringList{"connect AA", "discover AA", "notify svc-1/c-notify",
                              "indicate svc-2/c-indicate", "notify svc-2/c-both",
                              "notify svc-2/c-refused"}));
        // A refusal costs one console line and nothing more: the connection stands and the other
        // characteristics deliver, as the value sent below shows.
        QCOMPARE(
            f.linesSince(from),
            (QStringList{"Bağlandı", "Karakteristik bildirim ayarı başarısız: refused c-refused"}));
        QCOMPARE(*f.link->connectedDevice(), "AA");
        f.ble->notifyValue("AA", "168\n");
        QCOMPARE(f.engine.engine().callList().size(), std::size_t(1));
    }

    void aDeviceThatPushesNothingIsStillConnected() {
        LinkFixture f({{"svc", {{"c-read", false, false}}}});
        QVERIFY(f.connect("AA"));
        QVERIFY(!f.ble->hasValueHandler());
    }

    void aFailedAttemptSaysWhyAndIsTriedAgain_data() {
        QTest::addColumn<bool>("withError");
        QTest::addColumn<QString>("line");
        QTest::newRow("not reached") << false << "Bağlantı sağlanamadı.";
        QTest::newRow("an error") << true << "Bağlantı sırasında hata: boom";
    }
    void aFailedAttemptSaysWhyAndIsTriedAgain() {
        QFETCH(bool, withError);
        QFETCH(QString, line);
        LinkFixture f;
        const auto from = f.engine.console.lines.size();
        f.ports->selectedPort.set("AA");
        // Two ways to fail: an error with its text, or a plain false, meaning that the device was
        // not reached and there is no reason to print.
        f.ble->answerConnect(withError ? Result<bool>::failure("boom") : Result<bool>(false));
        QCOMPARE(f.linesSince(from), QStringList{line});
        QVERIFY(!f.ports->isConnected());
        QVERIFY(f.link->isReconnecting());
    }

    void aLostDeviceIsTriedAgainUntilItIsBack() {
        LinkFixture f;
        QVERIFY(f.connect("AA"));
        f.ble->takeCalls();
        const auto from = f.engine.console.lines.size();
        f.ble->reportLink("AA", false);
        QVERIFY(!f.ports->isConnected());
        // receivedData carries the notice of the loss as well, so after a break it does not hold a
        // received value.
        QCOMPARE(f.ports->receivedData(), "Bağlantı koptu");
        // A close is requested even though the device is already gone.
        QCOMPARE(f.ble->takeCalls(), QStringList{"disconnect AA"});
        QVERIFY(f.link->isReconnecting());
        f.ble->reportLink("OTHER", true); // not this link's device
        QVERIFY(f.link->isReconnecting());
        // The device's own report is enough to end the retries; no new answer to a connect call is
        // needed here.
        f.ble->reportLink("AA", true);
        QVERIFY(!f.link->isReconnecting());
        QCOMPARE(f.linesSince(from),
                 (QStringList{"Cihaz bağlantısı koptu: AA", "Cihaz bağlı: AA"}));
    }

    void choosingAnotherDeviceLetsTheFirstGo() {
        LinkFixture f;
        QVERIFY(f.connect("AA"));
        f.ble->takeCalls();
        f.ports->selectedPort.set("BB");
        // The old device is released before the new one is asked for, and the link has no
        // connected device until BB answers.
        QCOMPARE(f.ble->takeCalls(), (QStringList{"disconnect AA", "connect BB"}));
        QVERIFY(!f.ports->isConnected());
        QVERIFY(!f.link->connectedDevice());
    }

    // A close that answers late must leave the connection made after it alone, whenever its
    // answer comes: before the new device answered, during its settling pause, or after.
    void aLateCloseNeverClearsANewerConnection_data() {
        QTest::addColumn<int>("closeAnswersAt");
        QTest::newRow("before the new connect answer") << 0;
        QTest::newRow("between the connect answer and the subscriptions") << 1;
        QTest::newRow("after the new link is up") << 2;
    }
    void aLateCloseNeverClearsANewerConnection() {
        QFETCH(int, closeAnswersAt);
        // One pushing characteristic is needed here: without it there would be no value handler
        // for the late close to remove.
        LinkFixture f({{"svc", {{"c", true, false}}}});
        QVERIFY(f.connect("AA"));
        // From here AA's close stays open until finishDisconnect, which each row calls at a
        // different moment.
        f.ble->holdDisconnects = true;
        f.ports->selectedPort.set("BB");
        if (closeAnswersAt == 0)
            f.ble->finishDisconnect();
        f.ble->answerConnect(true);
        // No events have been handled since the answer, so BB is still in its settling delay and
        // nothing is subscribed yet.
        if (closeAnswersAt == 1)
            f.ble->finishDisconnect();
        QVERIFY(QTest::qWaitFor([&] { return f.ports->isConnected(); }, 3000));
        if (closeAnswersAt == 2)
            f.ble->finishDisconnect();
        // All three are checked because a close wrongly applied to BB could clear any of them: the
        // device, the connected state or the value handler.
        QCOMPARE(*f.link->connectedDevice(), "BB");
        QVERIFY(f.ports->isConnected());
        QVERIFY(f.ble->hasValueHandler());
    }

    void aSupersededAttemptThatAnswersLateIsIgnored() {
        LinkFixture f;
        f.ports->selectedPort.set("AA");
        // Both attempts are now waiting, and the fake answers the older one first.
        f.ports->selectedPort.set("BB");
        const auto from = f.engine.console.lines.size();
        f.ble->answerConnect(true); // AA's, no longer wanted
        QCOMPARE(f.linesSince(from), QStringList{});
        QVERIFY(!f.link->connectedDevice());
        f.ble->answerConnect(true);
        // The device is known as soon as the attempt is answered; only isConnected waits for the
        // settling delay, so no waiting is needed here.
        QCOMPARE(*f.link->connectedDevice(), "BB");
    }

    void closingTwiceLeavesNothingBehind() {
        LinkFixture f;
        QVERIFY(f.connect("AA"));
        f.ble->reportLink("AA", false); // reconnecting: a timer runs
        // Keeps the first close unanswered while the second is made, the harder case for closing
        // twice.
        f.ble->holdDisconnects = true;
        f.ble->takeCalls();
        f.link->onClose();
        f.link->onClose();
        // Each onClose asks for its own disconnect, and a repeated request must do no harm.
        QCOMPARE(f.ble->takeCalls().filter("disconnect"),
                 (QStringList{"disconnect AA", "disconnect AA"}));
        QVERIFY(!f.link->isReconnecting());
        QVERIFY(!f.ble->hasConnectionHandler());
        QVERIFY(!f.ports->isConnected());
        f.ports->selectedPort.set("BB"); // no subscription is left to hear it
        QCOMPARE(f.ble->takeCalls(), QStringList{});
        // The client goes with the link, so f.ble must not be used after this.
        f.link.reset(); // a third time, and gone
    }
};

QTEST_GUILESS_MAIN(TestBluetoothManager)
#include "test_bluetooth_manager.moc"
