// SPDX-License-Identifier: MIT
#include "receiver/lib_serialport_manager_controller.h"

#include "core/console_log.h"
#include "receiver/port_manager_controller.h"
#include "receiver/serial_line_decoder.h"
#include "receiver/usb_permission_requester.h"

#include <QTimer>

#include <libserialport.h>

#include <algorithm>
#include <cstdint>
#include <exception>

namespace {

void log(const QString& text) {
    consolelog::line(text);
}

// The switch has no default, so a compiler can warn when a new kind is not handled; Unknown and
// values outside the enum share the last prefix.
QString faultPrefix(SerialFault::Kind kind) {
    switch (kind) {
    case SerialFault::Kind::Library:
        return QStringLiteral("SerialPortError: ");
    case SerialFault::Kind::General:
        return QStringLiteral("Genel Hata: ");
    case SerialFault::Kind::Unknown:
        break;
    }
    return QStringLiteral("Bilinmeyen Hata: ");
}

} // namespace

LibSerialportManagerController::LibSerialportManagerController(
    PortManagerController& portManagerController, PressSink& pressSink)
    : portManager(portManagerController)
    , presses(pressSink) {}

// The waiting connection hangs on the old reader, which can outlive this controller, and its
// lambda holds `this`; it has to be cut here.
LibSerialportManagerController::~LibSerialportManagerController() {
    QObject::disconnect(pendingOpen);
}

void LibSerialportManagerController::onInit() {
    Controller::onInit();
    listAvailablePorts();
    startPortCheck();
    UsbPermissionRequester().requestUsbPermission();
    selectedPortSubscription =
        portManager.selectedPort.subscribe([this](const QString& value) { onSelectedPort(value); });
}

// The timer and the subscription go first: either of them could open the port again after
// _closePort() has closed it.
void LibSerialportManagerController::onClose() {
    portCheckTimer.reset();
    selectedPortSubscription.reset();
    _closePort();
}

void LibSerialportManagerController::onSelectedPort(const QString& value) {
    log(QStringLiteral("portManager.selectedPort.value"));
    log(value);
    log(QStringLiteral("portManager.selectedPort.value"));
    // An empty choice closes nothing here: the port check does that on its next tick.
    if (value.isEmpty())
        return;
    _closePort();
    startListeningToPort(value);
}

void LibSerialportManagerController::listAvailablePorts() {
    std::vector<ReceiverDevice> ports;
    sp_port** list = nullptr;
    if (sp_list_ports(&list) == SP_OK) {
        for (sp_port** entry = list; *entry; ++entry) {
            const QString name = QString::fromUtf8(sp_get_port_name(*entry));
            log(name);
            ports.emplace_back(name, name);
        }
    }
    sp_free_port_list(list);
    portManager.updateAvailablePorts(std::move(ports));
}

void LibSerialportManagerController::startPortCheck() {
    portCheckTimer = std::make_unique<QTimer>();
    portCheckTimer->setInterval(portCheckIntervalMs);
    // A coarse timer may come up to 5% late: a plugged-in receiver is then back after 2.1 s.
    portCheckTimer->setTimerType(Qt::PreciseTimer);
    // No context object is needed for the captured `this`: the controller owns the timer, and the
    // connection ends with it.
    QObject::connect(portCheckTimer.get(), &QTimer::timeout, [this] { checkPort(); });
    portCheckTimer->start();
}

void LibSerialportManagerController::checkPort() {
    log(QStringLiteral("burası çalışıyor hala timer"));
    listAvailablePorts();
    const QString selected = portManager.selectedPort();
    const auto& ports = portManager.availablePorts();
    const bool listed = std::any_of(ports.begin(), ports.end(), [&](const ReceiverDevice& port) {
        return port.deviceId() == selected;
    });
    if (!listed) {
        portManager.updatePortStatus(false);
        _closePort();
    } else if (!portManager.isConnected() && !selected.isEmpty()) {
        startListeningToPort(selected);
    }
}

