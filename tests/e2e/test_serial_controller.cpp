// SPDX-License-Identifier: MIT
// The serial link controller in this process, on the real libserialport and the rig's port,
// with the real engine behind it: the choice of port, the ping, and closing it twice.
#include "receiver/lib_serialport_manager_controller.h"
#include "receiver/port_manager_controller.h"
#include "rig_session.h"
#include "serial_link_start.h"
#include "support/engine_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <sys/stat.h>

namespace {
// Drives the serial link through the selected port and checks what follows in the link's state,
// the console lines and this process's open descriptors. Each test gets a new engine, receiver and
// link, and a line written by the receiver travels through the link into the engine as a press.
// Closing shows in the link's state at once, but the reader behind it lets go of the device only
// after its wait step, so the tests that reopen or count descriptors have to wait for it.
const QString rigPort = QString::fromLatin1(FakeReceiver::portName);

/** How many descriptors of this process are open on the rig's port. */
int descriptorsOnPort() {
    struct stat port {};
    // -1 matches none of the expected counts, so a missing port cannot pass for a closed one.
    if (stat(FakeReceiver::portName, &port) != 0)
        return -1;
    int count = 0;
    for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files)) {
        struct stat info {};
        // Compares device numbers instead of paths, so the name a descriptor was opened by does
        // not matter. A descriptor that has gone since the listing fails fstat and is skipped.
        if (fstat(fd.toInt(), &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == port.st_rdev)
            ++count;
    }
    return count;
}
// What "168" becomes: 168 is 10101000 in binary, with 101, or 5, at its start and 1000 at its end.
// Button 5 is the one that init() adds.
const QString json168 = R"({"btntam":"10101000","b_binary":"101","decimal":5,"tus":"1000"})";
} // namespace

class TestSerialController : public QObject {
    Q_OBJECT

    std::unique_ptr<EngineFixture> engine;
    std::unique_ptr<FakeReceiver> receiver;
    // Borrowed from the engine's graph: init() sets it anew for each engine, and it is not valid
    // after cleanup().
    PortManagerController* ports = nullptr;
    std::unique_ptr<Running<LibSerialportManagerController>> link; // goes before the engine

    QStringList linesSince(qsizetype from) const { return engine->console.lines.mid(from); }
    // Chooses the port and runs the event loop until both the link and the shared state report it
    // open; false if that takes longer than two wait steps.
    bool openRigPort() {
        ports->selectedPort.set(rigPort);
        // The reader of a test before may still be letting go of the port.
        return QTest::qWaitFor([this] { return link->isPortOpen() && ports->isConnected(); },
                               SerialReader::waitStepMs * 2);
    }

private slots:
    void initTestCase() {
        QVERIFY2(e2e::rigSetupError().isEmpty(), qPrintable(e2e::rigSetupError()));
    }

    void init() {
        const QString error = startEngineAndSerialLink(engine, receiver, link);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        engine->addButton("5", "Masa 5", "Servis");
        ports = &engine->graph().ports;
    }

    // Runs after a failed init() too, where resetting an empty pointer does nothing.
    void cleanup() {
        link.reset();
        engine.reset();
        receiver.reset();
    }

    void aPressReachesTheEngineBeforeReceivedDataChanges() {
        QStringList seen;
        const Subscription watching = ports->receivedData.subscribe([&](const QString& json) {
            // Records how many calls the engine holds at the moment of the change: the "1 "
            // expected below means the press was already a call when the data was announced.
            seen << QString::number(engine->engine().callList().size()) + " " + json;
        });
        QVERIFY(openRigPort());
        QVERIFY(ports->isPinging());
        QVERIFY(receiver->write("168\r\n"));
        QTRY_COMPARE(seen, QStringList{"1 " + json168});
    }

    void choosingAnotherPortClosesTheOpenOneAndEmptiesTheList() {
        QVERIFY(openRigPort());
        QVERIFY(!ports->availablePorts().empty());
        const auto from = engine->console.lines.size();
        ports->selectedPort.set("/dev/ttyNoSuchPort");
        // No events run between the choice and these checks, so the old port has to be closed by
        // the time set() returns.
        QVERIFY(!link->isPortOpen());
        QVERIFY(!ports->isConnected());
        QVERIFY(!ports->isPinging());
        QVERIFY(ports->availablePorts().empty());
        const QStringList lines = linesSince(from);
        QVERIFY(lines.contains("Port kapatıldı: " + rigPort));
        QVERIFY(lines.contains("Port dinlemeye başlıyor: /dev/ttyNoSuchPort"));
        // Matched by its beginning only, as the error text after it is not fixed here.
        QVERIFY(!lines.filter("Portu başlatırken hata oluştu: ").isEmpty());
        // The next port check lists the ports again.
        QTRY_VERIFY_WITH_TIMEOUT(!ports->availablePorts().empty(), 3000);
    }

