// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "storage/sqlite_db.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

/** One closed call as it is read: the texts are UTF-8 and valid only while it is handed over. */
struct ClosedCallView {
    qint64 id = 0;
    QByteArrayView butonkodu;
    QByteArrayView masaadi;
    QByteArrayView zaman;
    QByteArrayView istek;
    QByteArrayView completetime;
    QByteArrayView takenAt; // empty when nobody took it
    QByteArrayView takenBy;
    std::optional<qint64> durum; // none when the stored value is not an integer
};

/**
 * ClosedCallReader: a read-only connection of its own to the console's file, for long reads
 * on a worker thread beside the console's own connection. It reads the closed calls in slices
 * of row ids: each slice is one short statement, so it holds the file only briefly and a
 * write of the console (a press) waits at most for one slice.
 */
class ClosedCallReader {
public:
    Status open(const QString& path);

    struct IdSpan {
        qint64 first = 0;
        qint64 last = 0;
    };
    /**
     * The lowest and highest row id of the calls whose call time lies in [startText, endText)
     * as stored text, found by the index on the call time (without it, by a scan) read in short
     * slices; none when there is no such call. Exact whatever the order of ids and times (a
     * clock set back).
     */
    Result<std::optional<IdSpan>> spanOfTimes(const QString& startText, const QString& endText);
    /** The row ids, ascending, of the calls whose call time is no date-time text. */
    Result<std::vector<qint64>> oddCallTimeIds();

    /**
     * The closed calls with `afterId` < id <= `throughId`, in id order, whose call time lies in
     * [startText, endText) as stored text, or is no date-time text at all (it cannot be placed
     * in any period, so every period hands it over to be counted). The slice is copied out
     * first and handed over after its statement has ended: the file's lock is held only for
     * the reading itself, never while `onCall` works.
     */
    Status readSlice(const QString& startText, const QString& endText, qint64 afterId,
                     qint64 throughId, const std::function<void(const ClosedCallView&)>& onCall);

private:
    struct CopiedRow {
        qint64 id = 0;
        std::optional<qint64> durum;
        // in texts_: butonkodu, masaadi, zaman, istek, completetime, taken_at, taken_by
        qsizetype textsStart = 0;
        std::array<qsizetype, 7> textEnds{};
    };

    SqliteDb db_;
    QByteArray texts_;            // the slice's texts one after another, reused
    std::vector<CopiedRow> rows_; // reused
};
