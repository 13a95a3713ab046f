// SPDX-License-Identifier: MIT
// The Bluetooth LE link in this process on Qt Bluetooth's real code, against a mocked BlueZ on
// a private bus, with the real engine behind it: scan, connect, notifications, a lost device,
// another choice, a device that pushes nothing, and the settings switch.
#include "core/running.h"
#include "mock_bluez.h"
#include "receiver/bluetooth_manager_controller.h"
#include "receiver/lib_serialport_manager_controller.h"
#include "receiver/port_manager_controller.h"
#include "support/engine_fixture.h"

#include <QTest>

namespace {

// Runs each test with a new engine and a new link, while one mock with four receivers serves them
// all. Writing a device's address to selectedPort makes the registered link connect; what the mock
// sends then travels through the link to the ports and on to the engine's call list. The tests
// check both ends, what the ports report and what the mock saw. cleanup() waits until the mock has
// no receiver connected, so that the next test starts from the same state.
const QString nameless = "C0:FF:EE:00:00:01";
const QString kasa = "C0:FF:EE:00:00:02";
const QString depo = "C0:FF:EE:00:00:03"; // reads only
const QString bar = "C0:FF:EE:00:00:04";
// 168 is 10101000 in binary: the code 101 (5), a zero for the dropped bit, and the key bits 1000.
const QString json168 = R"({"btntam":"10101000","b_binary":"101","decimal":5,"tus":"1000"})";
// Follows the link's own settle delay, with 4 seconds on top for the connection and the
// subscription.
constexpr int connectMs = BluetoothManagerController::settleDelayMs + 4000;

// Returns -1 for a device that is not listed, so a result must be checked before it is used as an
// index.
int indexOf(const PortManagerController& ports, const QString& id) {
    const auto& devices = ports.availablePorts();
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (devices[i].deviceId() == id)
            return int(i);
    return -1;
}

} // namespace

class TestBleLink : public QObject {
    Q_OBJECT

    MockBluez bluez;
    std::unique_ptr<EngineFixture> engine;
    PortManagerController* ports = nullptr;
    std::unique_ptr<Running<BluetoothManagerController>> link; // goes before the engine

    BluetoothManagerController& startLink() {
        link = std::make_unique<Running<BluetoothManagerController>>(
            engine->graph().ports, engine->engine(), engine->settings().bluetoothEnabled);
        return *link;
    }
    bool connectTo(const QString& id) {
        ports->selectedPort.set(id);
        return QTest::qWaitFor([&] { return ports->isConnected() && bluez.isNotifying(id); },
                               connectMs);
    }
    int count(const QString& line, qsizetype from = 0) const {
        return int(engine->console.lines.mid(from).count(line));
    }

private slots:
    void initTestCase() {
        const QString error = bluez.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(bluez.addReceiver(nameless, "") && bluez.addReceiver(kasa, "Kasa") &&
                     bluez.addReceiver(depo, "Depo", {"read"}) && bluez.addReceiver(bar, "Bar"),
                 qPrintable(bluez.lastError()));
    }

    void init() {
        engine = std::make_unique<EngineFixture>();
        engine->addButton("5", "Masa 5", "Servis");
        engine->start();
        QCoreApplication::processEvents(); // the settings load start-up posts
        ports = &engine->graph().ports;
    }

    void cleanup() {
        link.reset();
        engine.reset(); // and with it the link the switch made
        for (const QString& id : {nameless, kasa, depo, bar})
            QTRY_VERIFY(!bluez.isConnected(id));
    }

    void aNamelessDeviceIsListedByItsAddressThenByItsName() {
        startLink();
        QTRY_VERIFY(indexOf(*ports, nameless) >= 0 && indexOf(*ports, kasa) >= 0);
        QCOMPARE(ports->availablePorts()[indexOf(*ports, nameless)].deviceName(), nameless);
        QCOMPARE(ports->availablePorts()[indexOf(*ports, kasa)].deviceName(), "Kasa");
        QVERIFY(bluez.advertise(nameless, "Salon"));
        // Listed once, under its name; where depends on its signal, which the scan follows.
        QTRY_COMPARE(ports->availablePorts()[indexOf(*ports, nameless)].deviceName(), "Salon");
        QCOMPARE(std::count_if(ports->availablePorts().begin(), ports->availablePorts().end(),
                               [&](const ReceiverDevice& d) { return d.deviceId() == nameless; }),
                 1);
    }

