// SPDX-License-Identifier: MIT
#include "venue_scale.h"

#include "press_stream.h"
#include "process_figures.h"
#include "rig_session.h"
#include "support/mosquitto_broker.h"

#include "console_stack.h"

#include <QElapsedTimer>

#include <memory>
#include <vector>

namespace {

// Puts a steady share of presses on every console of one broker, then compares what each console
// stored with what it heard of the others. All consoles must have reached the broker before the
// first stream starts. Process figures are sampled before the load, after one minute and once the
// wait for the streams ends; the counts come last, from each console's database and log, because
// messages may still be under way when the streams end.
constexpr int transmitters = 200;

// Each console's receiver hears transmitters of its own; each has its own bulk-cancel button.
PressStream::Plan transmittersOf(int console) {
    PressStream::Plan plan;
    plan.transmitters = transmitters;
    // Blocks of codes start 200 apart: console 0 at 1, console 1 at 201, console 7 at 1401.
    // startAll() and the streams both take their codes from here, so the buttons defined match the
    // buttons pressed.
    plan.firstCode = 1 + console * transmitters;
    plan.bulkCancelCode = 9000 + console;
    return plan;
}

struct Member {
    QString name;
    RigSession rig;
    std::unique_ptr<PressStream> stream;
    ProcessFigures start, minute, end;
    int stored = 0; // presses its database holds (the sum of the counts)
    int seen = 0;   // presses of other consoles it was told of
};

// A row with count 3 adds 3. COALESCE is needed because SUM over an empty table gives NULL.
int storedPresses(ConsoleProcess& console) {
    return console.query(QStringLiteral("SELECT COALESCE(SUM(count), 0) AS n FROM cagri"))
        .value(0)
        .value(QStringLiteral("n"))
        .toInt();
}

// Depends on the console's exact log wording: if that prefix changes, this gives 0 rather than an
// error.
int seenPresses(ConsoleProcess& console) {
    int seen = 0;
    for (const QString& line : console.log())
        seen += line.startsWith(QStringLiteral("Diğer konsolun çağrısı: ")) ? 1 : 0;
    return seen;
}

// Starts the consoles one after another, each given 10 s to report its sync, and stops at the
// first failure. An empty string means all are ready.
QString startAll(MosquittoBroker& broker, std::vector<std::unique_ptr<Member>>& members) {
    for (std::size_t i = 0; i < members.size(); ++i) {
        Member& member = *members[i];
        if (QString error =
                member.rig.open(buttonDefinitions(transmittersOf(int(i))),
                                QStringLiteral("offscreen"), venueArguments(broker, member.name));
            !error.isEmpty())
            return member.name + QStringLiteral(": ") + error;
        if (member.rig.console.waitForLine(
                [](const QString& line) { return line.startsWith("Aracıyla eşitlendi"); }, 10000) <
            0)
            return member.name + QStringLiteral(" did not reach the broker");
    }
    return {};
}

void printTable(const std::vector<std::unique_ptr<Member>>& members, double seconds,
                const ProcessFigures& brokerStart, const ProcessFigures& brokerEnd,
                QTextStream& out) {
    int storedTotal = 0;
    // Needs every member's count filled in first: the total less a console's own is what the
    // others should have told it. If 8 consoles stored 3600 each, each is due 25200.
    for (const auto& member : members)
        storedTotal += member->stored;
    out << "| console | presses sent | stored by it | others' presses it was told of (of) | "
           "RSS MiB after 1 min | RSS MiB at end | CPU (cores) |\n"
        << "|---|---|---|---|---|---|---|\n";
    for (const auto& member : members)
        out << QStringLiteral("| %1 | %2 | %3 | %4 (%5) | %6 | %7 | %8 |\n")
                   .arg(member->name)
                   .arg(member->stream->callPressesSent())
                   .arg(member->stored)
                   .arg(member->seen)
                   .arg(storedTotal - member->stored)
                   .arg(member->minute.rssMiB, 0, 'f', 1)
                   .arg(member->end.rssMiB, 0, 'f', 1)
                   .arg((member->end.cpuSeconds - member->start.cpuSeconds) / seconds, 0, 'f', 3);
    out << QStringLiteral("| broker | | | | %1 | %2 | %3 |\n\n")
               .arg(brokerStart.rssMiB, 0, 'f', 1)
               .arg(brokerEnd.rssMiB, 0, 'f', 1)
               .arg((brokerEnd.cpuSeconds - brokerStart.cpuSeconds) / seconds, 0, 'f', 3);
}

} // namespace

int runVenueScale(MosquittoBroker& broker, int consoles, double rate, int minutes,
                  QTextStream& out) {
    std::vector<std::unique_ptr<Member>> members;
    for (int i = 0; i < consoles; ++i) {
        members.push_back(std::make_unique<Member>());
        members.back()->name = QStringLiteral("c%1").arg(i);
    }
    if (QString error = startAll(broker, members); !error.isEmpty()) {
        out << "Busy venue: not measured: " << error << "\n\n";
        return 1;
    }
    const ProcessFigures brokerStart = ProcessFigures::of(broker.pid());
    for (std::size_t i = 0; i < members.size(); ++i) {
        PressStream::Plan plan = transmittersOf(int(i));
        // 96 presses a second over 8 consoles is 12 each.
        plan.perSecond = rate / consoles;
        plan.length = std::chrono::seconds(minutes * 60);
        members[i]->stream = std::make_unique<PressStream>(plan);
        members[i]->start = ProcessFigures::of(members[i]->rig.console.pid());
    }
    QElapsedTimer clock;
    clock.start();
    for (auto& member : members)
        member->stream->start(member->rig.receiver);
    settle(60000);
    for (auto& member : members)
        member->minute = ProcessFigures::of(member->rig.console.pid());
    // The first minute is already spent, so for 5 minutes this gives up about 370 s after the
    // start. A timeout does not fail the run.
    waitFor(
        [&] {
            return std::all_of(members.begin(), members.end(),
                               [](const auto& member) { return member->stream->finished(); });
        },
        minutes * 60000 + 10000);
    // Taken before the 5 s pause, so CPU seconds are divided by the time they were spent in.
    const double seconds = double(clock.elapsed()) / 1000.0;
    for (auto& member : members)
        member->end = ProcessFigures::of(member->rig.console.pid());
    const ProcessFigures brokerEnd = ProcessFigures::of(broker.pid());
    settle(5000); // what is still on its way arrives
    for (auto& member : members) {
        member->stream->join();
        member->stored = storedPresses(member->rig.console);
        member->seen = seenPresses(member->rig.console);
    }
    out << "Busy venue: " << consoles << " consoles on one broker, " << rate
        << " presses/s among them for " << minutes << " min, a bulk cancel at each every 10 s\n";
    printTable(members, seconds, brokerStart, brokerEnd, out);
    out.flush();
    return 0;
}
