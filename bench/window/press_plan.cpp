// SPDX-License-Identifier: MIT
#include "press_plan.h"

namespace {

/** The receiver's line for a press of key A: the code, then the key bits 1000. */
QByteArray lineFor(int code) {
    return QByteArray::number((code << 5) | 0b1000) + "\r\n";
}

} // namespace

PressPlan::PressPlan(int measuredPresses) {
    int bulk = 0;
    for (int i = 0; i < measuredPresses; ++i) {
        const int code = 1 + i % callButtons;
        presses.push_back({code, true, lineFor(code)});
        // The last group is cleared too, so the next run starts on an empty screen.
        if ((i + 1) % group == 0 || i + 1 == measuredPresses) {
            const int bulkCode = firstBulkCode + bulk++ % bulkButtons;
            presses.push_back({bulkCode, false, lineFor(bulkCode)});
        }
    }
}
