// SPDX-License-Identifier: MIT
#pragma once

#include "reports/call_report.h"

#include <QChartView>
#include <QLineSeries>

#include <array>
#include <vector>

/**
 * ReportChart: calls (left axis) and the median wait in seconds (right axis) of a report's
 * hours of the day, as bars and a line, or of its days, as two lines along a date axis, which
 * stays readable for a range of years.
 */
class ReportChart : public QChartView {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        QString calls;
        QString medianWait; // the line's name
        QString waitAxis;   // shorter: the axis is only the chart's height
    };

    /** The median line's width and its markers' size, in pixels. */
    static constexpr double medianLineWidth = 3.5;
    static constexpr double medianMarkerSize = 6;

    explicit ReportChart(QWidget* parent = nullptr);

    /** The median wait's line of the chart shown, or none before one is shown. */
    QLineSeries* medianLine() const;

    void showHours(const std::array<CallGroup, 24>& hours, const Texts& texts);
    void showDays(const std::vector<CallGroup>& days, QDate first, const Texts& texts);

private:
    QChart* freshChart(const Texts& texts);
    void addValueAxes(QAbstractSeries* calls, QAbstractSeries* wait, QAbstractAxis* x,
                      const Texts& texts, qint64 mostCalls, double longestMedian);
};
