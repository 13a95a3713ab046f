// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "frame_probe.h"

#include <QHash>

class CallGrid;
class ConsoleStack;
class FakeReceiver;
class PacedWriter;
class QWidget;
struct PressPlan;

/** Latencies of one run, in milliseconds, and how many presses never showed. */
struct LatencyRun {
    std::vector<double> ms;
    std::vector<std::int64_t> writtenNs; // when each press of `ms` was written

    int missed = 0;
    QString error;

    double percentile(double p) const;
};

/** A table row: `what`, the run's p50 and p99, its p99 over `base`'s, and its missed presses. */
QString latencyRowOver(const QString& what, const LatencyRun& run, const LatencyRun& base);

inline double toMs(std::int64_t ns) {
    return double(ns) / 1e6;
}

/** The card grid of the monitoring screen; null, and `error` set, when it is not on display. */
const CallGrid* shownCallGrid(ConsoleStack& stack, QString& error);

/**
 * Each measured press's time from written to `arrivedAt(press)` into `run`; a press whose
 * arrival is 0 (never seen) counts as missed.
 */
void collectLatencies(LatencyRun& run, const PressPlan& plan, const PacedWriter& writer,
                      const std::function<std::int64_t(std::size_t press)>& arrivedAt);

/**
 * ShownPresses: at every painted frame, notes when the card of each measured press of the plan
 * first showed on the grid; from its construction until its end.
 */
class ShownPresses {
public:
    /** `window`: only its frames count (the grid's window among several); all when null. */
    ShownPresses(const PressPlan& plan, const PacedWriter& writer, const CallGrid& grid,
                 const QWidget* window = nullptr);
    std::size_t count() const { return shown_; }
    /** Each measured press's time from written to shown into `run`; one never shown as missed. */
    void collect(LatencyRun& run) const;

private:
    void noteFrame(std::int64_t frameNs);

    const PressPlan& plan_;
    const PacedWriter& writer_;
    const CallGrid& grid_;
    QHash<QString, int> codeOfName_;
    std::vector<std::int64_t> shownAt_;
    std::size_t shown_ = 0;
    FrameProbe probe_; // last: it calls back as soon as it is made
};

/** The bare libserialport reader: last byte written to the line read. */
LatencyRun measureBareReader(FakeReceiver& receiver, int presses, double rate);

/** The console: last byte written to the frame that shows the press's card. */
LatencyRun measureConsole(ConsoleStack& stack, FakeReceiver& receiver, int presses, double rate);

/** Defines the buttons and bulk-cancel buttons the press plan uses. */
QString defineButtons(ConsoleStack& stack);

/** Defines the buttons the press plan uses, opens the port and shows the window. */
QString prepareConsole(ConsoleStack& stack);

/**
 * One press on `receiver`, and the time it takes to settle: the very first press also starts
 * the sound pipeline and fills caches, once per process, which is not what a press costs.
 */
void warmUp(FakeReceiver& receiver);
