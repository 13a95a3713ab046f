// SPDX-License-Identifier: MIT
#pragma once

#include "rig_session.h"
#include "support/mosquitto_broker.h"

#include <QHash>
#include <QString>
#include <QStringList>

/**
 * VenueSession: the venue of an end-to-end test: a mosquitto with the README's configuration
 * and a login for each console the tests play, and "bar", a console binary on the serial rig
 * that has joined it. Every other console of the test joins with brokerArguments(its name).
 */
class VenueSession {
public:
    /** The venue's logins, each with its password. */
    static const QHash<QString, QString> users;

    /** Starts the broker, then bar on `definitions`; once bar has synced "", else why not. */
    QString open(const QStringList& definitions);
    /** A console's command line to join the venue as `name`, with its own password. */
    QStringList brokerArguments(const QString& name) const;
    /** The same with `password`, right or wrong. */
    QStringList brokerArguments(const QString& name, const QString& password) const;

    MosquittoBroker broker;
    RigSession bar;
};
