// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QString>

#include <cstdint>
#include <vector>

class QTextStream;

/**
 * SlowEvents: an application that notes every event of the GUI thread whose handling (with
 * all it sets off) took longer than a threshold: when it began, how long it took, and what it
 * was (the receiver's class and name, the event's type, a timer's interval). Laid beside the
 * slowest presses, it names what held them up.
 */
class SlowEvents : public QApplication {
public:
    struct Event {
        std::int64_t startNs = 0;
        double ms = 0;
        QString what;
    };

    SlowEvents(int& argc, char** argv, double thresholdMs);
    bool notify(QObject* receiver, QEvent* event) override;

    const std::vector<Event>& events() const { return events_; }
    /** Events that ended within `beforeMs` before `ns` or were running at it. */
    std::vector<Event> around(std::int64_t ns, double beforeMs) const;

private:
    static QString describe(QObject* receiver, QEvent* event);

    double thresholdMs_;
    int depth_ = 0;
    std::vector<Event> events_;
};

/** The slowest `share` of the presses written at `writtenNs`, each with the slow events near it. */
void printSlowPresses(QTextStream& out, const SlowEvents& app, const std::vector<double>& ms,
                      const std::vector<std::int64_t>& writtenNs, double share);
