// SPDX-License-Identifier: MIT
#include "storage/closed_call_reader.h"

namespace {

// A stored call time that starts like a date-time can be placed by its text; any other value
// is handed over whatever the period, to be counted as unreadable rather than lost.
const char* const sliceSql =
    "SELECT id, butonkodu, masaadi, zaman, istek, completetime, durum FROM cagri "
    "WHERE id > ? AND id <= ? AND durum != 0 AND ((zaman >= ? AND zaman < ?) "
    "OR typeof(zaman) != 'text' "
    "OR zaman NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:*') "
    "ORDER BY id";

} // namespace

Status ClosedCallReader::open(const QString& path) {
    return db_.openReadOnly(path);
}

Result<std::optional<ClosedCallReader::IdSpan>> ClosedCallReader::idSpan() {
    const Result<Rows> rows =
        db_.query(QStringLiteral("SELECT MIN(id) AS first, MAX(id) AS last FROM cagri"));
    if (!rows.ok())
        return Result<std::optional<IdSpan>>::failure(rows.error());
    const Row& row = rows->first();
    if (!row.value(QStringLiteral("first")).isValid())
        return std::optional<IdSpan>();
    return std::optional<IdSpan>(IdSpan{row.value(QStringLiteral("first")).toLongLong(),
                                        row.value(QStringLiteral("last")).toLongLong()});
}

Status ClosedCallReader::readSlice(const QString& startText, const QString& endText, qint64 afterId,
                                   qint64 throughId,
                                   const std::function<void(const ClosedCallView&)>& onCall) {
    return db_.each(QString::fromLatin1(sliceSql), {afterId, throughId, startText, endText},
                    [&onCall](const RowCursor& row) {
                        ClosedCallView call{row.integer(0), row.text(1), row.text(2), row.text(3),
                                            row.text(4),    row.text(5), std::nullopt};
                        if (row.isInteger(6))
                            call.durum = row.integer(6);
                        onCall(call);
                    });
}
