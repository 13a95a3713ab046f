// SPDX-License-Identifier: MIT
#include "reports/report_csv.h"

#include "i18n/translator.h"
#include "reports/closed_call.h"
#include "reports/csv_file.h"

#include <algorithm>
#include <cstdio>
#include <span>

namespace {

// Turns closed calls and a finished report into CSV files. The words are taken from the translator
// first, into the two texts structs, whose array positions must match the columns and groups
// written here. exportCalls writes each call as the scan hands it over, so it holds no list of
// calls, while exportReport walks the groups of a report already made. Both open the file, write
// the header, then the records, and commit last; an early return leaves the commit out.
QString tr(const Translator& translator, const char* key) {
    return translator.text(QString::fromLatin1(key));
}

// Falls back to the stored bytes, so a time that could not be parsed still shows up in the file.
// The fields are padded with zeros: 5 March 2024, 7:04:09 gives "2024-03-05 07:04:09".
QByteArray timeText(const std::optional<LocalStamp>& stamp, QByteArrayView stored) {
    if (!stamp)
        return stored.toByteArray();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", stamp->year, stamp->month,
                  stamp->day, stamp->hour, stamp->minute, stamp->second);
    return QByteArray(text);
}

// No value gives an empty field, which keeps "nothing measured" apart from a real 0. The cast
// drops the fraction: 90500 ms gives 90, and 999 ms gives 0.
QByteArray secondsText(std::optional<double> ms) {
    // Whole seconds, cut as the history's durations are: spreadsheets of any language read them.
    return ms ? QByteArray::number(qint64(*ms / 1000)) : QByteArray();
}

/** A stored request as the CSV names it; the bytes as stored where no fixed one matches. */
QByteArray requestText(const CallCsvTexts& texts, QByteArrayView stored) {
    // Getting the same text back means no fixed request matched. The original bytes are then
    // returned rather than `request`, because fromUtf8 replaces invalid sequences and would change
    // them.
    const QString request = QString::fromUtf8(stored);
    const QString shown = texts.requests(request);
    return shown == request ? stored.toByteArray() : shown.toUtf8();
}

} // namespace

const char* outcomeKey(Outcome outcome) {
    // The first state with this outcome gives the key; an outcome that no state has falls through
    // to the unknown state's key.
    for (const CallState& state : callStates)
        if (state.outcome == outcome)
            return state.labelKey;
    return unknownCallState.labelKey;
}

CallCsvTexts CallCsvTexts::from(const Translator& t, bool staffFigures) {
    CallCsvTexts texts{
        {t.text(QStringLiteral("button_code")), t.text(QStringLiteral("button_name")),
         t.text(QStringLiteral("report_request")), t.text(QStringLiteral("call_time")),
         t.text(QStringLiteral("report_close_time")), t.text(QStringLiteral("report_wait_seconds")),
         t.text(QStringLiteral("report_outcome")), t.text(QStringLiteral("report_taken_at")),
         t.text(QStringLiteral("report_take_seconds"))},
        {},
        ShownMeanings(t)};
    // Whether this is set also decides whether exportCalls writes the tenth column.
    if (staffFigures)
        texts.takenBy = t.text(QStringLiteral("report_taken_by"));
    // Stored by the enum's value, so the order of this list is free, but an outcome left out of it
    // would have an empty name in the CSV. Each value must stay below the array's size of 5.
    for (Outcome outcome :
         {Outcome::ClosedByStaff, Outcome::Cancelled, Outcome::CompletedAutomatically,
          Outcome::BulkCancelled, Outcome::Other})
        texts.outcomes[std::size_t(outcome)] = tr(t, outcomeKey(outcome));
    return texts;
}

ReportCsvTexts ReportCsvTexts::from(const Translator& t) {
    // The six group words are picked by index in exportReport, so both orders must change
    // together.
    return {{t.text(QStringLiteral("report_group")), t.text(QStringLiteral("report_name")),
             t.text(QStringLiteral("report_calls")),
             t.text(QStringLiteral("report_median_wait_seconds")),
             t.text(QStringLiteral("report_p90_wait_seconds")),
             t.text(QStringLiteral("report_median_take_seconds")),
             t.text(QStringLiteral("report_p90_take_seconds"))},
            {t.text(QStringLiteral("report_table")), t.text(QStringLiteral("report_request")),
             t.text(QStringLiteral("report_hour")), t.text(QStringLiteral("report_day")),
             t.text(QStringLiteral("report_section")), t.text(QStringLiteral("report_staff"))},
            t.text(QStringLiteral("report_no_section")),
            ShownMeanings(t)};
}

