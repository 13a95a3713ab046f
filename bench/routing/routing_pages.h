// SPDX-License-Identifier: MIT
#pragma once

#include "latency_run.h"

#include <QJsonArray>
#include <QString>

#include <cstdint>

class PacedWriter;
struct PressPlan;

/**
 * For the covering phone's page: notes when each call's alert came (wall clock), and takes the
 * call at once ("I'm on it"), noting when the take was sent. window.alerted and window.took
 * hold [table, ms] pairs.
 */
QString alertAndTakeRecorder();
/** For another phone's page: notes when each call's card first shows its taker (window.shownTaken).
 */
QString takenRecorder();

/**
 * Each take (`took`, in order per table) to the first card of its table the other page showed
 * taken after it (`shown`); a take never shown counts as missed.
 */
void collectTakes(LatencyRun& run, const QJsonArray& took, const QJsonArray& shown);
