// SPDX-License-Identifier: MIT
#include "venue/mqtt_client.h"

#include "core/console_log.h"

#include <QMetaObject>
#include <QPointer>

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Runs libmosquitto on a worker thread and carries its outcomes to the object's thread. run()
// repeats connectOnce(), which starts an attempt, serve(), which pumps the library until the
// connection fails, and backOff(); the library calls onConnect() and onMessage() from inside that
// pumping. What they report goes through deliver() into the inbox, and drainSlice() runs it on the
// object's thread, where the signals are emitted. Two flags steer the end: finishing_ asks for an
// orderly disconnect, while stopping_ ends the pumping and also tells the destructor that the
// worker is done.
constexpr int keepaliveSeconds = 10;
// Bounds one idle wait inside the library, so serve() looks at stopping_ and the answer timeout
// about every 100 ms.
constexpr int loopStepMs = 100;
// A connection that got no answer to its CONNECT within this time is given up and tried again.
constexpr int answerTimeoutMs = 10000;
constexpr int firstBackoffMs = 500;
constexpr int lastBackoffMs = 10000;
constexpr int finishWaitMs = 1000;

// The library's global set-up must not run twice at once, so all clients of the process share one
// call.
void initialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

QString errorText(int rc) {
    // errno is this thread's: read it here, where the call failed.
    if (rc == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString::fromUtf8(mosquitto_strerror(rc));
}

// The result is usually a temporary: its constData() holds only until the end of the calling
// expression, so never store that pointer.
QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

} // namespace

MqttClient::MqttClient(Options options, QObject* parent)
    : QObject(parent)
    , options_(std::move(options)) {
    initialiseLibrary();
    mosq_ = mosquitto_new(utf8(options_.clientId).constData(), false, this);
    // After a failed set-up no worker is started and no retry follows. The news is queued rather
    // than emitted here, so the creator can still connect its slots first.
    if (!mosq_ || !configure()) {
        post(State::Unreachable, QStringLiteral("libmosquitto could not be set up"));
        return;
    }
    // Started last, because the worker uses options_ and mosq_ from its first step.
    worker_ = std::thread([this] { run(); });
}

MqttClient::~MqttClient() {
    {
        // Nobody takes from the inbox any more: a worker waiting for room goes on at once.
        std::lock_guard lock(inboxMutex_);
        inboxClosed_ = true;
        inbox_.clear();
    }
    room_.notify_all();
    finish();
    {
        // What finish() queued (a last presence) goes out before the connection ends.
        std::unique_lock lock(waitMutex_);
        // run() raises stopping_ on its way out, which ends this wait early; a worker that was
        // never started is not waited for.
        wake_.wait_for(lock, std::chrono::milliseconds(finishWaitMs),
                       [this] { return !worker_.joinable() || stopping_.load(); });
    }
    // If the wait ran out, this makes serve() leave after its current loop step.
    raise(stopping_);
    // The worker uses mosq_ and the members until it returns, so it is joined before they are
    // destroyed.
    if (worker_.joinable())
        worker_.join();
    if (mosq_)
        mosquitto_destroy(mosq_);
}

bool MqttClient::configure() {
    // publish() and finish() enter the library from the object's thread while the worker is in its
    // loop, so the library must be told that threads are in use.
    mosquitto_threaded_set(mosq_, true);
    mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(mosq_, &MqttClient::onConnect);
    mosquitto_message_callback_set(mosq_, &MqttClient::onMessage);
    // An empty password is passed as null, which means that none is sent, rather than one of
    // length zero.
    if (!options_.user.isEmpty() &&
        mosquitto_username_pw_set(mosq_, utf8(options_.user).constData(),
                                  options_.password.isEmpty()
                                      ? nullptr
                                      : utf8(options_.password).constData()) != MOSQ_ERR_SUCCESS)
        return false;
    if (!options_.willTopic.isEmpty() &&
        mosquitto_will_set(mosq_, utf8(options_.willTopic).constData(),
                           int(options_.willPayload.size()), options_.willPayload.constData(), 1,
                           true) != MOSQ_ERR_SUCCESS)
        return false;
    if (!options_.tls)
        return true;
    if (options_.caFile.isEmpty())
        return mosquitto_int_option(mosq_, MOSQ_OPT_TLS_USE_OS_CERTS, 1) == MOSQ_ERR_SUCCESS;
    return mosquitto_tls_set(mosq_, options_.caFile.toLocal8Bit().constData(), nullptr, nullptr,
                             nullptr, nullptr) == MOSQ_ERR_SUCCESS;
}

