// SPDX-License-Identifier: MIT
#include "reports/report_period.h"

#include <utility>

namespace {

// Without a fraction: every stored time of that midnight, with or without one, sorts after it.
QString midnightText(QDate day) {
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00");
}

} // namespace

ReportPeriod ReportPeriod::preset(Preset preset, QDate today) {
    switch (preset) {
    case Preset::Today:
        return {today, today};
    case Preset::Yesterday:
        return {today.addDays(-1), today.addDays(-1)};
    case Preset::Last7Days:
        return {today.addDays(-6), today};
    case Preset::Last30Days:
        break;
    }
    return {today.addDays(-29), today};
}

ReportPeriod ReportPeriod::range(QDate from, QDate to) {
    if (to < from)
        std::swap(from, to);
    return {from, to};
}

QString ReportPeriod::startText() const {
    return midnightText(first);
}

QString ReportPeriod::endText() const {
    return midnightText(last.addDays(1));
}
