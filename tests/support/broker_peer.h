// SPDX-License-Identifier: MIT
#pragma once

#include "venue/mqtt_client.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class MosquittoBroker;

/**
 * BrokerPeer: another client of the test's broker, playing another console (or an intruder):
 * it logs in as `user`, listens to `subscriptions` and keeps what arrives in `messages`.
 */
class BrokerPeer {
public:
    struct Message {
        QString topic;
        QByteArray payload;
        bool retained = false;
    };

    BrokerPeer(const MosquittoBroker& broker, const QString& user, const QString& password,
               const QStringList& subscriptions = {});
    ~BrokerPeer();

    /** Waits until it is connected; false after `ms`. */
    bool waitConnected(int ms = 5000);
    void publish(const QString& topic, const QByteArray& payload, bool retain = false);
    /** The messages on `topic` so far. */
    QList<Message> on(const QString& topic) const;

    QList<Message> messages;
    MqttClient::State state = MqttClient::State::Connecting;

private:
    std::unique_ptr<MqttClient> client_;
};
