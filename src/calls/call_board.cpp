// SPDX-License-Identifier: MIT
#include "calls/call_board.h"

#include "core/console_log.h"
#include "records/call_change.h"

#include <algorithm>
#include <tuple>

namespace {

// Keeps the venue's open calls in one sorted list, with a hash from key to call beside it. Own
// calls arrive through followOwn() and other consoles' through putOther(); both end in putRow(),
// removeRow() or a full rebuild, which keep list, hash and count of others in step. Lookups take
// the first press time from the hash and then search the list by binary search, so both must
// describe the same call. Closes and takes go out through the installed callbacks, and a close
// that cannot be sent stays in its row until resendKept().
bool shownBefore(const BoardCall& a, const BoardCall& b) {
    return std::tie(a.call->zaman(), a.owner, a.id) < std::tie(b.call->zaman(), b.owner, b.id);
}

} // namespace

// The pointer goes into the list, so it must not be kept across a change of the board.
const BoardCall* CallBoard::find(const QString& key) const {
    const int at = indexOf(key);
    return at < 0 ? nullptr : &calls()[std::size_t(at)];
}

int CallBoard::indexOf(const QString& key) const {
    const auto known = byKey_.constFind(key);
    if (known == byKey_.constEnd())
        return -1;
    // A key is "<id>" for this console's own calls, "<owner>/<id>" for the others'.
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    // "Bar/17" gives owner "Bar" and id "17"; a plain "17" gets this console's name, because own
    // rows are sorted under it too.
    const QString owner = slash < 0 ? ownName_ : key.left(slash);
    const QString id = slash < 0 ? key : key.mid(slash + 1);
    const QString& zaman = (*known)->zaman();
    const auto& rows = calls();
    const auto found =
        std::lower_bound(rows.begin(), rows.end(), std::tie(zaman, owner, id),
                         [](const BoardCall& row, const auto& at) {
                             return std::tie(row.call->zaman(), row.owner, row.id) < at;
                         });
    // The search returns the first row not before the wanted place, which may be another call.
    // This also covers a key whose row has left the list while the hash still holds it.
    if (found == rows.end() || found->id != id || found->owner != owner)
        return -1;
    return int(found - rows.begin());
}

// Needs the row while it is still in the list, since the key is read from it.
void CallBoard::forget(const BoardCall& row) {
    byKey_.remove(row.key());
    alerts_.remove(row.key());
    if (!row.own)
        --othersCount_;
}

CloseOutcome CallBoard::close(const QString& key, const QString& closer) {
    const int at = indexOf(key);
    if (at < 0)
        return CloseOutcome::AlreadyClosed;
    if (readOnly_) {
        consolelog::line(QStringLiteral("Bu ekran çağrıları yalnızca gösterir, kapatılmadı: ") +
                         key);
        return CloseOutcome::Refused;
    }
    // A copy, because closing an own call can change the list while the closer runs. The row
    // itself leaves through followOwn(), not here.
    const BoardCall row = calls()[std::size_t(at)];
    if (row.own) {
        const bool closed = ownCloser_ && ownCloser_(*row.call, closer);
        return closed ? CloseOutcome::ClosedHere : CloseOutcome::Failed;
    }
    BoardCall kept = row;
    kept.pendingCloser = closer; // sent with the close, now or when its owner returns
    // ask() gets its own copy and leaves the list untouched on false, so `at` and `kept` still
    // hold for the waiting close below.
    if (!away_.contains(row.owner) && ask(at, kept))
        return CloseOutcome::SentToOwner;
    kept.closePending = true;
    calls_.replace(at, std::move(kept));
    consolelog::line(
        QStringLiteral("Kapatma isteği bekletiliyor, %1 ulaşılamıyor: %2").arg(row.owner, row.id));
    return CloseOutcome::OwnerAway;
}

TakeAnswer CallBoard::take(const QString& key, const QString& taker) {
    const int at = indexOf(key);
    if (at < 0)
        return {TakeOutcome::AlreadyClosed, {}};
    if (readOnly_) {
        consolelog::line(QStringLiteral("Bu ekran çağrıları yalnızca gösterir, üstlenilmedi: ") +
                         key);
        return {TakeOutcome::Refused, {}};
    }
    const BoardCall& row = calls()[std::size_t(at)];
    if (row.call->isTaken())
        return {TakeOutcome::AlreadyTaken, row.call->takenBy()};
    if (row.own) {
        const CagriPtr call = row.call; // the row is replaced while the take lands
        const TakeOutcome outcome = ownTaker_ ? ownTaker_(*call, taker) : TakeOutcome::Failed;
        // Looked up again because the take may have replaced or removed the row; the answer then
        // names the current holder, or nobody if the call is gone.
        const BoardCall* now = find(key);
        return {outcome, now ? now->call->takenBy() : QString()};
    }
    // Not kept like a close: whoever is on the way learns at once that it did not reach.
    if (away_.contains(row.owner) || !takeAsker_ || !takeAsker_(row.owner, row.id, taker))
        return {TakeOutcome::OwnerAway, {}};
    return {TakeOutcome::SentToOwner, {}};
}

