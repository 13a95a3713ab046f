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
    if (Status opened = db_.openReadOnly(path); !opened.ok())
        return opened;
    // Every write of the console empties this connection's page cache, so a long read would
    // copy each page out of the file again: mapped, it reads them in place.
    return db_.exec(QStringLiteral("PRAGMA mmap_size = 1073741824"));
}

// Each bound in a query of its own: SQLite finds a lone MIN or MAX of the key at once, but
// scans the whole table for the two together, holding the file's read lock all along.
Result<std::optional<ClosedCallReader::IdSpan>> ClosedCallReader::idSpan() {
    const Result<Rows> rows =
        db_.query(QStringLiteral("SELECT (SELECT MIN(id) FROM cagri) AS first, "
                                 "(SELECT MAX(id) FROM cagri) AS last"));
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
    texts_.clear();
    rows_.clear();
    const Status read =
        db_.each(QString::fromLatin1(sliceSql), {afterId, throughId, startText, endText},
                 [this](const RowCursor& row) {
                     CopiedRow copied{row.integer(0), std::nullopt, texts_.size(), {}};
                     if (row.isInteger(6))
                         copied.durum = row.integer(6);
                     for (int i = 0; i < 5; ++i) {
                         texts_.append(row.text(i + 1));
                         copied.textEnds[std::size_t(i)] = texts_.size();
                     }
                     rows_.push_back(copied);
                 });
    if (!read.ok())
        return read;
    for (const CopiedRow& row : rows_) {
        std::array<QByteArrayView, 5> texts;
        qsizetype from = row.textsStart;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = QByteArrayView(texts_).sliced(from, row.textEnds[i] - from);
            from = row.textEnds[i];
        }
        onCall({row.id, texts[0], texts[1], texts[2], texts[3], texts[4], row.durum});
    }
    return {};
}
