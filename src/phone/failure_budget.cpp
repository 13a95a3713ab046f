// SPDX-License-Identifier: MIT
#include "phone/failure_budget.h"

namespace {

// Counts failures in a sliding minute, with one queue of times per address and one for the total.
// Old times are dropped from the front, which relies on noteFailure() being given times that do
// not run backwards.
constexpr qint64 minuteMs = 60 * 1000;

// The bound is inclusive: a failure at 5000 ms no longer counts at 65000 ms.
void dropOlder(std::deque<qint64>& times, qint64 sinceMs) {
    while (!times.empty() && times.front() <= sinceMs)
        times.pop_front();
}

} // namespace

bool FailureBudget::exhausted(const QString& peer, qint64 nowMs) {
    dropOlder(allFailures_, nowMs - minuteMs);
    if (int(allFailures_.size()) >= total_)
        return true;
    auto it = failures_.find(peer);
    if (it == failures_.end())
        return false;
    dropOlder(*it, nowMs - minuteMs);
    if (it->empty()) {
        failures_.erase(it);
        return false;
    }
    return int(it->size()) >= perAddress_;
}

void FailureBudget::noteFailure(const QString& peer, qint64 nowMs) {
    // Sweeps only when a new address meets a full map; back() is an address's latest failure, so a
    // recent one keeps its entry.
    if (!failures_.contains(peer) && failures_.size() >= 2 * total_)
        for (auto it = failures_.begin(); it != failures_.end();)
            it = (it->empty() || it->back() <= nowMs - minuteMs) ? failures_.erase(it) : ++it;
    failures_[peer].push_back(nowMs);
    allFailures_.push_back(nowMs);
}
