// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "i18n/meaning_text.h"
#include "reports/call_report.h"
#include "reports/closed_call.h"
#include "reports/report_scan.h"

#include <QString>

#include <array>
#include <optional>

class Translator;

/** The words of the calls' CSV, in the language of the moment it was asked for. */
struct CallCsvTexts {
    // code, table, request, call time, close time, wait s, outcome, taken at, time to take s
    std::array<QString, 9> header;
    std::array<QString, 5> outcomes; // by Outcome
    ShownMeanings requests = {};     // the fixed requests' names; a custom one as typed
    // The taker's column, only where the owner switched staff figures on.
    std::optional<QString> takenBy = {};
    static CallCsvTexts from(const Translator& translator, bool staffFigures = false);
};

/** The words of the report's CSV. */
struct ReportCsvTexts {
    // group, name, calls, median wait s, p90 wait s, median time to take s, p90 time to take s
    std::array<QString, 7> header;
    std::array<QString, 6> groups; // table, request, hour, day, section, staff member
    QString noSection;             // the name of the calls of no section
    ShownMeanings requests = {};   // the fixed requests' names; a custom one as typed
    static ReportCsvTexts from(const Translator& translator);
};

/** The translation key of an outcome's name, as the history shows it. */
const char* outcomeKey(Outcome outcome);

/**
 * Writes the closed calls of `period` read from the file at `databasePath` to a CSV at
 * `filePath`, one record per call in the order they were made. Times are written as
 * yyyy-MM-dd HH:mm:ss, which spreadsheets read as times; a time that cannot be read is
 * written as stored, and its waiting time left empty. Stopping drops the file.
 */
Status exportCalls(const QString& databasePath, const ReportPeriod& period,
                   const ScanControl& control, const QString& filePath, const CallCsvTexts& texts);

/** Writes the report's tables (tables, requests, hours, days, sections, and staff members when
 *  the report has them) to one CSV at `filePath`. */
Status exportReport(const CallReport& report, const ReportCsvTexts& texts, const QString& filePath);
