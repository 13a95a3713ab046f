// SPDX-License-Identifier: MIT
#include "venue_attack.h"

#include "figures_line.h"
#include "support/mosquitto_broker.h"
#include "venue_login.h"

#include <QCoreApplication>

namespace {

constexpr int foreignOffset = 5000;

} // namespace

VenueAttack::VenueAttack(const MosquittoBroker& broker, quint16 phonePort,
                         const HostilePlan& hostile, const PressStream::Plan& presses)
    : broker_(broker)
    , hostile_(hostile)
    , presses_(presses)
    , idle_(phonePort, hostile.idle) {}

QString VenueAttack::start() {
    idle_.start();
    if (hostile_.floodRate <= 0)
        return {};
    const QString& intruder = hostile_.intruder;
    flood_.start(QCoreApplication::applicationDirPath() + "/venue-flood",
                 {QStringLiteral("127.0.0.1"), QString::number(broker_.port()), intruder,
                  broker_.writeFile(intruder + ".password", benchPassword(intruder)),
                  QString::fromLatin1(MosquittoBroker::venue), hostile_.victim,
                  QString::number(hostile_.floodRate), QString::number(hostile_.attackSeconds),
                  QString::number(floodFirstCode()), QString::number(presses_.transmitters)});
    return flood_.waitForStarted(5000)
               ? QString()
               : QStringLiteral("venue-flood did not start: ") + flood_.errorString();
}

QString VenueAttack::finish(FloodFigures& figures) {
    if (hostile_.floodRate <= 0)
        return {};
    if (!flood_.waitForFinished(30000))
        flood_.kill();
    const QList<double> v = readFigures(flood_.readAllStandardOutput(), "flood-figures", 4);
    if (v.isEmpty())
        return QStringLiteral("venue-flood gave no figures: ") +
               QString::fromLocal8Bit(flood_.readAllStandardError());
    figures = {v[0], v[1], v[2], v[3]};
    return {};
}

int VenueAttack::floodFirstCode() const {
    return hostile_.foreignTables ? presses_.firstCode + foreignOffset : presses_.firstCode;
}
