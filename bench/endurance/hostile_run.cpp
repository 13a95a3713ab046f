// SPDX-License-Identifier: MIT
#include "hostile_run.h"

#include "figures_line.h"
#include "idle_connections.h"
#include "press_stream.h"
#include "process_figures.h"
#include "rig_session.h"
#include "stored_presses.h"
#include "support/mosquitto_broker.h"
#include "support/phone_client.h"
#include "venue_login.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

using Clock = PressStream::Clock;

const QString victim = QStringLiteral("bar");
const QString intruder = QStringLiteral("intruder");
const QString phoneCode = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
constexpr rlim_t desktopFileLimit = 1024;
constexpr int lookMs = 20;
constexpr int foreignOffset = 5000;

struct FloodFigures {
    double published = 0;
    double written = 0;
    double heard = 0; // handed back by the broker to the intruder's own subscription
    double seconds = 0;
};

struct RunFigures {
    bool attacked = false;
    int sent = 0;
    qint64 stored = 0;
    int attackFrom = 0; // the call presses sent while the attack lasted: attackFrom .. attackTo-1
    int attackTo = 0;
    StoredPresses presses;
    ProcessFigures before, after;
    double peakMiB = 0;
    FloodFigures flood;
    IdleConnections::Figures idle;
    int logLines = 0;
    int portClosed = 0; // times the console let go of the receiver's port
    int toIntruder = 0; // presses heard here that the console handed to the intruder
};

/** What the console's log tells of the run: its size, port closings, presses handed away. */
void readLog(const QStringList& log, RunFigures& run) {
    run.logLines = int(log.size());
    const QString handed = QStringLiteral("Basış çağrının sahibine gönderildi: ");
    const QString intruderMark = QStringLiteral("(%1)").arg(intruder);
    for (const QString& line : log) {
        run.portClosed += line.startsWith(QStringLiteral("Port kapatıldı: ")) ? 1 : 0;
        run.toIntruder += line.startsWith(handed) && line.endsWith(intruderMark) ? 1 : 0;
    }
}

/** Sets this process's soft limit of open files (children inherit it); the one it had. */
rlim_t setSoftFileLimit(rlim_t soft) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlim_t before = limit.rlim_cur;
    limit.rlim_cur = std::min(soft, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
    return before;
}

/** The console on the rig, on the broker as the victim, its phones' page on `port`; "" or why. */
QString startConsole(RigSession& session, const MosquittoBroker& broker,
                     const PressStream::Plan& plan, quint16 port, const QString& platform) {
    if (QString error = enablePhones(session.console.documentsPath(), port, phoneCode);
        !error.isEmpty())
        return error;
    const rlim_t own = setSoftFileLimit(desktopFileLimit);
    const QString error =
        session.open(buttonDefinitions(plan), platform, venueArguments(broker, victim));
    setSoftFileLimit(own);
    if (!error.isEmpty())
        return error;
    if (session.console.waitForLine(
            [](const QString& line) { return line.startsWith("Aracıyla eşitlendi"); }, 10000) < 0)
        return QStringLiteral("the console did not reach the broker");
    if (session.console.waitForLine(QStringLiteral("Telefon görünümü açık: port %1").arg(port),
                                    10000) < 0)
        return QStringLiteral("the console did not open its phones' page");
    return {};
}

/** The idle connections and the intruder's flood, for the attack's time. */
class Attack {
public:
    Attack(const MosquittoBroker& broker, quint16 phonePort, const HostilePlan& hostile,
           const PressStream::Plan& presses)
        : broker_(broker)
        , hostile_(hostile)
        , presses_(presses)
        , idle_(phonePort, hostile.idle) {}

