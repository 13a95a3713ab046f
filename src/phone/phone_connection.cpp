// SPDX-License-Identifier: MIT
#include "phone/phone_connection.h"

#include <QSslSocket>
#include <QTcpSocket>

// Reads HTTP requests from one socket in slices and passes each to a handler, driven by socket
// signals, queued calls and one deadline timer. schedule() queues readSlice(), which feeds the
// reader; a finished or refused request moves the wait to Answer, where reading stops until
// answer() returns it to Idle or closes, or handOver() gives the socket away. Each change of wait
// goes through setWait(), so the timer matches it.
PhoneConnection::PhoneConnection(QTcpSocket& socket, QString peer, bool secure, Handlers handlers)
    : QObject(&socket)
    , socket_(socket)
    , peer_(std::move(peer))
    , handlers_(std::move(handlers)) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &PhoneConnection::expire);
    connect(&socket_, &QIODevice::readyRead, this, &PhoneConnection::schedule);
    connect(&socket_, &QIODevice::bytesWritten, this, &PhoneConnection::schedule);
    if (auto* ssl = qobject_cast<QSslSocket*>(&socket_); ssl && secure) {
        connect(ssl, &QSslSocket::encrypted, this, [this] {
            setWait(Wait::Idle);
            schedule();
        });
        setWait(Wait::Handshake);
        return;
    }
    setWait(Wait::Idle);
    schedule();
}

void PhoneConnection::answer(const QByteArray& response, bool keepOpen) {
    socket_.write(response);
    if (!keepOpen) {
        setWait(Wait::Closed);
        socket_.disconnectFromHost();
        return;
    }
    setWait(Wait::Idle);
    // The next request may already lie in the socket, with no readyRead left to announce it.
    schedule();
}

QTcpSocket* PhoneConnection::handOver() {
    setWait(Wait::Closed);
    // Without this, readSlice() could still take bytes meant for the new owner. deleteLater() lets
    // a handler that is running inside readSlice() return first.
    socket_.disconnect(this);
    deleteLater();
    return &socket_;
}

// Always through the event loop: what is queued there already (a press) goes first.
void PhoneConnection::schedule() {
    if (scheduled_ || wait_ == Wait::Closed || wait_ == Wait::Handshake)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(this, &PhoneConnection::readSlice, Qt::QueuedConnection);
}

void PhoneConnection::readSlice() {
    scheduled_ = false;
    if (wait_ != Wait::Idle && wait_ != Wait::Request)
        return;
    if (socket_.bytesToWrite() > maxUnsent || socket_.bytesAvailable() == 0)
        return; // bytesWritten or readyRead brings it back
    // Peeking consumes only what the reader took; the rest stays in the socket for the next
    // request or for handOver().
    const QByteArray bytes = socket_.peek(sliceBytes);
    const qsizetype used = reader_.take(bytes);
    if (used > 0)
        socket_.read(used);
    switch (reader_.phase()) {
    case RequestReader::Phase::Head:
    case RequestReader::Phase::Body:
        // Only the first slice starts the request's deadline, so a peer that drips bytes gets
        // requestMs in total, not per slice.
        if (wait_ == Wait::Idle)
            setWait(Wait::Request);
        // When the reader took nothing, scheduling again would spin on the same bytes; readyRead
        // brings the next try.
        if (used > 0 && socket_.bytesAvailable() > 0)
            schedule();
        return;
    case RequestReader::Phase::Done:
        return finishRequest();
    case RequestReader::Phase::Refused:
        setWait(Wait::Answer);
        return handlers_.refused(*this, reader_.refusal());
    case RequestReader::Phase::Idle:
        return;
    }
}

void PhoneConnection::finishRequest() {
    // Set before the handler runs, since answer() may set Idle or Closed from inside it.
    setWait(Wait::Answer);
    const HttpRequest request = reader_.takeRequest();
    handlers_.request(*this, request); // answers, hands over or closes
}

void PhoneConnection::expire() {
    if (wait_ == Wait::Request) {
        setWait(Wait::Answer);
        return handlers_.refused(*this, 408);
    }
    setWait(Wait::Closed);
    socket_.abort();
}

void PhoneConnection::setWait(Wait wait) {
    wait_ = wait;
    switch (wait) {
    case Wait::Handshake:
        return deadline_.start(handshakeMs);
    case Wait::Idle:
        return deadline_.start(idleMs);
    case Wait::Request:
        return deadline_.start(requestMs);
    case Wait::Answer:
    case Wait::Closed:
        return deadline_.stop();
    }
}
