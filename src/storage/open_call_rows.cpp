// SPDX-License-Identifier: MIT
#include "storage/open_call_rows.h"

// Ids are held only between startFromScan() and forget(). Outside that, add() drops its id and
// ids() gives an empty list, which then does not mean that no call is open.
void OpenCallRows::forget() {
    ids_.clear();
    known_ = false;
}

void OpenCallRows::add(const QString& butonkodu, const QString& tus, qint64 id) {
    if (known_)
        ids_[Pair(butonkodu, tus)].push_back(id);
}

std::vector<qint64> OpenCallRows::ids(const QString& butonkodu, const QString& tus) const {
    return ids_.value(Pair(butonkodu, tus));
}

void OpenCallRows::removePair(const QString& butonkodu, const QString& tus) {
    ids_.remove(Pair(butonkodu, tus));
}
