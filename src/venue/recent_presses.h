// SPDX-License-Identifier: MIT
#pragma once

#include <QSet>
#include <QString>

#include <deque>

/**
 * RecentPresses: the ids of the last presses counted, so a message the broker delivers again
 * (QoS 1 is "at least once") is not counted twice. Keeps the newest `capacity` ids.
 */
class RecentPresses {
public:
    explicit RecentPresses(std::size_t capacity = 1024)
        : capacity_(capacity) {}

    /** True when `id` is new (it is kept then); false when it was seen. */
    bool add(const QString& id) {
        if (seen_.contains(id))
            return false;
        seen_.insert(id);
        order_.push_back(id);
        if (order_.size() > capacity_) {
            seen_.remove(order_.front());
            order_.pop_front();
        }
        return true;
    }

private:
    std::size_t capacity_;
    QSet<QString> seen_;
    std::deque<QString> order_;
};
