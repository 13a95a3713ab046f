// SPDX-License-Identifier: MIT
#include "venue_login.h"

#include "support/mosquitto_broker.h"

QString benchPassword(const QString& name) {
    return name + QStringLiteral("-bench-secret");
}

QStringList venueArguments(const MosquittoBroker& broker, const QString& name) {
    return {QStringLiteral("--broker"),
            QStringLiteral("127.0.0.1:%1").arg(broker.port()),
            QStringLiteral("--broker-user"),
            name,
            QStringLiteral("--broker-password-file"),
            broker.writeFile(name + QStringLiteral(".password"), benchPassword(name)),
            QStringLiteral("--venue"),
            QString::fromLatin1(MosquittoBroker::venue),
            QStringLiteral("--console-name"),
            name};
}