    /** Starts both; a rate of 0 leaves the flood out (to tell its cost from the connections'). */
    QString start() {
        idle_.start();
        if (hostile_.floodRate <= 0)
            return {};
        const QString tool = QCoreApplication::applicationDirPath() + "/venue-flood";
        flood_.start(tool,
                     {QStringLiteral("127.0.0.1"), QString::number(broker_.port()), intruder,
                      broker_.writeFile(intruder + ".password", benchPassword(intruder)),
                      QString::fromLatin1(MosquittoBroker::venue), victim,
                      QString::number(hostile_.floodRate), QString::number(hostile_.attackSeconds),
                      QString::number(floodFirstCode()), QString::number(presses_.transmitters)});
        return flood_.waitForStarted(5000)
                   ? QString()
                   : QStringLiteral("venue-flood did not start: ") + flood_.errorString();
    }
    IdleConnections::Figures stopIdle() { return idle_.stop(); }
    /** Waits for the flood's figures; "" or why there are none. */
    QString finish(FloodFigures& figures) {
        if (hostile_.floodRate <= 0)
            return {};
        if (!flood_.waitForFinished(30000))
            flood_.kill();
        const QList<double> v = readFigures(flood_.readAllStandardOutput(), "flood-figures", 4);
        if (v.isEmpty())
            return QStringLiteral("venue-flood gave no figures: ") +
                   QString::fromLocal8Bit(flood_.readAllStandardError());
        figures = {v[0], v[1], v[2], v[3]};
        return {};
    }

private:
    /** The intruder's calls name this console's tables, or as many that no receiver here hears. */
    int floodFirstCode() const {
        return hostile_.foreignTables ? presses_.firstCode + foreignOffset : presses_.firstCode;
    }

    const MosquittoBroker& broker_;
    const HostilePlan& hostile_;
    const PressStream::Plan& presses_;
    IdleConnections idle_;
    QProcess flood_;
};

double secondsSince(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

/**
 * Presses in, the attack (when there is one) at its time, the backlog drained; the figures in
 * `run`. "" or why the run could not be made.
 */
QString follow(RigSession& session, const HostilePlan& hostile, PressStream& stream, Attack* attack,
               RunFigures& run) {
    const qint64 pid = session.console.pid();
    enum class Phase { Before, During, After } phase = Phase::Before;
    const auto begin = Clock::now();
    std::optional<Clock::time_point> drainedBy;
    while (session.console.isRunning()) {
        QThread::msleep(lookMs);
        run.stored = run.presses.look(stream);
        const double t = secondsSince(begin);
        if (phase == Phase::Before && t >= hostile.attackAt) {
            run.before = ProcessFigures::of(pid);
            run.attackFrom = stream.callPressesSent();
            phase = Phase::During;
            if (attack)
                if (QString error = attack->start(); !error.isEmpty())
                    return error;
        }
        if (phase == Phase::During) {
            run.peakMiB = std::max(run.peakMiB, ProcessFigures::of(pid).rssMiB);
            if (t >= hostile.attackAt + hostile.attackSeconds) {
                run.attackTo = stream.callPressesSent();
                phase = Phase::After;
                if (attack)
                    run.idle = attack->stopIdle();
            }
        }
        if (stream.finished() && !drainedBy)
            drainedBy = Clock::now() + std::chrono::seconds(hostile.drainSeconds);
        if (stream.finished() &&
            (run.stored >= stream.callPressesSent() || Clock::now() > *drainedBy))
            break;
    }
    if (!session.console.isRunning())
        return QStringLiteral("the console ended during the run: ") + session.console.errors();
    run.sent = stream.callPressesSent();
    run.after = ProcessFigures::of(pid);
    readLog(session.console.log(), run);
    return attack ? attack->finish(run.flood) : QString();
}

/** One run, quiet or hostile, on a broker and a console of its own. */
QString measure(const HostilePlan& hostile, bool attacked, RunFigures& run) {
    run.attacked = attacked;
    MosquittoBroker broker;
    if (QString error =
            broker.start({{victim, benchPassword(victim)}, {intruder, benchPassword(intruder)}});
        !error.isEmpty())
        return error;
    PressStream::Plan plan;
    plan.perSecond = hostile.rate;
    plan.length = std::chrono::seconds(hostile.seconds);
    RigSession session;
    const quint16 phonePort = freePort();
    if (QString error = startConsole(session, broker, plan, phonePort, hostile.platform);
        !error.isEmpty())
        return error;
    if (const Status opened = run.presses.db.open(session.console.databasePath()); !opened.ok())
        return opened.error();
    std::unique_ptr<Attack> attack;
    if (attacked)
        attack = std::make_unique<Attack>(broker, phonePort, hostile, plan);
    PressStream stream(plan);
    stream.start(session.receiver);
    const QString error = follow(session, hostile, stream, attack.get(), run);
    stream.join();
    return error;
}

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
    const QString looks = QStringLiteral(" (%1 ms looks)").arg(lookMs);
    const QString window =
        QStringLiteral(" (presses sent in the attack's %1 s)").arg(plan.attackSeconds);
    const auto count = [](int RunFigures::*field) {
        return [field](const RunFigures& r) { return QString::number(r.*field); };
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
        {"idle connections held at the end (closed by the console; failed connects)",
         [](const RunFigures& r) {
             return r.attacked ? QStringLiteral("%1 (%2; %3)")
                                     .arg(r.idle.held)
                                     .arg(r.idle.closedByServer)
                                     .arg(r.idle.failedConnects)
                               : QStringLiteral("-");
         },
         QString::number(plan.idle)},
        {"times the receiver's port was closed", count(&RunFigures::portClosed), "0"},
        {"presses handed to the intruder's calls (console log)", count(&RunFigures::toIntruder),
         "0"},
        {"console log lines", count(&RunFigures::logLines), ""},
        {"descriptors at the end",
         [](const RunFigures& r) { return QString::number(r.after.descriptors); }, ""},
    };
}