bool MqttClient::publish(const QString& topic, const QByteArray& payload, bool retain) {
    if (!mosq_)
        return false;
    const int rc = mosquitto_publish(mosq_, nullptr, utf8(topic).constData(), int(payload.size()),
                                     payload.constData(), 1, retain);
    if (rc == MOSQ_ERR_SUCCESS)
        return true;
    consolelog::line(QStringLiteral("Aracıya gönderilemedi (%1): %2").arg(topic, errorText(rc)));
    return false;
}

void MqttClient::finish() {
    if (!mosq_ || finishing_)
        return;
    // Raised before the disconnect, so that serve() takes the loop error that follows as the
    // wanted end and reports no lost connection.
    raise(finishing_);
    mosquitto_disconnect(mosq_);
}

void MqttClient::raise(std::atomic<bool>& flag) {
    // Under the lock: a waiter between its check and its sleep would miss the wake-up.
    {
        std::lock_guard lock(waitMutex_);
        flag = true;
    }
    wake_.notify_all();
}

void MqttClient::run() {
    for (bool first = true; !stopping_ && !finishing_; first = false) {
        if (connectOnce(first))
            serve();
        if (!finishing_)
            backOff();
    }
    raise(stopping_);
}

// True means only that the attempt has begun; the broker's answer comes later, through
// onConnect(), while serve() pumps.
bool MqttClient::connectOnce(bool first) {
    if (first)
        post(State::Connecting, {});
    refused_ = false;
    awaitingAnswer_ = true;
    attempt_.start();
    // The first call gives the library the host, port and keepalive, which the reconnect call then
    // reuses.
    const int rc = first ? mosquitto_connect_async(mosq_, utf8(options_.host).constData(),
                                                   options_.port, keepaliveSeconds)
                         : mosquitto_reconnect_async(mosq_);
    if (rc == MOSQ_ERR_SUCCESS)
        return true;
    lose(errorText(rc));
    return false;
}

void MqttClient::serve() {
    while (!stopping_) {
        const int rc = mosquitto_loop(mosq_, loopStepMs, 1);
        // A broker that accepts the socket but stays silent causes no library error at this point,
        // so the time since the attempt began is checked by hand.
        if (rc == MOSQ_ERR_SUCCESS && awaitingAnswer_ && attempt_.elapsed() > answerTimeoutMs)
            return lose(QStringLiteral("no answer from the broker"));
        if (rc != MOSQ_ERR_SUCCESS) {
            if (!finishing_)
                lose(errorText(rc));
            return;
        }
    }
}

void MqttClient::backOff() {
    // Successive failures wait 500, 1000, 2000, 4000 and 8000 ms, then 10000 each time, since
    // 16000 is capped. onConnect() sets the value back to 0 once the broker accepts.
    backoffMs_ = backoffMs_ == 0 ? firstBackoffMs : std::min(backoffMs_ * 2, lastBackoffMs);
    waitFor(backoffMs_);
}

void MqttClient::lose(const QString& detail) {
    awaitingAnswer_ = false;
    // A refusal was told as such; the closed connection that follows it is no news.
    if (!refused_)
        post(State::Unreachable, detail);
}

void MqttClient::waitFor(int ms) {
    std::unique_lock lock(waitMutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(ms),
                   [this] { return stopping_.load() || finishing_.load(); });
}

void MqttClient::post(State state, const QString& detail) {
    deliver([this, state, detail] { emit stateChanged(state, detail); }, false);
}

