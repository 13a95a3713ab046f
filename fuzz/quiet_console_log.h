// SPDX-License-Identifier: MIT
#pragma once

// The start-up of a fuzz target whose code writes console lines: they go nowhere, since
// nobody reads them and writing millions of them slows a run down. It defines the target's
// LLVMFuzzerInitialize, so a target includes it once, and only a target.

#include "core/console_log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    consolelog::setSink([](const QString&) {});
    return 0;
}
