// SPDX-License-Identifier: MIT
#include "peer_flood.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace {

constexpr qint64 unsentBound = 256 * 1024;

QHostAddress sourceAddress(int block, int index) {
    return QHostAddress(
        QStringLiteral("127.%1.%2.%3").arg(block).arg(index / 250).arg(index % 250 + 1));
}

} // namespace

PeerFlood::PeerFlood(quint16 port, Plan plan)
    : port_(port)
    , plan_(std::move(plan)) {}

PeerFlood::~PeerFlood() {
    stop();
}

void PeerFlood::start() {
    running_ = true;
    sockets_.assign(std::size_t(plan_.connections), nullptr);
    for (int i = 0; i < plan_.connections; ++i)
        connectOne(i);
}

void PeerFlood::stop() {
    running_ = false;
    for (QTcpSocket*& socket : sockets_) {
        if (!socket)
            continue;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        socket = nullptr;
    }
    received_.clear();
}

int PeerFlood::answered() const {
    int total = 0;
    for (int count : answers_)
        total += count;
    return total;
}

void PeerFlood::connectOne(int index) {
    auto* socket = new QTcpSocket(this);
    sockets_[std::size_t(index)] = socket;
    socket->bind(sourceAddress(plan_.block, index % plan_.addresses));
    connect(socket, &QTcpSocket::connected, this, [this, socket, index] {
        if (!plan_.openings.isEmpty())
            socket->write(plan_.openings[index % plan_.openings.size()]);
        if (plan_.reads)
            feed(*socket);
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { feed(*socket); });
    if (plan_.reads) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readAnswers(*socket); });
    } else {
        // The first answer (an upgrade's) is taken; after it the kernel's small window fills.
        socket->setReadBufferSize(4096);
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        connect(
            socket, &QTcpSocket::readyRead, this,
            [this, socket] {
                socket->readAll();
                feed(*socket);
            },
            Qt::SingleShotConnection);
    }
    connect(socket, &QTcpSocket::disconnected, this, [this, socket, index] {
        received_.remove(socket);
        socket->deleteLater();
        sockets_[std::size_t(index)] = nullptr;
        if (running_ && plan_.again)
            QMetaObject::invokeMethod(
                this,
                [this, index] {
                    if (running_ && !sockets_[std::size_t(index)])
                        connectOne(index);
                },
                Qt::QueuedConnection);
    });
    socket->connectToHost(QHostAddress::LocalHost, port_);
}

void PeerFlood::feed(QTcpSocket& socket) {
    if (plan_.filler.isEmpty() || socket.state() != QAbstractSocket::ConnectedState)
        return;
    while (socket.bytesToWrite() < unsentBound)
        socket.write(plan_.filler);
}

void PeerFlood::readAnswers(QTcpSocket& socket) {
    QByteArray& buffer = received_[&socket];
    buffer += socket.readAll();
    for (qsizetype at = buffer.indexOf("HTTP/1.1 "); at >= 0 && buffer.size() >= at + 12;
         at = buffer.indexOf("HTTP/1.1 ")) {
        ++answers_[buffer.mid(at + 9, 3).toInt()];
        buffer.remove(0, at + 12);
    }
    if (buffer.size() > 4096)
        buffer = buffer.right(16);
}
