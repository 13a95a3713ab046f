// SPDX-License-Identifier: MIT
#include "routing/phone_presence.h"

// Joining again replaces the entry, so the phone starts awake with a fresh silence clock.
void PhonePresence::joined(PhoneId phone, qint64 nowMs) {
    phones_.insert(phone, Phone{nowMs, std::nullopt});
}

void PhonePresence::left(PhoneId phone) {
    phones_.remove(phone);
}

std::optional<PhonePresence::Change> PhonePresence::heard(PhoneId phone, qint64 nowMs) {
    const auto found = phones_.find(phone);
    if (found == phones_.end())
        return std::nullopt;
    // Renewed for an awake phone too, since tick() measures silence from here.
    found->lastHeard = nowMs;
    if (!found->asleepSince)
        return std::nullopt;
    found->asleepSince.reset();
    return Change{phone, false, nowMs};
}

std::optional<PhonePresence::Change> PhonePresence::hidden(PhoneId phone, qint64 nowMs) {
    const auto found = phones_.find(phone);
    if (found == phones_.end())
        return std::nullopt;
    // `lastHeard` stays as it was; a later tick() may find the phone silent, but it is asleep
    // already and is not reported twice.
    return fallAsleep(phone, *found, nowMs);
}

std::vector<PhonePresence::Change> PhonePresence::tick(qint64 nowMs) {
    std::vector<Change> changes;
    // Sleep is dated from the last sign of life, not from the tick: last heard at 1000, a tick at
    // 13500 reports `since` 1000.
    for (auto it = phones_.begin(); it != phones_.end(); ++it)
        if (nowMs - it->lastHeard >= silentMs)
            if (const auto change = fallAsleep(it.key(), *it, it->lastHeard))
                changes.push_back(*change);
    return changes;
}

// The first cause of a sleep sets its time, and later ones change nothing until heard() clears it.
std::optional<PhonePresence::Change> PhonePresence::fallAsleep(PhoneId phone, Phone& state,
                                                               qint64 at) {
    if (state.asleepSince)
        return std::nullopt;
    state.asleepSince = at;
    return Change{phone, true, at};
}

bool PhonePresence::awake(PhoneId phone) const {
    const auto found = phones_.constFind(phone);
    return found != phones_.constEnd() && !found->asleepSince;
}

// None alone does not mean awake, as an unknown phone gives it too; awake() tells the two apart.
std::optional<qint64> PhonePresence::asleepSince(PhoneId phone) const {
    const auto found = phones_.constFind(phone);
    return found == phones_.constEnd() ? std::nullopt : found->asleepSince;
}
