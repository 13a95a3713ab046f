// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>

#include <memory>
#include <vector>

class QTcpSocket;

/**
 * PeerFlood: many raw TCP connections to a server on 127.0.0.1, as an attacker on the
 * venue's Wi-Fi opens them, spread over `addresses` source addresses (127.<block>.0.1 and
 * up, which Linux's loopback accepts as they are). Each connection sends its opening bytes,
 * then streams `filler` for as long as the server takes it; with `again` a connection the
 * server closed is opened anew. It counts the answers' statuses, unless it reads nothing.
 */
class PeerFlood : public QObject {
    Q_OBJECT
public:
    struct Plan {
        int connections = 1;
        int addresses = 1;
        int block = 10;
        QList<QByteArray> openings; // connection i sends openings[i % size]; none: silent
        QByteArray filler;
        bool again = false;
        /** false: the filler waits for a first answer; nothing after it is read, so what the
         *  server answers then waits on its side. */
        bool reads = true;
    };

    PeerFlood(quint16 port, Plan plan);
    ~PeerFlood() override;

    void start();
    /** Closes every connection and opens no more. */
    void stop();
    /** How many answers of each status came back. */
    const QHash<int, int>& answers() const { return answers_; }
    int answered() const;

private:
    void connectOne(int index);
    void feed(QTcpSocket& socket);
    void readAnswers(QTcpSocket& socket);

    quint16 port_;
    Plan plan_;
    bool running_ = false;
    std::vector<QTcpSocket*> sockets_; // children of this
    QHash<QTcpSocket*, QByteArray> received_;
    QHash<int, int> answers_;
};
