// SPDX-License-Identifier: MIT
#pragma once

#include "venue/venue_settings.h"

#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

/**
 * MosquittoBroker: Debian's mosquitto, started by a test on 127.0.0.1 on free ports, with the
 * README's configuration: a password file made by mosquitto_passwd, the repository's ACL
 * (docs/mosquitto/acl, venue "bistro"), persistence, and a TLS listener whose certificate a CA
 * made for the run signed (caFile()). Ended by its PID, never by name. Every failure comes
 * back as a text that says what is missing.
 */
class MosquittoBroker {
public:
    static constexpr const char* venue = "bistro";

    MosquittoBroker();
    ~MosquittoBroker();
    MosquittoBroker(const MosquittoBroker&) = delete;
    MosquittoBroker& operator=(const MosquittoBroker&) = delete;

    /** Users and passwords; "" when the broker is up. */
    QString start(const QHash<QString, QString>& users);
    /** Ends it (SIGTERM, as a service stop); its retained state stays on disk. */
    void stop();
    /** Ends it as a crash would (SIGKILL): what it had not saved is lost. */
    void kill();
    /**
     * Starts it again on the same ports; "" when it is up. `keepState` false: as a broker that
     * lost its disk, with no retained message and no session.
     */
    QString restart(bool keepState = true);
    bool isRunning() const;
    /** Its process id, or 0 when it does not run. */
    qint64 pid() const;

    int port() const { return port_; }
    int tlsPort() const { return tlsPort_; }
    /** The CA the TLS listener's certificate chains to. */
    QString caFile() const;
    /** A file holding `text` on one line, for --broker-password-file. */
    QString writeFile(const QString& name, const QString& text) const;
    /** A console binary's options that join console `name` to this venue, with `password`. */
    QStringList consoleArguments(const QString& name, const QString& password) const;
    /** The same as a venue link's settings, switched on. */
    VenueSettings linkSettings(const QString& name, const QString& password) const;
    /** What the broker wrote, for failure messages. */
    QString log() const;

private:
    QString writeConfiguration(const QHash<QString, QString>& users);
    QString makeCertificates();
    QString launch();

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    int tlsPort_ = 0;
};
