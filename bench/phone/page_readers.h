// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QProcess>

#include <memory>

/**
 * PageReaders: the other pages of a busy venue, as WebSocket clients that read every message,
 * in a process of their own (this program started again with --readers), so that reading them
 * costs the console measured nothing but the sending.
 */
class PageReaders {
public:
    ~PageReaders();
    /** Starts `count` readers on the console's port with a paired session's cookie. */
    bool start(int count, quint16 port, const QByteArray& cookie);

private:
    std::unique_ptr<QProcess> process_;
};

/** The readers' process: runs until its standard input closes. */
int runPageReaders(int count, quint16 port, const QByteArray& cookie);