    void aBluetoothDeviceIdIsNoPortAndSaysWhy() {
        // A stored Bluetooth LE choice reaches the serial link until the links are swapped.
        const auto from = engine->console.lines.size();
        ports->selectedPort.set("AA:BB:CC:DD:EE:FF");
        QVERIFY(!ports->isConnected());
        const QString why = "Invalid argument, SP_ERR_ARG";
        // Compares the whole list, so an extra, missing or reordered line fails. The one error is
        // reported in three lines, all written before set() returns.
        QCOMPARE(linesSince(from),
                 (QStringList{"portManager.selectedPort.value", "AA:BB:CC:DD:EE:FF",
                              "portManager.selectedPort.value",
                              "Port dinlemeye başlıyor: AA:BB:CC:DD:EE:FF",
                              "Portu başlatırken hata oluştu: " + why, "Port hatası: " + why,
                              "SerialPortError: " + why}));
    }

    void choosingTheChosenPortAgainDoesNothing() {
        QVERIFY(openRigPort());
        const auto from = engine->console.lines.size();
        ports->selectedPort.set(rigPort);
        QCOMPARE(linesSince(from), QStringList{});
        QVERIFY(link->isPortOpen());
    }

    void anEmptyChoiceClosesThePortAtTheNextCheck() {
        QVERIFY(openRigPort());
        ports->selectedPort.set(QString());
        // Unlike another port's name, an empty choice does not close the port within set(); only
        // the periodic check does, hence the wait below.
        QVERIFY(link->isPortOpen());
        QTRY_VERIFY_WITH_TIMEOUT(!link->isPortOpen(), 3000);
        QVERIFY(!ports->isConnected());
        QVERIFY(!ports->isPinging());
    }

    void thePingIsWrittenOnlyWhileThePortIsOpen() {
        QVERIFY(openRigPort());
        // Discards what the receiver got so far, so that only the ping sent next is compared.
        receiver->read();
        link->sendPing();
        QByteArray received;
        // The expression is evaluated again on each try and appends what has come since, so a ping
        // arriving in two pieces still adds up to "o\n".
        QTRY_COMPARE((received += receiver->read()), QByteArray("o\n"));
        QCOMPARE(engine->console.lines.last(), "Ping gönderildi");

        ports->selectedPort.set("/dev/ttyNoSuchPort");
        link->sendPing();
        QCOMPARE(engine->console.lines.last(), "Port açık değil, ping gönderilemiyor.");
    }

    void reopeningWaitsForTheOldReaderToLetGo_data() {
        QTest::addColumn<bool>("replaceLink");
        QTest::newRow("another port chosen, then this one again") << false;
        QTest::newRow("the link closed and a new one made, as a link switch does") << true;
    }
    void reopeningWaitsForTheOldReaderToLetGo() {
        QFETCH(bool, replaceLink);
        QVERIFY(openRigPort());
        QCOMPARE(descriptorsOnPort(), 1);
        if (replaceLink) {
            // Reset first: in the assignment alone, the new link would be built while the old one
            // still existed.
            link.reset();
            link = std::make_unique<Running<LibSerialportManagerController>>(engine->graph().ports,
                                                                             engine->engine());
            link->startListeningToPort(rigPort); // what the next port check does
        } else {
            // Both choices are made without running events in between, so the second meets the
            // reader of the first opening still at work.
            ports->selectedPort.set("/dev/ttyNoSuchPort");
            ports->selectedPort.set(rigPort);
        }
        // The old reader is still in its wait step: the new opening waits for it.
        QVERIFY(SerialReader::holding(rigPort));
        QVERIFY(!link->isPortOpen());
        QElapsedTimer waited;
        waited.start();
        while (!link->isPortOpen() && waited.elapsed() < 3000) {
            // Checked on each pass: 2 would mean the port was opened again before the old reader
            // had let go.
            QCOMPARE(descriptorsOnPort(), 1);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        QVERIFY(link->isPortOpen());
        QVERIFY(!SerialReader::holding(rigPort));
        QCOMPARE(descriptorsOnPort(), 1);
        // A press that becomes a call shows that the new reader really reads, not just that the
        // port counts as open.
        QVERIFY(receiver->write("168\r\n"));
        QTRY_COMPARE(engine->engine().callList().size(), std::size_t(1));
    }

    void closingTwiceLeavesNothingRunning() {
        QVERIFY(openRigPort());
        link->onClose();
        link->onClose();
        QVERIFY(!link->isPortOpen());
        QVERIFY(!ports->isConnected());
        QVERIFY(!ports->isPinging());
        QTRY_COMPARE(descriptorsOnPort(), 0); // let go within a wait step
        const auto from = engine->console.lines.size();
        ports->selectedPort.set("/dev/ttyNoSuchPort"); // no subscription is left to hear it
        // Half a second longer than the check interval, so a check still running would have fired
        // and left its lines.
        QTest::qWait(LibSerialportManagerController::portCheckIntervalMs + 500); // nor a check
        QCOMPARE(linesSince(from), QStringList{});
        link.reset(); // and a third time
    }
};

CALLCONSOLE_E2E_MAIN(TestSerialController)
#include "test_serial_controller.moc"
