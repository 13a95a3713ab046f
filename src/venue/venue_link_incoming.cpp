// SPDX-License-Identifier: MIT
// VenueLink: what the broker brings: other consoles' calls and presence, closes and presses.
#include "venue/venue_link.h"

#include "calls/call_controller.h"
#include "core/console_log.h"
#include "venue/venue_messages.h"
#include "venue/venue_topics.h"

#include <algorithm>

// The way in for each message within the size limit. The topic alone decides the handler and names
// the console and call; the payload is decoded there. A message that comes after stop() finds no
// topics_ and is dropped.
void VenueLink::receive(const QString& topic, const QByteArray& payload, bool retained) {
    if (!topics_)
        return;
    const std::optional<VenueTopics::Topic> parsed = topics_->parse(topic);
    if (!parsed)
        return refuse(topic, QStringLiteral("beklenmeyen konu"));
    switch (parsed->kind) {
    case VenueTopics::Topic::Kind::Call:
        return receiveCall(topic, parsed->console, parsed->callId, payload, retained);
    case VenueTopics::Topic::Kind::Presence:
        return receivePresence(topic, parsed->console, payload, retained);
    case VenueTopics::Topic::Kind::Close:
        return receiveClose(topic, parsed->callId, payload);
    case VenueTopics::Topic::Kind::Renew:
        return receiveRenew(topic, parsed->callId, payload);
    }
}

void VenueLink::refuse(const QString& topic, const QString& why) const {
    // The topic is shown as far as it can be read; it is outside input, so kept short.
    consolelog::line(
        QStringLiteral("Aracıdan gelen ileti yok sayıldı (%1): %2").arg(topic.left(200), why));
}

void VenueLink::receiveCall(const QString& topic, const QString& owner, const QString& id,
                            const QByteArray& payload, bool retained) {
    // What the broker says about our own calls does not change them. Outside a resynchronisation,
    // or without the retained flag, it is the echo of our own publishing and is dropped.
    if (owner == topics_->me()) {
        // Our own, as the broker kept it: compared with what we hold once the resync ends.
        if (resyncing_ && retained)
            retainedOwn_.insert(id, payload);
        return;
    }
    // An empty payload is how a retained call is cleared. remove() is false for a call not held
    // here, so clearing an unknown one gives no console line.
    if (payload.isEmpty()) {
        if (others_.remove(owner, id))
            consolelog::line(
                QStringLiteral("Diğer konsolun çağrısı kapandı: %1 %2").arg(owner, id));
        return;
    }
    const Result<venuemsg::CallState> state = venuemsg::decodeCallState(payload);
    if (!state.ok())
        return refuse(topic, state.error());
    // Later messages name the call by its topic alone. A payload with another id would be stored
    // under a name that does not fit it, so it is refused before put().
    if (callId(*state->call) != id)
        return refuse(topic, QStringLiteral("çağrı kimliği konuyla uyuşmuyor"));
    const Cagri& call = *state->call;
    const OtherCalls::Put put =
        others_.put(SharedCall{owner, id, state->call, state->lateSeconds, state->heardBy});
    // Calls that were open before we connected are stored without sound, mark or console line;
    // otherwise joining a venue with ten open calls would give ten alerts. finishResync() settles
    // the races for them in one pass.
    if (retained || resyncing_)
        return;
    if (put == OtherCalls::Put::New || put == OtherCalls::Put::Renewed) {
        consolelog::line(
            QStringLiteral("Diğer konsolun çağrısı: %1 %2 (%3)").arg(owner, id).arg(call.count()));
        // Lets routePress() recognise the same press from our own receiver. If another console
        // heard it at 0 ms and our receiver passes it on at 800 ms, the source differs and 800 is
        // below 3000, so it is not counted again.
        markPress(call.butonkodu() + QLatin1Char('-') + call.tus(), state->heardBy,
                  clock_.now().toMSecsSinceEpoch());
        // The alert follows every call on screen; a press heard here was heard already.
        if (state->heardBy != topics_->me())
            calls_.playSound();
    }
    // Only a new call can give a pair a second holder; a renewal adds presses to a call that has
    // been through this already.
    if (put == OtherCalls::Put::New)
        resolveRace(call.butonkodu(), call.tus());
}