    void aNotificationBecomesAStoredCall() {
        startLink();
        const auto from = engine->console.lines.size();
        QVERIFY(connectTo(kasa));
        QCOMPARE(count("Bağlandı", from), 1);
        QVERIFY(bluez.send(kasa, "168\n"));
        QTRY_COMPARE(engine->engine().callList().size(), std::size_t(1));
        QCOMPARE(engine->db.peek("SELECT masaadi FROM cagri").size(), 1);
        QCOMPARE(ports->receivedData(), json168);

        // A notification is taken as one value and not cut at line ends: "12\n34" is refused
        // whole, and neither 12 nor 34 is handled.
        QVERIFY(bluez.send(kasa, "12\n34"));
        QTRY_COMPARE(count("Geçersiz veri formatı (Sayı bekleniyor): 12\n34"), 1);
        // 7 is binary 111, so nothing is left above the key bits for a button code. The data
        // becomes "{}" and the list keeps its one call.
        QVERIFY(bluez.send(kasa, "7"));
        QTRY_COMPARE(ports->receivedData(), "{}");
        QCOMPARE(engine->engine().callList().size(), std::size_t(1));
    }

    void aLostDeviceIsTriedEveryFiveSecondsUntilItIsBack() {
        startLink();
        QVERIFY(connectTo(kasa));
        // The device is made unreachable before the drop; in the other order a reconnect could
        // succeed in between.
        QVERIFY(bluez.setReachable(kasa, false) && bluez.dropConnection(kasa));
        QTRY_VERIFY(!ports->isConnected());
        QCOMPARE(ports->receivedData(), "Bağlantı koptu");
        QCOMPARE(count("Cihaz bağlantısı koptu: " + kasa), 1);
        // Later checks look only at lines from here on, which leaves out those of the first
        // connection.
        const auto lostAt = engine->console.lines.size();
        // Two attempts come and fail while the device stays away.
        QTRY_VERIFY_WITH_TIMEOUT(
            engine->console.lines.mid(lostAt).filter("Bağlantı sırasında hata: ").size() >= 2,
            2 * BluetoothManagerController::reconnectIntervalMs + 2000);
        QVERIFY(bluez.setReachable(kasa, true));
        // The device may come back just after a failed attempt, so the limit allows a full retry
        // interval and then a normal connect.
        QTRY_VERIFY_WITH_TIMEOUT(ports->isConnected() && bluez.isNotifying(kasa),
                                 BluetoothManagerController::reconnectIntervalMs + connectMs);
        // Exactly one such line since the loss shows that the retries ended in a single new
        // connection.
        QCOMPARE(count("Cihaz bağlı: " + kasa, lostAt), 1);
        QVERIFY(bluez.send(kasa, "168\n")); // subscribed again on the new connection
        QTRY_COMPARE(engine->engine().callList().size(), std::size_t(1));
    }

    void choosingAnotherDeviceLetsTheFirstGo() {
        startLink();
        QVERIFY(connectTo(kasa));
        QVERIFY(connectTo(bar));
        QVERIFY(!bluez.isConnected(kasa));
        QCOMPARE(*link->connectedDevice(), bar);
    }

    void aDeviceThatPushesNothingIsStillConnected() {
        startLink();
        // connectTo() does not fit here, since it also waits for a subscription that this device
        // never gets.
        ports->selectedPort.set(depo);
        QTRY_VERIFY_WITH_TIMEOUT(ports->isConnected(), connectMs);
        QVERIFY(bluez.isConnected(depo));
        QVERIFY(!bluez.isNotifying(depo));
    }

    void theSwitchSwapsTheLinksAndTheRealClientLetsGo() {
        ReceiverLinks& links = engine->graph().links;
        links.startCurrent();          // the serial link, as at start-up
        ports->selectedPort.set(kasa); // stored before the switch is turned
        SettingsController& settings = engine->settings();
        for (bool on : {true, false, true}) {
            settings.updateBluetoothEnabled(on);
            QCOMPARE(links.bluetooth() != nullptr, on);
            QCOMPARE(links.serial() != nullptr, !on);
            if (on)
                QTRY_VERIFY_WITH_TIMEOUT(ports->isConnected() && bluez.isNotifying(kasa),
                                         connectMs);
            else
                QTRY_VERIFY(!bluez.isConnected(kasa));
        }
    }
};

QTEST_GUILESS_MAIN(TestBleLink)
#include "test_ble_link.moc"
