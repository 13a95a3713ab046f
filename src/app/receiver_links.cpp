// SPDX-License-Identifier: MIT
#include "app/receiver_links.h"

#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"

#include <algorithm>

ReceiverLinks::ReceiverLinks(PortManagerController& ports, PressSink& presses,
                             SettingsController& settings, BleClientFactory bleClients)
    : ports_(ports)
    , presses_(presses)
    , settings_(settings)
    , bleClients_(std::move(bleClients)) {}

void ReceiverLinks::follow() {
    bluetoothSubscription_ =
        settings_.bluetoothEnabled.subscribe([this](bool on) { followBluetooth(on); });
}

void ReceiverLinks::startCurrent() {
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
    if (on && std::any_of(listed.begin(), listed.end(), [this](const ReceiverDevice& entry) {
            return entry.deviceId() == ports_.selectedPort();
        }))
        ports_.selectedPort.set(QString());
    ports_.updateAvailablePorts({}); // the new link lists its own
    if (on)
        enableBluetooth();
    else
        disableBluetooth();
}

// emplace closes and destroys the link there before it builds and starts the new one.
void ReceiverLinks::enableBluetooth() {
    if (!bluetooth())
        link_.emplace<BluetoothLink>(ports_, presses_, settings_.bluetoothEnabled,
                                     bleClients_ ? bleClients_() : nullptr);
}

void ReceiverLinks::disableBluetooth() {
    if (!serial())
        link_.emplace<SerialLink>(ports_, presses_);
}

LibSerialportManagerController* ReceiverLinks::serial() {
    return std::get_if<SerialLink>(&link_);
}

BluetoothManagerController* ReceiverLinks::bluetooth() {
    return std::get_if<BluetoothLink>(&link_);
}
