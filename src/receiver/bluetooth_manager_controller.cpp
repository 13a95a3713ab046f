// SPDX-License-Identifier: MIT
#include "receiver/bluetooth_manager_controller.h"

#include "core/console_log.h"
#include "receiver/line_assembler.h"
#include "receiver/port_manager_controller.h"

#include <QTimer>

#include <algorithm>

namespace {
void log(const QString& text) {
    consolelog::line(text);
}
} // namespace

BluetoothManagerController::BluetoothManagerController(PortManagerController& portManagerController,
                                                       PressSink& pressSink,
                                                       const Observable<bool>& enabled,
                                                       std::unique_ptr<BleClient> bleClient)
    : portManager(portManagerController)
    , presses(pressSink)
    , enabled_(enabled)
    , client(bleClient ? std::move(bleClient) : makeBleClient()) {}

BluetoothManagerController::~BluetoothManagerController() = default;

void BluetoothManagerController::onInit() {
    Controller::onInit();
    selectedPortSubscription = portManager.selectedPort.subscribe([this](const QString& value) {
        if (value.isEmpty())
            return;
        _closeConnection();
        connectToDevice(value);
    });
    // The platform's first answers (adapter, scan, connection) may block for a while: they
    // come on the next turn of the event loop, so the switch that made this link returns
    // within a frame and the window redraws in between.
    QTimer::singleShot(0, &context_, [this] { start(); });
}

void BluetoothManagerController::start() {
    requestBluetoothPermissions();
    listAvailableDevices();
    // Made after the settings were loaded (the switch, or their late arrival at start-up):
    // the stored device is connected at once.
    if (enabled_() && !portManager.selectedPort().isEmpty()) {
        _closeConnection();
        connectToDevice(portManager.selectedPort());
    }
}

void BluetoothManagerController::onClose() {
    _closeConnection();
    ++generation_; // an attempt still under way ends here, as does the link
    selectedPortSubscription.reset();
    reconnectTimer.reset();
    client->stopScan();
    client->setConnectionHandler({});
    // The close's answer may never come (the link is destroyed right after its removal), and
    // a closed link cannot be connected.
    portManager.updatePortStatus(false);
}

void BluetoothManagerController::requestBluetoothPermissions() {
    client->requestPermissions([] {});
}

void BluetoothManagerController::listAvailableDevices() {
    client->stopScan();
    client->adapterState([this](BleClient::AdapterState state) {
        const auto scan = [this] {
            client->setScanHandler([this](const BleAdvertisement& seen) { onScanResult(seen); });
            client->startScan();
        };
        switch (state) {
        case BleClient::AdapterState::PoweredOn:
            scan();
            break;
        case BleClient::AdapterState::PoweredOff:
            log(QStringLiteral("hata"));
            client->enableAdapter(scan);
            break;
        case BleClient::AdapterState::Unavailable:
            break; // no adapter: nothing can be listed
        }
    });
}

void BluetoothManagerController::onScanResult(const BleAdvertisement& advertisement) {
    if (devices_.seen(advertisement))
        portManager.updateAvailablePorts(devices_.devices());
}

void BluetoothManagerController::connectToDevice(const QString& deviceId) {
    const Generation generation = ++generation_;
    client->connect(deviceId, [this, generation, deviceId](const Result<bool>& answer) {
        onConnectAnswer(generation, deviceId, answer);
    });
}

void BluetoothManagerController::onConnectAnswer(Generation generation, const QString& deviceId,
                                                 const Result<bool>& answer) {
    if (!isCurrent(generation))
        return;
    if (!answer.ok()) {
        failConnection(QStringLiteral("Bağlantı sırasında hata: ") + answer.error());
        return;
    }
    if (!*answer) {
        failConnection(QStringLiteral("Bağlantı sağlanamadı."));
        return;
    }
    log(QStringLiteral("Bağlandı"));
    client->setConnectionHandler(
        [this](const QString& id, bool connected) { onConnectionChange(id, connected); });
    connectedDeviceId = deviceId;
    ++established_;
    QTimer::singleShot(settleDelayMs, &context_, [this, generation, deviceId] {
        if (isCurrent(generation))
            discover(generation, deviceId);
    });
}

void BluetoothManagerController::discover(Generation generation, const QString& deviceId) {
    client->discoverServices(
        deviceId, [this, generation, deviceId](const Result<std::vector<BleService>>& found) {
            if (!isCurrent(generation))
                return;
            if (!found.ok()) {
                failConnection(QStringLiteral("Bağlantı sırasında hata: ") + found.error());
                return;
            }
            subscribeAll(generation, deviceId,
                         std::make_shared<const std::vector<BleService>>(found.value()), 0, 0);
        });
}

