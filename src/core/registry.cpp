// SPDX-License-Identifier: MIT
#include "core/registry.h"

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

void Registry::clear() {
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& [type, controller] : entries)
        controller->onClose();
}
