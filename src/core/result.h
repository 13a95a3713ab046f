// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>
#include <utility>

/**
 * Result<T>: the outcome of a fallible call: a value, or the text of the error that ended it.
 * Nothing in the core throws across layers; callers test ok() and log error().
 */
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value)
        : value_(std::move(value)) {}
    static Result failure(QString error) { return Result(std::move(error), 0); }

    bool ok() const { return value_.has_value(); }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    const T& operator*() const { return *value_; }
    const QString& error() const { return error_; }

private:
    Result(QString error, int)
        : error_(std::move(error)) {}
    std::optional<T> value_;
    QString error_;
};

/** Status: a Result without a value. */
class [[nodiscard]] Status {
public:
    Status() = default;
    static Status failure(QString error) {
        Status s;
        s.failed_ = true;
        s.error_ = std::move(error);
        return s;
    }
    bool ok() const { return !failed_; }
    const QString& error() const { return error_; }

private:
    bool failed_ = false;
    QString error_;
};
