// SPDX-License-Identifier: MIT
#pragma once

#include "routing/alert_targets.h"

#include <QHash>

#include <optional>
#include <vector>

/**
 * PhonePresence: which connected phones still confirm what they are sent. A page confirms each
 * call it shows and repeats a heartbeat while it is in front; a page that says it goes to the
 * background (hidden, frozen), or is silent for `silentMs`, is asleep from then on, until it is
 * heard again. An asleep phone's person counts as not reachable. Times are ms of the console's
 * clock, handed in by the caller.
 */
class PhonePresence {
public:
    static constexpr qint64 silentMs = 12000; // three of the page's 4-second heartbeats

    /** A change a tick or a message made: `phone` went to sleep (at `since`) or woke up. */
    struct Change {
        PhoneId phone = 0;
        bool asleep = false;
        qint64 since = 0;
    };

    void joined(PhoneId phone, qint64 nowMs);
    void left(PhoneId phone);
    /** A confirmation or a heartbeat; a change when the phone was asleep. */
    std::optional<Change> heard(PhoneId phone, qint64 nowMs);
    /** The page said it goes to the background; a change when it was awake. */
    std::optional<Change> hidden(PhoneId phone, qint64 nowMs);
    /** The phones that have been silent too long, now asleep. */
    std::vector<Change> tick(qint64 nowMs);

    bool awake(PhoneId phone) const;
    /** Since when `phone` is asleep (ms); none while awake or unknown. */
    std::optional<qint64> asleepSince(PhoneId phone) const;

private:
    struct Phone {
        qint64 lastHeard = 0;
        std::optional<qint64> asleepSince;
    };
    std::optional<Change> fallAsleep(PhoneId phone, Phone& state, qint64 at);

    QHash<PhoneId, Phone> phones_;
};
