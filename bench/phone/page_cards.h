// SPDX-License-Identifier: MIT
#pragma once

#include "latency_run.h"

#include <QJsonArray>
#include <QString>

#include <cstdint>

class PacedWriter;
struct PressPlan;

/** A script that notes when each call's card first appears in the phones' page (wall clock). */
QString pageCardRecorder();
/** Now on the wall clock, the page's clock: ns. */
std::int64_t realtimeNs();
/**
 * Each measured press to the first card of its table the page showed after it was written
 * (`seen`: the recorder's notes); a press whose card never showed counts as missed.
 */
void collectPage(LatencyRun& run, const PressPlan& plan, const PacedWriter& writer,
                 const QJsonArray& seen, std::int64_t realMinusMonotonic);
