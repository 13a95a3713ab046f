// SPDX-License-Identifier: MIT
#include "receiver/qt_ble_connection.h"

#include "receiver/call_once.h"

#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QMetaEnum>
#include <QTimer>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// BlueZ gives up on an unreachable device after about 25 s; a stalled resolution of its
// services would otherwise keep the attempt pending for good.
constexpr auto connectTimeout = 20s;

QString controllerError(const QLowEnergyController& controller) {
    if (!controller.errorString().isEmpty())
        return controller.errorString();
    return QString::fromLatin1(
        QMetaEnum::fromType<QLowEnergyController::Error>().valueToKey(controller.error()));
}

// An invalid service or an error counts as settled too; otherwise one failing service would keep
// the whole discovery waiting.
bool detailsSettled(const QLowEnergyService& service) {
    return service.state() == QLowEnergyService::RemoteServiceDiscovered ||
           service.state() == QLowEnergyService::InvalidService ||
           service.error() != QLowEnergyService::NoError;
}

// Passing both ids through QBluetoothUuid makes the key independent of letter case and braces. The
// service is part of it because two services may hold characteristics with the same UUID.
QString subscriptionKey(const QString& serviceId, const QString& characteristicId) {
    return QBluetoothUuid(serviceId).toString() + QBluetoothUuid(characteristicId).toString();
}

} // namespace

QString bleDeviceId(const QBluetoothDeviceInfo& device) {
    if (!device.address().isNull())
        return device.address().toString();
    return device.deviceUuid().toString(QUuid::WithoutBraces);
}

// Wires the controller's signals to the two kinds of waiting callers, those of connectDevice and
// the one of discoverServices. An attempt can end by connecting, by an error, by falling back to
// the unconnected state or by the timeout. Whichever comes first answers the waiting connects and
// empties their list, so the later ones find nobody to answer.
QtBleConnection::QtBleConnection(const QBluetoothDeviceInfo& device,
                                 std::function<void(bool)> changed, BleClient::ValueHandler values,
                                 QObject* parent)
    : QObject(parent)
    , deviceId_(bleDeviceId(device))
    , controller_(QLowEnergyController::createCentral(device, this))
    , connectTimeout_(new QTimer(this))
    , changed_(std::move(changed))
    , values_(std::move(values)) {
    connectTimeout_->setSingleShot(true);
    connectTimeout_->setInterval(connectTimeout);
    QObject::connect(connectTimeout_, &QTimer::timeout, this, [this] {
        answerConnects(false);
        controller_->disconnectFromDevice();
    });
    QObject::connect(controller_, &QLowEnergyController::connected, this,
                     &QtBleConnection::onConnected);
    QObject::connect(controller_, &QLowEnergyController::disconnected, this,
                     &QtBleConnection::onDisconnected);
    QObject::connect(controller_, &QLowEnergyController::errorOccurred, this,
                     &QtBleConnection::onError);
    QObject::connect(controller_, &QLowEnergyController::stateChanged, this,
                     [this](QLowEnergyController::ControllerState state) {
                         if (state == QLowEnergyController::UnconnectedState)
                             answerConnects(false);
                     });
}

QtBleConnection::~QtBleConnection() {
    // The device stays connected in BlueZ after its controller is gone unless told otherwise.
    QObject::disconnect(controller_, nullptr, this, nullptr);
    // Its signals were cut off above, so the state changes this causes reach no handler of the
    // object being destroyed.
    if (controller_->state() != QLowEnergyController::UnconnectedState)
        controller_->disconnectFromDevice();
}

// Only an unconnected controller starts an attempt; a call made while one is under way just queues
// its answer and shares the outcome.
void QtBleConnection::connectDevice(ConnectAnswer answer) {
    if (isConnected()) {
        answer(true);
        return;
    }
    pendingConnects_.push_back(std::move(answer));
    if (controller_->state() == QLowEnergyController::UnconnectedState) {
        // The timer starts before the attempt because connected() may come inside connectToDevice
        // and stop it. Started afterwards, it would keep running and drop a good link after 20
        // seconds.
        connectTimeout_->start();
        // Connected already (BlueZ is shared by all programs): connected() comes inside.
        controller_->connectToDevice();
    }
}

// The controller leaves ConnectedState as soon as it discovers services, so the two discovery
// states count as connected as well.
bool QtBleConnection::isConnected() const {
    switch (controller_->state()) {
    case QLowEnergyController::ConnectedState:
    case QLowEnergyController::DiscoveringState:
    case QLowEnergyController::DiscoveredState:
        return true;
    default:
        return false;
    }
}

