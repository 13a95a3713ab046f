// SPDX-License-Identifier: MIT
#include "raw_readers.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpSocket>

#include <unistd.h>
#include <vector>

namespace {

// Keeps many WebSocket clients connected to the console from a child process running this same
// executable. `start` hands the port and cookies over as arguments, `asReadersProcess` recognises
// them in the child, and `runRawReaders` opens one socket a cookie and then serves them from its
// event loop. The child's standard input is its lifeline: the destructor closes it, and the child
// quits.
constexpr int perAddress = 8;

QByteArray upgradeRequest(quint16 port, const QByteArray& cookie) {
    const QByteArray host = "127.0.0.1:" + QByteArray::number(port);
    return "GET /ws HTTP/1.1\r\nHost: " + host + "\r\nOrigin: http://" + host +
           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
           "Cookie: cc_session=" +
           cookie + "\r\n\r\n";
}

/** One reader a cookie, a few readers a loopback address, each reading and dropping every byte. */
std::vector<std::unique_ptr<QTcpSocket>> openReaders(quint16 port,
                                                     const QList<QByteArray>& cookies) {
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < cookies.size(); ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + i / perAddress)));
        QTcpSocket* raw = socket.get();
        const QByteArray request = upgradeRequest(port, cookies[i]);
        QObject::connect(raw, &QTcpSocket::connected, [raw, request] { raw->write(request); });
        // The upgrade reply is dropped like everything else, so the fixed key in the request is
        // never checked against an answer.
        QObject::connect(raw, &QTcpSocket::readyRead, [raw] { raw->readAll(); });
        socket->connectToHost(QHostAddress::LocalHost, port);
        sockets.push_back(std::move(socket));
    }
    return sockets;
}

} // namespace

RawReaders::~RawReaders() {
    if (!process_)
        return;
    process_->closeWriteChannel(); // the readers end when their input closes
    if (!process_->waitForFinished(5000))
        process_->kill();
}

bool RawReaders::start(quint16 port, const QList<QByteArray>& cookies) {
    process_ = std::make_unique<QProcess>();
    QStringList arguments{QStringLiteral("--raw-readers"), QString::number(port)};
    for (const QByteArray& cookie : cookies)
        arguments << QString::fromLatin1(cookie);
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(QCoreApplication::applicationFilePath(), arguments);
    return process_->waitForStarted(5000);
}

bool asReadersProcess(int argc, char** argv) {
    return argc > 2 && QByteArray(argv[1]) == "--raw-readers";
}

int runRawReaders(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QList<QByteArray> cookies;
    // Cookies start at the fourth argument, after the program, the flag and the port, in the order
    // `start` appended them.
    for (int i = 3; i < argc; ++i)
        cookies << QByteArray(argv[i]);
    const auto sockets = openReaders(quint16(QByteArray(argv[2]).toInt()), cookies);
    QSocketNotifier stdinClosed(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinClosed, &QSocketNotifier::activated, [] {
        char byte;
        // Zero is end of input and a negative result an error; both quit. A byte that does arrive
        // is discarded.
        if (::read(STDIN_FILENO, &byte, 1) <= 0)
            QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
