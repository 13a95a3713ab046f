// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "receiver/ble_client.h"

#include <functional>
#include <memory>

class PortManagerController;
class PressSink;
class Registry;
class SettingsController;

/**
 * ReceiverLinks: exactly one receiver link is registered at a time, the one the settings'
 * Bluetooth switch names. The link follows the switch from the moment follow() is called: at
 * start-up once the stored value arrives, and whenever the operator moves it. A Bluetooth LE
 * link gets its client from `bleClients` (none: Qt Bluetooth's).
 */
class ReceiverLinks {
public:
    using BleClientFactory = std::function<std::unique_ptr<BleClient>()>;

    ReceiverLinks(Registry& registry, PortManagerController& ports, PressSink& presses,
                  SettingsController& settings, BleClientFactory bleClients = {});

    /** From now on, the registered link follows the switch. */
    void follow();
    /** Registers the link the switch names now, unless one is registered already. */
    void registerCurrent();

    void enableBluetooth();
    void disableBluetooth();

private:
    void followBluetooth(bool on);

    Registry& registry_;
    PortManagerController& ports_;
    PressSink& presses_;
    SettingsController& settings_;
    BleClientFactory bleClients_;
    Subscription bluetoothSubscription_;
};