bool CallBoard::askOwner(int at) {
    return ask(at, calls()[std::size_t(at)]);
}

// The row is marked after the asker accepts, so a refusal changes nothing. pendingCloser stays in
// the row, so a repeated ask carries the same person. The asker must not add or remove rows
// itself, as `at` is used again afterwards.
bool CallBoard::ask(int at, BoardCall row) {
    if (!ownerAsker_ || !ownerAsker_(row.owner, row.id, row.pendingCloser))
        return false;
    row.closePending = false;
    row.state = BoardState::ClosingAsked;
    row.askedAtMs = clock_->now().toMSecsSinceEpoch();
    calls_.replace(at, std::move(row));
    return true;
}

void CallBoard::checkAsks() {
    const qint64 nowMs = clock_->now().toMSecsSinceEpoch();
    for (int at = 0; at < int(calls().size()); ++at) {
        const BoardCall& asked = calls()[std::size_t(at)];
        // An ask made at 5,000 ms is still waiting at 14,999 and is marked at 15,000. The new
        // state keeps later checks from logging it again.
        if (asked.state != BoardState::ClosingAsked || nowMs - asked.askedAtMs < confirmWaitMs)
            continue;
        BoardCall row = asked;
        row.state = BoardState::NotConfirmed;
        consolelog::line(QStringLiteral("Kapatma isteğini %1 onaylamadı, çağrı açık kalıyor: %2")
                             .arg(row.owner, row.id));
        calls_.replace(at, std::move(row));
    }
}

void CallBoard::setOwnName(const QString& name) {
    if (name == ownName_)
        return;
    ownName_ = name;
    // The owner name is part of the sort order, so own rows may have to move among ties.
    rebuildOwn(ownMirror_);
}

void CallBoard::setNamesOwners(bool names) {
    if (names == namesOwners_)
        return;
    namesOwners_ = names;
    calls_.refresh();
}

void CallBoard::setOwnLateSeconds(int seconds) {
    if (seconds == ownLateSeconds_)
        return;
    ownLateSeconds_ = seconds;
    for (int at = 0; at < int(calls().size()); ++at) {
        if (!calls()[std::size_t(at)].own)
            continue;
        BoardCall row = calls()[std::size_t(at)];
        row.lateSeconds = seconds;
        // The delay is not part of the order, so each row can be replaced in place.
        calls_.replace(at, std::move(row));
    }
}

BoardCall CallBoard::ownRow(const CagriPtr& call) const {
    BoardCall row;
    row.owner = ownName_;
    row.id = callId(*call);
    row.call = call;
    row.own = true;
    row.lateSeconds = ownLateSeconds_;
    // Looked up last: key() depends on `own`, `id` and `owner`, and would name another call before
    // they are set.
    row.alert = alerts_.value(row.key());
    return row;
}

void CallBoard::followOwn(const ListChange& change, const std::vector<CagriPtr>& list) {
    const auto named = [&](const std::vector<CagriPtr>& from) {
        return std::vector<CagriPtr>(from.begin() + change.first,
                                     from.begin() + change.first + change.count);
    };
    switch (change.kind) {
    case ListChange::Kind::Reset:
        return rebuildOwn(list);
    case ListChange::Kind::Removed:
        // The removed items are no longer in `list`, so the mirror names them. With a mirror of a,
        // b, c and a removal of one item at 1, it gives b.
        for (const CagriPtr& gone : named(ownMirror_))
            removeRow(callId(*gone));
        break;
    case ListChange::Kind::Replaced:
        // Drops calls whose id is missing from the new range; the others keep their rows and are
        // updated below.
        for (const CagriPtr& before : named(ownMirror_))
            if (std::none_of(list.begin() + change.first,
                             list.begin() + change.first + change.count,
                             [&](const CagriPtr& now) { return callId(*now) == callId(*before); }))
                removeRow(callId(*before));
        [[fallthrough]];
    case ListChange::Kind::Inserted:
        for (const CagriPtr& call : named(list))
            if (call->isActive())
                putRow(ownRow(call));
        break;
    }
    // Done last, because the cases above need the mirror as it was before the change.
    applyListChange(ownMirror_, change, list, [](const CagriPtr& call) { return call; });
}

void CallBoard::rebuildOwn(const std::vector<CagriPtr>& list) {
    // setOwnName() passes the mirror itself; assigning it to itself leaves it as it is.
    ownMirror_ = list;
    std::vector<BoardCall> rows;
    rows.reserve(calls().size() + list.size());
    byKey_.clear();
    for (const BoardCall& row : calls())
        if (!row.own)
            rows.push_back(row);
    for (const CagriPtr& call : list)
        if (call->isActive())
            rows.push_back(ownRow(call));
    std::stable_sort(rows.begin(), rows.end(), shownBefore);
    for (const BoardCall& row : rows)
        byKey_.insert(row.key(), row.call);
    // Pruned after the hash is refilled, so alerts of calls still open survive the rebuild.
    alerts_.removeIf([this](auto entry) { return !byKey_.contains(entry.key()); });
    calls_.set(std::move(rows));
}

