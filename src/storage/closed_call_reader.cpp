// SPDX-License-Identifier: MIT
#include "storage/closed_call_reader.h"

#include "storage/schema.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

// A stored call time that starts like a date-time can be placed by its text; any other value
// is handed over whatever the period, to be counted as unreadable rather than lost.
QString sliceSql() {
    return QStringLiteral("SELECT id, butonkodu, masaadi, zaman, istek, completetime, taken_at, "
                          "taken_by, durum FROM cagri WHERE id > ? AND id <= ? AND durum != 0 AND "
                          "((zaman >= ? AND "
                          "zaman < ?) OR ") +
           oddCallTimeCondition() + QStringLiteral(") ORDER BY id");
}

// Entries of the call-time index read at a time: about half a millisecond.
constexpr int timeIndexSlice = 4096;

} // namespace

Status ClosedCallReader::open(const QString& path) {
    if (Status opened = db_.openReadOnly(path); !opened.ok())
        return opened;
    // Every write of the console empties this connection's page cache, so a long read would
    // copy each page out of the file again: mapped, it reads them in place.
    return db_.exec(QStringLiteral("PRAGMA mmap_size = 1073741824"));
}

// Read whole, a long period's part of the call-time index would hold the file's lock for a
// quarter of a second, and a press with it: it is read a few thousand entries at a time, in the
// index's own order (call time, then id), and writes of the console go first between them.
Result<std::optional<ClosedCallReader::IdSpan>>
ClosedCallReader::spanOfTimes(const QString& startText, const QString& endText) {
    std::optional<IdSpan> span;
    QString afterTime = startText;
    qint64 afterId = std::numeric_limits<qint64>::min();
    for (;;) {
        SqliteDb::waitWhileWriting(std::chrono::milliseconds(SqliteDb::busyTimeoutMs));
        int seen = 0;
        QByteArray lastTime;
        const Status read = db_.each(
            QStringLiteral("SELECT zaman, id FROM cagri WHERE zaman < ? AND (zaman, id) > (?, ?) "
                           "ORDER BY zaman, id LIMIT ?"),
            {endText, afterTime, afterId, timeIndexSlice}, [&](const RowCursor& row) {
                const qint64 id = row.integer(1);
                span = span ? IdSpan{std::min(span->first, id), std::max(span->last, id)}
                            : IdSpan{id, id};
                if (++seen == timeIndexSlice)
                    lastTime = row.text(0).toByteArray();
                afterId = id;
            });
        if (!read.ok())
            return Result<std::optional<IdSpan>>::failure(read.error());
        if (seen < timeIndexSlice)
            return span;
        afterTime = QString::fromUtf8(lastTime);
    }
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
            if (row.isInteger(8))
                copied.durum = row.integer(8);
            for (int i = 0; i < 7; ++i) {
                texts_.append(row.text(i + 1));
                copied.textEnds[std::size_t(i)] = texts_.size();
            }
            rows_.push_back(copied);
        });
    if (!read.ok())
        return read;
    for (const CopiedRow& row : rows_) {
        std::array<QByteArrayView, 7> texts;
        qsizetype from = row.textsStart;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = QByteArrayView(texts_).sliced(from, row.textEnds[i] - from);
            from = row.textEnds[i];
        }
        onCall({row.id, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6],
                row.durum});
    }
    return {};
}