// Closes this controller's own port first, which also cancels an earlier wait. A reader that still
// holds the same name, perhaps the one just retired, puts the opening off until it lets go.
void LibSerialportManagerController::startListeningToPort(const QString& name) {
    log(QStringLiteral("Port dinlemeye başlıyor: ") + name);
    _closePort();
    if (SerialReader* holder = SerialReader::holding(name))
        openWhenReleased(holder, name);
    else
        openPort(name);
}

void LibSerialportManagerController::openWhenReleased(SerialReader* holder, const QString& name) {
    // Two readers on one port would split its bytes between them (or, on Windows, the second
    // opening fails): the old reader lets go within one wait step.
    pendingOpen = QObject::connect(holder, &SerialReader::released, holder, [this, name] {
        // Good for one release only; the port is opened once for each wait.
        QObject::disconnect(pendingOpen);
        openPort(name);
    });
}

// Finds, opens and configures the port, then starts the ping and the reader, and reports the
// connection last. Each failure leaves the status false, so checkPort() tries again while the port
// is still listed and selected.
void LibSerialportManagerController::openPort(const QString& name) {
    sp_port* port = nullptr;
    if (const sp_return found = sp_get_port_by_name(name.toUtf8().constData(), &port);
        found != SP_OK) {
        failToStart(SerialFault::fromResult(found));
        return;
    }
    // Owned from here on, before the opening is tried, so that every way out below releases the
    // handle.
    serialPort.reset(port);
    if (sp_open(port, SP_MODE_READ_WRITE) != SP_OK) {
        serialPort.reset();
        log(QStringLiteral("Port açılamadı: ") + name);
        portManager.updatePortStatus(false);
        return;
    }
    // A failed configuration is only logged: the port stays open and is read with whatever
    // settings it then has.
    configurePort();
    portManager.startPingPong([this] { sendPing(); });
    try {
        listenToReader();
    } catch (const std::exception& error) {
        failToStart({SerialFault::Kind::General, QString::fromLocal8Bit(error.what())});
        return;
    } catch (...) {
        failToStart({SerialFault::Kind::Unknown, QStringLiteral("okuyucu başlatılamadı")});
        return;
    }
    // Set only once the reader has started, because checkPort() leaves a connected port alone.
    portManager.updatePortStatus(true);
}

void LibSerialportManagerController::configurePort() {
    sp_port_config* config = nullptr;
    // libserialport up to 0.1.1 (Debian 12's) leaves xon_xoff uninitialised in a new config,
    // which then fails sp_set_config at random; mark it "leave as it is", like the rest.
    sp_return result = SP_OK;
    // Keeps the result of the latest step. As && stops at the first failure, `result` then holds
    // that step's code for the log: if the baud rate is refused, the later steps are skipped and
    // sp_set_config never runs, so the port keeps its settings.
    const auto ok = [&result](sp_return step) { return (result = step) == SP_OK; };
    const bool configured =
        ok(sp_new_config(&config)) && ok(sp_set_config_xon_xoff(config, SP_XONXOFF_INVALID)) &&
        ok(sp_set_config_baudrate(config, 9600)) && ok(sp_set_config_bits(config, 8)) &&
        ok(sp_set_config_stopbits(config, 1)) && ok(sp_set_config_parity(config, SP_PARITY_NONE)) &&
        ok(sp_set_config(port(), config));
    if (configured)
        log(QStringLiteral("Baud rate 9600 olarak ayarlandı."));
    else
        log(QStringLiteral("Port konfigürasyonu sırasında hata: ") +
            SerialFault::fromResult(result).text);
    // The config is allocated by the first step and must be freed whether or not the later ones
    // succeed; it is null only when that step failed.
    if (config)
        sp_free_config(config);
}

