// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "receiver/ble_device_list.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

/** A characteristic as discovery reports it: its identifier and whether it can push values. */
struct BleCharacteristic {
    QString id;
    bool notify = false;
    bool indicate = false;
};

/** A service as discovery reports it, with its characteristics in the device's order. */
struct BleService {
    QString id;
    std::vector<BleCharacteristic> characteristics;
};

/**
 * BleClient: the Bluetooth LE operations the receiver link needs, and nothing of the platform's
 * own types. Devices, services and characteristics are named by their identifier texts.
 * Answers arrive as callbacks on the GUI thread, possibly before the call that asked returns;
 * none arrives after the client is destroyed. Each event kind has one handler: installing one
 * replaces the previous, installing an empty one removes it.
 */
class BleClient {
public:
    enum class AdapterState { PoweredOn, PoweredOff, Unavailable };
    enum class Subscription { Notification, Indication };

    using Done = std::function<void()>;
    using ScanHandler = std::function<void(const BleAdvertisement& advertisement)>;
    using ValueHandler = std::function<void(
        const QString& deviceId, const QString& characteristicId, const QByteArray& value)>;
    using ConnectionHandler = std::function<void(const QString& deviceId, bool connected)>;

    virtual ~BleClient() = default;

    /** Asks for the scan and connect permissions where the system wants them asked for. */
    virtual void requestPermissions(Done done) = 0;
    virtual void adapterState(std::function<void(AdapterState)> answer) = 0;
    virtual void enableAdapter(Done done) = 0;
    /** Scans until stopScan(); every advertisement goes to the scan handler. */
    virtual void startScan() = 0;
    /** Harmless when no scan runs. */
    virtual void stopScan() = 0;
    /** Answers true once connected, false when the device could not be reached; or an error. */
    virtual void connect(const QString& deviceId, std::function<void(Result<bool>)> answer) = 0;
    virtual void discoverServices(const QString& deviceId,
                                  std::function<void(Result<std::vector<BleService>>)> answer) = 0;
    /** From a success on, the characteristic's values go to the value handler. */
    virtual void setNotifiable(const QString& deviceId, const QString& serviceId,
                               const QString& characteristicId, Subscription kind,
                               std::function<void(Status)> answer) = 0;
    /** Ends the connection; a disconnection the console asked for is not reported as a change. */
    virtual void disconnect(const QString& deviceId, Done done) = 0;

    void setScanHandler(ScanHandler handler) { scanHandler_ = std::move(handler); }
    void setValueHandler(ValueHandler handler) { valueHandler_ = std::move(handler); }
    void setConnectionHandler(ConnectionHandler handler) {
        connectionHandler_ = std::move(handler);
    }
    bool hasValueHandler() const { return static_cast<bool>(valueHandler_); }
    bool hasConnectionHandler() const { return static_cast<bool>(connectionHandler_); }

protected:
    // Copies first: a handler may replace itself while it runs.
    void reportScanResult(const BleAdvertisement& advertisement) const {
        if (auto handler = scanHandler_)
            handler(advertisement);
    }
    void reportValue(const QString& deviceId, const QString& characteristicId,
                     const QByteArray& value) const {
        if (auto handler = valueHandler_)
            handler(deviceId, characteristicId, value);
    }
    void reportConnection(const QString& deviceId, bool connected) const {
        if (auto handler = connectionHandler_)
            handler(deviceId, connected);
    }

private:
    ScanHandler scanHandler_;
    ValueHandler valueHandler_;
    ConnectionHandler connectionHandler_;
};

/** The client on the platform's Bluetooth stack (Qt Bluetooth). */
std::unique_ptr<BleClient> makeBleClient();
