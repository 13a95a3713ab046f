// SPDX-License-Identifier: MIT
#include "hostile_figures.h"

#include "figures_line.h"

#include <QRegularExpression>

#include <cmath>
#include <functional>

void readLog(const QStringList& log, const HostilePlan& plan, RunFigures& run) {
    run.logLines = int(log.size());
    const QString handed = QStringLiteral("Basış çağrının sahibine gönderildi: ");
    const QString intruderMark = QStringLiteral("(%1)").arg(plan.intruder);
    // The console stores a handed press itself when its holder does not confirm it in time.
    const QString storedBack = QStringLiteral("Basışı %1 konsolu onaylamadı (").arg(plan.intruder);
    for (const QString& line : log) {
        run.portClosed += line.startsWith(QStringLiteral("Port kapatıldı: ")) ? 1 : 0;
        run.toIntruder += line.startsWith(handed) && line.endsWith(intruderMark) ? 1 : 0;
        run.storedBack += line.startsWith(storedBack) ? 1 : 0;
        // Refusals: one line per kind and interval, ending in how many it stands for.
        static const QRegularExpression times(QStringLiteral(" \\((\\d+) kez\\)$"));
        const auto countIn = [&](int& lines, qint64& refusals) {
            const QRegularExpressionMatch match = times.match(line);
            ++lines;
            refusals += match.hasMatch() ? match.captured(1).toInt() : 1;
        };
        if (line.startsWith(QStringLiteral("Kapatma isteği yok sayıldı")) ||
            line.startsWith(QStringLiteral("Basış yok sayıldı")) ||
            line.startsWith(QStringLiteral("Aracıdan gelen ileti yok")))
            countIn(run.venueRefusalLines, run.venueRefusals);
        if (line.startsWith(QStringLiteral("Telefon bağlantısı reddedildi")) ||
            line.startsWith(QStringLiteral("Telefon isteği reddedildi")))
            countIn(run.refusalLines, run.refusals);
    }
}

namespace {

QString num(double value, int decimals = 1) {
    return QString::number(value, 'f', decimals);
}

/** Press to row of the run's presses, or of the attack's; a press never stored is infinitely late.
 */
double pressToRow(const RunFigures& r, double p, bool attackOnly) {
    return attackOnly ? r.presses.percentileMs(p, r.attackFrom, r.attackTo)
                      : r.presses.percentileMs(p, 0, r.sent);
}

QString ms(double value) {
    return std::isinf(value) ? QStringLiteral("not stored") : num(value);
}

double perSecond(double count, double seconds) {
    return seconds > 0 ? count / seconds : 0;
}

struct Figure {
    QString name;
    std::function<QString(const RunFigures&)> value;
    QString target;
};

QList<Figure> figures(const HostilePlan& plan) {
    const QString looks = QStringLiteral(" (%1 ms looks)").arg(plan.lookMs);
    const QString window =
        QStringLiteral(" (presses sent in the attack's %1 s)").arg(plan.attackSeconds);
    const auto count = [](int RunFigures::*field) {
        return [field](const RunFigures& r) { return QString::number(r.*field); };
    };
    // Refusal lines, each ending in how many it stands for, and the refusals they count.
    const auto linesAndCount = [](int RunFigures::*lines, qint64 RunFigures::*refusals) {
        return [lines, refusals](const RunFigures& r) {
            return QStringLiteral("%1 (%2)").arg(r.*lines).arg(r.*refusals);
        };
    };
    return {
        {"call presses sent", count(&RunFigures::sent), ""},
        {"call presses stored (sum of count)",
         [](const RunFigures& r) { return QString::number(r.stored); }, "all sent"},
        {QStringLiteral("presses lost (not stored %1 s after the last was sent)")
             .arg(plan.drainSeconds),
         [](const RunFigures& r) { return QString::number(r.sent - r.stored); }, "0"},
        {"press to row p50, ms" + looks,
         [](const RunFigures& r) { return ms(pressToRow(r, 0.5, false)); }, ""},
        {"press to row p99, ms", [](const RunFigures& r) { return ms(pressToRow(r, 0.99, false)); },
         ""},
        {"press to row p50, ms" + window,
         [](const RunFigures& r) { return ms(pressToRow(r, 0.5, true)); }, ""},
        {"press to row p99, ms" + window,
         [](const RunFigures& r) { return ms(pressToRow(r, 0.99, true)); }, ""},
        {"RSS before the attack's time, MiB",
         [](const RunFigures& r) { return num(r.before.rssMiB); }, ""},
        {"RSS peak during it, MiB", [](const RunFigures& r) { return num(r.peakMiB); }, ""},
        {"RSS after (presses drained), MiB",
         [](const RunFigures& r) { return num(r.after.rssMiB); }, ""},
        {"RSS after vs before",
         [](const RunFigures& r) {
             return num(100.0 * (r.after.rssMiB / r.before.rssMiB - 1)) + " %";
         },
         "< 10 %"},
        {"flood: messages written / s (heard back from the broker / s)",
         [](const RunFigures& r) {
             return r.attacked ? num(perSecond(r.flood.written, r.flood.seconds), 0) + " (" +
                                     num(perSecond(r.flood.heard, r.flood.seconds), 0) + ")"
                               : QStringLiteral("-");
         },
         num(plan.floodRate, 0)},
        {"idle connections open at the end, as the attacker sees them (closed by the console; "
         "failed connects)",
         [](const RunFigures& r) {
             return r.attacked ? QStringLiteral("%1 (%2; %3)")
                                     .arg(r.idle.held)
                                     .arg(r.idle.closedByServer)
                                     .arg(r.idle.failedConnects)
                               : QStringLiteral("-");
         },
         ""},
        {"times the receiver's port was closed", count(&RunFigures::portClosed), "0"},
        {"presses handed to the intruder's calls, then stored here unconfirmed (console log)",
         [](const RunFigures& r) {
             return QStringLiteral("%1, %2").arg(r.toIntruder).arg(r.storedBack);
         },
         "equal"},
        {"phones' page refusals logged: lines (refusals they count)",
         linesAndCount(&RunFigures::refusalLines, &RunFigures::refusals), ""},
        {"venue messages refused: lines (refusals they count)",
         linesAndCount(&RunFigures::venueRefusalLines, &RunFigures::venueRefusals), ""},
        {"console log lines", count(&RunFigures::logLines), ""},
        {"descriptors at the end",
         [](const RunFigures& r) { return QString::number(r.after.descriptors); }, ""},
    };
}

} // namespace

void printHostileTable(const RunFigures& quiet, const RunFigures& hostile, const HostilePlan& plan,
                       QTextStream& out) {
    out << "\n| figure | quiet | hostile | target |\n|---|---|---|---|\n";
    for (const Figure& figure : figures(plan))
        out << "| " << figure.name << " | " << figure.value(quiet) << " | " << figure.value(hostile)
            << " | " << figure.target << " |\n";
    out.flush();
}

void printHostileFigures(const char* tag, const RunFigures& r) {
    const auto finite = [](double value) { return std::isinf(value) ? -1.0 : value; };
    printFigures(tag, {double(r.sent), double(r.stored), double(r.sent - r.stored),
                       finite(pressToRow(r, 0.5, false)), finite(pressToRow(r, 0.99, false)),
                       finite(pressToRow(r, 0.5, true)), finite(pressToRow(r, 0.99, true)),
                       r.before.rssMiB, r.peakMiB, r.after.rssMiB,
                       perSecond(r.flood.written, r.flood.seconds),
                       perSecond(r.flood.heard, r.flood.seconds), double(r.idle.held)});
}
