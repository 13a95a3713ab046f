// SPDX-License-Identifier: MIT
#include "phone/phone_listener.h"

#include <QSslSocket>
#include <QTcpSocket>

// Accepts connections as plain or TLS sockets, holds them to a total and a per-address cap, and
// reports each one to a handler. incomingConnection() counts a socket in and ties counting it out
// to its destruction; peerText() gives the address text that serves both as the cap's key and as
// the handlers' peer.
QString peerText(const QHostAddress& address) {
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).toString() : address.toString();
}

PhoneListener::PhoneListener(Handlers handlers, std::optional<QSslConfiguration> tls,
                             QObject* parent)
    : QTcpServer(parent)
    , handlers_(std::move(handlers))
    , tls_(std::move(tls)) {}

// The sockets go first, while the counts they take themselves off still exist.
PhoneListener::~PhoneListener() {
    qDeleteAll(findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly));
}

QTcpSocket* PhoneListener::makeSocket() {
    if (!tls_)
        return new QTcpSocket(this);
    auto* socket = new QSslSocket(this);
    socket->setSslConfiguration(*tls_);
    return socket;
}

void PhoneListener::incomingConnection(qintptr descriptor) {
    QTcpSocket* socket = makeSocket();
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    const QString peer = peerText(socket->peerAddress());
    // value() reads 0 for an unknown address without adding it. With 15 open from one address
    // another is taken; with 16 it is refused.
    if (total_ >= maxConnections || perAddress_.value(peer) >= maxPerAddress) {
        socket->abort();
        delete socket; // the descriptor is free again at once
        handlers_.refused(peer);
        return;
    }
    ++total_;
    ++perAddress_[peer];
    // Tied to destruction, so a socket deleted without disconnecting is counted out too. Removing
    // zero counts keeps only connected addresses in the hash.
    connect(socket, &QObject::destroyed, this, [this, peer] {
        --total_;
        if (--perAddress_[peer] <= 0)
            perAddress_.remove(peer);
    });
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    socket->setReadBufferSize(readBufferBytes);
    if (auto* ssl = qobject_cast<QSslSocket*>(socket))
        ssl->startServerEncryption();
    handlers_.accepted(*socket, peer);
}
