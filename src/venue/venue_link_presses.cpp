// SPDX-License-Identifier: MIT
// VenueLink: where a press is counted, one press heard twice, and two consoles with one call.
#include "venue/venue_link.h"

#include "calls/call_controller.h"
#include "core/console_log.h"
#include "venue/mqtt_client.h"
#include "venue/venue_messages.h"
#include "venue/venue_topics.h"

#include <algorithm>
#include <tuple>

namespace {

// Two receivers that hear one press pass it on within this time of each other.
constexpr qint64 samePressMs = 3000;
// Past this many pairs, the marks too old to matter are dropped.
constexpr qsizetype marksKept = 4096;

QString pairOf(const QString& code, const QString& tus) {
    return code + QLatin1Char('-') + tus;
}

// A time that cannot be read counts as 0, the start of 1970, and so lies far from that of a call
// with a readable recent time.
qint64 epochMsOf(const Cagri& call) {
    const std::optional<QDateTime> at = parseIsoDateTime(call.zaman());
    return at ? at->toMSecsSinceEpoch() : 0;
}

} // namespace

// Two presses heard by one receiver are two presses, however close. From different receivers, 2999
// ms apart is the same press and 3000 ms is not. A negative gap, after the clock was set back, is
// not taken as the same.
bool VenueLink::isSamePress(const QString& pair, const QString& source, qint64 nowMs) const {
    const auto mark = lastPress_.constFind(pair);
    if (mark == lastPress_.constEnd() || mark->source == source)
        return false;
    const qint64 since = nowMs - mark->atMs;
    return since >= 0 && since < samePressMs;
}

void VenueLink::markPress(const QString& pair, const QString& source, qint64 nowMs) {
    // Only marks that isSamePress() would no longer accept are dropped, so the cleaning cannot
    // make a press count twice. When all are recent the table grows past the limit.
    if (lastPress_.size() >= marksKept) {
        lastPress_.removeIf([&](const auto& entry) {
            const qint64 age = nowMs - entry.value().atMs;
            return age < 0 || age >= samePressMs;
        });
    }
    lastPress_.insert(pair, PressMark{nowMs, source});
}

// Needs at least one holder, which both callers check, since an empty list has no element to refer
// to. The result points into `holders` and lives only as long as that list. Equal times are
// decided by the owner's name.
const SharedCall& VenueLink::firstOf(const std::vector<SharedCall>& holders) {
    return *std::min_element(
        holders.begin(), holders.end(), [](const SharedCall& a, const SharedCall& b) {
            return std::tie(a.call->zaman(), a.owner) < std::tie(b.call->zaman(), b.owner);
        });
}

OtherConsoles::PressRoute VenueLink::routePress(const QString& code, const QString& tus,
                                                bool openHere) {
    // Without the broker this console cannot know better: it counts the press itself.
    if (!connected_)
        return PressRoute::Here;
    const QString pair = pairOf(code, tus);
    const qint64 nowMs = clock_.now().toMSecsSinceEpoch();
    // Comes before the test of openHere: a press already counted through another receiver must be
    // dropped even when the call is open on this console.
    if (isSamePress(pair, topics_->me(), nowMs)) {
        consolelog::line(QStringLiteral("Aynı basış başka bir alıcıdan da geldi, bir kez "
                                        "sayıldı: ") +
                         pair);
        return PressRoute::SamePress;
    }
    if (openHere)
        return PressRoute::Here;
    const std::vector<SharedCall> holders = others_.ofPair(code, tus);
    if (holders.empty())
        return PressRoute::Here;
    // Marked under our own name, so a second press here a moment later is not mistaken for this
    // one and is sent as well.
    markPress(pair, topics_->me(), nowMs);
    const SharedCall& owner = firstOf(holders);
    sendPresses(owner, 1, false);
    consolelog::line(
        QStringLiteral("Basış çağrının sahibine gönderildi: %1 (%2)").arg(pair, owner.owner));
    return PressRoute::Forwarded;
}

// Callers must have a running client. The run's prefix and the growing serial give each request
// its own id, by which the owner's receiveRenew() knows a repeated delivery from a new press.
void VenueLink::sendPresses(const SharedCall& to, int presses, bool carried) {
    venuemsg::RenewRequest request;
    request.by = topics_->me();
    request.presses = presses;
    request.press = pressPrefix_ + QLatin1Char('-') + QString::number(++pressSerial_);
    request.carried = carried;
    client_->publish(topics_->renew(to.owner, to.id), venuemsg::encodeRenew(request), false);
}

std::vector<CagriPtr> VenueLink::openCalls() const {
    std::vector<CagriPtr> calls;
    calls.reserve(others_.calls().size());
    for (const SharedCall& shared : others_.calls())
        calls.push_back(shared.call);
    return calls;
}

// Does nothing unless the pair is open both here and elsewhere. Each console compares its own call
// with the same rule, so one of two keeps its call and the other withdraws without any further
// agreement.
void VenueLink::resolveRace(const QString& code, const QString& tus) {
    const auto& calls = calls_.callList();
    const auto own = std::find_if(calls.begin(), calls.end(), [&](const CagriPtr& call) {
        return call->isActive() && call->butonkodu() == code && call->tus() == tus;
    });
    const std::vector<SharedCall> holders = others_.ofPair(code, tus);
    if (own == calls.end() || holders.empty())
        return;
    // Both are taken as copies, so neither depends on the call list, which withdrawCall() may
    // change.
    const CagriPtr mine = *own;
    const SharedCall winner = firstOf(holders);
    // The same rule on every console: the first press, then the name that sorts first.
    if (std::tie(mine->zaman(), topics_->me()) < std::tie(winner.call->zaman(), winner.owner))
        return;
    // With 3 presses here and the calls opened 1 second apart, the opening press was the same one,
    // so 2 are carried over; 10 seconds apart, all 3 are. A call with that single shared press
    // carries 0, and nothing is sent.
    const bool samePress = std::abs(epochMsOf(*mine) - epochMsOf(*winner.call)) < samePressMs;
    const int presses = mine->count() - (samePress ? 1 : 0);
    if (presses > 0)
        sendPresses(winner, presses, true);
    consolelog::line(QStringLiteral("Aynı çağrı %1 konsolunda da açık; buradaki geri alındı: %2")
                         .arg(winner.owner, pairOf(code, tus)));
    calls_.withdrawCall(code, tus, mine->zaman());
}

// The pairs are collected first because resolveRace() can withdraw a call, and that must not
// happen while the call list is being walked.
void VenueLink::resolveAllRaces() {
    std::vector<std::pair<QString, QString>> pairs;
    for (const CagriPtr& call : calls_.callList())
        if (call->isActive())
            pairs.emplace_back(call->butonkodu(), call->tus());
    for (const auto& [code, tus] : pairs)
        resolveRace(code, tus);
}
