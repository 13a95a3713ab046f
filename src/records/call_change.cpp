// SPDX-License-Identifier: MIT
#include "records/call_change.h"

namespace {

// Keeps only the ASCII digits in their order, so a zaman of "2025-03-05T12:00:00.000" gives
// 20250305120000000; separators and digits of other scripts drop out.
QString digitsOf(const QString& text) {
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

} // namespace

QString callId(const Cagri& call) {
    return digitsOf(call.butonkodu()) + QLatin1Char('-') + digitsOf(call.tus()) + QLatin1Char('-') +
           digitsOf(call.zaman());
}
