// SPDX-License-Identifier: MIT
#include "core/registry.h"

#include <algorithm>

// Keeps the controllers in one vector in registration order, which lookups scan by type and
// clear() empties from the back.
Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

std::size_t Registry::indexOf(std::type_index type) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const auto& entry) { return entry.first == type; });
    return static_cast<std::size_t>(it - entries_.begin());
}

void Registry::clear() {
    while (!entries_.empty()) {
        std::unique_ptr<Controller> last = std::move(entries_.back().second);
        // Taken out before onClose() runs, so a lookup made there no longer finds this controller
        // but still finds those registered earlier.
        entries_.pop_back();
        last->onClose();
    }
}
