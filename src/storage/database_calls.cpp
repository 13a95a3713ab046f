// SPDX-License-Identifier: MIT
// DatabaseHelper: the calls, their history and the bulk-cancel log.
#include "storage/database_helper.h"

#include <QStringList>

#include <algorithm>

namespace {

// Past this many closes without a look at the history, telling them apart is not worth it.
constexpr std::size_t maxJournalledCloses = 1000;

QString placeholders(std::size_t count) {
    QStringList marks;
    for (std::size_t i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

Params cagriParams(const Cagri& call) {
    return {call.butonkodu(), call.masaadi(), call.zaman(),        static_cast<int>(call.durum()),
            call.tus(),       call.istek(),   call.completetime(), call.onaylayan(),
            call.count(),     call.takenBy(), call.takenAt()};
}

Result<std::vector<Cagri>> readCalls(const Rows& rows) {
    std::vector<Cagri> calls;
    calls.reserve(static_cast<std::size_t>(rows.size()));
    for (const Row& row : rows) {
        Result<Cagri> call = Cagri::fromMap(row);
        if (!call.ok())
            return Result<std::vector<Cagri>>::failure(call.error());
        calls.push_back(std::move(call).value());
    }
    return calls;
}

} // namespace

Result<std::vector<Cagri>> DatabaseHelper::getCallList() {
    const Result<Rows> rows = db_.query(QStringLiteral("SELECT * FROM cagri where durum = 0"));
    if (!rows.ok())
        return Result<std::vector<Cagri>>::failure(rows.error());
    Result<std::vector<Cagri>> calls = readCalls(*rows);
    if (!calls.ok())
        return calls;
    // This read saw every open row, so from here on their ids can be kept up to date.
    openRows_.startFromScan();
    for (const Row& row : *rows)
        openRows_.add(row.value(QStringLiteral("butonkodu")).toString(),
                      row.value(QStringLiteral("tus")).toString(),
                      row.value(QStringLiteral("id")).toLongLong());
    return calls;
}

Result<std::vector<Cagri>> DatabaseHelper::getCallHistory() {
    const Result<Rows> rows =
        db_.query(QStringLiteral("SELECT * FROM cagri WHERE durum != 0 order by id desc"));
    if (!rows.ok())
        return Result<std::vector<Cagri>>::failure(rows.error());
    return readCalls(*rows);
}

Status DatabaseHelper::insertCagri(const Cagri& call) {
    const Status inserted = db_.exec(
        QStringLiteral(
            "INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, istek, "
            "completetime, onaylayan, count, taken_by, taken_at) VALUES (?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?)"),
        cagriParams(call));
    if (!inserted.ok())
        return inserted;
    const qint64 id = db_.lastInsertId();
    if (call.isActive())
        openRows_.add(call.butonkodu(), call.tus(), id);
    else
        noteClosed({id}, 1);
    return {};
}

Status DatabaseHelper::updateCagri(const Cagri& call) {
    if (openRows_.known())
        return updateOpenRows(call, openRows_.ids(call.butonkodu(), call.tus()));
    const Status updated =
        db_.exec(QStringLiteral("UPDATE cagri SET durum = ?, completetime = ?, onaylayan = ?, "
                                "count = ?, taken_by = ?, taken_at = ? WHERE butonkodu = ? AND "
                                "tus = ? AND durum = 0"),
                 {static_cast<int>(call.durum()), call.completetime(), call.onaylayan(),
                  call.count(), call.takenBy(), call.takenAt(), call.butonkodu(), call.tus()});
    if (updated.ok() && !call.isActive() && db_.changes() > 0)
        noteUnknownCloses();
    return updated;
}

Status DatabaseHelper::deleteOpenCall(const Cagri& call) {
    const Status deleted =
        db_.exec(QStringLiteral("DELETE FROM cagri WHERE butonkodu = ? AND tus = ? AND zaman = ? "
                                "AND durum = 0"),
                 {call.butonkodu(), call.tus(), call.zaman()});
    // Which of the pair's ids went is not known here; the next read of the open rows tells.
    if (deleted.ok())
        openRows_.forget();
    return deleted;
}

Status DatabaseHelper::writeTogether(const std::function<Status()>& writes) {
    if (Status begun = db_.exec(QStringLiteral("BEGIN IMMEDIATE")); !begun.ok())
        return begun;
    const Status written = writes();
    if (Status committed = db_.exec(QStringLiteral("COMMIT")); !committed.ok()) {
        // SQLite may have rolled back already (a full disk): then this one fails, harmlessly.
        (void)db_.exec(QStringLiteral("ROLLBACK"));
        // The open rows and the closes noted meanwhile were undone with it.
        openRows_.forget();
        noteUnknownCloses();
        return written.ok() ? committed : written;
    }
    return written;
}

// The same update as above, led to its rows by their ids instead of a scan of the table. The
// conditions on the pair and the state stay, so a stale id can never touch another row.
Status DatabaseHelper::updateOpenRows(const Cagri& call, const std::vector<qint64>& ids) {
    if (ids.empty())
        return {};
    Params params{static_cast<int>(call.durum()),
                  call.completetime(),
                  call.onaylayan(),
                  call.count(),
                  call.takenBy(),
                  call.takenAt(),
                  call.butonkodu(),
                  call.tus()};
    for (qint64 id : ids)
        params << id;
    const Status updated = db_.exec(
        QStringLiteral("UPDATE cagri SET durum = ?, completetime = ?, onaylayan = ?, count = ?, "
                       "taken_by = ?, taken_at = ? WHERE butonkodu = ? AND tus = ? AND durum = 0 "
                       "AND id IN (%1)")
            .arg(placeholders(ids.size())),
        params);
    if (!updated.ok() || call.isActive())
        return updated;
    const int changed = db_.changes();
    openRows_.removePair(call.butonkodu(), call.tus());
    noteClosed(ids, changed);
    return {};
}

// An update led by ids that changed fewer rows than it named cannot tell which were closed.
void DatabaseHelper::noteClosed(const std::vector<qint64>& ids, int changed) {
    if (historyChanges_.unknown)
        return;
    if (static_cast<std::size_t>(changed) != ids.size())
        return noteUnknownCloses();
    auto& journal = historyChanges_.closedIds;
    journal.insert(journal.end(), ids.begin(), ids.end());
    if (journal.size() > maxJournalledCloses)
        noteUnknownCloses();
}

void DatabaseHelper::noteUnknownCloses() {
    historyChanges_ = {{}, true};
}

DatabaseHelper::HistoryChanges DatabaseHelper::takeHistoryChanges() {
    return std::exchange(historyChanges_, {});
}

// Read off the statement as it steps: a million ids as row maps would cost a second and tens
// of megabytes of short-lived memory.
Result<std::vector<qint64>> DatabaseHelper::getClosedCallIds(std::optional<qint64> belowId,
                                                             int limit) {
    std::vector<qint64> ids;
    ids.reserve(static_cast<std::size_t>(std::max(limit, 0)));
    const auto take = [&ids](const RowCursor& row) { ids.push_back(row.integer(0)); };
    const Status read =
        belowId ? db_.each(QStringLiteral("SELECT id FROM cagri WHERE durum != 0 AND id < ? "
                                          "ORDER BY id DESC LIMIT ?"),
                           {*belowId, limit}, take)
                : db_.each(QStringLiteral(
                               "SELECT id FROM cagri WHERE durum != 0 ORDER BY id DESC LIMIT ?"),
                           {limit}, take);
    if (!read.ok())
        return Result<std::vector<qint64>>::failure(read.error());
    return ids;
}

Result<std::vector<DatabaseHelper::HistoryRow>>
DatabaseHelper::getClosedCallsBetween(qint64 lowId, qint64 highId) {
    return historyRows(db_.query(QStringLiteral("SELECT * FROM cagri WHERE durum != 0 AND "
                                                "id BETWEEN ? AND ? ORDER BY id DESC"),
                                 {lowId, highId}));
}

Result<std::vector<DatabaseHelper::HistoryRow>>
DatabaseHelper::historyRows(const Result<Rows>& rows) {
    if (!rows.ok())
        return Result<std::vector<HistoryRow>>::failure(rows.error());
    std::vector<HistoryRow> history;
    history.reserve(static_cast<std::size_t>(rows->size()));
    for (const Row& row : *rows) {
        Result<Cagri> call = Cagri::fromMap(row);
        if (!call.ok())
            return Result<std::vector<HistoryRow>>::failure(call.error());
        history.push_back({row.value(QStringLiteral("id")).toLongLong(),
                           std::make_shared<const Cagri>(std::move(call).value())});
    }
    return history;
}

Result<Rows> DatabaseHelper::getBulkCancelLogs() {
    return db_.query(QStringLiteral("SELECT * FROM toplu_iptal_log ORDER BY id DESC"));
}

Status DatabaseHelper::insertBulkCancelLog(const QString& code, const QString& name,
                                           const QDateTime& now) {
    const QString date = now.toString(QStringLiteral("dd.MM.yyyy"));
    const QString time = now.toString(QStringLiteral("HH:mm:ss"));
    return db_.exec(
        QStringLiteral(
            "INSERT INTO toplu_iptal_log(btncode, btnadi, tarih, saat) VALUES (?, ?, ?, ?)"),
        {code, name, date, time});
}
