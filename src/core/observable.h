// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

/**
 * Subscription: an RAII handle for one subscriber. Destroying (or resetting) it ends the
 * subscription; it may outlive the observable it came from.
 */
class Subscription {
public:
    Subscription() = default;
    Subscription(std::function<void()> cancel)
        : cancel_(std::move(cancel)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : cancel_(std::exchange(other.cancel_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    ~Subscription() { reset(); }

    void reset() {
        if (auto cancel = std::exchange(cancel_, {}))
            cancel();
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

/**
 * The subscriber table shared by Observable and ObservableList. Subscribers run inside
 * notify(), in subscription order; one that is cancelled while others run is skipped.
 */
template <typename... Args> class Subscribers {
public:
    using Callback = std::function<void(Args...)>;

    Subscribers()
        : table_(std::make_shared<Table>()) {}

    [[nodiscard]] Subscription subscribe(Callback callback) {
        const auto id = nextId_++;
        table_->emplace(id, std::move(callback));
        std::weak_ptr<Table> weak = table_;
        return Subscription([weak, id] {
            if (auto table = weak.lock())
                table->erase(id);
        });
    }

    void notify(Args... args) const {
        // Keep the table alive and walk a snapshot of ids: a subscriber may cancel itself
        // or others, or subscribe new ones, while we are still iterating.
        auto table = table_;
        std::vector<std::uint64_t> ids;
        ids.reserve(table->size());
        for (const auto& entry : *table)
            ids.push_back(entry.first);
        for (auto id : ids) {
            auto it = table->find(id);
            if (it == table->end())
                continue;
            auto callback = it->second; // the entry may be erased while it runs
            callback(args...);
        }
    }

    std::size_t size() const { return table_->size(); }

private:
    using Table = std::map<std::uint64_t, Callback>;
    std::shared_ptr<Table> table_;
    std::uint64_t nextId_ = 0;
};

/**
 * Observable<T>: a value that tells its subscribers when it is assigned. The first assignment
 * always notifies, even with the initial value; later ones only when the value differs.
 * Subscribers run synchronously inside the assignment; subscribing does not call back.
 */
template <typename T> class Observable {
public:
    explicit Observable(T initial = T{})
        : value_(std::move(initial)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    const T& value() const { return value_; }
    const T& operator()() const { return value_; }

    void set(T value) {
        const bool changed = !(value == value_);
        if (assigned_ && !changed)
            return;
        assigned_ = true;
        value_ = std::move(value);
        subscribers_.notify(value_);
    }

    [[nodiscard]] Subscription subscribe(std::function<void(const T&)> callback) {
        return subscribers_.subscribe(std::move(callback));
    }

private:
    T value_;
    bool assigned_ = false;
    Subscribers<const T&> subscribers_;
};

/**
 * ListChange: what one change did to an ObservableList. `count` items from `first` were
 * inserted (they now stand at first..first+count-1), removed (they stood there), or replaced
 * (the items there are new). Reset: anything may have changed; a reader takes the list afresh.
 */
struct ListChange {
    enum class Kind { Reset, Inserted, Removed, Replaced };
    Kind kind = Kind::Reset;
    int first = 0;
    int count = 0;
    bool operator==(const ListChange&) const = default;
};

/**
 * ObservableList<T>: a list that tells its subscribers of every change. Plain subscribers
 * (subscribe) hear once per operation that something changed; typed ones (subscribeChanges)
 * hear what changed, a ListChange each, with the list already showing that change and none
 * after it. set() and refresh() (after a change in place through items()) are resets; the
 * other operations name their rows.
 */
template <typename T> class ObservableList {
public:
    using Change = ListChange;

    ObservableList() = default;
    ObservableList(const ObservableList&) = delete;
    ObservableList& operator=(const ObservableList&) = delete;

    const std::vector<T>& value() const { return items_; }
    const std::vector<T>& operator()() const { return items_; }
    /** For a change the list cannot name: tell it with refresh(). */
    std::vector<T>& items() { return items_; }

    /** A new list, told as a reset. */
    void set(std::vector<T> items) {
        items_ = std::move(items);
        refresh();
    }
    void refresh() { tell({Change::Kind::Reset}); }

    /**
     * The list read again: takes `items` whole, as set() does, but tells only the run between
     * the unchanged head and tail: inserted, removed, replaced, or removed then inserted. Plain
     * subscribers hear of it even when nothing differs, as after set().
     */
    void assign(std::vector<T> items) {
        const int size = int(items_.size());
        const int next = int(items.size());
        int head = 0;
        while (head < size && head < next && items_[head] == items[head])
            ++head;
        int tail = 0;
        while (tail < size - head && tail < next - head &&
               items_[size - 1 - tail] == items[next - 1 - tail])
            ++tail;
        const int removed = size - head - tail;
        const int inserted = next - head - tail;
        if (removed == inserted) {
            items_ = std::move(items);
            if (removed > 0)
                typed_.notify({Change::Kind::Replaced, head, removed});
            plain_.notify();
            return;
        }
        if (removed > 0)
            eraseRun(head, removed);
        if (inserted > 0) {
            items_.insert(items_.begin() + head, std::make_move_iterator(items.begin() + head),
                          std::make_move_iterator(items.begin() + head + inserted));
            typed_.notify({Change::Kind::Inserted, head, inserted});
        }
        plain_.notify();
    }

    /** `items` put in before position `at` (0..size). */
    void insert(int at, std::vector<T> items) {
        if (items.empty())
            return;
        const int count = int(items.size());
        items_.insert(items_.begin() + at, std::make_move_iterator(items.begin()),
                      std::make_move_iterator(items.end()));
        tell({Change::Kind::Inserted, at, count});
    }
    void append(T item) { insert(int(items_.size()), {std::move(item)}); }

    void replace(int at, T item) {
        items_[std::size_t(at)] = std::move(item);
        tell({Change::Kind::Replaced, at, 1});
    }

    void removeRange(int first, int count) {
        if (count <= 0)
            return;
        eraseRun(first, count);
        plain_.notify();
    }
    void removeAt(int at) { removeRange(at, 1); }

    /**
     * Removes every item `remove` holds for: one Removed for each run of neighbours, the last
     * run first (so the positions of those not yet told stay right), and one plain notice.
     * Returns how many went.
     */
    template <typename Predicate> int removeIf(Predicate remove) {
        int removed = 0;
        for (int end = int(items_.size()); end > 0;) {
            while (end > 0 && !remove(std::as_const(items_[std::size_t(end - 1)])))
                --end;
            int first = end;
            while (first > 0 && remove(std::as_const(items_[std::size_t(first - 1)])))
                --first;
            if (first == end)
                break;
            eraseRun(first, end - first);
            removed += end - first;
            end = first;
        }
        if (removed > 0)
            plain_.notify();
        return removed;
    }

    [[nodiscard]] Subscription subscribe(std::function<void()> callback) {
        return plain_.subscribe(std::move(callback));
    }
    [[nodiscard]] Subscription subscribeChanges(std::function<void(const Change&)> callback) {
        return typed_.subscribe(std::move(callback));
    }

private:
    void tell(const Change& change) {
        typed_.notify(change);
        plain_.notify();
    }
    // Tells typed subscribers only: the operation tells the plain ones once when it is done.
    void eraseRun(int first, int count) {
        items_.erase(items_.begin() + first, items_.begin() + first + count);
        typed_.notify({Change::Kind::Removed, first, count});
    }

    std::vector<T> items_;
    Subscribers<> plain_;
    Subscribers<const Change&> typed_;
};

/**
 * Applies `change` of `source` to `copy`, a vector kept item for item beside it: the items
 * `change` names are made anew from `source` with `make`, the others kept.
 */
template <typename T, typename U, typename Make>
void applyListChange(std::vector<U>& copy, const ListChange& change, const std::vector<T>& source,
                     Make make) {
    const auto from = source.begin() + change.first;
    switch (change.kind) {
    case ListChange::Kind::Inserted: {
        std::vector<U> made;
        made.reserve(std::size_t(change.count));
        std::transform(from, from + change.count, std::back_inserter(made), make);
        copy.insert(copy.begin() + change.first, std::make_move_iterator(made.begin()),
                    std::make_move_iterator(made.end()));
        return;
    }
    case ListChange::Kind::Removed:
        copy.erase(copy.begin() + change.first, copy.begin() + change.first + change.count);
        return;
    case ListChange::Kind::Replaced:
        std::transform(from, from + change.count, copy.begin() + change.first, make);
        return;
    case ListChange::Kind::Reset:
        copy.clear();
        copy.reserve(source.size());
        std::transform(source.begin(), source.end(), std::back_inserter(copy), make);
        return;
    }
}
