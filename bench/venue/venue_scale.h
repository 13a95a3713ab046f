// SPDX-License-Identifier: MIT
#pragma once

#include <QTextStream>

class MosquittoBroker;

/**
 * `consoles` console binaries, each on a receiver of its own, `rate` presses a second among
 * them for `minutes`: presses sent, stored by their owner and seen by every other console;
 * memory after the first minute and at the end; CPU of each. Returns the failures (0 or 1).
 */
int runVenueScale(MosquittoBroker& broker, int consoles, double rate, int minutes,
                  QTextStream& out);

/** The broker user and password of console `name` in the benchmarks. */
QString benchPassword(const QString& name);
/** The command-line options that join console `name` to the venue on `broker`. */
QStringList venueArguments(const MosquittoBroker& broker, const QString& name);
