// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>

#include <memory>

/**
 * RawReaders: the other phones of a busy venue, each with a session of its own, as WebSocket
 * clients that read and drop every byte, in a process of their own (this program started
 * again with --raw-readers). Each binds a loopback address of its own, a few phones an
 * address, as phones on a venue's Wi-Fi come from addresses of their own: the console takes at
 * most a few connections from one address.
 */
class RawReaders {
public:
    ~RawReaders();
    bool start(quint16 port, const QList<QByteArray>& cookies);

private:
    std::unique_ptr<QProcess> process_;
};

/** Whether this program was started again as the readers' process (by RawReaders::start). */
bool asReadersProcess(int argc, char** argv);
/** The readers' process, from its command line: runs until its standard input closes. */
int runRawReaders(int argc, char** argv);
