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

// When nothing is due yet on this console's clock, the due times are looked at again after this.
constexpr int dueRecheckMs = 50;

QString pairOf(const QString& code, const QString& tus) {
    return code + QLatin1Char('-') + tus;
}

QString keyOf(const QString& owner, const QString& id) {
    return owner + QLatin1Char('/') + id;
}

// A time that cannot be read counts as 0, the start of 1970, and so lies far from that of a call
// with a readable recent time.
qint64 epochMsOf(const Cagri& call) {
    const std::optional<QDateTime> at = parseIsoDateTime(call.zaman());
    return at ? at->toMSecsSinceEpoch() : 0;
}

} // namespace

// Needs at least one holder, which both callers check, since an empty list has no element to refer
// to. The result points into `holders` and lives only as long as that list. Equal times are
// decided by the owner's name.
const SharedCall& VenueLink::firstOf(const std::vector<SharedCall>& holders) {
    return *std::min_element(
        holders.begin(), holders.end(), [](const SharedCall& a, const SharedCall& b) {
            return std::tie(a.call->zaman(), a.owner) < std::tie(b.call->zaman(), b.owner);
        });
}

std::vector<SharedCall> VenueLink::onlineHolders(const QString& code, const QString& tus) const {
    std::vector<SharedCall> holders = others_.ofPair(code, tus);
    std::erase_if(holders, [&](const SharedCall& shared) {
        return !others_.isOnline(shared.owner) ||
               unconfirmed_.contains(keyOf(shared.owner, shared.id));
    });
    return holders;
}

OtherConsoles::PressRoute VenueLink::routePress(const QString& code, const QString& tus,
                                                bool openHere) {
    // Without the broker this console cannot know better: it counts the press itself.
    if (!connected_)
        return PressRoute::Here;
    const std::vector<SharedCall> holders = onlineHolders(code, tus);
    if (holders.empty())
        return PressRoute::Here;
    // Another receiver heard a press of the pair just now: its console tells whether this is
    // that press, and confirms either way.
    const QString same =
        ledger_.sameAs(pairOf(code, tus), topics_->me(), clock_.now().toMSecsSinceEpoch());
    const auto sameHolder =
        std::find_if(holders.begin(), holders.end(),
                     [&](const SharedCall& shared) { return shared.owner == same; });
    if (sameHolder != holders.end()) {
        handPress(*sameHolder, code, tus);
        return PressRoute::Forwarded;
    }
    if (openHere)
        return PressRoute::Here;
    handPress(firstOf(holders), code, tus);
    return PressRoute::Forwarded;
}

void VenueLink::handPress(const SharedCall& to, const QString& code, const QString& tus) {
    const QDateTime at = clock_.now();
    const QString key = sendPresses(to, 1, false);
    ledger_.mark(pairOf(code, tus), topics_->me(), at.toMSecsSinceEpoch());
    consolelog::line(QStringLiteral("Basış çağrının sahibine gönderildi: %1 (%2)")
                         .arg(pairOf(code, tus), to.owner));
    storeHere(handed_.add({key, to.owner, to.id, code, tus, at,
                           at.toMSecsSinceEpoch() + timings_.confirmMs}),
              QStringLiteral("bekleyen basış çok"));
    scheduleDue();
}

QString VenueLink::sendPresses(const SharedCall& to, int presses, bool carried) {
    venuemsg::RenewRequest request;
    request.by = topics_->me();
    request.presses = presses;
    // Unique among this console's presses: a run's prefix (its start and a random part) and
    // a serial; the topic adds the console.
    request.press = pressPrefix_ + QLatin1Char('-') + QString::number(++pressSerial_);
    request.carried = carried;
    client_->publish(topics_->renew(to.owner, to.id), venuemsg::encodeRenew(request), false);
    return topics_->me() + QLatin1Char('/') + request.press;
}

void VenueLink::storeHere(const std::vector<HandedPresses::Press>& presses, const QString& why) {
    for (const HandedPresses::Press& press : presses) {
        consolelog::line(QStringLiteral("Basışı %1 konsolu onaylamadı (%2), burada kaydedildi: %3")
                             .arg(press.owner, why, pairOf(press.code, press.tus)));
        calls_.takePress(press.code, press.tus, press.at);
    }
}

