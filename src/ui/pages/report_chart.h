// SPDX-License-Identifier: MIT
#pragma once

#include "reports/call_report.h"

#include <QChartView>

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

    explicit ReportChart(QWidget* parent = nullptr);

    void showHours(const std::array<CallGroup, 24>& hours, const Texts& texts);
    void showDays(const std::vector<CallGroup>& days, QDate first, const Texts& texts);

private:
    QChart* freshChart(const Texts& texts);
    void addValueAxes(QAbstractSeries* calls, QAbstractSeries* wait, QAbstractAxis* x,
                      const Texts& texts, qint64 mostCalls, double longestMedian);
};
