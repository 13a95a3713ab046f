// SPDX-License-Identifier: MIT
#pragma once

#include "receiver/receiver_device.h"

#include <QString>

#include <vector>

/** What one advertisement tells of a device. RSSI 0: not known. */
struct BleAdvertisement {
    QString deviceId;
    QString name; // empty while the device has not told it
    int rssi = 0;
    bool advertisesService = false;
};

/**
 * BleDeviceList: the devices a scan has seen, as a manager chooses among them: each device
 * once, named as soon as its name is known (a name once known is kept), receivers (devices
 * that advertise a service) first, then the strongest signal first; a device without a name
 * is listed under its identifier.
 */
class BleDeviceList {
public:
    /** Takes one advertisement in; true when the list as shown changed. */
    bool seen(const BleAdvertisement& advertisement);
    const std::vector<ReceiverDevice>& devices() const { return shown_; }

private:
    struct Entry {
        QString id;
        QString name;
        int rssi;
        bool receiver;
    };
    std::vector<ReceiverDevice> ordered() const;

    std::vector<Entry> entries_; // in the order first seen
    std::vector<ReceiverDevice> shown_;
};
