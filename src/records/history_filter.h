// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>
#include <QString>

/**
 * HistoryFilter: which closed calls the history shows. A call belongs to the days from `first`
 * to `last` (both included, by the day of its call time) when both are valid, and to any day
 * otherwise; it matches `tableName` when that is empty or found anywhere in the call's table
 * name, whatever the case of either (Turkish letters included).
 */
struct HistoryFilter {
    QDate first;
    QDate last;
    QString tableName;

    bool hasDays() const { return first.isValid() && last.isValid(); }
    bool isEmpty() const { return !hasDays() && tableName.trimmed().isEmpty(); }
    /** Call times from this text on fall on the days (stored times compare as text)... */
    QString startText() const;
    /** ...up to, not including, this one. */
    QString endText() const;

    bool operator==(const HistoryFilter&) const = default;
};

/**
 * `text` as the table-name search compares it: case folded, and the four Turkish i's (I ı İ i)
 * taken as one letter, so "ışık", "IŞIK" and "Işık" find each other.
 */
QString searchFolded(const QString& text);
