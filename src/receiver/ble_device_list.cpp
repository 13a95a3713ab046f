// SPDX-License-Identifier: MIT
#include "receiver/ble_device_list.h"

#include <algorithm>

namespace {

// An unknown strength counts as the weakest.
int strength(int rssi) {
    // Real readings are negative dBm, so a plain 0 would sort ahead of a strong -40; -1000 sorts
    // behind them all.
    return rssi == 0 ? -1000 : rssi;
}

} // namespace

bool BleDeviceList::seen(const BleAdvertisement& advertisement) {
    auto entry = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& e) { return e.id == advertisement.deviceId; });
    if (entry == entries_.end()) {
        entries_.push_back({advertisement.deviceId, advertisement.name, advertisement.rssi,
                            advertisement.advertisesService});
    } else {
        if (entry->name.isEmpty())
            entry->name = advertisement.name;
        if (advertisement.rssi != 0)
            entry->rssi = advertisement.rssi;
        // Services are not in every advertisement: once seen, the device is a receiver.
        entry->receiver = entry->receiver || advertisement.advertisesService;
    }
    std::vector<ReceiverDevice> now = ordered();
    if (now == shown_)
        return false;
    shown_ = std::move(now);
    return true;
}

std::vector<ReceiverDevice> BleDeviceList::ordered() const {
    std::vector<const Entry*> sorted;
    sorted.reserve(entries_.size());
    for (const Entry& entry : entries_)
        sorted.push_back(&entry);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) {
        if (a->receiver != b->receiver)
            return a->receiver;
        return strength(a->rssi) > strength(b->rssi);
    });
    std::vector<ReceiverDevice> devices;
    devices.reserve(sorted.size());
    for (const Entry* entry : sorted)
        devices.emplace_back(entry->name.isEmpty() ? entry->id : entry->name, entry->id);
    return devices;
}
