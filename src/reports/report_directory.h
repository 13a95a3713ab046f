// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "records/transmitter_silence.h"

#include <QDateTime>
#include <QString>

#include <string>
#include <unordered_map>
#include <vector>

class SqliteDb;

/** The venue's sections as a report groups calls by them: a call counts in each holding its
 *  button. */
struct ReportSections {
    std::vector<QString> names; // by name
    // A button code's UTF-8 bytes to the places in `names` of the sections holding it.
    std::unordered_map<std::string, std::vector<int>> byCode;

    bool empty() const { return names.empty(); }
};

/** A transmitter not heard for the venue's number of days. */
struct SilentTransmitter {
    QString name;
    QString code;
    Hearing hearing;
};

/** What the button list says of the transmitters' hearing, for a report. */
struct TransmitterHearings {
    std::vector<SilentTransmitter> silent; // longest silent first
    qint64 notHeardYet = 0;
};

/** The sections not removed, with the button codes of their tables. A list that is no JSON
 *  array of codes gives that section no tables. */
Result<ReportSections> readReportSections(SqliteDb& db);

/** Each call button's hearing at `now`, flagged after `silentDays` (0: never). */
Result<TransmitterHearings> readHearings(SqliteDb& db, const QDateTime& now, qint64 silentDays);
