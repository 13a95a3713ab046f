// SPDX-License-Identifier: MIT
// What a report reads beside the calls: the sections and the buttons' last press. Read here on
// the report's own connection, until the staff directory offers the same to a worker thread.
#include "reports/report_directory.h"

#include "storage/sqlite_db.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// Collects two results from database rows: the sections with a map from button code to section
// places, and the transmitters' hearing. Each reader fills a local result row by row and returns
// it only if the whole read succeeded. Codes in a section's list may be JSON strings or numbers;
// both become text here, so 12 and "12" share one key, and other kinds become empty text, which
// the reader skips.
QString codeOf(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toInteger());
    return {};
}

} // namespace

Result<ReportSections> readReportSections(SqliteDb& db) {
    ReportSections sections;
    const Status read = db.each(
        QStringLiteral("SELECT name, tables_json FROM sections WHERE removed = ? ORDER BY name"),
        {0}, [&sections](const RowCursor& row) {
            // Taken before the push, so it is the index this name is about to get.
            const int place = int(sections.names.size());
            sections.names.push_back(QString::fromUtf8(row.text(0)));
            const QJsonArray tables = QJsonDocument::fromJson(row.text(1).toByteArray()).array();
            for (const QJsonValue& table : tables) {
                const QString code = codeOf(table);
                if (code.isEmpty())
                    continue;
                std::vector<int>& holders = sections.byCode[code.toStdString()];
                // A code listed twice in one section is held once, so `byCode` never names the
                // same section twice for a button. A button in sections 0 and 2 gets {0, 2}.
                if (std::find(holders.begin(), holders.end(), place) == holders.end())
                    holders.push_back(place);
            }
        });
    if (!read.ok())
        return Result<ReportSections>::failure(read.error());
    return sections;
}

Result<TransmitterHearings> readHearings(SqliteDb& db, const QDateTime& now, qint64 silentDays) {
    TransmitterHearings hearings;
    const Status read = db.each(
        QStringLiteral("SELECT btnadi, btncode, last_heard FROM butonlar ORDER BY btnadi"), {},
        [&](const RowCursor& row) {
            const Hearing hearing = hearingOf(QString::fromUtf8(row.text(2)), now, silentDays);
            // A hearing in neither of these two states is not counted or listed.
            if (hearing.state == Hearing::State::NotYet)
                ++hearings.notHeardYet;
            else if (hearing.state == Hearing::State::Silent)
                hearings.silent.push_back(
                    {QString::fromUtf8(row.text(0)), QString::fromUtf8(row.text(1)), hearing});
        });
    if (!read.ok())
        return Result<TransmitterHearings>::failure(read.error());
    // Stable, so equal silences keep the query's order by name: A with 5 days, B with 9 and C with
    // 5 become B, A, C.
    std::stable_sort(hearings.silent.begin(), hearings.silent.end(),
                     [](const SilentTransmitter& a, const SilentTransmitter& b) {
                         return a.hearing.daysSilent > b.hearing.daysSilent;
                     });
    return hearings;
}
