// SPDX-License-Identifier: MIT
#include "venue_login.h"

#include "support/mosquitto_broker.h"

// Derives each console's password from its name alone, so broker users and console arguments agree
// without shared state.
QString benchPassword(const QString& name) {
    return name + QStringLiteral("-bench-secret");
}

QStringList venueArguments(const MosquittoBroker& broker, const QString& name) {
    return broker.consoleArguments(name, benchPassword(name));
}
