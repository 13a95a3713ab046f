// SPDX-License-Identifier: MIT
#include "phone/phone_view.h"

#include "calls/call_controller.h"
#include "core/console_log.h"
#include "core/refusal_log.h"
#include "core/station_settings.h"
#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "phone/phone_messages.h"
#include "settings/settings_controller.h"
#include "staff/staff_directory.h"

#include <QFile>
#include <QNetworkInterface>
#include <QSslCertificate>
#include <QSslKey>
#include <QWebSocket>

#include <algorithm>

namespace {

// How many closed calls wasShown() can still recognise. Anything older is answered like a call
// that never existed.
constexpr std::size_t closedKept = 1000;
const QString signInsKey = QStringLiteral("phones/people");

// The middle block is a /12, so its second number runs from 16 to 31 and 172.32 is already
// outside.
bool isPrivate(const QHostAddress& address) {
    return address.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8) ||
           address.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12) ||
           address.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16);
}

QString htmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

// Picks the address to print in the pairing link. The first private IPv4 address on a running
// interface wins; failing that, the first other IPv4 address; failing that, loopback. With two
// private networks the system's own order decides.
QString lanAddress() {
    QString fallback;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            if (isPrivate(ip))
                return ip.toString();
            if (fallback.isEmpty())
                fallback = ip.toString();
        }
    }
    return fallback.isEmpty() ? QStringLiteral("127.0.0.1") : fallback;
}

// Nothing is served yet: the feeds and the server start in onInit(). The staff directory may be
// absent, and the methods that use it test for that.
PhoneView::PhoneView(const PeerContext& context)
    : calls_(context.calls)
    , settingsController_(context.settings)
    , translator_(context.translator)
    , station_(context.station)
    , clock_(context.clock)
    , staff_(context.staff)
    , settings_(PhoneSettings::load(station_))
    , access_(station_, clock_)
    , refusals_(new RefusalLog(clock_, this)) {
    if (staff_) {
        staffRouting_ = std::make_unique<StaffRouting>(*staff_);
        setStaff(staffRouting_.get());
    }
    tick_.setInterval(tickMs);
    // Ended sessions are closed first, so their pages do not get one more tick.
    connect(&tick_, &QTimer::timeout, this, [this] {
        closeEndedSessions();
        broadcast(phonemsg::tick(nowMs()));
    });
}

PhoneView::~PhoneView() = default;

// Copies the board's present ids and then subscribes to its changes. The copy must be complete
// first, because a change names rows by position and followBoard() looks those positions up in
// `shownIds_`.
void PhoneView::onInit() {
    for (const BoardCall& row : calls_.board.calls())
        shownIds_.push_back(row.key());
    feed_ =
        calls_.board.subscribeChanges([this](const ListChange& change) { followBoard(change); });
    delaySetting_ = settingsController_.selectedGecikme.subscribe(
        [this](std::chrono::seconds) { broadcast(phonemsg::late(lateSeconds(), nowMs())); });
    language_ = translator_.locale.subscribe([this](const QString& locale) {
        broadcast(phonemsg::texts(locale, pageTexts(), nowMs()));
    });
    // Only a change of the tables' names tells the pages anything: a transmitter's last press,
    // written back every few seconds, would otherwise send every page the whole list each time.
    tableNames_ = buttonNames();
    tables_ = calls_.buttonList.subscribe([this] {
        QStringList names = buttonNames();
        if (names == tableNames_)
            return;
        tableNames_ = std::move(names);
        // Each page gets a snapshot of its own, since the closing token and the person's tables
        // differ from one session to the next.
        for (Page& page : pages_)
            sendTo(page, snapshotFor(page.session));
    });
    if (staff_) {
        // Restored before the subscription below, so that reading the sign-ins back does not run
        // followStaff(), which would write a half-restored list over the stored one.
        restoreSignIns();
        staffFeed_ =
            staff_->changes.subscribe([this](const StaffChange& change) { followStaff(change); });
    }
    // Who is asleep is looked at on the engine's one-second timer, after its escalation.
    presenceTick_ =
        connect(&calls_.expiryTimer(), &QTimer::timeout, this, [this] { tickPresence(); });
    // Settings with a problem leave the server off without a message; apply() is the place that
    // reports one.
    if (settings_.enabled && !settings_.problem())
        start();
}

