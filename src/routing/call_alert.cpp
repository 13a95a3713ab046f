// SPDX-License-Identifier: MIT
#include "routing/call_alert.h"

// Section leaves the switch for the final return, so a value outside the enum also gives
// "section".
QString alertLevelName(AlertLevel level) {
    switch (level) {
    case AlertLevel::Section:
        break;
    case AlertLevel::Everyone:
        return QStringLiteral("everyone");
    case AlertLevel::Managers:
        return QStringLiteral("managers");
    }
    return QStringLiteral("section");
}