void printTable(const RunFigures& quiet, const RunFigures& hostile, const HostilePlan& plan,
                QTextStream& out) {
    out << "\n| figure | quiet | hostile | target |\n|---|---|---|---|\n";
    for (const Figure& figure : figures(plan))
        out << "| " << figure.name << " | " << figure.value(quiet) << " | " << figure.value(hostile)
            << " | " << figure.target << " |\n";
    out.flush();
}

/** The run's figures line; a press-to-row figure that lands on a press never stored is -1. */
void printFiguresLine(const char* tag, const RunFigures& r) {
    const auto finite = [](double value) { return std::isinf(value) ? -1.0 : value; };
    printFigures(tag, {double(r.sent), double(r.stored), double(r.sent - r.stored),
                       finite(pressToRow(r, 0.5, false)), finite(pressToRow(r, 0.99, false)),
                       finite(pressToRow(r, 0.5, true)), finite(pressToRow(r, 0.99, true)),
                       r.before.rssMiB, r.peakMiB, r.after.rssMiB,
                       perSecond(r.flood.written, r.flood.seconds),
                       perSecond(r.flood.heard, r.flood.seconds), double(r.idle.held)});
}

} // namespace

int runHostile(const HostilePlan& plan, QTextStream& out) {
    setSoftFileLimit(RLIM_INFINITY); // the idle connections come from this process
    if (qEnvironmentVariableIsEmpty("CALLCONSOLE_SOURCE_DIR"))
        qputenv("CALLCONSOLE_SOURCE_DIR", CALLCONSOLE_SOURCE); // the README's ACL is read there
    out << "Hostile venue: " << plan.rate << " presses/s for " << plan.seconds
        << " s into the console on the serial rig (broker login \"" << victim
        << "\", phones' page on, soft limit of " << desktopFileLimit
        << " open files); in the hostile run, from " << plan.attackAt << " s for "
        << plan.attackSeconds << " s: " << plan.idle
        << " idle connections to the phones' page and a flood of " << plan.floodRate
        << " messages/s from the broker login \"" << intruder << "\" (its calls for "
        << (plan.foreignTables ? "tables no receiver here hears" : "this console's tables")
        << ", presses and closes for calls this console does not hold)\n";
    out.flush();
    RunFigures quiet, hostile;
    for (auto [figures, attacked] : {std::pair{&quiet, false}, std::pair{&hostile, true}}) {
        if (const QString error = measure(plan, attacked, *figures); !error.isEmpty()) {
            out << "Hostile venue: not measured: " << error << "\n";
            return 1;
        }
    }
    printTable(quiet, hostile, plan, out);
    printFiguresLine("hostile-quiet-figures", quiet);
    printFiguresLine("hostile-attack-figures", hostile);
    return 0;
}