// The list is emptied before any answer runs, so an answer that calls connectDevice again joins a
// new list and does not disturb this loop.
void QtBleConnection::answerConnects(const Result<bool>& result) {
    connectTimeout_->stop();
    for (auto& answer : std::exchange(pendingConnects_, {}))
        answer(result);
}

void QtBleConnection::onConnected() {
    if (closing_)
        return;
    answerConnects(true);
    if (changed_)
        changed_(true);
}

// A waiting discovery is answered even during close, whereas changed_ is left out then, because
// the closing side asked for the disconnect itself.
void QtBleConnection::onDisconnected() {
    if (pendingDiscovery_)
        std::exchange(pendingDiscovery_, {})(Result<std::vector<BleService>>::failure(
            QStringLiteral("bağlantı keşif sırasında koptu")));
    if (!closing_ && changed_)
        changed_(false);
}

// Only waiting callers hear of an error. A lost link is reported through onDisconnected, not here.
void QtBleConnection::onError() {
    const QString error = controllerError(*controller_);
    if (!pendingConnects_.empty())
        answerConnects(Result<bool>::failure(error));
    if (pendingDiscovery_)
        std::exchange(pendingDiscovery_, {})(Result<std::vector<BleService>>::failure(error));
}

void QtBleConnection::discoverServices(
    std::function<void(Result<std::vector<BleService>>)> answer) {
    if (!isConnected()) {
        answer(Result<std::vector<BleService>>::failure(QStringLiteral("cihaz bağlı değil")));
        return;
    }
    pendingDiscovery_ = std::move(answer);
    // Deleting the old services fails the setNotifiable requests still waiting on them, through
    // their destroyed handler. The subscriptions are forgotten as well, so after a new discovery
    // no value is passed on until its characteristic is subscribed again.
    for (const auto& service : std::exchange(services_, {}))
        delete service.data();
    subscribed_.clear();
    auto* finished = new QObject(this); // one discovery's connections end with it
    QObject::connect(controller_, &QLowEnergyController::discoveryFinished, finished,
                     [this, finished] {
                         finished->deleteLater();
                         discoverDetails();
                     });
    // Emits its signals inside the call on some backends, so connected to before.
    controller_->discoverServices();
}

// Runs in two passes: the first creates and watches the services, the second asks each for its
// characteristics without reading their values. The second pass walks a copy, because the answer
// may come inside the call and start another discovery, which empties services_.
void QtBleConnection::discoverDetails() {
    for (const QBluetoothUuid& uuid : controller_->services()) {
        QLowEnergyService* service = controller_->createServiceObject(uuid, this);
        if (!service)
            continue;
        services_.emplace_back(service);
        QObject::connect(service, &QLowEnergyService::stateChanged, this,
                         &QtBleConnection::finishDiscovery);
        QObject::connect(service, &QLowEnergyService::errorOccurred, this,
                         &QtBleConnection::finishDiscovery);
        QObject::connect(
            service, &QLowEnergyService::characteristicChanged, this,
            [this, service](const QLowEnergyCharacteristic& c, const QByteArray& value) {
                const QString id = c.uuid().toString(QUuid::WithoutBraces);
                const QString serviceId = service->serviceUuid().toString(QUuid::WithoutBraces);
                // Values count only once the write that subscribes to them has been confirmed;
                // earlier ones are dropped.
                if (values_ && subscribed_.contains(subscriptionKey(serviceId, id)))
                    values_(deviceId_, id, value);
            });
    }
    // Every service is made and watched before any of them may finish inside the call.
    for (const auto& service : std::vector(services_))
        if (service)
            service->discoverDetails(QLowEnergyService::SkipValueDiscovery);
    // Needed for a device with no services: no service signal would ever come, and this call
    // answers with an empty list.
    finishDiscovery();
}

// Called on every state change and error of every service, and answers once none is left
// unsettled. Signals that arrive after the answer, such as a later write error, find no pending
// discovery and do nothing.
void QtBleConnection::finishDiscovery() {
    if (!pendingDiscovery_)
        return;
    const bool settled = std::all_of(services_.begin(), services_.end(),
                                     [](const auto& s) { return !s || detailsSettled(*s); });
    if (!settled)
        return;
    std::vector<BleService> found;
    for (const auto& service : services_) {
        // A service that failed is left out without failing the rest: with two discovered and one
        // in error, the answer lists two.
        if (!service || service->state() != QLowEnergyService::RemoteServiceDiscovered)
            continue;
        BleService entry{service->serviceUuid().toString(QUuid::WithoutBraces), {}};
        for (const QLowEnergyCharacteristic& c : service->characteristics())
            entry.characteristics.push_back(
                {c.uuid().toString(QUuid::WithoutBraces),
                 c.properties().testFlag(QLowEnergyCharacteristic::Notify),
                 c.properties().testFlag(QLowEnergyCharacteristic::Indicate)});
        found.push_back(std::move(entry));
    }
    std::exchange(pendingDiscovery_, {})(std::move(found));
}

