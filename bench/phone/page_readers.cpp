// SPDX-License-Identifier: MIT
#include "page_readers.h"

#include "child_process.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWebSocket>

#include <cstdio>
#include <unistd.h>
#include <vector>

// Keeps a set of WebSocket clients in a second process started from this same executable. start()
// passes the count, port and cookie as arguments, and runPageReaders takes them in the child,
// opens the sockets and stays in its event loop. The child's standard input is the pipe from
// QProcess, so it ends when the parent closes it or exits.
PageReaders::~PageReaders() {
    if (process_)
        endProcess(*process_);
}

bool PageReaders::start(int count, quint16 port, const QByteArray& cookie) {
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--readers"), QString::number(count), QString::number(port),
                     QString::fromLatin1(cookie)});
    // True means only that the process launched within 5 seconds; its sockets may not be connected
    // yet.
    return process_->waitForStarted(5000);
}

int runPageReaders(int count, quint16 port, const QByteArray& cookie) {
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);
    for (int i = 0; i < count; ++i) {
        auto socket = std::make_unique<QWebSocket>(origin);
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
        request.setRawHeader("Cookie", "cc_session=" + cookie);
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived, [](const QString&) {});
        socket->open(request);
        sockets.push_back(std::move(socket));
    }
    QSocketNotifier stdinClosed(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinClosed, &QSocketNotifier::activated, [] {
        char byte;
        // Zero is end of file and a negative value an error; both end the loop. Bytes that do
        // arrive are dropped.
        if (::read(STDIN_FILENO, &byte, 1) <= 0)
            QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
