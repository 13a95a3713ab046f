// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "i18n/meaning_text.h"
#include "reports/call_report.h"
#include "reports/closed_call.h"
#include "reports/report_scan.h"

#include <QString>

#include <array>

class Translator;

/** The words of the calls' CSV, in the language of the moment it was asked for. */
struct CallCsvTexts {
    std::array<QString, 7> header;   // code, table, request, call time, close time, wait s, outcome
    std::array<QString, 5> outcomes; // by Outcome
    ShownMeanings requests = {};     // the fixed requests' names; a custom one as typed
    static CallCsvTexts from(const Translator& translator);
};

/** The words of the report's CSV. */
struct ReportCsvTexts {
    std::array<QString, 5> header; // group, name, calls, median wait s, p90 wait s
    std::array<QString, 4> groups; // table, request, hour, day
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

/** Writes the report's tables (tables, requests, hours, days) to one CSV at `filePath`. */
Status exportReport(const CallReport& report, const ReportCsvTexts& texts, const QString& filePath);
