// SPDX-License-Identifier: MIT
#pragma once

#include "core/clock.h"
#include "core/observable.h"
#include "records/history_filter.h"

#include <QTimer>
#include <QWidget>

class PeriodChoice;
class QLineEdit;
class Translator;

/**
 * HistoryFilterBar: what a manager narrows the history to: a part of a table's name, and the
 * days (all of them, today, yesterday, the last 7 or 30 days, or a chosen range). Typing waits
 * a moment before it asks (Enter asks at once); every other choice asks at once.
 */
class HistoryFilterBar : public QWidget {
    Q_OBJECT
public:
    /** The day choices, in the order of the list. */
    enum Days { AllDays, Today, Yesterday, Last7Days, Last30Days, Range };

    HistoryFilterBar(Translator& translator, const Clock& clock, QWidget* parent = nullptr);

    HistoryFilter filter() const;
    QLineEdit* search() const { return search_; }
    PeriodChoice* days() const { return days_; }
    void chooseDays(Days choice);
    void chooseRange(QDate from, QDate to);
    /** Types `text` into the search and asks at once, as Enter does. */
    void searchFor(const QString& text);

signals:
    void changed();

private:
    void retranslate();

    Translator& translator_;
    QLineEdit* search_;
    PeriodChoice* days_;
    QTimer typing_;
    Subscription localeSubscription_;
};
