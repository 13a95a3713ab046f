// SPDX-License-Identifier: MIT
// VenueLink: what the broker brings: other consoles' calls, closes and presses.
#include "venue/venue_link.h"

#include "calls/call_controller.h"
#include "core/console_log.h"
#include "core/refusal_log.h"
#include "venue/venue_messages.h"
#include "venue/venue_topics.h"

#include <algorithm>

namespace {

QString pairOf(const Cagri& call) {
    return call.butonkodu() + QLatin1Char('-') + call.tus();
}

// The older topics name no sender: such a close or press is told as from nobody known.
QString senderText(const QString& sender) {
    return sender.isEmpty() ? QStringLiteral("gönderen bilinmiyor") : sender;
}

// A copy of a call told again long after its last press (a broker that restarted, a console
// that resynchronised) says nothing about a press now.
bool pressedJustNow(const QString& pressedAt, qint64 nowMs) {
    if (pressedAt.isEmpty())
        return true; // an older console says nothing of when
    const std::optional<QDateTime> at = parseIsoDateTime(pressedAt);
    return at && std::abs(nowMs - at->toMSecsSinceEpoch()) < PressLedger::samePressMs;
}

} // namespace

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
        return receiveClose(topic, parsed->sender, parsed->callId, payload);
    case VenueTopics::Topic::Kind::Renew:
        return receiveRenew(topic, parsed->sender, parsed->callId, payload);
    case VenueTopics::Topic::Kind::Take:
        return receiveTake(topic, parsed->sender, parsed->callId, payload);
    case VenueTopics::Topic::Kind::Member:
    case VenueTopics::Topic::Kind::Section:
        return receiveStaffRow(topic, parsed->kind == VenueTopics::Topic::Kind::Member,
                               parsed->sender, parsed->uid, payload, retained);
    }
}

void VenueLink::refuse(const QString& topic, const QString& why, const QString& sender) {
    // The topic is shown as far as it can be read; it is outside input, so kept short.
    refusals_.note(
        why, sender,
        QStringLiteral("Aracıdan gelen ileti yok sayıldı (%1): %2").arg(topic.left(200), why));
}

bool VenueLink::refuseExcess(const QString& owner) {
    // One line per console (and one for all together) until the link starts again.
    const bool all = others_.isFull();
    const QString who = all ? QString() : owner;
    if (overLimit_.contains(who))
        return true;
    overLimit_.insert(who);
    consolelog::line(all ? QStringLiteral("Diğer konsolların çağrıları sınırda; fazlası yok "
                                          "sayılıyor.")
                         : QStringLiteral("Konsolun çağrıları sınırda; fazlası yok sayılıyor: ") +
                               owner);
    return true;
}

void VenueLink::receiveCall(const QString& topic, const QString& owner, const QString& id,
                            const QByteArray& payload, bool retained) {
    if (owner == topics_->me()) {
        // Our own, as the broker kept it: compared with what we hold once the resync ends.
        if (resyncing_ && retained)
            retainedOwn_.insert(id, payload);
        return;
    }
    if (payload.isEmpty()) {
        if (others_.remove(owner, id))
            consolelog::line(
                QStringLiteral("Diğer konsolun çağrısı kapandı: %1 %2").arg(owner, id));
        return;
    }
    // Refused before it is read: a flood costs a lookup a message.
    if (!others_.accepts(owner, id) && refuseExcess(owner))
        return;
    const Result<venuemsg::CallState> state = venuemsg::decodeCallState(payload);
    if (!state.ok())
        return refuse(topic, state.error(), owner);
    if (callId(*state->call) != id)
        return refuse(topic, QStringLiteral("çağrı kimliği konuyla uyuşmuyor"), owner);
    const Cagri& call = *state->call;
    const OtherCalls::Put put =
        others_.put(SharedCall{owner, id, state->call, state->lateSeconds, state->heardBy});
    if (put == OtherCalls::Put::Refused && refuseExcess(owner))
        return;
    confirmFrom(owner, state->counted);
    const qint64 nowMs = clock_.now().toMSecsSinceEpoch();
    const bool newPress = ledger_.isNewPress(owner, id, call.count());
    if (retained || resyncing_)
        return;
    if (newPress && pressedJustNow(state->pressedAt, nowMs)) {
        consolelog::line(
            QStringLiteral("Diğer konsolun çağrısı: %1 %2 (%3)").arg(owner, id).arg(call.count()));
        // Whose receiver heard it is the message's word; who sent it is the broker's. A call
        // naming this console, or a third, as the hearer would make their own presses of the
        // table look heard twice, and so never counted.
        ledger_.mark(pairOf(call), owner, nowMs);
        // The alert follows every call on screen; a press heard here was heard already.
        if (state->heardBy != topics_->me())
            calls_.playSound();
    }
    if (put == OtherCalls::Put::New)
        resolveRace(call.butonkodu(), call.tus());
}

CagriPtr VenueLink::ownOpenCall(const QString& id) const {
    const BoardCall* row = calls_.board.find(id);
    return row && row->own ? row->call : nullptr;
}