void BluetoothManagerController::subscribeAll(
    Generation generation, const QString& deviceId,
    std::shared_ptr<const std::vector<BleService>> services, std::size_t service,
    std::size_t characteristic) {
    // Walk to the next characteristic that can push values, in the device's order.
    for (; service < services->size(); ++service, characteristic = 0) {
        const auto& list = (*services)[service].characteristics;
        while (characteristic < list.size() && !list[characteristic].notify &&
               !list[characteristic].indicate)
            ++characteristic;
        if (characteristic < list.size())
            break;
    }
    if (service == services->size()) {
        portManager.updatePortStatus(true); // also when nothing could be subscribed
        reconnectTimer.reset();
        return;
    }
    const BleService& target = (*services)[service];
    const BleCharacteristic& chosen = target.characteristics[characteristic];
    const auto kind =
        chosen.notify ? BleClient::Subscription::Notification : BleClient::Subscription::Indication;
    client->setNotifiable(
        deviceId, target.id, chosen.id, kind,
        [this, generation, deviceId, services, service, characteristic](const Status& status) {
            if (!isCurrent(generation))
                return;
            if (status.ok())
                client->setValueHandler(
                    [this](const QString&, const QString&, const QByteArray& value) {
                        handleReceivedData(value);
                    });
            else
                log(QStringLiteral("Karakteristik bildirim ayarı başarısız: ") + status.error());
            subscribeAll(generation, deviceId, services, service, characteristic + 1);
        });
}

void BluetoothManagerController::failConnection(const QString& line) {
    log(line);
    portManager.updatePortStatus(false);
    // A device that is off when chosen, or at start-up, is tried again like a lost one.
    if (!reconnectTimer)
        startReconnecting();
}

void BluetoothManagerController::onConnectionChange(const QString& deviceId, bool connected) {
    // Reports about a device this link has let go of concern no connection of its own.
    if (connectedDeviceId != deviceId)
        return;
    if (connected) {
        log(QStringLiteral("Cihaz bağlı: ") + deviceId);
        reconnectTimer.reset();
        return;
    }
    log(QStringLiteral("Cihaz bağlantısı koptu: ") + deviceId);
    ++generation_; // steps of the lost connection still under way end here
    startReconnecting();
    client->disconnect(deviceId, [] {});
    portManager.updatePortStatus(false);
    portManager.publishLinkLost();
}

void BluetoothManagerController::startReconnecting() {
    reconnectTimer = std::make_unique<QTimer>();
    reconnectTimer->setInterval(reconnectIntervalMs);
    QObject::connect(reconnectTimer.get(), &QTimer::timeout, [this] {
        if (!portManager.selectedPort().isEmpty())
            connectToDevice(portManager.selectedPort());
    });
    reconnectTimer->start();
}

bool BluetoothManagerController::isReconnecting() const {
    return reconnectTimer && reconnectTimer->isActive();
}

void BluetoothManagerController::handleReceivedData(const QByteArray& bytes) {
    const QString text = QString::fromLatin1(bytes).trimmed();
    if (text.isEmpty())
        return;
    // A receiver sends a short number; anything this long is refused unread.
    const auto number = bytes.size() > maxValueBytes ? std::nullopt : parseReceivedNumber(text);
    if (!number) {
        const QString shown =
            text.size() > maxValueBytes ? text.left(maxValueBytes) + QStringLiteral("…") : text;
        log(QStringLiteral("Geçersiz veri formatı (Sayı bekleniyor): ") + shown);
        return;
    }
    const DecodedSignal signal = PortManagerController::decode(*number);
    log(QStringLiteral("Alınan Veri (JSON): ") + portManager.publishSignal(signal));
    presses.addCallFromPort(signal);
}

void BluetoothManagerController::_closeConnection() {
    if (!connectedDeviceId)
        return;
    ++generation_;
    const Generation establishedAtStart = established_;
    client->disconnect(*connectedDeviceId, [this, establishedAtStart] {
        // A connection made while this close waited for its answer keeps its state.
        if (established_ == establishedAtStart) {
            connectedDeviceId.reset();
            portManager.updatePortStatus(false);
            reconnectTimer.reset();
            client->setValueHandler({});
        }
        // The scan goes on: the manager may choose another device (onClose ends it).
    });
}
