// SPDX-License-Identifier: MIT
#include "venue/other_calls.h"

#include <algorithm>
#include <tuple>

namespace {

// Holds the calls of other consoles in one sorted list, with a key set and a count per owner
// beside it so that accepts() can judge limits without a search. Calls enter through put() and
// leave through remove(), a resync or clear(); presence is kept apart from them. A resync marks
// all kept calls with beginResync(), lets put() confirm those that are announced again, and drops
// the rest in endResync(). Changes that listeners can see end in changed.notify().
bool shownBefore(const SharedCall& a, const SharedCall& b) {
    return std::tie(a.call->zaman(), a.owner, a.id) < std::tie(b.call->zaman(), b.owner, b.id);
}

} // namespace

std::vector<SharedCall>::iterator OtherCalls::at(const QString& owner, const QString& id) {
    return std::find_if(calls_.begin(), calls_.end(), [&](const SharedCall& shared) {
        return shared.owner == owner && shared.id == id;
    });
}

// The pointer leads into calls_ and holds only until the list next changes. The cast merely reuses
// at(), which modifies nothing.
const SharedCall* OtherCalls::find(const QString& owner, const QString& id) const {
    const auto found = const_cast<OtherCalls*>(this)->at(owner, id);
    return found == calls_.end() ? nullptr : &*found;
}

std::vector<SharedCall> OtherCalls::ofPair(const QString& code, const QString& tus) const {
    std::vector<SharedCall> found;
    for (const SharedCall& shared : calls_)
        if (shared.call->butonkodu() == code && shared.call->tus() == tus)
            found.push_back(shared);
    return found;
}

// A call already kept is accepted even at the limits, so its updates still get through; only a new
// one needs room in both the total and its owner's share.
bool OtherCalls::accepts(const QString& owner, const QString& id) const {
    if (keys_.contains(keyOf(owner, id)))
        return true;
    return qsizetype(calls_.size()) < limits_.total && perOwner_.value(owner) < limits_.perConsole;
}

OtherCalls::Put OtherCalls::put(SharedCall call) {
    if (!accepts(call.owner, call.id))
        return Put::Refused;
    // Done before the comparison, so that an unchanged call also counts as confirmed and survives
    // endResync().
    unconfirmed_.remove(keyOf(call.owner, call.id));
    const auto existing = at(call.owner, call.id);
    Put outcome = Put::New;
    if (existing != calls_.end()) {
        if (*existing == call)
            return Put::Same;
        // A count going from 2 to 3 is Renewed; any other difference, such as 3 to 2, is Changed.
        // It is read before the erase, which destroys the old entry.
        outcome = call.call->count() > existing->call->count() ? Put::Renewed : Put::Changed;
        calls_.erase(existing);
    } else {
        keys_.insert(keyOf(call.owner, call.id));
        ++perOwner_[call.owner];
    }
    // Inserted afresh even for an update, because a new time may move the call to another place in
    // the order.
    calls_.insert(std::upper_bound(calls_.begin(), calls_.end(), call, shownBefore),
                  std::move(call));
    changed.notify();
    return outcome;
}

bool OtherCalls::remove(const QString& owner, const QString& id) {
    const auto existing = at(owner, id);
    if (existing == calls_.end())
        return false;
    // Must come before the erase, as it reads the owner and id from the entry.
    forget(*existing);
    calls_.erase(existing);
    changed.notify();
    return true;
}

// An empty `online` removes what is known of the console, after which isOnline() answers true
// again. Repeating a known value notifies nobody.
void OtherCalls::setPresence(const QString& console, std::optional<bool> online) {
    const bool known = online_.contains(console);
    if (!online) {
        if (known) {
            online_.remove(console);
            changed.notify();
        }
        return;
    }
    if (known && online_.value(console) == *online)
        return;
    online_.insert(console, *online);
    changed.notify();
}

bool OtherCalls::isOnline(const QString& console) const {
    return online_.value(console, true);
}

// Joins consoles with a known presence and owners of kept calls, so one that has only calls is
// listed too, and each name once.
QStringList OtherCalls::consoles() const {
    QSet<QString> names(online_.keyBegin(), online_.keyEnd());
    for (const SharedCall& shared : calls_)
        names.insert(shared.owner);
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted;
}

void OtherCalls::beginResync() {
    unconfirmed_.clear();
    for (const SharedCall& shared : calls_)
        unconfirmed_.insert(keyOf(shared.owner, shared.id));
}

// Updates only the key set and the owner's count; the caller erases the call itself. An owner's
// last call takes its entry out of the map.
void OtherCalls::forget(const SharedCall& call) {
    keys_.remove(keyOf(call.owner, call.id));
    if (--perOwner_[call.owner] <= 0)
        perOwner_.remove(call.owner);
}

int OtherCalls::endResync() {
    const auto gone = std::remove_if(calls_.begin(), calls_.end(), [&](const SharedCall& shared) {
        return unconfirmed_.contains(keyOf(shared.owner, shared.id));
    });
    for (auto it = gone; it != calls_.end(); ++it)
        forget(*it);
    const int dropped = int(calls_.end() - gone);
    calls_.erase(gone, calls_.end());
    unconfirmed_.clear();
    if (dropped > 0)
        changed.notify();
    return dropped;
}

void OtherCalls::clear() {
    if (calls_.empty() && online_.isEmpty())
        return;
    calls_.clear();
    keys_.clear();
    perOwner_.clear();
    online_.clear();
    unconfirmed_.clear();
    changed.notify();
}