Status exportCalls(const QString& databasePath, const ReportPeriod& period,
                   const ScanControl& control, const QString& filePath, const CallCsvTexts& texts) {
    CsvFile file;
    if (Status opened = file.open(filePath); !opened.ok())
        return opened;
    std::array<QByteArray, 10> header;
    // Fills the nine fixed places; the tenth is left for the taker.
    for (std::size_t i = 0; i < texts.header.size(); ++i)
        header[i] = texts.header[i].toUtf8();
    const bool withTaker = texts.takenBy.has_value();
    if (withTaker)
        header[9] = texts.takenBy->toUtf8();
    const std::size_t columns = withTaker ? 10 : 9;
    std::array<QByteArrayView, 10> headerViews;
    // The views point into `header`, so they are made only once its texts are final.
    std::copy(header.begin(), header.end(), headerViews.begin());
    file.write(std::span(headerViews).first(columns));
    // Converted once here, since every call needs one of these five texts.
    std::array<QByteArray, 5> outcomes;
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        outcomes[i] = texts.outcomes[i].toUtf8();

    LocalEpoch epoch;
    // With a single sink the scan runs in one piece on the calling thread, so the records reach
    // the file one at a time and need no lock.
    const Status scanned =
        scanClosedCalls(databasePath, period, control, [&](const ClosedCallView& view) {
            const ClosedCall call = ClosedCall::read(view, epoch);
            // The scan also covers ids with odd call times, wherever they lie, so a readable time
            // is checked against the period's days here. A call whose time cannot be read has no
            // day to check and is kept.
            if (call.calledAt && !period.contains(call.calledAt->date()))
                return;
            // Whole-number division cuts as secondsText does: 59999 ms gives 59.
            const QByteArray waited =
                call.waitMs ? QByteArray::number(*call.waitMs / 1000) : QByteArray();
            const QByteArray took =
                call.takeMs ? QByteArray::number(*call.takeMs / 1000) : QByteArray();
            const QByteArray takenAt = view.takenAt.isEmpty()
                                           ? QByteArray()
                                           : timeText(readLocalStamp(view.takenAt), view.takenAt);
            // The record below holds only views, so each converted text needs a named variable
            // that lives until the write.
            const QByteArray request = requestText(texts, view.istek);
            const QByteArray calledAt = timeText(call.calledAt, view.zaman);
            const QByteArray closedAt = timeText(call.closedAt, view.completetime);
            const std::array<QByteArrayView, 10> record{view.butonkodu,
                                                        view.masaadi,
                                                        request,
                                                        calledAt,
                                                        closedAt,
                                                        waited,
                                                        outcomes[std::size_t(call.outcome)],
                                                        takenAt,
                                                        took,
                                                        view.takenBy};
            // Cut to the header's width, so the taker is left out of each record when its column
            // is off.
            file.write(std::span(record).first(columns));
        });
    if (!scanned.ok())
        return scanned;
    // A stopped scan returns success, so the flag is read again here; without this a partial
    // export would be committed as if complete.
    if (control.stop && control.stop->load())
        return Status::failure(QStringLiteral("stopped"));
    return file.commit();
}

Status exportReport(const CallReport& report, const ReportCsvTexts& texts,
                    const QString& filePath) {
    CsvFile file;
    if (Status opened = file.open(filePath); !opened.ok())
        return opened;
    std::array<QByteArray, 7> header;
    std::array<QByteArrayView, 7> headerViews;
    // The assignment runs from the right: `header[i]` takes the bytes, then the view is made of it
    // and not of the temporary.
    for (std::size_t i = 0; i < header.size(); ++i)
        headerViews[i] = header[i] = texts.header[i].toUtf8();
    file.write(headerViews);
    // The name comes separately from the group because requests and the calls of no section are
    // shown under other words than `group.name`.
    const auto writeGroup = [&file](const QString& kind, const CallGroup& group,
                                    const QString& name) {
        file.write({kind.toUtf8(), name.toUtf8(), QByteArray::number(group.calls),
                    secondsText(group.wait.median), secondsText(group.wait.p90),
                    secondsText(group.take.median), secondsText(group.take.p90)});
    };
    // The tables follow one another under the one header; the first column tells them apart.
    for (const CallGroup& group : report.byTable)
        writeGroup(texts.groups[0], group, group.name);
    for (const CallGroup& group : report.byRequest)
        writeGroup(texts.groups[1], group, texts.requests(group.name));
    for (const CallGroup& group : report.byHour)
        writeGroup(texts.groups[2], group, group.name);
    for (const CallGroup& group : report.byDay)
        writeGroup(texts.groups[3], group, group.name);
    // An empty name marks the calls of no section.
    for (const CallGroup& group : report.bySection)
        writeGroup(texts.groups[4], group, group.name.isEmpty() ? texts.noSection : group.name);
    for (const CallGroup& group : report.byStaff)
        writeGroup(texts.groups[5], group, group.name);
    return file.commit();
}
