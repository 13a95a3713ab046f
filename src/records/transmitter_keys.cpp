// SPDX-License-Identifier: MIT
#include "records/transmitter_keys.h"

// alsoPattern is null for A, B and C, so it is tested before the comparison.
const TransmitterKey* keyPressedBy(const QString& pattern) {
    for (const TransmitterKey& key : transmitterKeys)
        if (pattern == QLatin1String(key.pattern) ||
            (key.alsoPattern && pattern == QLatin1String(key.alsoPattern)))
            return &key;
    return nullptr;
}
