// SPDX-License-Identifier: MIT
// DatabaseHelper: the closed calls that match a history filter.
#include "storage/database_helper.h"

#include <QStringList>

namespace {

// The filter as SQL conditions over `cagri` and their values, in order. The call time is
// compared without its index (`+zaman`): a slice is led by its id range, so its cost stays
// that of its rows, whatever the days ask for.
std::pair<QString, Params> conditionsOf(const HistoryFilter& filter) {
    QString sql;
    Params params;
    if (filter.hasDays()) {
        sql += QStringLiteral(" AND +zaman >= ? AND +zaman < ?");
        params << filter.startText() << filter.endText();
    }
    if (const QString name = filter.tableName.trimmed(); !name.isEmpty()) {
        sql += QStringLiteral(" AND instr(search_folded(masaadi), ?) > 0");
        params << searchFolded(name);
    }
    return {sql, params};
}

QString placeholders(std::size_t count) {
    QStringList marks;
    for (std::size_t i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

Params idParams(const std::vector<qint64>& ids) {
    Params params;
    params.reserve(qsizetype(ids.size()));
    for (qint64 id : ids)
        params << id;
    return params;
}

// SQLite's default limit of bound values in one statement is far above this.
constexpr std::size_t idsPerStatement = 500;

} // namespace

Result<std::optional<std::pair<qint64, qint64>>> DatabaseHelper::getCallIdRange() {
    using Range = std::optional<std::pair<qint64, qint64>>;
    // Each on its own: together in one SELECT, SQLite would read the whole table for them.
    const Result<Rows> rows = db_.query(QStringLiteral("SELECT (SELECT min(id) FROM cagri) AS low, "
                                                       "(SELECT max(id) FROM cagri) AS high"));
    if (!rows.ok())
        return Result<Range>::failure(rows.error());
    const Row& row = rows->first();
    if (!row.value(QStringLiteral("low")).isValid())
        return Range{};
    return Range{{row.value(QStringLiteral("low")).toLongLong(),
                  row.value(QStringLiteral("high")).toLongLong()}};
}

Result<std::vector<qint64>> DatabaseHelper::getMatchingClosedCallIds(const HistoryFilter& filter,
                                                                     qint64 lowId, qint64 belowId) {
    auto [conditions, params] = conditionsOf(filter);
    params.prepend(lowId);
    params.prepend(belowId);
    std::vector<qint64> ids;
    const Status read =
        db_.each(QStringLiteral("SELECT id FROM cagri WHERE id < ? AND id >= ? AND durum != 0") +
                     conditions + QStringLiteral(" ORDER BY id DESC"),
                 params, [&ids](const RowCursor& row) { ids.push_back(row.integer(0)); });
    if (!read.ok())
        return Result<std::vector<qint64>>::failure(read.error());
    return ids;
}

Result<std::vector<qint64>> DatabaseHelper::matchingClosedCallIds(const HistoryFilter& filter,
                                                                  const std::vector<qint64>& ids) {
    const auto [conditions, filterParams] = conditionsOf(filter);
    std::vector<qint64> matching;
    for (std::size_t first = 0; first < ids.size(); first += idsPerStatement) {
        const std::vector<qint64> part(
            ids.begin() + qsizetype(first),
            ids.begin() + qsizetype(std::min(ids.size(), first + idsPerStatement)));
        const Status read =
            db_.each(QStringLiteral("SELECT id FROM cagri WHERE id IN (%1) AND durum != 0")
                             .arg(placeholders(part.size())) +
                         conditions,
                     idParams(part) + filterParams,
                     [&matching](const RowCursor& row) { matching.push_back(row.integer(0)); });
        if (!read.ok())
            return Result<std::vector<qint64>>::failure(read.error());
    }
    std::sort(matching.begin(), matching.end(), std::greater<>());
    return matching;
}

Result<std::vector<DatabaseHelper::HistoryRow>>
DatabaseHelper::getClosedCallsByIds(const std::vector<qint64>& ids) {
    if (ids.empty())
        return std::vector<HistoryRow>{};
    if (ids.size() > idsPerStatement)
        return Result<std::vector<HistoryRow>>::failure(QStringLiteral("too many ids at once"));
    return historyRows(db_.query(QStringLiteral("SELECT * FROM cagri WHERE id IN (%1) AND "
                                                "durum != 0 ORDER BY id DESC")
                                     .arg(placeholders(ids.size())),
                                 idParams(ids)));
}
