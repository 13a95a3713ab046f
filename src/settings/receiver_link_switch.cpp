// SPDX-License-Identifier: MIT
// The settings controller's half of the receiver link: the registered link follows
// bluetoothEnabled, at start-up once the stored value arrives and whenever the switch moves.
#include "core/registry.h"
#include "receiver/bluetooth_manager_controller.h"
#include "receiver/lib_serialport_manager_controller.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"

#include <algorithm>

namespace {

/** Closes and removes the registered T, if any (the removal closes it once more). */
template <typename T> void removeLink(Registry& registry) {
    if (T* link = registry.find<T>()) {
        link->onClose();
        registry.remove<T>();
    }
}

} // namespace

void SettingsController::receiverLinkFollowsBluetooth(bool on) {
    // A serial port the serial link listed is no Bluetooth device: the Bluetooth link must not
    // try it, nor the page show it, as its choice. (A device chosen before stays chosen when
    // the serial link comes back, so that switching back and forth keeps it.)
    const auto& listed = portManager.availablePorts();
    if (on && std::any_of(listed.begin(), listed.end(), [this](const DeviceModel& entry) {
            return entry.deviceId() == portManager.selectedPort();
        }))
        portManager.selectedPort.set(QString());
    portManager.updateAvailablePorts({}); // the new link lists its own
    if (on)
        enableBluetooth();
    else
        disableBluetooth();
}

void SettingsController::enableBluetooth() {
    Registry& registry = Registry::instance();
    removeLink<LibSerialportManagerController>(registry);
    if (!registry.isRegistered<BluetoothManagerController>())
        registry.put(
            std::make_unique<BluetoothManagerController>(bleClients ? bleClients() : nullptr));
}

void SettingsController::disableBluetooth() {
    Registry& registry = Registry::instance();
    removeLink<BluetoothManagerController>(registry);
    if (!registry.isRegistered<LibSerialportManagerController>())
        registry.put(std::make_unique<LibSerialportManagerController>());
}
