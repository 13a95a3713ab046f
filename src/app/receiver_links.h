// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "core/running.h"
#include "receiver/ble_client.h"
#include "receiver/bluetooth_manager_controller.h"
#include "receiver/lib_serialport_manager_controller.h"

#include <functional>
#include <memory>
#include <variant>

class PortManagerController;
class PressSink;
class SettingsController;

/**
 * ReceiverLinks: the one receiver link, the one the settings' Bluetooth switch names, or none
 * before the first is started. Swapping closes the old link (once) before the new one starts.
 * The link follows the switch from the moment follow() is called: at start-up once the stored
 * value arrives, and whenever the operator moves it. A Bluetooth LE link gets its client from
 * `bleClients` (none: Qt Bluetooth's).
 */
class ReceiverLinks {
public:
    using BleClientFactory = std::function<std::unique_ptr<BleClient>()>;

    ReceiverLinks(PortManagerController& ports, PressSink& presses, SettingsController& settings,
                  BleClientFactory bleClients = {});

    /** From now on, the link follows the switch. */
    void follow();
    /** Starts the link the switch names now, unless it runs already. */
    void startCurrent();

    void enableBluetooth();
    void disableBluetooth();

    /** The serial link while it runs; null otherwise. */
    LibSerialportManagerController* serial();
    /** The Bluetooth LE link while it runs; null otherwise. */
    BluetoothManagerController* bluetooth();

private:
    using SerialLink = Running<LibSerialportManagerController>;
    using BluetoothLink = Running<BluetoothManagerController>;

    void followBluetooth(bool on);

    PortManagerController& ports_;
    PressSink& presses_;
    SettingsController& settings_;
    BleClientFactory bleClients_;
    std::variant<std::monostate, SerialLink, BluetoothLink> link_;
    Subscription bluetoothSubscription_; // last, so gone first: nothing swaps a closing link
};
