// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/** What one run of the engine on one history file measured. Times in milliseconds. */
struct EngineFigures {
    double startupMs = 0;
    qint64 baselineRssKb = 0; // the process before the engine existed
    qint64 rssKb = 0;         // after start-up
    double closeCallMs = 0;
    double cancelCallsMs = 0;
    double bulkCancelMs = 0;
    double historyFirstWindowMs = 0; // opening the history page: count and the first rows

    /** The figures as the measuring child's line of output. */
    void print() const;
    /** The figures of that line in a child's `output`; all zero when it has none. */
    static EngineFigures read(const QByteArray& output);
};

/**
 * Starts the engine as start-up does on the app_data.db of the current HOME, then measures
 * the three ways of closing with 10 active calls (medians of `repeats`), each followed by
 * the history page's re-read of its first rows.
 */
EngineFigures measureEngine(int repeats);
