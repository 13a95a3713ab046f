// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

/**
 * OpenCallRows: the row ids of the open calls (durum 0), by (butonkodu, tus). The schema has
 * no index, so finding an open row by its pair scans the whole of `cagri`; knowing the ids
 * lets a close or renewal reach its row directly. The table is only trusted once it was built
 * from a full read of the open rows on this connection, and every write of ours keeps it so.
 */
class OpenCallRows {
public:
    bool known() const { return known_; }
    void forget();
    void startFromScan() {
        forget();
        known_ = true;
    }

    void add(const QString& butonkodu, const QString& tus, qint64 id);
    std::vector<qint64> ids(const QString& butonkodu, const QString& tus) const;
    void removePair(const QString& butonkodu, const QString& tus);

private:
    using Pair = std::pair<QString, QString>;
    QHash<Pair, std::vector<qint64>> ids_;
    bool known_ = false;
};
