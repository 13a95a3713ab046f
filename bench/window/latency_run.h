// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class ConsoleStack;
class FakeReceiver;

/** Latencies of one run, in milliseconds, and how many presses never showed. */
struct LatencyRun {
    std::vector<double> ms;
    int missed = 0;
    QString error;

    double percentile(double p) const;
};

inline double toMs(std::int64_t ns) {
    return double(ns) / 1e6;
}

/** The bare libserialport reader: last byte written to the line read. */
LatencyRun measureBareReader(FakeReceiver& receiver, int presses, double rate);

/** The console: last byte written to the frame that shows the press's card. */
LatencyRun measureConsole(ConsoleStack& stack, FakeReceiver& receiver, int presses, double rate);

/** Defines the buttons and bulk-cancel buttons the press plan uses. */
QString defineButtons(ConsoleStack& stack);

/** Defines the buttons the press plan uses, opens the port and shows the window. */
QString prepareConsole(ConsoleStack& stack);
