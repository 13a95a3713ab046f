// SPDX-License-Identifier: MIT
#include "app/receiver_links.h"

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

ReceiverLinks::ReceiverLinks(Registry& registry, PortManagerController& ports, PressSink& presses,
                             SettingsController& settings, BleClientFactory bleClients)
    : registry_(registry)
    , ports_(ports)
    , presses_(presses)
    , settings_(settings)
    , bleClients_(std::move(bleClients)) {}

void ReceiverLinks::follow() {
    bluetoothSubscription_ =
        settings_.bluetoothEnabled.subscribe([this](bool on) { followBluetooth(on); });
}

void ReceiverLinks::registerCurrent() {
    if (settings_.bluetoothEnabled())
        enableBluetooth();
    else
        disableBluetooth();
}

void ReceiverLinks::followBluetooth(bool on) {
    // A serial port the serial link listed is no Bluetooth device: the Bluetooth link must not
    // try it, nor the page show it, as its choice. (A device chosen before stays chosen when
    // the serial link comes back, so that switching back and forth keeps it.)
    const auto& listed = ports_.availablePorts();
    if (on && std::any_of(listed.begin(), listed.end(), [this](const DeviceModel& entry) {
            return entry.deviceId() == ports_.selectedPort();
        }))
        ports_.selectedPort.set(QString());
    ports_.updateAvailablePorts({}); // the new link lists its own
    if (on)
        enableBluetooth();
    else
        disableBluetooth();
}

void ReceiverLinks::enableBluetooth() {
    removeLink<LibSerialportManagerController>(registry_);
    if (!registry_.isRegistered<BluetoothManagerController>())
        registry_.put(std::make_unique<BluetoothManagerController>(
            ports_, presses_, settings_.bluetoothEnabled, bleClients_ ? bleClients_() : nullptr));
}

void ReceiverLinks::disableBluetooth() {
    removeLink<BluetoothManagerController>(registry_);
    if (!registry_.isRegistered<LibSerialportManagerController>())
        registry_.put(std::make_unique<LibSerialportManagerController>(ports_, presses_));
}
