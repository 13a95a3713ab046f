// SPDX-License-Identifier: MIT
#include "ui/reports/report_chart.h"

#include "ui/widgets/theme.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

// Draws a report's call counts against a left axis and its median waits in seconds against a right
// one. showHours() and showDays() each replace the chart through freshChart(), fill both series
// while noting the largest values, and pass these to addValueAxes() for the scales. Both add the
// wait line as the last series, which medianLine() relies on.
const QColor waitColour{0xF7, 0x63, 0x0C};

double medianSeconds(const CallGroup& group) {
    // Milliseconds to seconds: 90000 gives 90. A missing median counts as 0, which cannot raise
    // the running maximum; appendWait() tests for it before it plots a point.
    return group.wait.median.value_or(0) / 1000.0;
}

/** A point of the wait line where the group has a median: no waiting time is not a wait of 0. */
void appendWait(QLineSeries* line, double x, const CallGroup& group) {
    if (group.wait.median)
        line->append(x, medianSeconds(group));
}

/** The hours from the first to the last with calls: a venue's night would crowd the labels. */
std::pair<std::size_t, std::size_t> busyHours(const std::array<CallGroup, 24>& hours) {
    std::size_t first = 0;
    std::size_t last = hours.size() - 1;
    // Calls at 9 and 22 only give {9, 22}. Without calls `first` stops at 23 and `last` stays
    // there, so the range still holds one hour.
    while (first < last && hours[first].calls == 0)
        ++first;
    while (last > first && hours[last].calls == 0)
        --last;
    return {first, last};
}

// The median is the chart's point, not a hairline beside the bars: a line as heavy as a
// bar's edge reads from across the room, with a marker on every hour or day it has.
QLineSeries* waitLine(const QString& name) {
    auto* line = new QLineSeries;
    line->setName(name);
    QPen pen(waitColour);
    pen.setWidthF(ReportChart::medianLineWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    line->setPen(pen);
    line->setPointsVisible(true);
    line->setMarkerSize(ReportChart::medianMarkerSize);
    return line;
}

} // namespace

ReportChart::ReportChart(QWidget* parent)
    : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(260);
}

QLineSeries* ReportChart::medianLine() const {
    const QList<QAbstractSeries*> series = chart() ? chart()->series() : QList<QAbstractSeries*>{};
    // The chart lists its series in the order they were added. A chart without series gives null.
    return series.isEmpty() ? nullptr : qobject_cast<QLineSeries*>(series.last());
}

QChart* ReportChart::freshChart(const Texts& texts) {
    auto* chart = new QChart;
    chart->setTitle(texts.title);
    setAccessibleName(texts.title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setBackgroundRoundness(4);
    chart->setMargins(QMargins(4, 4, 4, 4));
    // setChart() leaves the former chart to the caller, so it is deleted here, and only once the
    // view no longer uses it. Its series and axes go with it.
    QChart* old = this->chart();
    setChart(chart);
    delete old;
    return chart;
}

void ReportChart::addValueAxes(QAbstractSeries* calls, QAbstractSeries* wait, QAbstractAxis* x,
                               const Texts& texts, qint64 mostCalls, double longestMedian) {
    QChart* chart = this->chart();
    chart->addAxis(x, Qt::AlignBottom);
    auto* callsAxis = new QValueAxis;
    callsAxis->setTitleText(texts.calls);
    callsAxis->setLabelFormat(QStringLiteral("%d"));
    // The floor of 1 keeps a report without calls from a scale of no height; the wait axis has the
    // same floor. applyNiceNumbers() then rounds the range to even ticks.
    callsAxis->setRange(0, double(std::max<qint64>(mostCalls, 1)));
    callsAxis->applyNiceNumbers();
    auto* waitAxis = new QValueAxis;
    waitAxis->setTitleText(texts.waitAxis);
    waitAxis->setLabelFormat(QStringLiteral("%d"));
    waitAxis->setRange(0, std::max(longestMedian, 1.0));
    waitAxis->applyNiceNumbers();
    chart->addAxis(callsAxis, Qt::AlignLeft);
    chart->addAxis(waitAxis, Qt::AlignRight);
    // attachAxis() needs the series and the axis in the same chart, so the callers add both series
    // before they call this method.
    calls->attachAxis(x);
    calls->attachAxis(callsAxis);
    wait->attachAxis(x);
    wait->attachAxis(waitAxis);
}

void ReportChart::showHours(const std::array<CallGroup, 24>& hours, const Texts& texts) {
    QChart* chart = freshChart(texts);
    auto* bars = new QBarSet(texts.calls);
    bars->setColor(theme::cardBlue);
    auto* line = waitLine(texts.medianWait);
    QStringList labels;
    qint64 mostCalls = 0;
    double longestMedian = 0;
    const auto [first, last] = busyHours(hours);
    for (std::size_t hour = first; hour <= last; ++hour) {
        *bars << double(hours[hour].calls);
        // A category axis places its bars at 0, 1, 2 and so on, so the line counts from the first
        // hour shown: with `first` at 9, hour 12 is plotted at 3, over the bar labelled 12.
        appendWait(line, double(hour - first), hours[hour]);
        labels << QString::number(hour);
        mostCalls = std::max(mostCalls, hours[hour].calls);
        longestMedian = std::max(longestMedian, medianSeconds(hours[hour]));
    }
    auto* series = new QBarSeries;
    series->append(bars);
    // The bars go in before the line, so that the line is drawn over them and stays the last
    // series.
    chart->addSeries(series);
    chart->addSeries(line);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    addValueAxes(series, line, x, texts, mostCalls, longestMedian);
}

void ReportChart::showDays(const std::vector<CallGroup>& days, QDate first, const Texts& texts) {
    QChart* chart = freshChart(texts);
    auto* calls = new QLineSeries;
    calls->setName(texts.calls);
    calls->setColor(theme::cardBlue);
    auto* line = waitLine(texts.medianWait);
    // Overrides the markers waitLine() switched on: beyond 62 days the line is drawn without them.
    line->setPointsVisible(days.size() <= 62);
    qint64 mostCalls = 0;
    double longestMedian = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
        // days[i] is placed i days after `first`, so the list needs an entry for a day without
        // calls too. Adding calendar days before taking the start of the day keeps points on local
        // day starts across a clock change.
        const double at = double(first.addDays(qint64(i)).startOfDay().toMSecsSinceEpoch());
        calls->append(at, double(days[i].calls));
        appendWait(line, at, days[i]);
        mostCalls = std::max(mostCalls, days[i].calls);
        longestMedian = std::max(longestMedian, medianSeconds(days[i]));
    }
    chart->addSeries(calls);
    chart->addSeries(line);
    auto* x = new QDateTimeAxis;
    x->setFormat(days.size() > 366 ? QStringLiteral("MM.yyyy") : QStringLiteral("dd.MM"));
    // 5 days give 5 ticks and 90 days give 8; the lower bound of 2 leaves an axis with both ends
    // marked.
    x->setTickCount(int(std::clamp<std::size_t>(days.size(), 2, 8)));
    addValueAxes(calls, line, x, texts, mostCalls, longestMedian);
}