// Pages go first, so no feed still has a page to write to. The ids are cleared because onInit()
// appends to them and would otherwise list calls twice after a reopening.
void PhoneView::onClose() {
    stop();
    disconnect(presenceTick_);
    feed_.reset();
    shownIds_.clear();
    routed_.clear();
    delaySetting_.reset();
    language_.reset();
    tables_.reset();
    staffFeed_.reset();
}

// Checks, then stores, then adopts, so a refusal or a failed write leaves the running server as it
// was. Returning none does not mean the server came up: a port that cannot be opened shows in
// `status`.
std::optional<const char*> PhoneView::apply(const PhoneSettings& settings) {
    PhoneSettings next = settings;
    next.listen = settings_.listen; // kept in the file only, never from the page
    if (const auto problem = next.problem())
        return problem;
    if (!next.save(station_).ok())
        return trKey("phones_problem_file");
    const bool changed = next != settings_;
    settings_ = next;
    // Unchanged settings still start a server that is not listening, so applying them again is a
    // retry after a port was busy.
    if (changed || status().state != PhoneStatus::State::Listening) {
        stop();
        if (settings_.enabled)
            start();
    }
    return std::nullopt;
}

// The pages are closed even when renewing reports an error, and the caller gets that error
// afterwards.
Status PhoneView::signOutAll() {
    const Status renewed = access_.renewPairingCode();
    closeEndedSessions();
    consolelog::line(QStringLiteral("Bütün telefonların oturumu kapatıldı"));
    return renewed;
}

// A page lives no longer than its session: signed out, made room for, or expired.
void PhoneView::closeEndedSessions() {
    const auto ended = [this](Page& page) {
        if (access_.isLive(page.session))
            return false;
        if (staff_)
            staff_->signOut(page.session);
        // Disconnected before the close, so that the socket's own signal does not come back to
        // dropPage() for a page that is being taken out here.
        page.socket->disconnect(this);
        page.socket->close(QWebSocketProtocol::CloseCode(4401), QStringLiteral("signed out"));
        page.socket.release()->deleteLater();
        return true;
    };
    removePages(ended);
    // Covers the sessions without an open page as well, which the step above does not see.
    phoneIds_.removeIf([this](auto entry) { return !access_.isLive(entry.key()); });
}

// Builds the link that PhoneServer::pair() answers. A server on every interface has no single
// address to show, so lanAddress() supplies one. While nothing listens, the configured port is
// shown.
QString PhoneView::pairingAddress() {
    const QString host = settings_.listen.isEmpty() ? lanAddress() : settings_.listen;
    return QStringLiteral("%1://%2:%3/pair?code=%4")
        .arg(settings_.tls() ? QStringLiteral("https") : QStringLiteral("http"), host)
        .arg(listeningPort() ? listeningPort() : settings_.port)
        .arg(access_.pairingCode());
}

// Leaves out pages that dropPage() has marked but removeDropped() has not yet taken from the list.
int PhoneView::pageCount() const {
    return int(std::count_if(pages_.begin(), pages_.end(),
                             [](const Page& page) { return !page.dropped; }));
}

// Zero both without a server and without a port, which pairingAddress() uses as its sign to fall
// back.
quint16 PhoneView::listeningPort() const {
    if (!server_)
        return 0;
    const QList<quint16> ports = server_->serverPorts();
    return ports.isEmpty() ? 0 : ports.front();
}

// Needs a stopped view: apply() calls stop() before it. The routing's watching flag, the tick and
// the Listening status come only after the port is open, and either failure drops the server again
// and says in `status` what failed: the word TLS or the port's number.
void PhoneView::start() {
    // Given by position, so the order has to be that of the fields in PhoneServer::Handlers.
    PhoneServer::Handlers handlers{
        [this](const QString& id, const QByteArray& session) { return close(id, session); },
        [this](const QString& id, const QByteArray& session) { return take(id, session); },
        [this](std::unique_ptr<QWebSocket> socket, const QByteArray& session) {
            addPage(std::move(socket), session);
        },
        [this] { return hintPage(); },
        [this] { closeEndedSessions(); },
        [this](const QByteArray& session, const QString& uid, const QString& pin,
               const QString& peer) { return signIn(session, uid, pin, peer); },
        [this](const QByteArray& session) { signOut(session); },
    };
    server_ = std::make_unique<PhoneServer>(access_, std::move(handlers), settings_.tls());
    // Comes before listen(), because a secure server without its certificate refuses to listen.
    if (settings_.tls() && !setUpTls()) {
        consolelog::line(QStringLiteral("Telefon görünümü başlatılamadı: sertifika okunamadı"));
        server_.reset();
        status.set(PhoneStatus{PhoneStatus::State::Failed, QStringLiteral("TLS")});
        return;
    }
    const QHostAddress address = settings_.listen.isEmpty() ? QHostAddress(QHostAddress::Any)
                                                            : QHostAddress(settings_.listen);
    if (server_->listen(address, quint16(settings_.port)) == 0) {
        consolelog::line(QStringLiteral("Telefon görünümü başlatılamadı: port %1 açılamadı")
                             .arg(settings_.port));
        server_.reset();
        status.set(PhoneStatus{PhoneStatus::State::Failed, QString::number(settings_.port)});
        return;
    }
    consolelog::line(QStringLiteral("Telefon görünümü açık: port %1").arg(listeningPort()));
    calls_.escalation.routing.setWatching(true);
    tick_.start();
    status.set(PhoneStatus{PhoneStatus::State::Listening, {}});
}

