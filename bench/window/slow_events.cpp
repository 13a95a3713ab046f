// SPDX-License-Identifier: MIT
#include "slow_events.h"

#include "press_writer.h"

#include <QMetaEnum>
#include <QTextStream>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <numeric>

// Times each outermost event delivery and keeps those at or over the threshold, so they can be
// matched with late presses. notify() collects the events, around() picks those overlapping a
// stretch of time, and printSlowPresses() lists them under the slowest presses. Event starts and
// write times are monotonicNs() readings, which makes them comparable.
SlowEvents::SlowEvents(int& argc, char** argv, double thresholdMs)
    : QApplication(argc, argv)
    , thresholdMs_(thresholdMs) {}

bool SlowEvents::notify(QObject* receiver, QEvent* event) {
    // An event sent while another is being handled, also from a nested event loop, counts in the
    // outer one's time and gets no entry.
    if (depth_ > 0)
        return QApplication::notify(receiver, event);
    ++depth_;
    const std::int64_t start = monotonicNs();
    // Described before delivery: the receiver may be gone after it.
    const QString what = describe(receiver, event);
    const bool handled = QApplication::notify(receiver, event);
    const double ms = double(monotonicNs() - start) / 1e6;
    --depth_;
    if (ms >= thresholdMs_)
        events_.push_back({start, ms, what});
    return handled;
}

QString SlowEvents::describe(QObject* receiver, QEvent* event) {
    QString what = QString::fromLatin1(receiver->metaObject()->className());
    if (!receiver->objectName().isEmpty())
        what += QLatin1Char(' ') + receiver->objectName();
    if (receiver->parent())
        what += QStringLiteral(" in ") +
                QString::fromLatin1(receiver->parent()->metaObject()->className());
    // A type the enum does not name, such as one registered at run time, adds nothing here.
    what += QLatin1Char(' ') +
            QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()));
    if (auto* timer = qobject_cast<QTimer*>(receiver))
        what += QStringLiteral(" every %1 ms").arg(timer->interval());
    return what;
}

std::vector<SlowEvents::Event> SlowEvents::around(std::int64_t ns, double beforeMs) const {
    std::vector<Event> near;
    for (const Event& event : events_) {
        const std::int64_t end = event.startNs + std::int64_t(event.ms * 1e6);
        // With ns at 100 ms and beforeMs 15, an event from 80 ms lasting 6 ms counts, as it ends
        // at 86; one lasting 4 ms does not.
        if (end >= ns - std::int64_t(beforeMs * 1e6) && event.startNs <= ns)
            near.push_back(event);
    }
    return near;
}

void printSlowPresses(QTextStream& out, const SlowEvents& app, const std::vector<double>& ms,
                      const std::vector<std::int64_t>& writtenNs, double share) {
    std::vector<std::size_t> order(ms.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return ms[a] > ms[b]; });
    // Rounded up: a share of 0.01 of 250 presses gives 3.
    const auto count = std::size_t(std::ceil(share * double(ms.size())));
    for (std::size_t i = 0; i < count && i < order.size(); ++i) {
        const std::size_t press = order[i];
        out << QStringLiteral("  press %1: %2 ms\n").arg(press).arg(ms[press], 0, 'f', 2);
        // The stretch runs from 5 ms before the write to the end of the press's latency.
        for (const SlowEvents::Event& event :
             app.around(writtenNs[press] + std::int64_t(ms[press] * 1e6), ms[press] + 5))
            out << QStringLiteral("    %1 ms from written: %2 ms %3\n")
                       .arg(double(event.startNs - writtenNs[press]) / 1e6, 0, 'f', 2)
                       .arg(event.ms, 0, 'f', 2)
                       .arg(event.what);
    }
    out.flush();
}
