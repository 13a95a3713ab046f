// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>

/**
 * Clock: the only way the core reads the time, so tests can drive debounce, expiry,
 * reminders and card ages without sleeping. now() is local time.
 */
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    /** The wall clock, shared by everything that is not given another one. */
    static const Clock& system();
};

/** A clock that stands still until a test moves it. */
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime start)
        : now_(std::move(start)) {}
    QDateTime now() const override { return now_; }
    void set(QDateTime at) { now_ = std::move(at); }
    void advanceMs(qint64 ms) { now_ = now_.addMSecs(ms); }
    void advanceSecs(qint64 secs) { now_ = now_.addSecs(secs); }

private:
    QDateTime now_;
};
