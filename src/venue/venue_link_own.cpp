// SPDX-License-Identifier: MIT
// VenueLink: this console's open calls, retained under its own name for the other consoles.
#include "venue/venue_link.h"

#include "calls/call_controller.h"
#include "settings/settings_controller.h"
#include "venue/mqtt_client.h"
#include "venue/venue_messages.h"
#include "venue/venue_topics.h"

#include <QSet>

#include <algorithm>

namespace {

QString pairOf(const Cagri& call) {
    return call.butonkodu() + QLatin1Char('-') + call.tus();
}

} // namespace

void VenueLink::followFeed(const CallChange& change) {
    if (!client_)
        return;
    const qint64 nowMs = clock_.now().toMSecsSinceEpoch();
    switch (change.kind) {
    case CallChange::Kind::Opened:
    case CallChange::Kind::Renewed: {
        const QString id = callId(*change.call);
        const QString heardBy = renewingFor_.isEmpty() ? consoleId() : renewingFor_;
        heardBy_.insert(id, heardBy);
        pressedAt_.insert(id, isoDateTimeText(clock_.now()));
        ledger_.mark(pairOf(*change.call), heardBy, nowMs);
        publishOwn(change.call);
        // A press of a call being handed over goes the same way.
        if (handovers_.contains(id))
            resolveRace(change.call->butonkodu(), change.call->tus());
        return;
    }
    case CallChange::Kind::Taken:
        publishOwn(change.call);
        return;
    case CallChange::Kind::Closed:
        clearOwn(callId(*change.call));
        return;
    case CallChange::Kind::Reloaded:
        publishAllOwn();
        return;
    }
}

QByteArray VenueLink::stateOf(const Cagri& call) const {
    constexpr qint64 maxLate = 100LL * 24 * 3600;
    const qint64 late =
        std::clamp<qint64>(settingsController_.selectedGecikme().count(), 0, maxLate);
    const QString id = callId(call);
    return venuemsg::encodeCallState(call, int(late), heardBy_.value(id, consoleId()),
                                     pressedAt_.value(id), countedFor_.value(id));
}

void VenueLink::publishOwn(const CagriPtr& call) {
    const QString id = callId(*call);
    QByteArray state = stateOf(*call);
    const auto known = published_.constFind(id);
    if (known != published_.constEnd() && *known == state)
        return;
    published_.insert(id, state);
    if (connected_)
        client_->publish(topics_->call(id), state, true);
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
    for (const CagriPtr& call : calls_.callList()) {
        if (!call->isActive())
            continue;
        open.insert(callId(*call));
        publishOwn(call);
    }
    const QStringList ids = published_.keys();
    for (const QString& id : ids)
        if (!open.contains(id))
            clearOwn(id);
}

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
