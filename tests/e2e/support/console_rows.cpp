// SPDX-License-Identifier: MIT
#include "console_rows.h"

#include "records/call_change.h"

#include <QRegularExpression>

// Turns a console's log and its cagri table into short values for a test to compare, going through
// waitForLine() for the log and query() for the rows.
bool hasLine(ConsoleProcess& console, const QString& pattern, int from, int ms) {
    const QRegularExpression expected(pattern);
    return console.waitForLine([&](const QString& line) { return expected.match(line).hasMatch(); },
                               ms, from) >= 0;
}

QStringList rowsOf(ConsoleProcess& console, const QString& where) {
    QStringList rows;
    // The condition is inserted as SQL text, so it must be a complete expression; the default "1"
    // holds for every row.
    for (const Row& row : console.query("SELECT butonkodu, tus, durum, count FROM cagri WHERE " +
                                        where + " ORDER BY id"))
        rows << QStringLiteral("%1/%2 %3 x%4")
                    .arg(row.value("butonkodu").toString(), row.value("tus").toString(),
                         row.value("durum").toString(), row.value("count").toString());
    return rows;
}

QString pairIs(int code, const char* keys) {
    // For 5 and "1000" this gives butonkodu = '5' AND tus = '1000'.
    return QStringLiteral("butonkodu = '%1' AND tus = '%2'").arg(code).arg(QLatin1String(keys));
}

QString openCallId(ConsoleProcess& console, int code, const char* keys) {
    const Rows rows =
        console.query("SELECT * FROM cagri WHERE durum = 0 AND " + pairIs(code, keys));
    // Two open rows for one pair are as useless as none: no single id could be named.
    if (rows.size() != 1)
        return {};
    const Result<Cagri> call = Cagri::fromMap(rows.front());
    return call.ok() ? callId(*call) : QString();
}
