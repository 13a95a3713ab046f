// SPDX-License-Identifier: MIT
#include "records/history_filter.h"

namespace {

// Without a fraction: every stored time of that midnight, with or without one, sorts after it.
QString midnightText(QDate day) {
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00");
}

} // namespace

QString HistoryFilter::startText() const {
    return midnightText(std::min(first, last));
}

QString HistoryFilter::endText() const {
    return midnightText(std::max(first, last).addDays(1));
}

QString searchFolded(const QString& text) {
    QString folded = text;
    for (QChar& c : folded) {
        // Before folding: İ would fold to i and a combining dot.
        if (c == QChar(0x130) || c == QChar(0x131) || c == u'I')
            c = u'i';
    }
    return folded.toCaseFolded();
}
