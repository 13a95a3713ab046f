// SPDX-License-Identifier: MIT
#pragma once

#include "receiver/ble_client.h"

#include <QBluetoothDeviceInfo>
#include <QObject>
#include <QPointer>

#include <functional>
#include <set>
#include <vector>

class QLowEnergyController;
class QLowEnergyService;
class QTimer;

/**
 * QtBleConnection: one connection to one device, on a QLowEnergyController of its own that
 * lives exactly as long as this object, so no state of an earlier connection survives into
 * the next. Values are taken only from characteristics whose subscription was confirmed, and
 * details are discovered without reading values (BlueZ would report every read as a change).
 * `changed` hears of the connection made (true) and of a loss nobody asked for (false).
 */
class QtBleConnection : public QObject {
    Q_OBJECT
public:
    using ConnectAnswer = std::function<void(Result<bool>)>;

    QtBleConnection(const QBluetoothDeviceInfo& device, std::function<void(bool)> changed,
                    BleClient::ValueHandler values, QObject* parent);
    ~QtBleConnection() override;

    /** Connects, or joins the attempt under way; answered at once when already connected. */
    void connectDevice(ConnectAnswer answer);
    bool isConnected() const;
    void discoverServices(std::function<void(Result<std::vector<BleService>>)> answer);
    void setNotifiable(const QString& serviceId, const QString& characteristicId,
                       BleClient::Subscription kind, std::function<void(Status)> answer);
    /** Disconnects without reporting a loss; `done` once the device is let go. */
    void close(BleClient::Done done);

    QString deviceId() const { return deviceId_; }

private:
    void answerConnects(const Result<bool>& result);
    void onConnected();
    void onDisconnected();
    void onError();
    void discoverDetails();
    void finishDiscovery();
    QLowEnergyService* service(const QString& serviceId) const;

    QString deviceId_;
    QLowEnergyController* controller_;
    QTimer* connectTimeout_;
    std::function<void(bool)> changed_;
    BleClient::ValueHandler values_;
    std::vector<ConnectAnswer> pendingConnects_;
    std::function<void(Result<std::vector<BleService>>)> pendingDiscovery_;
    std::vector<QPointer<QLowEnergyService>> services_;
    std::set<QString> subscribed_; // service and characteristic of every confirmed subscription
    bool closing_ = false;
};

/** The identifier text of a device: its address, or the platform's UUID where it hides it. */
QString bleDeviceId(const QBluetoothDeviceInfo& device);
