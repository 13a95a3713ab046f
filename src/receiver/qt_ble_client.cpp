// SPDX-License-Identifier: MIT
#include "receiver/qt_ble_client.h"

#include "receiver/call_once.h"
#include "receiver/qt_ble_connection.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QTimer>

#include <chrono>

using namespace std::chrono_literals;

// Carries scan, connect, discovery, subscription and disconnect requests to Qt Bluetooth. The scan
// stores each device under its id before reporting it, and a new connection is built from that
// stored info, or from the bare id when the scan has not seen the device. Later requests name the
// device again and reach the current connection only if it belongs to that device; otherwise they
// fail at once or, for a disconnect, simply finish. A connection is forgotten before it is closed,
// and deleted through the event loop afterwards.
std::unique_ptr<BleClient> makeBleClient() {
    return std::make_unique<QtBleClient>();
}

QtBleClient::QtBleClient() = default;

QtBleClient::~QtBleClient() {
    // Before the handlers go: nothing may report into a half-destroyed client.
    delete connection_;
    // Both are children of this object, so ~QObject would delete them too, but only after the
    // members their handlers use are gone.
    delete agent_;
    adapter_.reset();
}

// The queued done never runs inside this call, and does not run at all if the client is destroyed
// first.
void QtBleClient::requestPermissions(Done done) {
    // Desktop systems grant Bluetooth LE to every program; there is nothing to ask.
    QTimer::singleShot(0, this, std::move(done));
}

QBluetoothLocalDevice& QtBleClient::adapter() {
    if (!adapter_)
        adapter_ = std::make_unique<QBluetoothLocalDevice>();
    return *adapter_;
}

void QtBleClient::adapterState(std::function<void(AdapterState)> answer) {
    if (!adapter().isValid())
        answer(AdapterState::Unavailable);
    else if (adapter().hostMode() == QBluetoothLocalDevice::HostPoweredOff)
        answer(AdapterState::PoweredOff);
    else
        answer(AdapterState::PoweredOn);
}

// Ends at the first change to a mode other than powered off, or after five seconds if none comes.
// done carries no result, so a caller that needs to know whether the adapter is on has to ask
// adapterState.
void QtBleClient::enableAdapter(Done done) {
    auto* waiting = new QObject(this); // the wait's connections and timer end with it
    auto finish = callOnce(std::function<void()>([waiting, done = std::move(done)] {
        waiting->deleteLater();
        done();
    }));
    QObject::connect(&adapter(), &QBluetoothLocalDevice::hostModeStateChanged, waiting,
                     [finish](QBluetoothLocalDevice::HostMode mode) {
                         if (mode != QBluetoothLocalDevice::HostPoweredOff)
                             finish();
                     });
    QTimer::singleShot(5s, waiting, finish);
    adapter().powerOn();
}

void QtBleClient::startScan() {
    if (!agent_) {
        agent_ = new QBluetoothDeviceDiscoveryAgent(this);
        agent_->setLowEnergyDiscoveryTimeout(0); // until stopped
        QObject::connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
                         &QtBleClient::onDeviceSeen);
        QObject::connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
                         [this](const QBluetoothDeviceInfo& device) { onDeviceSeen(device); });
    }
    if (!agent_->isActive())
        agent_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void QtBleClient::stopScan() {
    if (agent_ && agent_->isActive())
        agent_->stop();
}

void QtBleClient::onDeviceSeen(const QBluetoothDeviceInfo& device) {
    const QString id = bleDeviceId(device);
    // Stored before it is reported, so a handler that connects right away already gets this info.
    // A later sighting replaces it.
    seen_.insert(id, device);
    reportScanResult({id, device.name(), device.rssi(), !device.serviceUuids().isEmpty()});
}

QBluetoothDeviceInfo QtBleClient::deviceInfo(const QString& deviceId) const {
    if (const auto it = seen_.constFind(deviceId); it != seen_.constEnd())
        return *it;
    // A stored device the scan has not seen yet (after a restart, say).
    const QBluetoothAddress address(deviceId);
    // An id that does not parse as a Bluetooth address is read as a device UUID, the other form
    // bleDeviceId gives.
    QBluetoothDeviceInfo device = address.isNull()
                                      ? QBluetoothDeviceInfo(QBluetoothUuid(deviceId), {}, 0)
                                      : QBluetoothDeviceInfo(address, {}, 0);
    device.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    return device;
}

// Ids are compared as text, so callers must pass them spelled as bleDeviceId spells them.
QtBleConnection* QtBleClient::connectionTo(const QString& deviceId) const {
    return connection_ && connection_->deviceId() == deviceId ? connection_ : nullptr;
}

// connection_ is cleared first because close answers the waiting connects with false, and such an
// answer may call back into this client.
void QtBleClient::dropConnection() {
    if (QtBleConnection* old = std::exchange(connection_, nullptr))
        old->close([old] { old->deleteLater(); });
}

void QtBleClient::connect(const QString& deviceId, std::function<void(Result<bool>)> answer) {
    if (!connectionTo(deviceId)) {
        dropConnection();
        connection_ = new QtBleConnection(
            deviceInfo(deviceId),
            [this, deviceId](bool connected) { reportConnection(deviceId, connected); },
            [this](const QString& device, const QString& characteristic, const QByteArray& value) {
                reportValue(device, characteristic, value);
            },
            this);
    }
    connection_->connectDevice(std::move(answer));
}

void QtBleClient::discoverServices(const QString& deviceId,
                                   std::function<void(Result<std::vector<BleService>>)> answer) {
    if (QtBleConnection* connection = connectionTo(deviceId))
        connection->discoverServices(std::move(answer));
    else
        answer(Result<std::vector<BleService>>::failure(QStringLiteral("cihaz bağlı değil")));
}

void QtBleClient::setNotifiable(const QString& deviceId, const QString& serviceId,
                                const QString& characteristicId, Subscription kind,
                                std::function<void(Status)> answer) {
    if (QtBleConnection* connection = connectionTo(deviceId))
        connection->setNotifiable(serviceId, characteristicId, kind, std::move(answer));
    else
        answer(Status::failure(QStringLiteral("cihaz bağlı değil")));
}

void QtBleClient::disconnect(const QString& deviceId, Done done) {
    QtBleConnection* connection = connectionTo(deviceId);
    if (!connection) {
        QTimer::singleShot(0, this, std::move(done));
        return;
    }
    // Cleared before closing, so that a connect to the same device in the meantime makes a new
    // connection instead of joining the one being closed.
    connection_ = nullptr;
    connection->close([connection, done = std::move(done)] {
        connection->deleteLater();
        done();
    });
}
