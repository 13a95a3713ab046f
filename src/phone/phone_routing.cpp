// SPDX-License-Identifier: MIT
// PhoneView: which phones ring for a call, what the pages confirm, and which phones sleep.
#include "calls/call_controller.h"
#include "core/console_log.h"
#include "core/refusal_log.h"
#include "phone/phone_view.h"

#include <QWebSocket>

namespace {

// A page confirms a call once and beats every few seconds; far more than this is not a page.
constexpr int heardPerWindow = 40;
// Decides which phones ring for a call and sends the alerts, while messages from the pages feed
// presence and confirmations. hearPage() finds the sender, applies the message cap and parses;
// takeSaid() then updates presence_ and the routing. routeNew() chooses a call's first phones and
// records its alert in routed_, and followAlert() compares later rows with that record to see
// whether to ring again. A session maps to one phone, so several pages can share a phone, and
// alerts go to pages by their phone.
constexpr qint64 windowMs = 10000;

} // namespace

// A known session keeps its number, so a reconnect or a second tab counts as the same phone; a new
// session takes the next number.
PhoneId PhoneView::phoneOf(const QByteArray& session) {
    const auto found = phoneIds_.constFind(session);
    if (found != phoneIds_.constEnd())
        return *found;
    return *phoneIds_.insert(session, nextPhone_++);
}

void PhoneView::hearPage(QWebSocket* socket, const QString& text) {
    const auto found = std::find_if(pages_.begin(), pages_.end(), [socket](const Page& page) {
        return page.socket.get() == socket;
    });
    // withinCap() comes last because it counts the message: only a known page that is not dropped
    // is charged. It also runs before parsing, so unreadable messages use up the cap as well.
    if (found == pages_.end() || found->dropped || !withinCap(*found))
        return;
    const QString peer = socket->peerAddress().toString();
    const std::optional<phonemsg::PageSaid> said = phonemsg::pageSaid(text.toUtf8());
    if (!said) {
        refusals_->note(QStringLiteral("sayfa mesajı"), peer,
                        QStringLiteral("Telefon sayfasının mesajı okunamadı: ") + peer);
        return;
    }
    takeSaid(*found, *said);
}

bool PhoneView::withinCap(Page& page) {
    const qint64 now = nowMs();
    // The window starts anew with the first message at least 10 seconds after its start. Within it
    // 40 messages pass and the 41st is refused; refused ones do not move the start, so a page that
    // keeps writing is heard again once the window has run out.
    if (now - page.windowStartMs >= windowMs) {
        page.windowStartMs = now;
        page.heardInWindow = 0;
    }
    if (++page.heardInWindow <= heardPerWindow)
        return true;
    const QString peer = page.socket->peerAddress().toString();
    refusals_->note(QStringLiteral("sayfa mesajı sınırı"), peer,
                    QStringLiteral("Telefon sayfası çok sık yazıyor, dinlenmedi: ") + peer);
    return false;
}

void PhoneView::takeSaid(Page& page, const phonemsg::PageSaid& said) {
    using Kind = phonemsg::PageSaid::Kind;
    const qint64 now = nowMs();
    // Returns before heard() below, which would report the phone as present just after it said it
    // was leaving. Any ids are left unread.
    if (said.kind == Kind::Away) {
        if (const auto change = presence_.hidden(page.phone, now))
            showPresence(*change);
        return;
    }
    // Both remaining kinds count as a sign of life, so a page that confirms calls needs no
    // separate heartbeat for that moment.
    if (const auto change = presence_.heard(page.phone, now))
        showPresence(*change);
    for (const QString& id : said.ids)
        calls_.escalation.routing.confirmed(id, page.phone); // an id not open changes nothing
}

std::vector<PhoneReach> PhoneView::reach() const {
    std::vector<PhoneReach> phones;
    QSet<PhoneId> listed;
    for (const Page& page : pages_) {
        // Lists each phone once however many tabs it has open; its first page that is not dropped
        // stands for it.
        if (page.dropped || listed.contains(page.phone))
            continue;
        listed.insert(page.phone);
        PhoneReach phone{page.phone, {}, false, presence_.awake(page.phone)};
        // Without a staff view, or with nobody signed in, the phone is still listed, with no
        // person and not as a manager.
        if (staffView_)
            if (const std::optional<PhonePerson> person = staffView_->personOf(page.session)) {
                phone.person = person->uid;
                phone.manager = person->manager;
            }
        phones.push_back(phone);
    }
    return phones;
}

// The targets and the alert are recorded even when `ring` is false. Otherwise a later renewal
// would find no phones to ring again, and followAlert() no earlier state to compare with.
void PhoneView::routeNew(const BoardCall& row, bool ring) {
    CallRouting& routing = calls_.escalation.routing;
    const QString key = row.key();
    routing.arrived(key, nowMs());
    const Cover cover = staffView_ ? staffView_->coverOf(row.call->butonkodu()) : Cover{};
    const AlertTargets targets = sectionTargets(cover, reach());
    routing.alerted(key, targets.phones);
    routed_.insert(key, Routed{row.alert, row.call->count(), targets.everyone});
    if (ring)
        alertPhones(key, targets.phones, AlertLevel::Section, targets.everyone);
}

