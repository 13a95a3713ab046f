// SPDX-License-Identifier: MIT
// VenueLink: which consoles are there: their presence, their beats, and this console's own.
#include "venue/venue_link.h"

#include "core/console_log.h"
#include "venue/mqtt_client.h"
#include "venue/venue_messages.h"
#include "venue/venue_topics.h"

namespace {

// A console that says it beats is gone once silent for this many of its beats.
constexpr double beatsOfSilence = 2.5;

} // namespace

void VenueLink::receivePresence(const QString& topic, const QString& console,
                                const QByteArray& payload, bool retained) {
    if (console == topics_->me()) {
        if (!retained && resyncing_ && venuemsg::decodePresence(payload).ok())
            finishResync();
        return;
    }
    if (payload.isEmpty()) {
        beats_.remove(console);
        return others_.setPresence(console, std::nullopt);
    }
    const Result<venuemsg::Presence> presence = venuemsg::decodePresenceState(payload);
    if (!presence.ok())
        return refuse(topic, presence.error(), console);
    const bool wasOnline = others_.isOnline(console);
    if (presence->online && presence->beatMs > 0)
        beats_.insert(console, Beats{presence->beatMs, clock_.now().toMSecsSinceEpoch()});
    else
        beats_.remove(console);
    if (!retained && wasOnline != presence->online)
        consolelog::line((presence->online ? QStringLiteral("Konsol çevrimiçi: ")
                                           : QStringLiteral("Konsol çevrimdışı: ")) +
                         console);
    others_.setPresence(console, presence->online);
    // Back: it is trusted again, and what was taken here of its tables meanwhile goes to it.
    if (!wasOnline && presence->online) {
        const QString prefix = console + QLatin1Char('/');
        unconfirmed_.removeIf([&](const QString& key) { return key.startsWith(prefix); });
        if (!resyncing_)
            resolveAllRaces();
    }
}

void VenueLink::beat() {
    if (connected_)
        client_->publish(topics_->presence(), venuemsg::encodePresence(true, timings_.beatMs),
                         false);
    checkSilence();
}

void VenueLink::checkSilence() {
    const qint64 nowMs = clock_.now().toMSecsSinceEpoch();
    for (auto it = beats_.begin(); it != beats_.end();) {
        if (nowMs - it->lastMs <= qint64(it->beatMs * beatsOfSilence)) {
            ++it;
            continue;
        }
        consolelog::line(QStringLiteral("Konsol sessiz, çevrimdışı sayıldı: ") + it.key());
        others_.setPresence(it.key(), false);
        it = beats_.erase(it);
    }
}