// Needs `server_` to exist already. False means a file could not be opened or did not hold a
// usable PEM certificate or key; nothing has been handed to the server then.
bool PhoneView::setUpTls() {
    QFile certFile(settings_.certFile);
    QFile keyFile(settings_.keyFile);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return false;
    const QSslCertificate cert(certFile.readAll(), QSsl::Pem);
    const QByteArray keyText = keyFile.readAll();
    // A QSslKey has to be told its algorithm and is null when the text does not fit it, so RSA is
    // tried first and elliptic curve after it.
    QSslKey key(keyText, QSsl::Rsa, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(keyText, QSsl::Ec, QSsl::Pem);
    if (cert.isNull() || key.isNull())
        return false;
    server_->sslSetup(cert, key);
    return true;
}

// Takes down what start() set up, pages before server. It may also be called when nothing runs:
// apply() does so for a view that was off, and the closing log line is then left out.
void PhoneView::stop() {
    tick_.stop();
    calls_.escalation.routing.setWatching(false);
    for (Page& page : pages_) {
        // Without this, abort() would report the disconnection to dropPage() while the loop is
        // still walking the pages.
        page.socket->disconnect(this);
        page.socket->abort();
    }
    removePages([](Page&) { return true; });
    // Needed as well: removePages() returns before it sets the count when there was no page to
    // remove.
    pages.set(0);
    if (server_) {
        server_.reset();
        consolelog::line(QStringLiteral("Telefon görünümü kapandı"));
    }
    status.set(PhoneStatus{});
}

// Takes ownership of the socket. The new page gets one full snapshot and from then on the same
// broadcasts as the others.
void PhoneView::addPage(std::unique_ptr<QWebSocket> socket, const QByteArray& session) {
    QWebSocket* raw = socket.get();
    // The WebSocket server that made the socket is still its parent and would delete it on its own
    // end, while the Page owns it too.
    raw->setParent(nullptr);
    // Counted in bytes. Qt closes the connection of a page that sends a longer message.
    raw->setMaxAllowedIncomingMessageSize(4096);
    // The lambdas hold the socket's pointer and not the Page, since pages move inside the vector
    // when it grows or shrinks.
    connect(raw, &QWebSocket::disconnected, this, [this, raw] { dropPage(raw); });
    connect(raw, &QWebSocket::textMessageReceived, this,
            [this, raw](const QString& text) { hearPage(raw, text); });
    pages_.push_back({std::move(socket), session, phoneOf(session)});
    pageJoined(pages_.back());
    sendTo(pages_.back(), snapshotFor(session));
    // Counted after the send, because a page whose socket failed in it is already marked as
    // dropped.
    pages.set(pageCount());
    phoneListChanged.notify();
}

// A page is only marked here and taken out later from the event loop: this may run while the
// pages are being walked (a socket that fails inside a send says so at once).
void PhoneView::dropPage(QWebSocket* socket) {
    // The `dropped` test makes a second call for the same socket do nothing, so one page queues
    // one removal.
    for (Page& page : pages_)
        if (page.socket.get() == socket && !page.dropped) {
            page.dropped = true;
            socket->disconnect(this);
            QMetaObject::invokeMethod(this, &PhoneView::removeDropped, Qt::QueuedConnection);
        }
}

// Takes out every page marked so far. If two were dropped in one round, the first queued call
// removes both and the second finds nothing, which removePages() leaves without telling anyone.
void PhoneView::removeDropped() {
    removePages([](Page& page) {
        if (!page.dropped)
            return false;
        page.socket.release()->deleteLater();
        return true;
    });
}

// The common way out for pages. `gone` may free the socket while it decides, which works because
// std::erase_if asks it exactly once per page. Listeners hear of it once for the whole batch, and
// not at all if no page went.
void PhoneView::removePages(const std::function<bool(Page&)>& gone) {
    std::vector<PhoneId> phones;
    const auto taken = [&](Page& page) {
        if (!gone(page))
            return false;
        phones.push_back(page.phone);
        return true;
    };
    if (std::erase_if(pages_, taken) == 0)
        return;
    // Only after the erasing, so phoneGone() finds `pages_` without the removed ones. A phone with
    // two pages taken out is named twice.
    for (PhoneId phone : phones)
        phoneGone(phone);
    pages.set(pageCount());
    phoneListChanged.notify();
}

void PhoneView::sendTo(Page& page, const QByteArray& message) {
    if (page.dropped)
        return;
    // Measured before the new message is added, so one large snapshot alone does not cut off a
    // page that had read everything until then.
    if (page.socket->bytesToWrite() > maxPendingBytes) {
        consolelog::line(QStringLiteral("Telefon yetişemiyor, bağlantısı kesildi: ") +
                         page.socket->peerAddress().toString());
        QWebSocket* socket = page.socket.get();
        // Marked before the abort, which disconnects the signals; the pointer stays valid because
        // the page is removed later from the event loop.
        dropPage(socket);
        socket->abort();
        return;
    }
    page.socket->sendTextMessage(QString::fromUtf8(message));
    // Out now, not once the event loop comes round to the socket: after the screens' paint.
    page.socket->flush();
}

// sendTo() may mark a page but never removes one, so the loop's iterators stay valid.
void PhoneView::broadcast(const QByteArray& message) {
    for (Page& page : pages_)
        sendTo(page, message);
}

// First in, first out: with 1000 ids kept, the next closing pushes out the oldest.
void PhoneView::rememberClosed(const QString& id) {
    closedIds_.push_back(id);
    if (closedIds_.size() > closedKept)
        closedIds_.pop_front();
}

// Keeps `shownIds_` equal to the board's rows, position by position, and tells the pages what
// changed. Removals are told before the copy is updated, insertions and changes after it, because
// each needs the list in that state.
void PhoneView::followBoard(const ListChange& change) {
    const auto& rows = calls_.board.calls();
    const auto idOf = [](const BoardCall& row) { return row.key(); };
    const int end = change.first + change.count;
    if (change.kind == ListChange::Kind::Removed) {
        // The board no longer has these rows, so their ids come from the copy. With a, b, c shown
        // and one row removed at 1, `end` is 2, "b" is told as closed, and a, c remain.
        for (int at = change.first; at < end; ++at) {
            rememberClosed(shownIds_[std::size_t(at)]);
            routed_.remove(shownIds_[std::size_t(at)]);
            broadcast(phonemsg::closed(shownIds_[std::size_t(at)], nowMs()));
        }
    }
    if (change.kind == ListChange::Kind::Reset) {
        // A reset names no single row, so the old ids are set aside and compared with the new
        // ones. Those that are gone are remembered as closed, but no closing message goes out, as
        // the snapshot replaces the whole list.
        const std::vector<QString> before = std::move(shownIds_);
        applyListChange(shownIds_, change, rows, idOf);
        for (const QString& id : before)
            if (std::find(shownIds_.begin(), shownIds_.end(), id) == shownIds_.end()) {
                rememberClosed(id);
                routed_.remove(id);
            }
        for (const BoardCall& row : rows)
            if (!routed_.contains(row.key()))
                routeNew(row, false); // told by the snapshot below, without a ring
        for (Page& page : pages_)
            sendTo(page, snapshotFor(page.session));
        return;
    }
    // Must run for every kind of change, also for Removed just before the return, or later
    // positions would point at the wrong ids.
    applyListChange(shownIds_, change, rows, idOf);
    if (change.kind == ListChange::Kind::Removed)
        return;
    for (int at = change.first; at < end; ++at) {
        const BoardCall& row = rows[std::size_t(at)];
        broadcast(phonemsg::call(row, at, calls_.board.namesOwners(), nowMs()));
        // A call already routed only has its alert followed; routing it again would treat it as
        // new.
        if (routed_.contains(row.key()))
            followAlert(row);
        else
            routeNew(row, true);
    }
}

// Kept in the button list's order. The comparison in onInit() heeds order, so moving a table
// counts as a change too.
QStringList PhoneView::buttonNames() const {
    QStringList names;
    for (const Row& button : calls_.buttonList())
        names << button.value(QStringLiteral("btnadi")).toString();
    return names;
}

// Made for one session: it holds that session's closing token, person and alerts, so it must not
// be sent to another page or broadcast.
QByteArray PhoneView::snapshotFor(const QByteArray& session) {
    phonemsg::PageState state;
    state.lateSeconds = lateSeconds();
    state.tables = tableNames_;
    // "My tables" may follow a table another console holds as well.
    for (const BoardCall& row : calls_.board.calls())
        if (!row.own)
            state.tables << row.call->masaadi();
    state.tables.removeDuplicates();
    state.locale = translator_.currentLocale();
    state.texts = pageTexts();
    state.closeToken = access_.closeToken(session);
    state.people = peopleFor(session);
    state.alerts = alertsFor(phoneOf(session));
    return phonemsg::snapshot(calls_.board.calls(), calls_.board.namesOwners(), state, nowMs());
}

// Empty when there is no staff or nobody is signed in on the session.
QString PhoneView::personOf(const QByteArray& session) const {
    const std::optional<PhonePerson> person =
        staffView_ ? staffView_->personOf(session) : std::nullopt;
    return person ? person->name : QString();
}

bool PhoneView::wasShown(const QString& id) const {
    return std::find(closedIds_.begin(), closedIds_.end(), id) != closedIds_.end();
}

// The board records the taker by name, so a phone without a signed-in person still needs one. An
// outcome left empty becomes a 404 in PhoneServer::take().
PhoneTake PhoneView::take(const QString& id, const QByteArray& session) {
    QString taker = personOf(session);
    // Nobody signed in: the phone's own name, a few digits of its session's digest (which
    // tells nothing of the session), so two phones' takes tell apart.
    if (taker.isEmpty())
        taker = translator_.text(
            QStringLiteral("phone_taker"),
            {{QStringLiteral("id"), QString::fromLatin1(session.toHex().left(4))}});
    const TakeAnswer answer = calls_.board.take(id, taker);
    // The board says AlreadyClosed for an id it does not have. Only one in the list of closed
    // calls really was on show; the other is reported as no such call.
    if (answer.outcome == TakeOutcome::AlreadyClosed && !wasShown(id))
        return {};
    return {answer.outcome, answer.by};
}

// The person's name goes along and is empty if nobody is signed in. A holder that cannot be
// reached counts as Kept here, and PhoneServer::close() answers it with 202 and not with an error.
PhoneClose PhoneView::close(const QString& id, const QByteArray& session) {
    switch (calls_.board.close(id, personOf(session))) {
    case CloseOutcome::ClosedHere:
        return PhoneClose::Closed;
    case CloseOutcome::SentToOwner:
        return PhoneClose::Sent;
    case CloseOutcome::OwnerAway:
        return PhoneClose::Kept;
    case CloseOutcome::Refused:
        return PhoneClose::Refused;
    // Leaves the switch for the last line, which tells a call that was closed from an id never
    // shown, as take() does.
    case CloseOutcome::AlreadyClosed:
        break;
    case CloseOutcome::Failed:
        return PhoneClose::Failed;
    }
    return wasShown(id) ? PhoneClose::AlreadyClosed : PhoneClose::Unknown;
}

QByteArray PhoneView::hintPage() const {
    // The page's language tag needs the language alone: "tr_TR" becomes "tr".
    const QString lang = translator_.currentLocale().left(2);
    // The title fills both places marked %2. All three values go in with one arg() call, so a
    // percent sign in a translated text is not read as a placeholder.
    return QStringLiteral("<!doctype html><html lang=\"%1\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<title>%2</title></head><body><h1>%2</h1><p>%3</p></body></html>")
        .arg(lang, htmlEscaped(translator_.text(QStringLiteral("phone_page_title"))),
             htmlEscaped(translator_.text(QStringLiteral("phone_pair_hint"))))
        .toUtf8();
}

QHash<QString, QString> PhoneView::pageTexts() const {
    QHash<QString, QString> texts;
    for (const QString& key : phonemsg::pageTextKeys())
        texts.insert(key, translator_.text(key));
    return texts;
}

// A negative delay in the settings is sent as zero.
qint64 PhoneView::lateSeconds() const {
    return std::max<qint64>(0, settingsController_.selectedGecikme().count());
}

qint64 PhoneView::nowMs() const {
    return clock_.now().toMSecsSinceEpoch();
}

// Looks the member up first, then the budget, then the PIN. Only a wrong PIN is counted as a
// failure.
PhoneSignIn PhoneView::signIn(const QByteArray& session, const QString& uid, const QString& pin,
                              const QString& peer) {
    const std::optional<StaffMember> member = staff_ ? staff_->member(uid) : std::nullopt;
    if (!member)
        return PhoneSignIn::Unknown;
    // The budget first: a guess past it costs no hash.
    if (pinFailures_.exhausted(peer, nowMs()))
        return PhoneSignIn::TooMany;
    if (!staff_->checkPin(uid, pin)) {
        // Counted for the peer and not for the uid, so going on to another member's PIN does not
        // open a new budget.
        pinFailures_.noteFailure(peer, nowMs());
        return PhoneSignIn::WrongPin;
    }
    staff_->signIn(session, uid);
    consolelog::line(
        QStringLiteral("Telefonda oturum açıldı: %1 (%2)").arg(member->name.left(60), peer));
    return PhoneSignIn::SignedIn;
}

void PhoneView::signOut(const QByteArray& session) {
    if (!staff_)
        return;
    // Asked before the sign-out, as afterwards the session has no person to name in the log.
    if (const std::optional<StaffMember> person = staff_->personOf(session))
        consolelog::line(QStringLiteral("Telefonda oturum kapatıldı: ") + person->name.left(60));
    staff_->signOut(session);
}

// The tables by the names the page shows; a code no button has any more is left out.
phonemsg::PeopleState PhoneView::peopleFor(const QByteArray& session) const {
    // Filled in steps: nothing without a staff directory, the members alone while nobody is signed
    // in, and the person with their tables after that. A member's entry says whether there is a
    // PIN, never the PIN itself.
    phonemsg::PeopleState people;
    if (!staff_)
        return people;
    for (const StaffMember& member : staff_->members())
        people.staff.push_back({member.uid, member.name, member.hasPin()});
    const std::optional<StaffMember> person = staff_->personOf(session);
    if (!person)
        return people;
    people.personUid = person->uid;
    people.personName = person->name;
    QSet<QString> codes;
    // A section counts if the person covers it or is its backup. The set keeps a table that is in
    // two sections from being collected twice.
    for (const Section& section : staff_->sections())
        if (section.cover.contains(person->uid) || section.backupUid == person->uid)
            for (const QString& code : section.tables)
                codes.insert(code);
    // Walks the buttons and not the codes, which gives the names in the button list's order. With
    // codes 12 and 14 and no button left for 14, only the name for 12 is added.
    for (const Row& button : calls_.buttonList())
        if (codes.contains(button.value(QStringLiteral("btncode")).toString()))
            people.myTables << button.value(QStringLiteral("btnadi")).toString();
    people.myTables.removeDuplicates();
    return people;
}

// Every staff change reaches the pages, each with the people as its own session sees them. Only a
// change of sign-ins goes on to the station file.
void PhoneView::followStaff(const StaffChange& change) {
    for (Page& page : pages_)
        sendTo(page, phonemsg::people(peopleFor(page.session), nowMs()));
    phoneListChanged.notify();
    if (change.kind != StaffChange::Kind::SignIn)
        return;
    // Kept beside the sessions' digests, so that a restart signs nobody out.
    QStringList entries;
    // One entry is the digest in hex, a colon and the uid: bytes 3f a2 with uid 7 give "3fa2:7".
    // The whole list is written each time, so a session that is no longer in it leaves the file
    // too.
    for (auto it = staff_->signIns().constBegin(); it != staff_->signIns().constEnd(); ++it)
        entries << QString::fromLatin1(it.key().toHex()) + QLatin1Char(':') + it.value();
    // A failed write is only logged; the sign-in holds until the program ends.
    if (Status stored = station_.set(signInsKey, entries); !stored.ok())
        consolelog::line(QStringLiteral("Telefonlarda kimin oturum açtığı kaydedilemedi: ") +
                         stored.error());
}

// Only a session still live, of a member still on the staff.
void PhoneView::restoreSignIns() {
    for (const QString& entry : station_.value(signInsKey).toStringList()) {
        // Hex digits never include a colon, so the first one is the separator and the uid may
        // contain others.
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        const QByteArray digest = QByteArray::fromHex(entry.left(colon).toLatin1());
        const QString uid = entry.mid(colon + 1);
        // An entry without a colon gives -1 and one without a digest gives 0; both are passed
        // over. Skipped entries stay in the file until followStaff() next writes the list.
        if (colon > 0 && access_.isLive(digest) && staff_->member(uid))
            staff_->signIn(digest, uid);
    }
}
