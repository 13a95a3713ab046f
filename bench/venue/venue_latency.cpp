// SPDX-License-Identifier: MIT
#include "venue_latency.h"

#include "venue_login.h"
#include "venue_scale.h"
#include "venue_setup.h"

#include "console_stack.h"
#include "fake_receiver.h"
#include "latency_run.h"
#include "press_plan.h"
#include "rig_session.h"
#include "support/mosquitto_broker.h"

#include "calls/call_controller.h"
#include "core/station_settings.h"
#include "settings/settings_controller.h"
#include "venue/venue_link.h"

#include <QTemporaryDir>

namespace {

/**
 * Both runs, on the console in this process; "" or why they could not be measured. The other
 * console starts first: its database is made with this process's storage, which the console
 * here opens only afterwards. Its receiver is bound over the port first; this console's is
 * bound over it, so each console opens its own.
 */
QString measure(MosquittoBroker& broker, int presses, double rate, LatencyRun& here,
                LatencyRun& there) {
    RigSession owner;
    if (QString error = owner.open(planDefinitions(), QStringLiteral("offscreen"),
                                   venueArguments(broker, QStringLiteral("there")));
        !error.isEmpty())
        return error;
    if (owner.console.waitForLine(
            [](const QString& line) { return line.startsWith("Aracıyla eşitlendi"); }, 10000) < 0)
        return QStringLiteral("the other console did not reach the broker");
    FakeReceiver own;
    if (QString error = own.plugIn(); !error.isEmpty())
        return error;
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/.config"));
    StationSettings station(home.path()); // outlives the link the stack's graph holds
    ConsoleStack stack({QStringLiteral("en-US"), &Clock::system(), true, true});
    if (!stack.error().isEmpty())
        return stack.error();
    VenueLink& link =
        stack.startPeer<VenueLink>(station, venueSettingsOf(broker, QStringLiteral("here")));
    if (QString error = prepareConsole(stack); !error.isEmpty())
        return error;
    if (!waitFor([&] { return link.status().state == BrokerStatus::State::Connected; }, 10000))
        return QStringLiteral("the console in this process did not reach the broker");
    here = measureConsole(stack, own, presses, rate);
    there = measureConsole(stack, owner.receiver, presses, rate);
    return here.error.isEmpty() ? there.error : here.error;
}

} // namespace

int runVenueLatency(MosquittoBroker& broker, int presses, double rate, QTextStream& out) {
    LatencyRun here, there;
    // An error in either run drops the whole table, since the second row is given relative to the
    // first.
    if (const QString error = measure(broker, presses, rate, here, there); !error.isEmpty()) {
        out << "Press to card: not measured: " << error << "\n\n";
        return 1;
    }
    // The last argument of latencyRowOver() is the run to compare with: the first row is set
    // against itself, the second against the owner's.
    out << "Press to card, ms (" << presses << " presses a run at " << rate
        << "/s; last byte written to the frame that shows the card, on the console measured)\n"
        << "| the press's receiver | p50 | p99 | p99 over the owner's | never shown |\n"
        << "|---|---|---|---|---|\n"
        << latencyRowOver(QStringLiteral("this console's (it owns the call)"), here, here) << "\n"
        << latencyRowOver(QStringLiteral("another console's (through the broker)"), there, here)
        << "\n\n";
    out.flush();
    return 0;
}