CagriPtr VenueLink::ownOpenCall(const QString& code, const QString& tus) const {
    const auto& rows = calls_.board.calls();
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const BoardCall& row) {
        return row.own && row.call->butonkodu() == code && row.call->tus() == tus;
    });
    return found == rows.end() ? nullptr : found->call;
}

void VenueLink::receiveClose(const QString& topic, const QString& sender, const QString& id,
                             const QByteArray& payload) {
    const Result<venuemsg::CloseRequest> request = venuemsg::decodeClose(payload);
    if (!request.ok())
        return refuse(topic, request.error(), sender);
    if (!sender.isEmpty() && request->by != sender)
        return refuse(topic, QStringLiteral("gönderen konuyla uyuşmuyor"), sender);
    const CagriPtr call = ownOpenCall(id);
    if (!call) {
        refusals_.note(QStringLiteral("close of a call not open"), sender,
                       QStringLiteral("Kapatma isteği yok sayıldı, çağrı bu konsolda açık "
                                      "değil: %1 (%2)")
                           .arg(id, senderText(sender)));
        return;
    }
    consolelog::line(QStringLiteral("Kapatma isteği: %1 (%2)").arg(id, senderText(sender)));
    calls_.closeCall(call->butonkodu(), call->tus(), request->person);
}

void VenueLink::receiveTake(const QString& topic, const QString& sender, const QString& id,
                            const QByteArray& payload) {
    const Result<venuemsg::TakeRequest> request = venuemsg::decodeTake(payload);
    if (!request.ok())
        return refuse(topic, request.error(), sender);
    if (request->by != sender)
        return refuse(topic, QStringLiteral("gönderen konuyla uyuşmuyor"), sender);
    const CagriPtr call = ownOpenCall(id);
    if (!call) {
        refusals_.note(QStringLiteral("take of a call not open"), sender,
                       QStringLiteral("Üstlenme isteği yok sayıldı, çağrı bu konsolda açık "
                                      "değil: %1 (%2)")
                           .arg(id, sender));
        return;
    }
    // The first taker heard of keeps the call; a later one learns it from the call's state.
    calls_.takeCall(call->butonkodu(), call->tus(), request->person);
}

void VenueLink::receiveRenew(const QString& topic, const QString& sender, const QString& id,
                             const QByteArray& payload) {
    const Result<venuemsg::RenewRequest> request = venuemsg::decodeRenew(payload);
    if (!request.ok())
        return refuse(topic, request.error(), sender);
    if (!sender.isEmpty() && request->by != sender)
        return refuse(topic, QStringLiteral("gönderen konuyla uyuşmuyor"), sender);
    const QString key = sender + QLatin1Char('/') + request->press;
    if (!countedPresses_.add(key))
        return; // the broker delivered it again: it was counted
    const CagriPtr call = ownOpenCall(id);
    if (!call) {
        refusals_.note(QStringLiteral("press of a call not open"), sender,
                       QStringLiteral("Basış yok sayıldı, çağrı bu konsolda açık değil: %1 (%2)")
                           .arg(id, senderText(sender)));
        return;
    }
    const qint64 nowMs = clock_.now().toMSecsSinceEpoch();
    const QString source = sender.isEmpty() ? QStringLiteral("?") : sender;
    if (!request->carried && !ledger_.sameAs(pairOf(*call), source, nowMs).isEmpty()) {
        refusals_.note(QStringLiteral("the same press"), sender,
                       QStringLiteral("Aynı basış iki alıcıdan geldi, bir kez sayıldı: %1 (%2)")
                           .arg(pairOf(*call), senderText(sender)));
        return countRenew(call, sender, key, 0);
    }
    const std::optional<QDateTime> opened = parseIsoDateTime(call->zaman());
    const int allowed = allowance_.allow(source, id, request->presses,
                                         opened ? opened->toMSecsSinceEpoch() : nowMs, nowMs);
    if (allowed < request->presses) {
        refusals_.note(QStringLiteral("presses past the allowance"), sender,
                       QStringLiteral("Basış sayısı sınırlandı, bir alıcının duyabileceği "
                                      "kadarı sayıldı: %1 (%2: %3 yerine %4)")
                           .arg(pairOf(*call), senderText(sender))
                           .arg(request->presses)
                           .arg(allowed));
        // Not confirmed: a sender that did hear them keeps them.
        if (allowed > 0) {
            renewingFor_ = sender;
            calls_.renewFromElsewhere(call->butonkodu(), call->tus(), allowed);
            renewingFor_.clear();
        }
        return;
    }
    countRenew(call, sender, key, allowed);
}

void VenueLink::countRenew(const CagriPtr& call, const QString& sender, const QString& key,
                           int presses) {
    // Named in the call's next state: the sender's confirmation that it was counted.
    QStringList& counted = countedFor_[callId(*call)];
    counted << key;
    if (counted.size() > venuemsg::maxCounted)
        counted.removeFirst();
    if (presses == 0)
        return republishOwn(callId(*call));
    renewingFor_ = sender;
    if (!calls_.renewFromElsewhere(call->butonkodu(), call->tus(), presses))
        republishOwn(callId(*call));
    renewingFor_.clear();
}
