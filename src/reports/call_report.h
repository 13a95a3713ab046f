// SPDX-License-Identifier: MIT
#pragma once

#include "reports/report_directory.h"
#include "reports/report_period.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

/** Waiting times of calls closed by staff, in milliseconds; none when there was no such call. */
struct WaitFigures {
    qint64 timedCalls = 0; // closed by staff with a readable waiting time
    std::optional<double> median;
    std::optional<double> p90;
    std::optional<qint64> longest;
};

/**
 * The calls of one hour of the day, one day, one table, one request, one section or one staff
 * member. `take`: the times to take of its calls somebody took (taken time minus call time).
 */
struct CallGroup {
    // the table, request, section or taker; the hour as 00 to 23; the day as yyyy-MM-dd; the
    // calls of no section have an empty name
    QString name;
    qint64 calls = 0;
    WaitFigures wait;
    WaitFigures take;
};

/** What a report is asked for beside its period. */
struct ReportOptions {
    bool staffFigures = false; // the figures of each taker, which the owner switches on
    QDateTime now;             // the silent transmitters are found at this time...
    qint64 silentDays = 0;     // ...after this many days without a press (0: none)
};

/**
 * CallReport: what the closed calls of a period say. A call belongs to the period by its call
 * time; its waiting time is its close time minus its call time, as the history shows it, and
 * only calls closed by staff give waiting times to the figures. A call whose call time cannot
 * be read belongs to no period and is counted in `unreadable` alone; a call of the period whose
 * close time cannot be read (or lies before its call time) is counted with its outcome and in
 * `unreadable`, without a waiting time. The time to take counts every call taken with
 * readable times, whatever its outcome; a call never taken has none.
 */
struct CallReport {
    ReportPeriod period;
    qint64 calls = 0;
    qint64 closedByStaff = 0;
    qint64 cancelled = 0;
    qint64 completedAutomatically = 0;
    qint64 bulkCancelled = 0;
    qint64 otherOutcome = 0; // a state this console never writes (a file from elsewhere)
    qint64 unreadable = 0;
    WaitFigures wait;
    WaitFigures take; // of the calls somebody took, whatever became of them

    std::array<CallGroup, 24> byHour; // by the hour of the call time, 0 to 23
    std::vector<CallGroup> byDay;     // one per day of the period, from its first day on
    // Sorted by median wait, longest first; groups without a waiting time last.
    std::vector<CallGroup> byTable;
    std::vector<CallGroup> byRequest;
    // By section name, then the calls of no section (none when no section is set up).
    std::vector<CallGroup> bySection;
    // By the taker's name: only when staff figures were asked for.
    std::vector<CallGroup> byStaff;
    bool staffFigures = false;

    TransmitterHearings hearings;
};
