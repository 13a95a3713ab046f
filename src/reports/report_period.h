// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>
#include <QString>

/**
 * ReportPeriod: the whole local days from `first` to `last`, both included. A call belongs to
 * the period by the day of its call time, so midnight starts the next day's period.
 */
struct ReportPeriod {
    enum class Preset { Today, Yesterday, Last7Days, Last30Days };

    QDate first;
    QDate last;

    /** The preset's days counted back from `today`; the last days include today. */
    static ReportPeriod preset(Preset preset, QDate today);
    /** The range the operator chose, in either order. */
    static ReportPeriod range(QDate from, QDate to);

    qint64 dayCount() const { return first.daysTo(last) + 1; }
    /** Call times from this text on belong to the period (stored times compare as text)... */
    QString startText() const;
    /** ...up to, not including, this one. */
    QString endText() const;
    bool contains(QDate day) const { return day >= first && day <= last; }

    bool operator==(const ReportPeriod&) const = default;
};
