// SPDX-License-Identifier: MIT
#include "broker_peer.h"

#include "mosquitto_broker.h"

#include <QTest>
#include <QUuid>

// Lets a test act as one more client of its broker by wrapping an MqttClient. The constructor's
// two lambdas copy the client's state and arriving messages into public members; waitConnected
// runs the event loop until that state is Connected, and on filters the collected messages. The
// random client id allows several peers at once, even on one account, since a broker drops the
// older connection when an id is reused.
BrokerPeer::BrokerPeer(const MosquittoBroker& broker, const QString& user, const QString& password,
                       const QStringList& subscriptions) {
    MqttClient::Options options;
    options.host = QStringLiteral("127.0.0.1");
    options.port = broker.port();
    options.user = user;
    options.password = password;
    options.clientId = QStringLiteral("peer-") + QUuid::createUuid().toString(QUuid::Id128);
    for (const QString& topic : subscriptions)
        options.subscriptions.append({topic, 1});
    options.maxPayload = 1 << 20;
    client_ = std::make_unique<MqttClient>(std::move(options));
    QObject::connect(client_.get(), &MqttClient::stateChanged, client_.get(),
                     [this](MqttClient::State next, const QString&) { state = next; });
    QObject::connect(client_.get(), &MqttClient::messageArrived, client_.get(),
                     [this](const QString& topic, const QByteArray& payload, bool retained) {
                         messages.append({topic, payload, retained});
                     });
}

BrokerPeer::~BrokerPeer() = default;

bool BrokerPeer::waitConnected(int ms) {
    return QTest::qWaitFor([this] { return state == MqttClient::State::Connected; }, ms);
}

void BrokerPeer::publish(const QString& topic, const QByteArray& payload, bool retain) {
    client_->publish(topic, payload, retain);
}

QList<BrokerPeer::Message> BrokerPeer::on(const QString& topic) const {
    QList<Message> found;
    // Topics are compared as whole strings, so a subscription pattern such as bistro/calls/# finds
    // nothing here.
    for (const Message& message : messages)
        if (message.topic == topic)
            found.append(message);
    return found;
}
