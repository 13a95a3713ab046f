// SPDX-License-Identifier: MIT
#pragma once

#include "core/clock.h"
#include "core/observable.h"
#include "reports/report_period.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class Translator;

/**
 * PeriodChoice: a labelled list of the days to look at (today, yesterday, the last 7 or 30
 * days, or a chosen range; where asked, every day first), and the range's two dates, shown
 * only while the range is chosen. The range starts as the last seven days.
 */
class PeriodChoice : public QWidget {
    Q_OBJECT
public:
    /** `labelKey` names the list; with `allDaysKey` its first row is every day. */
    PeriodChoice(Translator& translator, const Clock& clock, const char* labelKey,
                 const char* allDaysKey = nullptr, QWidget* parent = nullptr);

    /** The days chosen; none for every day. */
    std::optional<ReportPeriod> period() const;
    QComboBox* list() const { return list_; }
    QDateEdit* from() const { return from_; }
    QDateEdit* to() const { return to_; }
    /** Chooses the list's `row`. */
    void choose(int row);
    /** Chooses the range, from `from` to `to`; one changed() however many of them changed. */
    void chooseRange(QDate from, QDate to);

signals:
    /** Other days: another row of the list, or another date of the chosen range. */
    void changed();

private:
    int rangeRow() const;
    void followChoice();
    void retranslate();

    Translator& translator_;
    const Clock& clock_;
    const char* labelKey_;
    const char* allDaysKey_;
    QLabel* label_;
    QComboBox* list_;
    QDateEdit* from_;
    QDateEdit* to_;
    Subscription localeSubscription_;
};
