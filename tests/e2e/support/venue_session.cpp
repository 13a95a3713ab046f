// SPDX-License-Identifier: MIT
#include "venue_session.h"

#include "console_rows.h"

const QHash<QString, QString> VenueSession::users{
    {"bar", "bar-secret"},   {"upstairs", "upstairs-secret"}, {"terrace", "terrace-secret"},
    {"pass", "pass-secret"}, {"wall", "wall-secret"},         {"intruder", "intruder-secret"}};

QString VenueSession::open(const QStringList& definitions) {
    if (QString error = broker.start(users); !error.isEmpty())
        return error;
    if (QString error = bar.open(definitions, "offscreen", brokerArguments("bar"));
        !error.isEmpty())
        return error;
    if (!hasLine(bar.console, "^Aracıyla eşitlendi", 0))
        return "bar did not sync with the broker:\n" + bar.console.log().join('\n');
    return {};
}

QStringList VenueSession::brokerArguments(const QString& name) const {
    return brokerArguments(name, users.value(name));
}

QStringList VenueSession::brokerArguments(const QString& name, const QString& password) const {
    return broker.consoleArguments(name, password);
}
