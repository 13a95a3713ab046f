// SPDX-License-Identifier: MIT
#include "routing/call_routing.h"

#include <algorithm>

namespace {

// An `after` of zero or less never passes, which is how a stage is turned off. The limit itself
// counts: 60 s has passed once `nowMs` is 60000 ms beyond `since`.
bool passed(qint64 since, qint64 nowMs, std::chrono::seconds after) {
    return after.count() > 0 && nowMs - since >= after.count() * 1000;
}

} // namespace

void CallRouting::arrived(const QString& key, qint64 nowMs) {
    // QHash::insert replaces an existing value, so without this test a repeated arrival would
    // restart the call's clock and clear its alert and phone sets.
    if (!calls_.contains(key))
        calls_.insert(key, Call{nowMs, {}, {}, {}});
}

void CallRouting::left(const QString& key) {
    calls_.remove(key);
}

void CallRouting::forgetUnless(const std::function<bool(const QString& key)>& open) {
    calls_.removeIf([&](auto entry) { return !open(entry.key()); });
}

void CallRouting::alerted(const QString& key, const std::vector<PhoneId>& phones) {
    const auto found = calls_.find(key);
    if (found == calls_.end())
        return;
    // The size is tested before each insert, so the set stops at phonesKept. A phone left out here
    // cannot count as having the call in next().
    for (PhoneId phone : phones)
        if (found->alerted.size() < phonesKept)
            found->alerted.insert(phone);
}

bool CallRouting::confirmed(const QString& key, PhoneId phone) {
    const auto found = calls_.find(key);
    if (found == calls_.end())
        return false;
    // A phone that was never alerted is stored too, but next() counts only phones found in both
    // sets. The answer is true even when the set is full.
    if (found->havers.size() < phonesKept)
        found->havers.insert(phone);
    return true;
}

void CallRouting::phoneLeft(PhoneId phone) {
    // Still alerted: a page that comes back is the same phone, rung for the same calls.
    for (Call& call : calls_)
        call.havers.remove(phone);
}

std::optional<CallAlert> CallRouting::next(const Call& call, qint64 nowMs,
                                           const EscalationTimes& times, bool taken) const {
    if (taken)
        return std::nullopt;
    // Works on a copy, so that the comparison at the end can tell whether anything changed; tick()
    // stores the result.
    CallAlert alert = call.alert;
    const bool someoneHasIt = call.alerted.intersects(call.havers);
    if (watching_ && !alert.noPhone && !someoneHasIt && nowMs - call.since >= confirmMs)
        alert.noPhone = true;
    if (alert.noPhone && someoneHasIt)
        alert.noPhone = false; // a phone of its section came back; the call stays escalated
    // Needs `noPhone` settled first: a call still unconfirmed at 5000 ms goes to every phone in
    // the same tick, without waiting for `times.everyone`.
    if (alert.level == AlertLevel::Section &&
        (alert.noPhone || passed(call.since, nowMs, times.everyone)))
        alert.level = AlertLevel::Everyone;
    // Tested whatever the level, so a late tick can take a call from Section straight to Managers.
    // No step here lowers a level.
    if (passed(call.since, nowMs, times.managers))
        alert.level = AlertLevel::Managers;
    if (alert == call.alert)
        return std::nullopt;
    return alert;
}

CallRouting::Tick CallRouting::tick(qint64 nowMs, const EscalationTimes& times,
                                    const IsTaken& isTaken) {
    Tick result;
    for (auto it = calls_.begin(); it != calls_.end(); ++it)
        if (const auto raised = next(*it, nowMs, times, isTaken(it.key()))) {
            // The old alert is copied out before the next line overwrites it.
            result.raised.push_back({it.key(), *raised, it->alert});
            it->alert = *raised;
        }
    // QHash iterates in no defined order; sorting by key makes the result repeatable.
    std::sort(result.raised.begin(), result.raised.end(),
              [](const Raised& a, const Raised& b) { return a.key < b.key; });
    // Runs after the loop has stored the new alerts, so a call escalated in this tick already
    // counts as waiting.
    result.repeatAlert = repeatDue(nowMs, isTaken);
    return result;
}

// One repeat for all the calls that wait escalated, every repeatMs from the first of them.
bool CallRouting::repeatDue(qint64 nowMs, const IsTaken& isTaken) {
    const bool waiting = std::any_of(calls_.keyValueBegin(), calls_.keyValueEnd(), [&](auto entry) {
        return entry.second.alert.escalated() && !isTaken(entry.first);
    });
    if (!waiting) {
        // With no last time kept, the next call to wait escalated is due at once instead of
        // waiting out an old interval.
        lastRepeat_.reset();
        return false;
    }
    if (lastRepeat_ && nowMs - *lastRepeat_ < repeatMs)
        return false;
    // Counted from the tick that fired, not from a fixed grid: after a repeat at 0, a tick at
    // 10500 repeats and the next is due from 20500.
    lastRepeat_ = nowMs;
    return true;
}

CallAlert CallRouting::alertOf(const QString& key) const {
    const auto found = calls_.constFind(key);
    return found == calls_.constEnd() ? CallAlert{} : found->alert;
}

QSet<PhoneId> CallRouting::havers(const QString& key) const {
    const auto found = calls_.constFind(key);
    return found == calls_.constEnd() ? QSet<PhoneId>{} : found->havers;
}

bool CallRouting::alertedFor(const QString& key, PhoneId phone) const {
    const auto found = calls_.constFind(key);
    return found != calls_.constEnd() && found->alerted.contains(phone);
}
