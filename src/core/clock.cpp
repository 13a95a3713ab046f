// SPDX-License-Identifier: MIT
#include "core/clock.h"

namespace {
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
} // namespace

const Clock& Clock::system() {
    static const SystemClock clock;
    return clock;
}