// With 1000 events queued, a peer's message blocks the worker here, and with it all reading from
// the socket, until a slice of 32 leaves 968 or the destructor closes the inbox. The connection's
// own news may push the inbox past the limit.
void MqttClient::deliver(std::function<void()> event, bool peerInput) {
    std::unique_lock lock(inboxMutex_);
    // The connection's own news is never held up: it is rare, and what follows depends on it.
    if (peerInput)
        room_.wait(lock, [this] { return inbox_.size() < inboxLimit || inboxClosed_; });
    if (inboxClosed_)
        return;
    inbox_.push_back(std::move(event));
    // At most one drain is outstanding: while the flag is set, a new event just joins the queue
    // and the pending drain finds it.
    if (std::exchange(drainPosted_, true))
        return;
    lock.unlock();
    QMetaObject::invokeMethod(
        this, [this] { drainSlice(); }, Qt::QueuedConnection);
}

void MqttClient::drainSlice() {
    std::vector<std::function<void()>> slice;
    {
        // Only the move out of the inbox is done under the lock. The events run without it,
        // because a slot may destroy the client, whose destructor takes the same lock.
        std::lock_guard lock(inboxMutex_);
        const auto count = std::ptrdiff_t(std::min(inbox_.size(), sliceSize));
        slice.assign(std::make_move_iterator(inbox_.begin()),
                     std::make_move_iterator(inbox_.begin() + count));
        inbox_.erase(inbox_.begin(), inbox_.begin() + count);
    }
    room_.notify_all();
    // A slot may end the client (new settings): what is left of the slice then goes with it.
    const QPointer<MqttClient> alive(this);
    for (const std::function<void()>& event : slice) {
        event();
        if (!alive)
            return;
    }
    {
        std::lock_guard lock(inboxMutex_);
        // Cleared only when the inbox is empty, under the lock deliver() uses, so an event added
        // meanwhile either is seen here or posts its own drain. Until then the flag stays set,
        // even if a slot runs an event loop of its own.
        drainPosted_ = !inbox_.empty();
        if (!drainPosted_)
            return;
    }
    // Posted behind what came meanwhile (a receiver's chunk, a timer): they go first.
    QMetaObject::invokeMethod(
        this, [this] { drainSlice(); }, Qt::QueuedConnection);
}

void MqttClient::onConnect(mosquitto* mosq, void* self, int rc) {
    auto* client = static_cast<MqttClient*>(self);
    client->awaitingAnswer_ = false;
    if (rc != 0) {
        // Makes lose() keep quiet when the loop then fails, so the refusal stays the last state
        // reported.
        client->refused_ = true;
        const bool login =
            rc == CONNACK_REFUSED_BAD_USERNAME_PASSWORD || rc == CONNACK_REFUSED_NOT_AUTHORIZED;
        client->post(login ? State::LoginRefused : State::Refused,
                     QString::fromUtf8(mosquitto_connack_string(rc)));
        return;
    }
    // Reset only on acceptance; a broker that keeps refusing is asked at growing intervals.
    client->backoffMs_ = 0;
    for (const auto& [topic, qos] : client->options_.subscriptions) {
        const int subscribed = mosquitto_subscribe(mosq, nullptr, utf8(topic).constData(), qos);
        if (subscribed != MOSQ_ERR_SUCCESS) {
            client->post(State::Unreachable, errorText(subscribed));
            return;
        }
    }
    // The inbox keeps order, so stateChanged() is emitted before connected().
    client->post(State::Connected, {});
    client->deliver([client] { emit client->connected(); }, false);
}

void MqttClient::onMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* client = static_cast<MqttClient*>(self);
    const QString topic = QString::fromUtf8(message->topic);
    const qsizetype bytes = message->payloadlen;
    // A payload of exactly maxPayload bytes still passes. For a larger one only the topic and size
    // are queued, and that report waits for room like a message.
    if (bytes > client->options_.maxPayload) {
        client->deliver([client, topic, bytes] { emit client->messageTooLarge(topic, bytes); },
                        true);
        return;
    }
    // The library frees the message when this callback returns, so the queued event must own its
    // copy.
    const QByteArray payload(static_cast<const char*>(message->payload), bytes);
    const bool retained = message->retain;
    client->deliver([client, topic, payload,
                     retained] { emit client->messageArrived(topic, payload, retained); },
                    true);
}
