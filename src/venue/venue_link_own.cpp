// SPDX-License-Identifier: MIT
// VenueLink: this console's open calls, retained under its own name for the other consoles.
#include "venue/venue_link.h"

#include "calls/call_controller.h"
#include "venue/mqtt_client.h"
#include "venue/venue_messages.h"
#include "venue/venue_topics.h"

#include <QSet>

#include <algorithm>

namespace {

// The key of lastPress_. receiveCall(), receiveRenew() and routePress() build it in the same form,
// and marks are found only while they agree.
QString pairOf(const Cagri& call) {
    return call.butonkodu() + QLatin1Char('-') + call.tus();
}

} // namespace

// A row that comes onto the board by its own change, or whose presses rose, is a press of now;
// a reset (the list read again, a new name in the venue) is none, and neither is a new late
// threshold.
void VenueLink::followBoard(const ListChange& change) {
    const auto& rows = calls_.board.calls();
    const auto seen = [](const BoardCall& row) {
        return SeenRow{row.own ? row.id : QString(), row.call->count()};
    };
    const auto named = [&](const auto& from) {
        return std::vector<SeenRow>(from.begin() + change.first,
                                    from.begin() + change.first + change.count);
    };
    // What the rows a removal or a replacement names were before it.
    const bool wasThere =
        change.kind == ListChange::Kind::Removed || change.kind == ListChange::Kind::Replaced;
    const std::vector<SeenRow> before = wasThere ? named(seenRows_) : std::vector<SeenRow>();
    applyListChange(seenRows_, change, rows, seen);
    if (!client_)
        return;
    switch (change.kind) {
    case ListChange::Kind::Reset:
        return publishAllOwn();
    case ListChange::Kind::Removed:
        for (const SeenRow& gone : before)
            if (!gone.ownId.isEmpty())
                clearOwn(gone.ownId);
        return;
    case ListChange::Kind::Inserted:
    case ListChange::Kind::Replaced:
        for (int i = 0; i < change.count; ++i) {
            const BoardCall& row = rows[std::size_t(change.first + i)];
            if (!row.own)
                continue;
            const bool pressed = before.empty() || before[std::size_t(i)].ownId != row.id ||
                                 before[std::size_t(i)].count < row.call->count();
            if (pressed)
                followPress(row);
            else
                publishOwn(row);
        }
        return;
    }
}

void VenueLink::followPress(const BoardCall& row) {
    const qint64 nowMs = clock_.now().toMSecsSinceEpoch();
    const QString heardBy = renewingFor_.isEmpty() ? consoleId() : renewingFor_;
    heardBy_.insert(row.id, heardBy);
    pressedAt_.insert(row.id, isoDateTimeText(clock_.now()));
    ledger_.mark(pairOf(*row.call), heardBy, nowMs);
    publishOwn(row);
    // A press of a call being handed over goes the same way.
    if (handovers_.contains(row.id))
        resolveRace(row.call->butonkodu(), row.call->tus());
}

QByteArray VenueLink::stateOf(const BoardCall& row) const {
    constexpr int maxLate = 100 * 24 * 3600;
    return venuemsg::encodeCallState(*row.call, std::clamp(row.lateSeconds, 0, maxLate),
                                     heardBy_.value(row.id, consoleId()), pressedAt_.value(row.id),
                                     countedFor_.value(row.id));
}

void VenueLink::publishOwn(const BoardCall& row) {
    QByteArray state = stateOf(row);
    const auto known = published_.constFind(row.id);
    if (known != published_.constEnd() && *known == state)
        return;
    published_.insert(row.id, state);
    if (connected_)
        client_->publish(topics_->call(row.id), state, true);
}

void VenueLink::republishOwn(const QString& id) {
    if (const BoardCall* row = calls_.board.find(id); row && row->own)
        publishOwn(*row);
}

void VenueLink::clearOwn(const QString& id) {
    heardBy_.remove(id);
    pressedAt_.remove(id);
    countedFor_.remove(id);
    handovers_.remove(id);
    if (!published_.remove(id))
        return;
    // An empty retained message removes the retained one: every console drops the card.
    if (connected_)
        client_->publish(topics_->call(id), {}, true);
}

void VenueLink::publishAllOwn() {
    if (!client_)
        return;
    QSet<QString> open;
    for (const BoardCall& row : calls_.board.calls()) {
        if (!row.own)
            continue;
        open.insert(row.id);
        publishOwn(row);
    }
    const QStringList ids = published_.keys();
    for (const QString& id : ids)
        if (!open.contains(id))
            clearOwn(id);
}

// If published_ holds a with 2 presses and b, and the broker held a with 1 press and c, then a and
// b are sent and c is cleared. A call the broker did not have compares as an empty value, so it
// counts as different. connected_ is not tested: finishResync() comes here only during a
// resynchronisation, which ends with the connection.
void VenueLink::resyncOwn() {
    // What changed while the broker was away: ours as they are now, and none we closed.
    for (auto it = published_.constBegin(); it != published_.constEnd(); ++it)
        if (retainedOwn_.value(it.key()) != it.value())
            client_->publish(topics_->call(it.key()), it.value(), true);
    for (auto it = retainedOwn_.constBegin(); it != retainedOwn_.constEnd(); ++it)
        if (!published_.contains(it.key()))
            client_->publish(topics_->call(it.key()), {}, true);
    retainedOwn_.clear();
}
