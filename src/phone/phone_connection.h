// SPDX-License-Identifier: MIT
#pragma once

#include "phone/request_reader.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QTcpSocket;

/**
 * PhoneConnection: one phone's (or anyone's) connection to the phones' server, from the TLS
 * handshake to its close. It reads in slices of at most `sliceBytes`, one slice per turn of
 * the event loop and behind whatever is already queued there, so a peer's bytes never hold
 * up a press. Every wait has a time limit: the TLS handshake `handshakeMs`, a whole request
 * (head and body) `requestMs` from its first byte, the quiet between requests `idleMs`; a
 * request that runs out of time is refused with 408, a quiet connection closed. While more
 * than `maxUnsent` bytes of answers wait for a peer that does not read, nothing more of its
 * is read. It lives as a child of its socket, so it ends with it.
 */
class PhoneConnection : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype sliceBytes = 16 * 1024;
    static constexpr qint64 maxUnsent = 64 * 1024;
    static constexpr int handshakeMs = 5000;
    static constexpr int requestMs = 10000;
    static constexpr int idleMs = 15000;

    struct Handlers {
        std::function<void(PhoneConnection&, const HttpRequest&)> request;
        /** A request refused while it was read (400, 408, 413, 431, 501). */
        std::function<void(PhoneConnection&, int status)> refused;
    };

    /** Starts reading at once, or once `socket`'s TLS handshake has ended (`secure`). */
    PhoneConnection(QTcpSocket& socket, QString peer, bool secure, Handlers handlers);

    const QString& peer() const { return peer_; }
    /** Sends a whole answer; the connection then waits for the next request, or closes. */
    void answer(const QByteArray& response, bool keepOpen);
    /** Gives the socket, with the upgrade request unread, to the WebSocket side and ends. */
    QTcpSocket* handOver();

private:
    enum class Wait { Handshake, Idle, Request, Answer, Closed };

    void schedule();
    void readSlice();
    void finishRequest();
    void expire();
    void setWait(Wait wait);

    QTcpSocket& socket_;
    QString peer_;
    Handlers handlers_;
    RequestReader reader_;
    QTimer deadline_;
    Wait wait_ = Wait::Idle;
    bool scheduled_ = false;
};