// Ids are compared as UUIDs, so case and braces do not matter. Null when no live service matches.
QLowEnergyService* QtBleConnection::service(const QString& serviceId) const {
    const QBluetoothUuid uuid(serviceId);
    for (const auto& service : services_)
        if (service && service->serviceUuid() == uuid)
            return service.data();
    return nullptr;
}

// Subscribes by writing the characteristic's configuration descriptor. The answer comes at once if
// the characteristic or descriptor is missing, and otherwise from the first of three events: the
// write confirmed, a service error, or the service destroyed. All three are watched before the
// write starts, so none can be missed.
void QtBleConnection::setNotifiable(const QString& serviceId, const QString& characteristicId,
                                    BleClient::Subscription kind,
                                    std::function<void(Status)> answer) {
    QLowEnergyService* target = service(serviceId);
    // A missing service yields an invalid characteristic, so both cases end in the same failure
    // below.
    const QLowEnergyCharacteristic characteristic =
        target ? target->characteristic(QBluetoothUuid(characteristicId))
               : QLowEnergyCharacteristic();
    if (!characteristic.isValid()) {
        answer(Status::failure(QStringLiteral("karakteristik bulunamadı: ") + characteristicId));
        return;
    }
    const QLowEnergyDescriptor config = characteristic.clientCharacteristicConfiguration();
    if (!config.isValid()) {
        answer(Status::failure(QStringLiteral("istemci yapılandırma tanımlayıcısı yok: ") +
                               characteristicId));
        return;
    }
    auto* request = new QObject(target); // the request's connections end with it
    auto reply = callOnce(std::function<void(const Status&)>(
        [request, answer = std::move(answer)](const Status& status) {
            request->deleteLater();
            answer(status);
        }));
    QObject::connect(target, &QLowEnergyService::descriptorWritten, request,
                     [this, reply, config, key = subscriptionKey(serviceId, characteristicId)](
                         const QLowEnergyDescriptor& written) {
                         // The signal fires for any descriptor of this service, including one
                         // written for another request.
                         if (written != config)
                             return;
                         subscribed_.insert(key); // only from here on are its values taken
                         reply(Status());
                     });
    // The signal carries only the error, not the descriptor, so an error ends every request still
    // waiting on this service.
    QObject::connect(
        target, &QLowEnergyService::errorOccurred, request,
        [reply](QLowEnergyService::ServiceError error) {
            reply(Status::failure(QString::fromLatin1(
                QMetaEnum::fromType<QLowEnergyService::ServiceError>().valueToKey(error))));
        });
    QObject::connect(target, &QObject::destroyed, request,
                     [reply] { reply(Status::failure(QStringLiteral("servis kapandı"))); });
    target->writeDescriptor(config, kind == BleClient::Subscription::Indication
                                        ? QLowEnergyCharacteristic::CCCDEnableIndication
                                        : QLowEnergyCharacteristic::CCCDEnableNotification);
}

// closing_ is set first so that a connection completing late is ignored and the disconnect is not
// reported as a change. Waiting connects get false. done then runs once: from the event loop if
// already unconnected, otherwise when that state is reached or after three seconds.
void QtBleConnection::close(BleClient::Done done) {
    closing_ = true;
    answerConnects(false);
    if (controller_->state() == QLowEnergyController::UnconnectedState) {
        QTimer::singleShot(0, this, std::move(done));
        return;
    }
    auto finish = callOnce(std::function<void()>(std::move(done)));
    // Connected before disconnectFromDevice, since the state may change inside that call.
    // ClosingState comes through here too and is passed over.
    QObject::connect(controller_, &QLowEnergyController::stateChanged, this,
                     [finish](QLowEnergyController::ControllerState state) {
                         if (state == QLowEnergyController::UnconnectedState)
                             finish();
                     });
    QTimer::singleShot(3s, this, finish); // a device that never answers is let go anyway
    controller_->disconnectFromDevice();
}
