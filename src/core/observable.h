// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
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
 * ObservableList<T>: a list that notifies on every assignment (each brings a new list) and on
 * an explicit refresh() after the list was changed in place through items().
 */
template <typename T> class ObservableList {
public:
    ObservableList() = default;
    ObservableList(const ObservableList&) = delete;
    ObservableList& operator=(const ObservableList&) = delete;

    const std::vector<T>& value() const { return items_; }
    const std::vector<T>& operator()() const { return items_; }
    std::vector<T>& items() { return items_; }

    void set(std::vector<T> items) {
        items_ = std::move(items);
        subscribers_.notify();
    }
    void refresh() { subscribers_.notify(); }

    [[nodiscard]] Subscription subscribe(std::function<void()> callback) {
        return subscribers_.subscribe(std::move(callback));
    }

private:
    std::vector<T> items_;
    Subscribers<> subscribers_;
};
