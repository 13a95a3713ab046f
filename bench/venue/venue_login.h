// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class MosquittoBroker;

/** The broker user and password of console `name` in the benchmarks. */
QString benchPassword(const QString& name);
/** The command-line options that join console `name` to the venue on `broker`. */
QStringList venueArguments(const MosquittoBroker& broker, const QString& name);
