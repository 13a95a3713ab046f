// SPDX-License-Identifier: MIT
// VenueLink: settings, the connection and its status, the resynchronisation after it.
#include "venue/venue_link.h"

#include "calls/call_controller.h"
#include "core/console_log.h"
#include "core/station_settings.h"
#include "i18n/translation_keys.h"
#include "staff/staff_directory.h"
#include "venue/mqtt_client.h"
#include "venue/venue_messages.h"
#include "venue/venue_topics.h"

#include <QDateTime>
#include <QHostAddress>
#include <QRandomGenerator>

namespace {

// Our own presence comes back after the retained state the broker had for us; if it does not
// (an ACL that refuses it), the resynchronisation ends after this long all the same.
constexpr int resyncTimeoutMs = 5000;

// Folds the client's two refusal states into one Refused state and keeps the difference in
// refusal. lastContact stays unset here, because followState() works it out from the status
// before.
BrokerStatus statusOf(MqttClient::State state, const QString& detail) {
    BrokerStatus status;
    status.detail = detail;
    switch (state) {
    case MqttClient::State::Connecting:
        status.state = BrokerStatus::State::Connecting;
        break;
    case MqttClient::State::Connected:
        status.state = BrokerStatus::State::Connected;
        break;
    case MqttClient::State::Refused:
    case MqttClient::State::LoginRefused:
        status.state = BrokerStatus::State::Refused;
        status.refusal = state == MqttClient::State::LoginRefused ? BrokerStatus::Refusal::Login
                                                                  : BrokerStatus::Refusal::Other;
        break;
    case MqttClient::State::Unreachable:
        status.state = BrokerStatus::State::Unreachable;
        break;
    }
    return status;
}

QString logText(const BrokerStatus& status, const VenueSettings& settings) {
    const QString where = QStringLiteral("%1:%2").arg(settings.host).arg(settings.port);
    switch (status.state) {
    case BrokerStatus::State::Off:
        return QStringLiteral("Diğer konsollarla bağlantı kapalı.");
    case BrokerStatus::State::Connecting:
        return QStringLiteral("Aracıya bağlanılıyor: ") + where;
    case BrokerStatus::State::Connected:
        return QStringLiteral("Aracıya bağlanıldı: ") + where;
    case BrokerStatus::State::Refused:
        return QStringLiteral("Aracı bağlantıyı reddetti: ") + status.detail;
    case BrokerStatus::State::Unreachable:
        break;
    }
    // Reached for Unreachable, the one state that leaves the switch without returning.
    return QStringLiteral("Aracıya ulaşılamıyor: %1 (%2)").arg(where, status.detail);
}

// Without TLS the broker's password crosses the network as it is: said once, on the console,
// unless the broker is on this machine.
void warnOfPlainPassword(const VenueSettings& settings) {
    // A host name that is no literal address gives a null QHostAddress, which is not loopback, so
    // "localhost" needs its own test.
    const QHostAddress address(settings.host);
    const bool local = settings.host == QStringLiteral("localhost") || address.isLoopback();
    if (!settings.tls && !settings.password.isEmpty() && !local)
        consolelog::line(QStringLiteral("Uyarı: aracı parolası TLS olmadan, şifrelenmeden "
                                        "gönderiliyor: ") +
                         settings.host);
}

// Built from venue and console name alone, so it is the same in every run. An MQTT broker drops
// the older connection when a second one arrives with the same id, so two consoles of a venue must
// not share a name.
QString clientIdOf(const VenueSettings& settings) {
    return QStringLiteral("callconsole-%1-%2").arg(settings.venue, settings.consoleName);
}

} // namespace

// Only loads settings and prepares timers; nothing connects before onInit(). settings_ and
// timings_ are read through station_, so station_ must stay declared ahead of them in the class.
VenueLink::VenueLink(const PeerContext& context, std::optional<VenueSettings> commandLine)
    : calls_(context.calls)
    , station_(context.station)
    , clock_(context.clock)
    , staff_(context.staff)
    , settings_(commandLine ? *commandLine : VenueSettings::load(station_))
    , timings_(VenueTimings::load(station_))
    , fromCommandLine_(commandLine.has_value())
    // This run's presses are told apart from another run's, and another console's, by this.
    , pressPrefix_(QString::number(QDateTime::currentMSecsSinceEpoch(), 36) + QLatin1Char('-') +
                   QString::number(QRandomGenerator::system()->generate(), 36)) {
    resyncTimeout_.setSingleShot(true);
    resyncTimeout_.setInterval(resyncTimeoutMs);
    connect(&resyncTimeout_, &QTimer::timeout, this, [this] {
        consolelog::line(QStringLiteral("Aracı bu konsolun durumunu geri göndermedi (ACL?); "
                                        "eşitleme yine de bitti."));
        // The missing echo is treated as if it had come: other consoles' calls not heard of by now
        // are dropped, and this console's own are brought up to date.
        finishResync();
    });
    dueTimer_.setSingleShot(true);
    connect(&dueTimer_, &QTimer::timeout, this, &VenueLink::followDue);
    // Repeats while the link is up: onConnected() starts it and followState() stops it in any
    // other state.
    beatTimer_.setInterval(timings_.beatMs);
    connect(&beatTimer_, &QTimer::timeout, this, &VenueLink::beat);
}

