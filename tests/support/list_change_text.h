// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"

#include <QString>

/** A ListChange as a test compares it: "+1,2" (two inserted at 1), "-1,2", "~1,2", "reset". */
inline QString listChangeText(const ListChange& change) {
    static const char marks[] = {'\0', '+', '-', '~'};
    if (change.kind == ListChange::Kind::Reset)
        return QStringLiteral("reset");
    return QStringLiteral("%1%2,%3")
        .arg(QLatin1Char(marks[int(change.kind)]))
        .arg(change.first)
        .arg(change.count);
}