void VenueLink::receivePresence(const QString& topic, const QString& console,
                                const QByteArray& payload, bool retained) {
    // Only the live echo of what onConnected() published ends the resynchronisation. A retained
    // copy may be left from an earlier connection and arrive before the retained calls, which
    // would end it too early.
    if (console == topics_->me()) {
        if (!retained && resyncing_ && venuemsg::decodePresence(payload).ok())
            finishResync();
        return;
    }
    // A cleared presence is neither online nor offline: the console's entry is given no value.
    if (payload.isEmpty())
        return others_.setPresence(console, std::nullopt);
    const Result<bool> online = venuemsg::decodePresence(payload);
    if (!online.ok())
        return refuse(topic, online.error());
    // Compared before setPresence() overwrites the old value. Retained presences tell how things
    // stood when we connected, so they give no line.
    if (!retained && others_.isOnline(console) != *online)
        consolelog::line((*online ? QStringLiteral("Konsol çevrimiçi: ")
                                  : QStringLiteral("Konsol çevrimdışı: ")) +
                         console);
    others_.setPresence(console, *online);
}

// The list can hold closed calls too, so an id that matches is not enough. The result is null when
// the call is unknown or no longer open, and both callers must test it.
CagriPtr VenueLink::ownOpenCall(const QString& id) const {
    const auto& calls = calls_.callList();
    const auto found = std::find_if(calls.begin(), calls.end(), [&](const CagriPtr& call) {
        return call->isActive() && callId(*call) == id;
    });
    return found == calls.end() ? nullptr : *found;
}

// A request delivered twice needs no list of ids, unlike a press: once the first has closed the
// call, the second finds none open and only gives a line.
void VenueLink::receiveClose(const QString& topic, const QString& id, const QByteArray& payload) {
    const Result<venuemsg::CloseRequest> request = venuemsg::decodeClose(payload);
    if (!request.ok())
        return refuse(topic, request.error());
    const CagriPtr call = ownOpenCall(id);
    if (!call) {
        consolelog::line(QStringLiteral("Kapatma isteği yok sayıldı, çağrı bu konsolda açık "
                                        "değil: %1 (%2)")
                             .arg(id, request->by));
        return;
    }
    consolelog::line(QStringLiteral("Kapatma isteği: %1 (%2)").arg(id, request->by));
    calls_.closeCall(call->butonkodu(), call->tus());
}

void VenueLink::receiveRenew(const QString& topic, const QString& id, const QByteArray& payload) {
    const Result<venuemsg::RenewRequest> request = venuemsg::decodeRenew(payload);
    if (!request.ok())
        return refuse(topic, request.error());
    // The sender's name is part of the key, so press ids need to be unique only within one
    // console. The id is kept before the call is looked up, so a request that is ignored further
    // down is also ignored when it comes again.
    if (!countedPresses_.add(request->by + QLatin1Char('/') + request->press))
        return; // the broker delivered it again: it was counted
    const CagriPtr call = ownOpenCall(id);
    if (!call) {
        consolelog::line(QStringLiteral("Basış yok sayıldı, çağrı bu konsolda açık değil: "
                                        "%1 (%2)")
                             .arg(id, request->by));
        return;
    }
    const QString pair = call->butonkodu() + QLatin1Char('-') + call->tus();
    // A single press is dropped when another console's receiver was marked for the pair less than
    // 3 seconds ago. Carried presses skip this test: resolveRace() has already taken off the one
    // that both consoles heard, and testing again would lose the rest.
    if (!request->carried && isSamePress(pair, request->by, clock_.now().toMSecsSinceEpoch())) {
        consolelog::line(QStringLiteral("Aynı basış iki alıcıdan geldi, bir kez sayıldı: %1 (%2)")
                             .arg(pair, request->by));
        return;
    }
    // Set only around this call, so that followFeed(), run from within it, records the sender as
    // the one who heard the press. The published state then names the sender, and its
    // receiveCall() plays no second alert.
    renewingFor_ = request->by;
    calls_.renewFromElsewhere(call->butonkodu(), call->tus(), request->presses);
    renewingFor_.clear();
}
