// SPDX-License-Identifier: MIT
#pragma once

#include "receiver/ble_client.h"

#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QHash>
#include <QObject>

#include <memory>

class QBluetoothDeviceDiscoveryAgent;
class QtBleConnection;

/**
 * QtBleClient: BleClient on Qt Bluetooth. One discovery agent, made on the first scan, and at
 * most one connection at a time: a connection to another device first lets the current one
 * go, and a second request for the device being connected joins the attempt under way. The
 * devices the scan saw are remembered, so that a connection uses what the scan learnt.
 */
class QtBleClient : public QObject, public BleClient {
    Q_OBJECT
public:
    QtBleClient();
    ~QtBleClient() override;

    void requestPermissions(Done done) override;
    void adapterState(std::function<void(AdapterState)> answer) override;
    void enableAdapter(Done done) override;
    void startScan() override;
    void stopScan() override;
    void connect(const QString& deviceId, std::function<void(Result<bool>)> answer) override;
    void discoverServices(const QString& deviceId,
                          std::function<void(Result<std::vector<BleService>>)> answer) override;
    void setNotifiable(const QString& deviceId, const QString& serviceId,
                       const QString& characteristicId, Subscription kind,
                       std::function<void(Status)> answer) override;
    void disconnect(const QString& deviceId, Done done) override;

private:
    void onDeviceSeen(const QBluetoothDeviceInfo& device);
    QBluetoothDeviceInfo deviceInfo(const QString& deviceId) const;
    QtBleConnection* connectionTo(const QString& deviceId) const;
    void dropConnection();

    QBluetoothLocalDevice& adapter();

    std::unique_ptr<QBluetoothLocalDevice> adapter_; // made when first asked: it blocks a while
    QBluetoothDeviceDiscoveryAgent* agent_ = nullptr;
    QHash<QString, QBluetoothDeviceInfo> seen_;
    QtBleConnection* connection_ = nullptr;
};
