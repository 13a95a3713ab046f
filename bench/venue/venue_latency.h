// SPDX-License-Identifier: MIT
#pragma once

#include <QTextStream>

class MosquittoBroker;

/**
 * A press to the card on another console, beside a press to the card on the console that owns
 * it, in one run on one broker. The console measured runs in this process (its frames are
 * watched): it owns the presses of its own receiver; a console binary on a second receiver
 * owns the others, which reach it through the broker. Returns the failures (0 or 1).
 */
int runVenueLatency(MosquittoBroker& broker, int presses, double rate, QTextStream& out);
