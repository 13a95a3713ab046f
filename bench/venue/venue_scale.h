// SPDX-License-Identifier: MIT
#pragma once

#include "venue_login.h"

#include <QTextStream>

class MosquittoBroker;

/**
 * `consoles` console binaries, each on a receiver of its own, `rate` presses a second among
 * them for `minutes`: presses sent, stored by their owner and seen by every other console;
 * memory after the first minute and at the end; CPU of each. Returns the failures (0 or 1).
 */
int runVenueScale(MosquittoBroker& broker, int consoles, double rate, int minutes,
                  QTextStream& out);
