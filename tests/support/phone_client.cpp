// SPDX-License-Identifier: MIT
#include "support/phone_client.h"

#include "core/station_settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>

QByteArray HttpAnswer::header(const QByteArray& name) const {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

HttpAnswer httpExchange(quint16 port, const QByteArray& request, int timeoutMs) {
    // Runs the event loop while it waits: the server may live in this very thread.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    HttpAnswer answer;
    QByteArray received;
    bool sent = false;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!sent && socket.state() == QAbstractSocket::ConnectedState) {
            socket.write(request);
            sent = true;
        }
        // Unconnected before anything was sent means the connection failed: status stays 0. Once
        // the request is sent, a closed socket is still read, as the answer may be waiting in it.
        if (socket.state() == QAbstractSocket::UnconnectedState && !sent)
            return answer;
        received += socket.readAll();
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        answer.head = received.left(end);
        // Without a Content-Length this is 0, and the answer is complete at the blank line.
        const qsizetype length = answer.header("Content-Length").toLongLong();
        // The 4 is the blank line's "\r\n\r\n": with end 100 and length 20, 124 bytes are needed.
        if (received.size() - end - 4 < length)
            continue;
        answer.body = received.mid(end + 4, length);
        // In "HTTP/1.1 200 OK" the code starts at index 9. It is set last, so a timeout in
        // mid-body leaves status 0 though head is filled.
        answer.status = answer.head.mid(9, 3).toInt();
        break;
    }
    return answer;
}

// Each line in `extraHeaders` must end with "\r\n", because the blank line that closes the head
// follows directly.
QByteArray httpRequest(const QByteArray& method, const QByteArray& path, quint16 port,
                       const QByteArray& cookie, const QByteArray& body,
                       const QByteArray& extraHeaders) {
    QByteArray request =
        method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    if (!cookie.isEmpty())
        request += "Cookie: cc_session=" + cookie + "\r\n";
    if (!body.isEmpty())
        request +=
            "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
            "\r\n";
    return request + extraHeaders + "\r\n" + body;
}

QString pairingAddress(quint16 port, const QString& code) {
    return QStringLiteral("http://127.0.0.1:%1/pair?code=%2").arg(port).arg(code);
}

QByteArray pairPhone(quint16 port, const QString& code) {
    const HttpAnswer answer =
        httpExchange(port, httpRequest("GET", "/pair?code=" + code.toLatin1(), port));
    const QByteArray cookie = answer.header("Set-Cookie");
    if (answer.status != 303 || !cookie.startsWith("cc_session="))
        return {};
    // "cc_session=" has 11 characters: in "cc_session=abc; Path=/" the semicolon is at 14, so 3
    // characters, "abc", are taken.
    return cookie.mid(11, cookie.indexOf(';') - 11);
}

// The system picks the port, and the probe gives it up on return. 0 when listening failed.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString enablePhones(const QString& documents, quint16 port, const QString& code) {
    QDir().mkpath(documents);
    StationSettings station(documents);
    // Stops at the first key that cannot be set; those before it stay set.
    for (const auto& [key, value] : {std::pair<QString, QVariant>{"phones/enabled", true},
                                     {"phones/port", port},
                                     {"phones/listen", "127.0.0.1"},
                                     {"phones/code", code}})
        if (const Status written = station.set(key, value); !written.ok())
            return written.error();
    return {};
}
