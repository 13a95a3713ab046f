// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/** How far a call's alert has gone: its section's phones, every phone, the managers too. */
enum class AlertLevel {
    Section,  // the phones of whoever covers its table (every phone when none is reachable)
    Everyone, // not taken in time, or no phone of its section has it: every phone
    Managers, // still not taken later on: the managers' phones too, with their own alert
};

/** A call's alert as every screen shows it. */
struct CallAlert {
    AlertLevel level = AlertLevel::Section;
    bool noPhone = false; // no phone of its section confirmed it in time

    bool escalated() const { return level != AlertLevel::Section; }
    bool operator==(const CallAlert&) const = default;
};

/** The name of a level in the phones' messages: "section", "everyone", "managers". */
QString alertLevelName(AlertLevel level);