// A renewal rings the phones it rang before; a raised alert rings those it reaches now: every
// phone, or at the last step the managers' only, with their own alert.
void PhoneView::followAlert(const BoardCall& row) {
    const QString key = row.key();
    Routed& routed = routed_[key];
    // Both comparisons need the old record, so they must come before the two assignments below. A
    // count going from 1 to 2 is a renewal; the next row with 2 is not.
    const bool renewed = row.call->count() > routed.count;
    const bool raised = row.alert.level != routed.alert.level && row.alert.escalated();
    routed.count = row.call->count();
    routed.alert = row.alert;
    // The record is already updated here, so a renewal that comes while the call is taken does not
    // ring later if the call is freed.
    if (calls_.escalation.isTaken(key) || (!renewed && !raised))
        return;
    const std::vector<PhoneReach> phones = reach();
    const bool managers = row.alert.level == AlertLevel::Managers;
    // A raise to the managers' step skips this and rings managers only. A renewal at that step
    // does both, with the managers' own alert sent last.
    if (renewed || !managers)
        ringAgain(key, phones, row.alert.escalated(), routed.spread);
    if (managers)
        alertPhones(key, managerPhones(phones), AlertLevel::Managers);
}

void PhoneView::ringAgain(const QString& key, const std::vector<PhoneReach>& phones, bool everyone,
                          bool spread) {
    CallRouting& routing = calls_.escalation.routing;
    std::vector<PhoneId> ringing;
    // Candidates come from reach(), so a phone alerted earlier but no longer connected is left
    // out.
    for (const PhoneReach& phone : phones)
        if (everyone || routing.alertedFor(key, phone.phone))
            ringing.push_back(phone.phone);
    routing.alerted(key, ringing);
    alertPhones(key, ringing, everyone ? AlertLevel::Everyone : AlertLevel::Section, spread);
}

void PhoneView::alertPhones(const QString& key, const std::vector<PhoneId>& phones,
                            AlertLevel level, bool spread) {
    if (phones.empty())
        return;
    const QByteArray message = phonemsg::alert(key, level, spread, nowMs());
    // Goes by page, not by phone, so every matching tab is sent the one message built above.
    for (Page& page : pages_)
        if (std::find(phones.begin(), phones.end(), page.phone) != phones.end())
            sendTo(page, message);
}

// The calls a page is to ring for: those routed to its phone, and those escalated to everyone.
std::vector<std::pair<QString, AlertLevel>> PhoneView::alertsFor(PhoneId phone) const {
    const CallRouting& routing = calls_.escalation.routing;
    std::vector<std::pair<QString, AlertLevel>> alerts;
    for (const BoardCall& row : calls_.board.calls()) {
        const QString key = row.key();
        if (calls_.escalation.isTaken(key))
            continue;
        // Escalation is tested first, so it covers calls that were never routed to this phone. A
        // section's alert that was spread to everyone is left out, since this list holds the calls
        // a page rang for as its own.
        if (row.alert.escalated())
            alerts.emplace_back(key, AlertLevel::Everyone);
        else if (routing.alertedFor(key, phone) && !routed_.value(key).spread)
            alerts.emplace_back(key, AlertLevel::Section);
    }
    return alerts;
}

void PhoneView::tickPresence() {
    for (const PhonePresence::Change& change : presence_.tick(nowMs()))
        showPresence(change);
}

void PhoneView::showPresence(const PhonePresence::Change& change) {
    const auto page = std::find_if(pages_.begin(), pages_.end(),
                                   [&](const Page& p) { return p.phone == change.phone; });
    // The change may concern a phone with no page left; the line is then written with an empty
    // address instead of reading past the end.
    const QString peer = page == pages_.end() ? QString() : page->socket->peerAddress().toString();
    consolelog::line(
        (change.asleep ? QStringLiteral("Telefon uykuda: ") : QStringLiteral("Telefon uyandı: ")) +
        peer);
    phoneListChanged.notify();
}

void PhoneView::pageJoined(const Page& page) {
    presence_.joined(page.phone, nowMs()); // a page that (re)connects is in front
}

// The phone leaves with its last page: a second tab of the same session keeps it.
void PhoneView::phoneGone(PhoneId phone) {
    // The page that is leaving must already be dropped or out of pages_, or it would count here as
    // one that keeps the phone.
    if (std::any_of(pages_.begin(), pages_.end(),
                    [&](const Page& page) { return !page.dropped && page.phone == phone; }))
        return;
    presence_.left(phone);
    calls_.escalation.routing.phoneLeft(phone);
}

std::vector<PhoneEntry> PhoneView::phoneList() const {
    std::vector<PhoneEntry> list;
    for (const Page& page : pages_) {
        if (page.dropped)
            continue;
        // One entry for each page, unlike reach(): a phone with two tabs is listed twice. A sleep
        // time of 0 means that none is recorded.
        PhoneEntry entry{page.socket->peerAddress().toString(),
                         {},
                         page.session,
                         presence_.asleepSince(page.phone).value_or(0)};
        if (staffView_)
            if (const std::optional<PhonePerson> person = staffView_->personOf(page.session))
                entry.person = person->name;
        list.push_back(entry);
    }
    return list;
}