VenueLink::~VenueLink() = default;

void VenueLink::onInit() {
    // The board is what this link tells the venue: its own rows, each with its late threshold.
    followBoard(ListChange{});
    // Subscribed after the first followBoard(), which takes in the rows already there; from here
    // on only changes arrive.
    boardFeed_ =
        calls_.board.subscribeChanges([this](const ListChange& change) { followBoard(change); });
    calls_.setOtherConsoles(this);
    if (staff_)
        staffFeed_ =
            staff_->changes.subscribe([this](const StaffChange& change) { followStaff(change); });
    // topics_ is still null here, so this first mirroring gives the board an empty own name.
    // start() mirrors again once the name is known, which is why it follows.
    joinBoard();
    start();
}

// Undoes onInit(). boardFeed_ is active only after onInit() has run, so it also tells whether
// there is a registration with the engine to take back. The feeds go before stop(), so that what
// stopping does to the board is not reported to a link being shut down.
void VenueLink::onClose() {
    // The engine outlives this link: it must not ask a link that is gone.
    if (boardFeed_.active())
        calls_.setOtherConsoles(nullptr);
    boardFeed_.reset();
    staffFeed_.reset();
    stop();
    leaveBoard();
}

// Checks, saves, then switches: both failures return before settings_ or the running connection is
// touched. Once saved, the stored settings replace those of the command line, even when the values
// are equal and no restart follows.
std::optional<const char*> VenueLink::apply(const VenueSettings& next) {
    if (const std::optional<const char*> problem = next.problem())
        return problem;
    if (const Status saved = next.save(station_); !saved.ok()) {
        consolelog::line(QStringLiteral("Aracı ayarları kaydedilemedi: ") + saved.error());
        return trKey("broker_problem_save");
    }
    fromCommandLine_ = false;
    // Equal settings leave a running link, or one that is off, as it is. Enabled but without a
    // client means that no link was set up, so starting is tried again.
    if (next == settings_ && (client_ || !next.enabled))
        return std::nullopt;
    stop();
    settings_ = next;
    start();
    return std::nullopt;
}

QString VenueLink::consoleId() const {
    return topics_ ? topics_->me() : QString();
}

bool VenueLink::showsOwners() const {
    return client_ && others_.knowsOthers();
}

// Expects no running client: apply() calls stop() first. Returning early leaves client_ and
// topics_ null, which the other methods take as "the link is off". Otherwise the outcome of
// connecting arrives later through the client's signals.
void VenueLink::start() {
    if (!settings_.enabled)
        return;
    if (const std::optional<const char*> problem = settings_.problem()) {
        consolelog::line(QStringLiteral("Diğer konsollarla bağlantı kurulmadı, ayar eksik: ") +
                         QLatin1String(*problem));
        return;
    }
    // Made before the client, whose will and subscriptions are built from these topics.
    topics_ = std::make_unique<VenueTopics>(settings_.venue, settings_.consoleName);
    if (staff_)
        staff_->setConsoleName(settings_.consoleName);
    warnOfPlainPassword(settings_);
    MqttClient::Options options;
    options.host = settings_.host;
    options.port = settings_.port;
    options.user = settings_.user;
    options.password = settings_.password;
    options.tls = settings_.tls;
    options.caFile = settings_.caFile;
    options.clientId = clientIdOf(settings_);
    options.willTopic = topics_->presence();
    // The will goes to the same topic as our "online" presence, so if the link drops without a
    // goodbye, the broker's "offline" replaces it.
    options.willPayload = venuemsg::encodePresence(false, timings_.beatMs);
    options.subscriptions = topics_->subscriptions();
    options.maxPayload = venuemsg::maxMessageBytes;
    client_ = std::make_unique<MqttClient>(std::move(options));
    connect(client_.get(), &MqttClient::stateChanged, this,
            [this](MqttClient::State state, const QString& detail) {
                followState(statusOf(state, detail));
            });
    connect(client_.get(), &MqttClient::connected, this, &VenueLink::onConnected);
    connect(client_.get(), &MqttClient::messageArrived, this, &VenueLink::receive);
    connect(client_.get(), &MqttClient::messageTooLarge, this,
            [this](const QString& topic, qsizetype) {
                // Not its size: one kind, however the sender varies it.
                refuse(topic, QStringLiteral("%1 bayttan büyük").arg(venuemsg::maxMessageBytes));
            });
    publishAllOwn();
    // consoleId() has a value from here on, so the board learns this console's name without
    // waiting for the broker.
    mirrorIntoBoard();
}

