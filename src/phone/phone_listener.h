// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <optional>

class QTcpSocket;

/**
 * PhoneListener: takes the phones' server's connections, at most `maxConnections` at once
 * and `maxPerAddress` from one address, WebSockets included: far below any open-file limit,
 * so the receiver and the database always have descriptors. A connection over either cap is
 * closed as soon as it is taken. Connections never wait in a queue of pending ones, so
 * connections that stay silent (never start their TLS handshake) hold up no one else; with
 * TLS each socket starts its handshake at once. A socket deletes itself once disconnected.
 */
class PhoneListener : public QTcpServer {
    Q_OBJECT
public:
    static constexpr int maxConnections = 256;
    static constexpr int maxPerAddress = 16;
    static constexpr qint64 readBufferBytes = 32 * 1024;

    struct Handlers {
        std::function<void(QTcpSocket& socket, const QString& peer)> accepted;
        std::function<void(const QString& peer)> refused;
    };

    PhoneListener(Handlers handlers, std::optional<QSslConfiguration> tls,
                  QObject* parent = nullptr);
    ~PhoneListener() override;
    int connectionCount() const { return total_; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QTcpSocket* makeSocket();

    Handlers handlers_;
    std::optional<QSslConfiguration> tls_;
    QHash<QString, int> perAddress_;
    int total_ = 0;
};

/** The address as a phone's address is written: IPv4 addresses mapped into IPv6 as IPv4. */
QString peerText(const QHostAddress& address);