void CallBoard::putOther(const QString& owner, const CagriPtr& call, int lateSeconds) {
    BoardCall row;
    row.owner = owner;
    row.id = callId(*call);
    row.call = call;
    row.lateSeconds = lateSeconds;
    row.alert = alerts_.value(row.key());
    // A renewed call arrives as a fresh row; without this its running ask or waiting close would
    // be lost.
    if (const BoardCall* before = find(row.key())) {
        row.state = before->state;
        row.closePending = before->closePending;
        row.askedAtMs = before->askedAtMs;
        row.pendingCloser = before->pendingCloser;
    }
    // The away set decides over the carried state, so a row marked away before its owner returned
    // becomes open again.
    if (away_.contains(owner))
        row.state = BoardState::OwnerAway;
    else if (row.state == BoardState::OwnerAway)
        row.state = BoardState::Open;
    putRow(std::move(row));
}

bool CallBoard::removeOther(const QString& owner, const QString& id) {
    return removeRow(owner + QLatin1Char('/') + id);
}

int CallBoard::removeOthersIf(const std::function<bool(const BoardCall&)>& drop) {
    // Keys are gathered first, so `drop` sees the unchanged list and an empty result tells
    // subscribers nothing.
    QSet<QString> gone;
    for (const BoardCall& row : calls())
        if (!row.own && drop(row))
            gone.insert(row.key());
    if (gone.isEmpty())
        return 0;
    const int removed =
        calls_.removeIf([&](const BoardCall& row) { return !row.own && gone.contains(row.key()); });
    for (const QString& key : gone) {
        byKey_.remove(key);
        alerts_.remove(key);
    }
    othersCount_ -= removed;
    return removed;
}

void CallBoard::setOwnerAway(const QString& owner, bool away) {
    if (away == away_.contains(owner))
        return;
    if (away)
        away_.insert(owner);
    else
        away_.remove(owner);
    for (int at = 0; at < int(calls().size()); ++at) {
        BoardCall row = calls()[std::size_t(at)];
        if (row.own || row.owner != owner)
            continue;
        // A close it was asked for and never confirmed is kept, and asked again on its return.
        if (away &&
            (row.state == BoardState::ClosingAsked || row.state == BoardState::NotConfirmed))
            row.closePending = true;
        row.state = away ? BoardState::OwnerAway : BoardState::Open;
        calls_.replace(at, std::move(row));
    }
    // Runs after the loop, which would otherwise set the newly asked rows back to Open, and after
    // the owner left the away set, since resendKept() skips owners in it.
    if (!away)
        resendKept(owner);
}

void CallBoard::resendKept(const QString& owner) {
    for (int at = 0; at < int(calls().size()); ++at) {
        const BoardCall& row = calls()[std::size_t(at)];
        // A close that fails to go out keeps its flag and is tried at the next call. A sent one is
        // replaced in place, so the loop index stays right.
        if (row.closePending && (owner.isEmpty() || row.owner == owner) &&
            !away_.contains(row.owner))
            askOwner(at);
    }
}

bool CallBoard::setAlert(const QString& key, const CallAlert& alert) {
    const int at = indexOf(key);
    if (at < 0)
        return false;
    // Stored even when the row already shows it, because rows made later by ownRow() or putOther()
    // read their alert from here. An unknown key stores nothing.
    alerts_.insert(key, alert);
    if (calls()[std::size_t(at)].alert == alert)
        return true;
    BoardCall row = calls()[std::size_t(at)];
    row.alert = alert;
    calls_.replace(at, std::move(row));
    return true;
}

void CallBoard::putRow(BoardCall row) {
    const int at = indexOf(row.key());
    if (at >= 0) {
        // Same call, same first press: the place is the same; only the row is new.
        if (calls()[std::size_t(at)] == row)
            return;
        byKey_.insert(row.key(), row.call);
        calls_.replace(at, std::move(row));
        return;
    }
    const auto& rows = calls();
    const int place =
        int(std::upper_bound(rows.begin(), rows.end(), row, shownBefore) - rows.begin());
    if (!row.own)
        ++othersCount_;
    // Entered before the list changes, so a subscriber told of the new row can already find it by
    // key.
    byKey_.insert(row.key(), row.call);
    calls_.insert(place, {std::move(row)});
}

bool CallBoard::removeRow(const QString& key) {
    const int at = indexOf(key);
    if (at < 0)
        return false;
    // Comes before the removal, which would leave this reference dangling.
    forget(calls()[std::size_t(at)]);
    calls_.removeAt(at);
    return true;
}