void LibSerialportManagerController::listenToReader() {
    // Each opening reads into a fresh line buffer.
    lineDecoder = std::make_shared<SerialLineDecoder>(
        [this](const DecodedSignal& signal) { handleSignal(signal); });
    // Ownership of the handle passes to the reader here; from now on port() finds it through
    // portReader, and serialPort is empty.
    portReader = std::make_unique<SerialReader>(std::move(serialPort));
    SerialReader* reader = portReader.get();
    QObject::connect(reader, &SerialReader::chunkReceived, reader, [this](const QByteArray& bytes) {
        // Held for the whole chunk: a press may lead to the port being closed meanwhile.
        const std::shared_ptr<SerialLineDecoder> decoder = lineDecoder;
        decoder->feed(bytes);
    });
    QObject::connect(reader, &SerialReader::failed, reader, [this](const SerialFault& fault) {
        log(QStringLiteral("Hata: ") + fault.text);
        handleError(fault);
    });
    reader->start();
}

// A failure to start takes the same path as a fault while reading, so both end with the port
// closed and the status false.
void LibSerialportManagerController::failToStart(const SerialFault& error) {
    log(QStringLiteral("Portu başlatırken hata oluştu: ") + error.text);
    handleError(error);
}

void LibSerialportManagerController::handleSignal(const DecodedSignal& signal) {
    presses.addCallFromPort(signal);
    portManager.publishSignal(signal);
}

// Closing does not clear selectedPort, so a passing fault heals itself: the next check that lists
// the port opens it again.
void LibSerialportManagerController::handleError(const SerialFault& error) {
    portManager.updatePortStatus(false);
    log(QStringLiteral("Port hatası: ") + error.text);
    _closePort();
    log(faultPrefix(error.kind) + error.text);
}

void LibSerialportManagerController::sendPing() {
    if (!isPortOpen()) {
        log(QStringLiteral("Port açık değil, ping gönderilemiyor."));
        return;
    }
    // Two bytes without a terminating zero, so sizeof gives exactly the length to send.
    static const char ping[] = {'o', '\n'};
    // The non-blocking write returns at once instead of holding up the event loop; a negative
    // result is a libserialport error code.
    if (const int written = sp_nonblocking_write(port(), ping, sizeof ping); written < 0)
        log(QStringLiteral("Ping gönderirken hata oluştu: ") +
            SerialFault::fromResult(written).text);
    else
        log(QStringLiteral("Ping gönderildi"));
}

bool LibSerialportManagerController::isPortOpen() const {
    return serialPortIsOpen(port());
}

// The handle has one owner at a time: serialPort from the opening until listenToReader(), then the
// reader. Code that needs the port asks here instead of using either member; the answer is null
// when there is neither.
sp_port* LibSerialportManagerController::port() const {
    return portReader ? portReader->port() : serialPort.get();
}

// Ends a pending opening as well as an open port, and may be called when there is neither:
// onSelectedPort() and startListeningToPort() both call it in a row. The status is set to false in
// every case.
void LibSerialportManagerController::_closePort() {
    QObject::disconnect(pendingOpen);
    if (isPortOpen()) {
        // The offered ports stay empty until listAvailablePorts() runs again, at the latest on the
        // next tick while the port check runs.
        portManager.updateAvailablePorts({});
        log(QStringLiteral("Port kapatıldı: ") + QString::fromUtf8(sp_get_port_name(port())));
    }
    if (portReader) {
        // The reader closes the port once its wait step has ended; the GUI thread goes on.
        QObject::connect(portReader.get(), &SerialReader::released, portReader.get(),
                         [](const QString& error) {
                             if (!error.isEmpty())
                                 log(QStringLiteral("Port kapatılırken hata oluştu: ") + error);
                         });
        SerialReader::retire(std::move(portReader));
    } else if (serialPortIsOpen(serialPort.get())) {
        // Reached when the port was opened but no reader took it over, for example when making the
        // line decoder threw; it is closed here, before serialPort is reset below.
        if (const sp_return closed = sp_close(serialPort.get()); closed != SP_OK)
            log(QStringLiteral("Port kapatılırken hata oluştu: ") +
                SerialFault::fromResult(closed).text);
    }
    lineDecoder.reset();
    serialPort.reset();
    portManager.updatePortStatus(false);
}
