// SPDX-License-Identifier: MIT
// The real console binary with Bluetooth LE stored as its link, against the mocked BlueZ: it
// starts on the serial link, swaps to Bluetooth LE once the settings arrive, connects to the
// stored device, and a notification becomes a stored call.
#include "console_process.h"
#include "mock_bluez.h"

#include <QTest>

namespace {
const QString receiver = "C0:FF:EE:00:01:01";
const QString json168 = R"({"btntam":"10101000","b_binary":"101","decimal":5,"tus":"1000"})";
} // namespace

class TestBleConsole : public QObject {
    Q_OBJECT

    MockBluez bluez;

private slots:
    void initTestCase() {
        const QString error = bluez.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(bluez.addReceiver(receiver, "Salon"), qPrintable(bluez.lastError()));
    }

    void aStoredBluetoothChoiceConnectsToTheStoredDevice() {
        ConsoleProcess console;
        const QString seeded = console.seed(
            {"INSERT INTO settings (id, port, geciken, hatirlatma, otomatik, sound, "
             "bluetoothEnabled) VALUES (1, '" +
                 receiver + "', 0, 0, 0, '1', 1)",
             "INSERT INTO butonlar (btncode, btnadi, button_a, button_b, button_c, button_d, "
             "butontip) VALUES ('5', 'Masa 5', 'Servis', '-', '-', '-', '')"});
        QVERIFY2(seeded.isEmpty(), qPrintable(seeded));
        const QString started = console.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QVERIFY2(console.waitForLine("Bağlandı", 20000) >= 0,
                 qPrintable(console.log().join('\n') + console.errors()));
        QTRY_VERIFY_WITH_TIMEOUT(bluez.isNotifying(receiver), 10000);
        QVERIFY(bluez.send(receiver, "168\n"));
        QVERIFY(console.waitForLine("Alınan Veri (JSON): " + json168, 10000) >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(console.query("SELECT masaadi FROM cagri").size(), 1, 5000);
    }
};

QTEST_GUILESS_MAIN(TestBleConsole)
#include "test_ble_console.moc"
