// SPDX-License-Identifier: MIT
#include "hostile_run.h"

#include "hostile_figures.h"
#include "press_stream.h"
#include "process_figures.h"
#include "rig_session.h"
#include "support/mosquitto_broker.h"
#include "support/phone_client.h"
#include "venue_attack.h"
#include "venue_login.h"

#include <QThread>

#include <algorithm>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace {

using Clock = PressStream::Clock;

const QString phoneCode = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
constexpr rlim_t desktopFileLimit = 1024;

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
                     const PressStream::Plan& plan, quint16 port, const HostilePlan& hostile) {
    if (QString error = enablePhones(session.console.documentsPath(), port, phoneCode);
        !error.isEmpty())
        return error;
    const rlim_t own = setSoftFileLimit(desktopFileLimit);
    const QString error = session.open(buttonDefinitions(plan), hostile.platform,
                                       venueArguments(broker, hostile.victim));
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

double secondsSince(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

enum class Phase { Before, During, After };

/** The attack's time as the run goes: its start, its end, memory on the way; "" or why not. */
QString attackStep(double t, const HostilePlan& hostile, qint64 pid, const PressStream& stream,
                   VenueAttack* attack, Phase& phase, RunFigures& run) {
    if (phase == Phase::Before && t >= hostile.attackAt) {
        run.before = ProcessFigures::of(pid);
        run.attackFrom = stream.callPressesSent();
        phase = Phase::During;
        if (attack)
            return attack->start();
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
    return {};
}

/**
 * Presses in, the attack (when there is one) at its time, the backlog drained; the figures in
 * `run`. "" or why the run could not be made.
 */
QString follow(RigSession& session, const HostilePlan& hostile, PressStream& stream,
               VenueAttack* attack, RunFigures& run) {
    const qint64 pid = session.console.pid();
    Phase phase = Phase::Before;
    const auto begin = Clock::now();
    std::optional<Clock::time_point> drainedBy;
    while (session.console.isRunning()) {
        QThread::msleep(hostile.lookMs);
        run.stored = run.presses.look(stream);
        if (QString error =
                attackStep(secondsSince(begin), hostile, pid, stream, attack, phase, run);
            !error.isEmpty())
            return error;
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
    readLog(session.console.log(), hostile, run);
    return attack ? attack->finish(run.flood) : QString();
}

/** One run, quiet or hostile, on a broker and a console of its own. */
QString measure(const HostilePlan& hostile, bool attacked, RunFigures& run) {
    run.attacked = attacked;
    MosquittoBroker broker;
    if (QString error = broker.start({{hostile.victim, benchPassword(hostile.victim)},
                                      {hostile.intruder, benchPassword(hostile.intruder)}});
        !error.isEmpty())
        return error;
    PressStream::Plan plan;
    plan.perSecond = hostile.rate;
    plan.length = std::chrono::seconds(hostile.seconds);
    RigSession session;
    const quint16 phonePort = freePort();
    if (QString error = startConsole(session, broker, plan, phonePort, hostile); !error.isEmpty())
        return error;
    if (const Status opened = run.presses.db.open(session.console.databasePath()); !opened.ok())
        return opened.error();
    std::unique_ptr<VenueAttack> attack;
    if (attacked)
        attack = std::make_unique<VenueAttack>(broker, phonePort, hostile, plan);
    PressStream stream(plan);
    stream.start(session.receiver);
    const QString error = follow(session, hostile, stream, attack.get(), run);
    stream.join();
    return error;
}

} // namespace

int runHostile(const HostilePlan& plan, QTextStream& out) {
    setSoftFileLimit(RLIM_INFINITY); // the idle connections come from this process
    if (qEnvironmentVariableIsEmpty("CALLCONSOLE_SOURCE_DIR"))
        qputenv("CALLCONSOLE_SOURCE_DIR", CALLCONSOLE_SOURCE); // the README's ACL is read there
    out << "Hostile venue: " << plan.rate << " presses/s for " << plan.seconds
        << " s into the console on the serial rig (broker login \"" << plan.victim
        << "\", phones' page on, soft limit of " << desktopFileLimit
        << " open files); in the hostile run, from " << plan.attackAt << " s for "
        << plan.attackSeconds << " s: " << plan.idle
        << " idle connections to the phones' page and a flood of " << plan.floodRate
        << " messages/s from the broker login \"" << plan.intruder << "\" (its calls for "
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
    printHostileTable(quiet, hostile, plan, out);
    printHostileFigures("hostile-quiet-figures", quiet);
    printHostileFigures("hostile-attack-figures", hostile);
    return 0;
}
