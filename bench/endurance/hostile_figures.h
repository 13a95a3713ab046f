// SPDX-License-Identifier: MIT
#pragma once

#include "hostile_run.h"
#include "idle_connections.h"
#include "process_figures.h"
#include "stored_presses.h"

#include <QStringList>
#include <QTextStream>

/** What venue-flood says it did. */
struct FloodFigures {
    double published = 0;
    double written = 0;
    double heard = 0; // handed back by the broker to the intruder's own subscription
    double seconds = 0;
};

/** One run of the busy venue, quiet or hostile. */
struct RunFigures {
    bool attacked = false;
    int sent = 0;
    qint64 stored = 0;
    int attackFrom = 0; // the call presses sent while the attack lasted: attackFrom .. attackTo-1
    int attackTo = 0;
    StoredPresses presses;
    ProcessFigures before, after;
    double peakMiB = 0;
    FloodFigures flood;
    IdleConnections::Figures idle;
    int logLines = 0;
    int portClosed = 0;   // times the console let go of the receiver's port
    int toIntruder = 0;   // presses heard here that the console handed to the intruder
    int storedBack = 0;   // of those, stored here when the intruder did not confirm them
    int refusalLines = 0; // the phones' page's refusal lines, each standing for one or more
    qint64 refusals = 0;
    int venueRefusalLines = 0; // lines of closes, presses and messages from the broker refused
    qint64 venueRefusals = 0;  // the refusals they count
};

/**
 * What the console's log tells of the run: its size, port closings, presses handed away and
 * stored back.
 */
void readLog(const QStringList& log, const HostilePlan& plan, RunFigures& run);
/** The two runs side by side. */
void printHostileTable(const RunFigures& quiet, const RunFigures& hostile, const HostilePlan& plan,
                       QTextStream& out);
/** The run's figures line; a press-to-row figure that lands on a press never stored is -1. */
void printHostileFigures(const char* tag, const RunFigures& run);
