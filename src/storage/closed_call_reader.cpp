// SPDX-License-Identifier: MIT
#include "storage/closed_call_reader.h"

#include "storage/schema.h"

namespace {

// A stored call time that starts like a date-time can be placed by its text; any other value
// is handed over whatever the period, to be counted as unreadable rather than lost.
QString sliceSql() {
    return QStringLiteral("SELECT id, butonkodu, masaadi, zaman, istek, completetime, durum FROM "
                          "cagri WHERE id > ? AND id <= ? AND durum != 0 AND ((zaman >= ? AND "
                          "zaman < ?) OR ") +
           oddCallTimeCondition() + QStringLiteral(") ORDER BY id");
}

} // namespace

Status ClosedCallReader::open(const QString& path) {
    if (Status opened = db_.openReadOnly(path); !opened.ok())
        return opened;
    // Every write of the console empties this connection's page cache, so a long read would
    // copy each page out of the file again: mapped, it reads them in place.
    return db_.exec(QStringLiteral("PRAGMA mmap_size = 1073741824"));
}

Result<std::optional<ClosedCallReader::IdSpan>>
ClosedCallReader::spanOfTimes(const QString& startText, const QString& endText) {
    std::optional<IdSpan> span;
    const Status read = db_.each(
        QStringLiteral("SELECT MIN(id), MAX(id) FROM cagri WHERE zaman >= ? AND zaman < ?"),
        {startText, endText}, [&span](const RowCursor& row) {
            if (row.isInteger(0))
                span = IdSpan{row.integer(0), row.integer(1)};
        });
    if (!read.ok())
        return Result<std::optional<IdSpan>>::failure(read.error());
    return span;
}

Result<std::vector<qint64>> ClosedCallReader::oddCallTimeIds() {
    std::vector<qint64> ids;
    const Status read =
        db_.each(QStringLiteral("SELECT id FROM cagri WHERE ") + oddCallTimeCondition() +
                     QStringLiteral(" ORDER BY id"),
                 {}, [&ids](const RowCursor& row) { ids.push_back(row.integer(0)); });
    if (!read.ok())
        return Result<std::vector<qint64>>::failure(read.error());
    return ids;
}

Status ClosedCallReader::readSlice(const QString& startText, const QString& endText, qint64 afterId,
                                   qint64 throughId,
                                   const std::function<void(const ClosedCallView&)>& onCall) {
    static const QString sql = sliceSql();
    texts_.clear();
    rows_.clear();
    const Status read =
        db_.each(sql, {afterId, throughId, startText, endText}, [this](const RowCursor& row) {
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