void VenueLink::confirmFrom(const QString& owner, const QStringList& counted) {
    if (counted.isEmpty())
        return;
    handed_.confirm(owner, counted);
    QStringList done;
    for (auto it = handovers_.begin(); it != handovers_.end(); ++it) {
        if (it->owner != owner)
            continue;
        for (const QString& key : counted)
            it->awaiting.remove(key);
        if (it->asked && it->awaiting.isEmpty())
            done << it.key();
    }
    for (const QString& id : done) {
        const CagriPtr mine = ownOpenCall(id);
        const Handover handover = handovers_.take(id);
        if (!mine)
            continue;
        if (mine->count() > handover.carried) {
            handovers_.insert(id, handover); // pressed again meanwhile: that goes over too
            resolveRace(mine->butonkodu(), mine->tus());
            continue;
        }
        consolelog::line(
            QStringLiteral("Aynı çağrı %1 konsolunda da açık; basışları orada, buradaki geri "
                           "alındı: %2")
                .arg(owner, pairOf(mine->butonkodu(), mine->tus())));
        calls_.withdrawCall(mine->butonkodu(), mine->tus(), mine->zaman());
    }
    scheduleDue();
}

void VenueLink::followDue() {
    const qint64 nowMs = clock_.now().toMSecsSinceEpoch();
    const std::vector<HandedPresses::Press> due = handed_.due(nowMs);
    // A call that let a press go unconfirmed is handed no more, until its console is back.
    for (const HandedPresses::Press& press : due)
        unconfirmed_.insert(keyOf(press.owner, press.callId));
    storeHere(due, QStringLiteral("süresinde"));
    QStringList late;
    for (auto it = handovers_.constBegin(); it != handovers_.constEnd(); ++it)
        if (!it->awaiting.isEmpty() && it->dueMs <= nowMs)
            late << it.key();
    for (const QString& id : late) {
        const Handover handover = handovers_.take(id);
        // It never said it counted them: it is not trusted with this pair again.
        unconfirmed_.insert(keyOf(handover.owner, handover.id));
        consolelog::line(QStringLiteral("%1 konsolu devri onaylamadı; çağrı burada kalıyor: %2")
                             .arg(handover.owner, id));
    }
    scheduleDue();
}

void VenueLink::scheduleDue() {
    qint64 next = handed_.nextDueMs();
    for (const Handover& handover : std::as_const(handovers_))
        if (!handover.awaiting.isEmpty() && (next == 0 || handover.dueMs < next))
            next = handover.dueMs;
    if (next == 0)
        return dueTimer_.stop();
    const qint64 wait = next - clock_.now().toMSecsSinceEpoch();
    dueTimer_.start(int(std::clamp<qint64>(wait, dueRecheckMs, timings_.confirmMs)));
}

std::vector<CagriPtr> VenueLink::openCalls() const {
    std::vector<CagriPtr> calls;
    calls.reserve(others_.calls().size());
    for (const SharedCall& shared : others_.calls())
        calls.push_back(shared.call);
    return calls;
}

void VenueLink::resolveRace(const QString& code, const QString& tus) {
    const CagriPtr mine = ownOpenCall(code, tus);
    const std::vector<SharedCall> holders = onlineHolders(code, tus);
    if (!mine || holders.empty())
        return;
    const SharedCall& winner = firstOf(holders);
    // The same rule on every console: the first press, then the name that sorts first.
    if (std::tie(mine->zaman(), topics_->me()) < std::tie(winner.call->zaman(), winner.owner))
        return;
    handOver(*mine, winner, clock_.now().toMSecsSinceEpoch());
}

void VenueLink::handOver(const Cagri& mine, const SharedCall& winner, qint64 nowMs) {
    const QString id = callId(mine);
    Handover& handover = handovers_[id];
    if (handover.owner != winner.owner || handover.id != winner.id) {
        // Both first pressed within the 3 seconds: that first press is one, and theirs.
        const bool samePress =
            std::abs(epochMsOf(mine) - epochMsOf(*winner.call)) < PressLedger::samePressMs;
        handover = Handover{winner.owner, winner.id, samePress ? 1 : 0, false, {}, 0};
    }
    const int presses = mine.count() - handover.carried;
    if (handover.asked && presses <= 0)
        return;
    // Even with nothing to carry the winner is asked, so that it confirms before ours goes.
    handover.awaiting.insert(sendPresses(winner, std::max(presses, 0), true));
    handover.carried += std::max(presses, 0);
    handover.asked = true;
    handover.dueMs = nowMs + timings_.confirmMs;
    consolelog::line(QStringLiteral("Aynı çağrı %1 konsolunda da açık; %2 basış oraya "
                                    "devredildi: %3")
                         .arg(winner.owner)
                         .arg(std::max(presses, 0))
                         .arg(pairOf(mine.butonkodu(), mine.tus())));
    scheduleDue();
}

void VenueLink::resolveAllRaces() {
    std::vector<std::pair<QString, QString>> pairs;
    for (const BoardCall& row : calls_.board.calls())
        if (row.own)
            pairs.emplace_back(row.call->butonkodu(), row.call->tus());
    for (const auto& [code, tus] : pairs)
        resolveRace(code, tus);
}
