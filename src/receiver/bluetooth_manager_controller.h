// SPDX-License-Identifier: MIT
#pragma once

#include "core/controller.h"
#include "core/observable.h"
#include "receiver/ble_client.h"
#include "receiver/ble_device_list.h"
#include "records/press_sink.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class PortManagerController;
class QTimer;

/**
 * BluetoothManagerController: the Bluetooth LE receiver link. Scans into
 * PortManagerController's availablePorts (as BleDeviceList orders them), connects to the device
 * chosen in selectedPort, subscribes to every characteristic that notifies or indicates and hands
 * each number it receives to the call engine. A lost device is tried again every 5 seconds.
 *
 * Every step of a connection is a continuation of the client's answer; each one first checks
 * that no later connection or close has begun since (a generation number), and a close
 * clears the link state only when no newer connection has been made meanwhile. Failures are
 * console lines.
 */
class BluetoothManagerController : public Controller {
public:
    static constexpr int reconnectIntervalMs = 5000;
    static constexpr int settleDelayMs = 1000;
    /** A value longer than this is no number a receiver sends, and is refused as such. */
    static constexpr int maxValueBytes = 256;

    /**
     * Lists into and follows `portManager`, hands every press to `presses`, and connects the
     * chosen device at once when it starts while `enabled` is on. No client: Qt Bluetooth's.
     */
    BluetoothManagerController(PortManagerController& portManager, PressSink& presses,
                               const Observable<bool>& enabled,
                               std::unique_ptr<BleClient> client = nullptr);
    ~BluetoothManagerController() override;

    void onInit() override;
    void onClose() override;

    void requestBluetoothPermissions();
    void listAvailableDevices();
    void connectToDevice(const QString& deviceId);
    void handleReceivedData(const QByteArray& bytes);

    const std::optional<QString>& connectedDevice() const { return connectedDeviceId; }
    bool isReconnecting() const;

private:
    using Generation = std::uint64_t;

    void start();
    void onScanResult(const BleAdvertisement& advertisement);
    void onConnectAnswer(Generation generation, const QString& deviceId,
                         const Result<bool>& answer);
    void discover(Generation generation, const QString& deviceId);
    void subscribeAll(Generation generation, const QString& deviceId,
                      std::shared_ptr<const std::vector<BleService>> services, std::size_t service,
                      std::size_t characteristic);
    void onConnectionChange(const QString& deviceId, bool connected);
    void startReconnecting();
    void failConnection(const QString& line);
    bool isCurrent(Generation generation) const { return generation == generation_; }
    void _closeConnection();

    PortManagerController& portManager;
    PressSink& presses;
    const Observable<bool>& enabled_;
    std::unique_ptr<BleClient> client;
    std::optional<QString> connectedDeviceId;
    BleDeviceList devices_;
    std::unique_ptr<QTimer> reconnectTimer;
    Subscription selectedPortSubscription;

    Generation generation_ = 0;  // bumped by every connection attempt, close and onClose
    Generation established_ = 0; // bumped whenever a connection sets connectedDeviceId
    QObject context_;            // pauses and timers die with the controller
};
