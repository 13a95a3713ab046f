// SPDX-License-Identifier: MIT
// The registered receiver link follows bluetoothEnabled: after the stored settings arrive at
// start-up, and at every move of the switch.
#include "receiver/bluetooth_manager_controller.h"
#include "receiver/lib_serialport_manager_controller.h"
#include "receiver/port_manager_controller.h"
#include "support/engine_fixture.h"
#include "support/fake_ble_client.h"

#include <QTest>

namespace {

/** "serial", "bluetooth", or both names when more than one link runs. */
QString runningLinks(ReceiverLinks& running) {
    QStringList links;
    if (running.serial())
        links << "serial";
    if (running.bluetooth())
        links << "bluetooth";
    return links.join('+');
}

/** The engine, with every Bluetooth LE client the settings make recorded, started as the
 *  console starts: the serial link started before the stored settings arrive. */
struct SwitchFixture {
    explicit SwitchFixture(const QString& storedRow = {}) {
        if (!storedRow.isEmpty())
            engine.db.peek("INSERT INTO settings (id, port, geciken, hatirlatma, otomatik, "
                           "sound, bluetoothEnabled) VALUES (1, " +
                           storedRow + ")");
        engine.bleClients = [this] {
            auto client = std::make_unique<FakeBleClient>();
            clients.push_back(client.get());
            return client;
        };
        engine.start();
        ports = &engine.graph().ports;
        emptied = std::make_shared<int>(0);
        watch = ports->availablePorts.subscribe([count = emptied, this] {
            if (ports->availablePorts().empty())
                ++*count;
        });
        engine.graph().links.startCurrent();
        *emptied = 0; // the serial link's own listing at its start is no reaction
    }

    EngineFixture engine;
    PortManagerController* ports = nullptr;
    std::vector<FakeBleClient*> clients;
    std::shared_ptr<int> emptied;
    Subscription watch;

    QString runningLinks() { return ::runningLinks(engine.graph().links); }
};

} // namespace

class TestLinkSwitching : public QObject {
    Q_OBJECT

private slots:
    void theStoredSettingNamesTheLink_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("emptied");
        QTest::newRow("no settings row: no reaction") << ""
                                                      << "serial" << 0;
        QTest::newRow("stored off: the list is emptied once") << "'', 0, 0, 0, '1', 0"
                                                              << "serial" << 1;
        QTest::newRow("stored on") << "'AA:BB', 0, 0, 0, '1', 1"
                                   << "bluetooth" << 1;
    }
    void theStoredSettingNamesTheLink() {
        QFETCH(QString, row);
        QFETCH(QString, link);
        QFETCH(int, emptied);
        SwitchFixture f(row);
        QCOMPARE(f.runningLinks(), "serial");
        QCoreApplication::processEvents(); // both posted loads
        QCOMPARE(f.runningLinks(), link);
        QCOMPARE(*f.emptied, emptied);
    }

    void aStoredDeviceIsConnectedAtOnce() {
        SwitchFixture f("'AA:BB', 0, 0, 0, '1', 1");
        QCoreApplication::processEvents(); // the loads; the link they make starts a turn later
        QCOMPARE(f.clients.size(), std::size_t(1));
        QVERIFY(f.clients[0]->calls.isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(f.clients[0]->calls.contains("connect AA:BB"));
    }

    void startingTheLinkThatRunsKeepsIt() {
        SwitchFixture f("'AA:BB', 0, 0, 0, '1', 1");
        QCoreApplication::processEvents();
        BluetoothManagerController* running = f.engine.graph().links.bluetooth();
        QVERIFY(running);
        f.engine.graph().links.startCurrent();
        QCOMPARE(f.engine.graph().links.bluetooth(), running);
        QCOMPARE(f.clients.size(), std::size_t(1)); // no second link was made
    }

    void everyMoveOfTheSwitchSwapsTheLinks() {
        SwitchFixture f;
        QCoreApplication::processEvents();
        QStringList seen;
        for (bool on : {true, false, true, true, false}) {
            const int emptiedBefore = *f.emptied;
            f.engine.settings().updateBluetoothEnabled(on);
            seen << f.runningLinks() + (*f.emptied > emptiedBefore ? "" : " (list untouched)");
        }
        // The repeated "on" is no change, so nothing reacts to it.
        QCOMPARE(seen, (QStringList{"bluetooth", "serial", "bluetooth",
                                    "bluetooth (list untouched)", "serial"}));
        QCOMPARE(f.clients.size(), std::size_t(2));
    }
};

QTEST_GUILESS_MAIN(TestLinkSwitching)
#include "test_link_switching.moc"