// Ends the link and forgets what was learnt over it, so that a later start() begins afresh.
// Without a client it does nothing, so a second call does no harm. topics_ must outlive the
// goodbye, which is sent to one of its topics.
void VenueLink::stop() {
    if (!client_)
        return;
    // Said before the connection ends, so the others see it at once (no will follows).
    if (connected_)
        client_->publish(topics_->presence(), venuemsg::encodePresence(false, timings_.beatMs),
                         true);
    client_.reset();
    // Nobody is left to confirm what was handed over: it is counted here.
    storeHere(handed_.takeAll(), QStringLiteral("bağlantı kapandı"));
    topics_.reset();
    connected_ = false;
    resyncing_ = false;
    resyncTimeout_.stop();
    others_.clear();
    published_.clear();
    retainedOwn_.clear();
    // Only the marks go. The highest counts stay in the ledger, so calls the broker sends again
    // after a restart of the link are still not taken for new presses.
    ledger_.clearMarks();
    handovers_.clear();
    unconfirmed_.clear();
    beats_.clear();
    overLimit_.clear();
    dueTimer_.stop();
    followState(BrokerStatus{});
    // others_ is empty now, so this takes the other consoles' rows off the board at once instead
    // of when mirrorSoon_ fires. Without the feed the board is not joined and is left alone.
    if (othersFeed_.active())
        mirrorIntoBoard();
}

// Takes each state the client reports, and Off from stop(). Connected alone does not set
// connected_; onConnected() does that. Any other state clears it and breaks off a running resync
// without endResync(), so unconfirmed calls stay until a later connection settles them.
void VenueLink::followState(BrokerStatus next) {
    const bool up = next.state == BrokerStatus::State::Connected;
    if (!up) {
        connected_ = false;
        resyncing_ = false;
        resyncTimeout_.stop();
        beatTimer_.stop();
    }
    // Off starts anew: a link (re)started has never reached its broker.
    const bool wasUp = status().state == BrokerStatus::State::Connected;
    // Up at 10:00 sets 10:00, losing the link at 10:20 sets 10:20, and the retries after that
    // carry 10:20 along. Off keeps the invalid time it came with.
    if (next.isOn())
        next.lastContact = up || wasUp ? clock_.now() : status().lastContact;
    // A retry failing with the same words equals the last status and is not logged again.
    // Connected after Connected needs its own test, since its new lastContact would make the two
    // differ.
    if (next == status() || (up && wasUp))
        return;
    consolelog::line(logText(next, settings_));
    status.set(next);
}

void VenueLink::onConnected() {
    connected_ = true;
    resyncing_ = true;
    // Has to come before the retained calls are taken in, since only calls heard of after this
    // point survive endResync().
    others_.beginResync();
    retainedOwn_.clear();
    // Comes back to us after the retained state of our subscriptions: the end of the resync.
    client_->publish(topics_->presence(), venuemsg::encodePresence(true, timings_.beatMs), true);
    publishAllStaff();
    resyncTimeout_.start();
    // Everyone's silence is counted from now: the broker was away, not they.
    const qint64 nowMs = clock_.now().toMSecsSinceEpoch();
    for (Beats& beats : beats_)
        beats.lastMs = nowMs;
    beatTimer_.start();
}

// Runs at most once per connection: the first caller clears resyncing_, so a timeout or an echo
// that comes later returns at once.
void VenueLink::finishResync() {
    if (!resyncing_)
        return;
    resyncing_ = false;
    resyncTimeout_.stop();
    if (const int dropped = others_.endResync(); dropped > 0)
        consolelog::line(
            QStringLiteral("Başka konsollarda kapanmış %1 çağrı kaldırıldı.").arg(dropped));
    resyncOwn();
    // Races are settled after endResync(), so that this console does not hand a call over to one
    // that was closed while the link was down.
    resolveAllRaces();
    calls_.board.resendKept();
    consolelog::line(QStringLiteral("Aracıyla eşitlendi: diğer konsollarda %1 açık çağrı.")
                         .arg(others_.calls().size()));
}

// True means that the request was passed to the client, not that the owner has closed the call.
bool VenueLink::askClose(const QString& owner, const QString& id, const QString& closer) {
    if (!client_ || !topics_ || !connected_) {
        consolelog::line(QStringLiteral("Kapatma isteği gönderilemedi, aracı bağlantısı kapalı: ") +
                         owner + QLatin1Char('/') + id);
        return false;
    }
    // Not retained, unlike presence: the broker would otherwise deliver an old request again
    // whenever the owner subscribes anew.
    if (!client_->publish(topics_->close(owner, id), venuemsg::encodeClose(topics_->me(), closer),
                          false))
        return false;
    consolelog::line(QStringLiteral("Kapatma isteği gönderildi: ") + owner + QLatin1Char('/') + id);
    return true;
}

// Works as askClose() does, with the take topic: false when the link is down or the client does
// not accept the message, and true says nothing yet of the owner's answer.
bool VenueLink::askTake(const QString& owner, const QString& id, const QString& taker) {
    if (!client_ || !topics_ || !connected_) {
        consolelog::line(
            QStringLiteral("Üstlenme isteği gönderilemedi, aracı bağlantısı kapalı: ") + owner +
            QLatin1Char('/') + id);
        return false;
    }
    if (!client_->publish(topics_->take(owner, id), venuemsg::encodeTake(topics_->me(), taker),
                          false))
        return false;
    consolelog::line(QStringLiteral("Üstlenme isteği gönderildi: ") + owner + QLatin1Char('/') +
                     id);
    return true;
}
