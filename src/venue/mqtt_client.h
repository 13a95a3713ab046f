// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct mosquitto;
struct mosquitto_message;

/**
 * MqttClient: one connection to an MQTT broker (3.1.1, QoS 1) through libmosquitto, kept up by
 * a thread of its own so that a slow name lookup or an unreachable host never holds up the
 * window. That thread only runs the library: it connects, reconnects with a back-off from half
 * a second to ten seconds, subscribes after every connection, and posts what happens to this
 * object's thread as signals. publish() may be called at any time from this object's thread;
 * a message published while the connection is down is kept by the library and sent once it
 * is back.
 *
 * The session is persistent (clean session off, a stable client id): what the broker keeps
 * for this client while it is away (QoS 1 messages to its subscriptions) arrives when it
 * returns. A message larger than `maxPayload` is never copied; it is reported instead.
 *
 * What the thread hears waits in an inbox of at most `inboxLimit` messages, which this object's
 * thread takes in slices of `sliceSize`, one slice a turn of its event loop: a peer that floods
 * the broker costs that thread a slice between two of its other events (a receiver's press
 * among them), never a queue of its own. While the inbox is full the thread stops reading, so
 * the backlog stays at the broker, which drops what it cannot keep for a slow client.
 * Destroying the client ends the connection without the will, after what was published
 * before (finish()) has gone out, waiting at most a second for it.
 */
class MqttClient : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString host;
        int port = 1883;
        QString user;
        QString password;
        bool tls = false;
        QString caFile; // with tls; empty: the system's CAs
        QString clientId;
        QString willTopic;
        QByteArray willPayload; // retained
        /** Topic filters with the QoS each is delivered at. */
        QList<std::pair<QString, int>> subscriptions;
        qsizetype maxPayload = 16 * 1024;
    };
    /** LoginRefused: the broker's CONNACK said bad user name or password, or not authorised;
     *  Refused: it refused for another reason; Unreachable: no answer, or the connection failed. */
    enum class State { Connecting, Connected, Refused, LoginRefused, Unreachable };
    Q_ENUM(State)

    static constexpr std::size_t inboxLimit = 1000;
    static constexpr std::size_t sliceSize = 32;

    explicit MqttClient(Options options, QObject* parent = nullptr);
    ~MqttClient() override;
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    /** QoS 1; false when the library refused it (the reason is logged). */
    bool publish(const QString& topic, const QByteArray& payload, bool retain);
    /** Ends the connection after what was published so far; the will is not sent. */
    void finish();

signals:
    /** `detail`: the library's or the broker's words, for the console and the status line. */
    void stateChanged(MqttClient::State state, const QString& detail);
    /** Connected and subscribed; retained messages of the subscriptions follow. */
    void connected();
    void messageArrived(const QString& topic, const QByteArray& payload, bool retained);
    void messageTooLarge(const QString& topic, qsizetype bytes);

private:
    static void onConnect(mosquitto* mosq, void* self, int rc);
    static void onMessage(mosquitto* mosq, void* self, const mosquitto_message* message);

    bool configure();
    void run();
    bool connectOnce(bool first);
    void serve();
    void backOff();
    void lose(const QString& detail);
    void waitFor(int ms);
    void raise(std::atomic<bool>& flag);
    void post(State state, const QString& detail);
    /** Queues `event` for this object's thread; a peer's message first waits for room. */
    void deliver(std::function<void()> event, bool peerInput);
    void drainSlice();

    Options options_;
    mosquitto* mosq_ = nullptr;
    std::thread worker_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> finishing_{false};
    std::mutex waitMutex_;
    std::condition_variable wake_;
    // The inbox: filled by the worker, emptied by this object's thread.
    std::mutex inboxMutex_;
    std::condition_variable room_;
    std::deque<std::function<void()>> inbox_;
    bool drainPosted_ = false;
    bool inboxClosed_ = false;
    // Touched by the worker only (the library's callbacks run there).
    QElapsedTimer attempt_;
    bool awaitingAnswer_ = false;
    bool refused_ = false;
    int backoffMs_ = 0;
};
