// SPDX-License-Identifier: MIT
#include "reports/report_csv.h"

#include "i18n/translator.h"
#include "reports/closed_call.h"
#include "reports/csv_file.h"

#include <cstdio>

namespace {

QString tr(const Translator& translator, const char* key) {
    return translator.text(QString::fromLatin1(key));
}

QByteArray timeText(const std::optional<LocalStamp>& stamp, QByteArrayView stored) {
    if (!stamp)
        return stored.toByteArray();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", stamp->year, stamp->month,
                  stamp->day, stamp->hour, stamp->minute, stamp->second);
    return QByteArray(text);
}

QByteArray secondsText(std::optional<double> ms) {
    // Whole seconds, cut as the history's durations are: spreadsheets of any language read them.
    return ms ? QByteArray::number(qint64(*ms / 1000)) : QByteArray();
}

/** A stored request as the CSV names it; the bytes as stored where no fixed one matches. */
QByteArray requestText(const CallCsvTexts& texts, QByteArrayView stored) {
    const QString request = QString::fromUtf8(stored);
    const QString shown = texts.requests(request);
    return shown == request ? stored.toByteArray() : shown.toUtf8();
}

} // namespace

const char* outcomeKey(Outcome outcome) {
    for (const CallState& state : callStates)
        if (state.outcome == outcome)
            return state.labelKey;
    return unknownCallState.labelKey;
}

CallCsvTexts CallCsvTexts::from(const Translator& t) {
    CallCsvTexts texts{
        {t.text(QStringLiteral("button_code")), t.text(QStringLiteral("button_name")),
         t.text(QStringLiteral("report_request")), t.text(QStringLiteral("call_time")),
         t.text(QStringLiteral("report_close_time")), t.text(QStringLiteral("report_wait_seconds")),
         t.text(QStringLiteral("report_outcome"))},
        {},
        ShownMeanings(t)};
    for (Outcome outcome :
         {Outcome::ClosedByStaff, Outcome::Cancelled, Outcome::CompletedAutomatically,
          Outcome::BulkCancelled, Outcome::Other})
        texts.outcomes[std::size_t(outcome)] = tr(t, outcomeKey(outcome));
    return texts;
}

ReportCsvTexts ReportCsvTexts::from(const Translator& t) {
    return {{t.text(QStringLiteral("report_group")), t.text(QStringLiteral("report_name")),
             t.text(QStringLiteral("report_calls")),
             t.text(QStringLiteral("report_median_wait_seconds")),
             t.text(QStringLiteral("report_p90_wait_seconds"))},
            {t.text(QStringLiteral("report_table")), t.text(QStringLiteral("report_request")),
             t.text(QStringLiteral("report_hour")), t.text(QStringLiteral("report_day"))},
            ShownMeanings(t)};
}

Status exportCalls(const QString& databasePath, const ReportPeriod& period,
                   const ScanControl& control, const QString& filePath, const CallCsvTexts& texts) {
    CsvFile file;
    if (Status opened = file.open(filePath); !opened.ok())
        return opened;
    std::array<QByteArray, 7> header;
    for (std::size_t i = 0; i < header.size(); ++i)
        header[i] = texts.header[i].toUtf8();
    file.write({header[0], header[1], header[2], header[3], header[4], header[5], header[6]});
    std::array<QByteArray, 5> outcomes;
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        outcomes[i] = texts.outcomes[i].toUtf8();

    LocalEpoch epoch;
    const Status scanned =
        scanClosedCalls(databasePath, period, control, [&](const ClosedCallView& view) {
            const ClosedCall call = ClosedCall::read(view, epoch);
            if (call.calledAt && !period.contains(call.calledAt->date()))
                return;
            const QByteArray waited =
                call.waitMs ? QByteArray::number(*call.waitMs / 1000) : QByteArray();
            file.write({view.butonkodu, view.masaadi, requestText(texts, view.istek),
                        timeText(call.calledAt, view.zaman),
                        timeText(call.closedAt, view.completetime), waited,
                        outcomes[std::size_t(call.outcome)]});
        });
    if (!scanned.ok())
        return scanned;
    if (control.stop && control.stop->load())
        return Status::failure(QStringLiteral("stopped"));
    return file.commit();
}

Status exportReport(const CallReport& report, const ReportCsvTexts& texts,
                    const QString& filePath) {
    CsvFile file;
    if (Status opened = file.open(filePath); !opened.ok())
        return opened;
    file.write({texts.header[0].toUtf8(), texts.header[1].toUtf8(), texts.header[2].toUtf8(),
                texts.header[3].toUtf8(), texts.header[4].toUtf8()});
    const auto writeGroup = [&file](const QString& kind, const CallGroup& group,
                                    const QString& name) {
        file.write({kind.toUtf8(), name.toUtf8(), QByteArray::number(group.calls),
                    secondsText(group.wait.median), secondsText(group.wait.p90)});
    };
    for (const CallGroup& group : report.byTable)
        writeGroup(texts.groups[0], group, group.name);
    for (const CallGroup& group : report.byRequest)
        writeGroup(texts.groups[1], group, texts.requests(group.name));
    for (const CallGroup& group : report.byHour)
        writeGroup(texts.groups[2], group, group.name);
    for (const CallGroup& group : report.byDay)
        writeGroup(texts.groups[3], group, group.name);
    return file.commit();
}
