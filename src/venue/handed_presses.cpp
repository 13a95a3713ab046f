// SPDX-License-Identifier: MIT
#include "venue/handed_presses.h"

#include <algorithm>
#include <utility>

// Keeps handed presses in a vector whose front is the oldest, and moves them out again when they
// overflow, fall due or are all taken, while confirm() simply drops them. Whoever receives a
// returned press is then its only holder. due() and nextDueMs() look from the front, so presses
// must be added in order of due time.
std::vector<HandedPresses::Press> HandedPresses::add(Press press) {
    presses_.push_back(std::move(press));
    std::vector<Press> over;
    while (presses_.size() > capacity_) {
        over.push_back(std::move(presses_.front()));
        presses_.erase(presses_.begin());
    }
    return over;
}

int HandedPresses::confirm(const QString& owner, const QStringList& counted) {
    const auto kept = std::remove_if(presses_.begin(), presses_.end(), [&](const Press& press) {
        return press.owner == owner && counted.contains(press.key);
    });
    const int confirmed = int(presses_.end() - kept);
    presses_.erase(kept, presses_.end());
    return confirmed;
}

std::vector<HandedPresses::Press> HandedPresses::due(qint64 nowMs) {
    // Stops at the first press still in the future; one with dueMs equal to nowMs is already due.
    // With due times 100, 200, 300 and nowMs 200, the first two are returned.
    const auto late = std::find_if(presses_.begin(), presses_.end(),
                                   [&](const Press& press) { return press.dueMs > nowMs; });
    std::vector<Press> found(std::make_move_iterator(presses_.begin()),
                             std::make_move_iterator(late));
    presses_.erase(presses_.begin(), late);
    return found;
}

qint64 HandedPresses::nextDueMs() const {
    return presses_.empty() ? 0 : presses_.front().dueMs;
}

std::vector<HandedPresses::Press> HandedPresses::takeAll() {
    return std::exchange(presses_, {});
}
