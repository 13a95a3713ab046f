// SPDX-License-Identifier: MIT
// bench-venue: the consoles of a venue on one mosquitto, on the serial rig.
//
//   bench-venue [--presses N] [--rate R] [--consoles C] [--venue-rate V] [--minutes M]
//
// First a press to the card on another console beside a press to the card on the console that
// owns it (N presses each, 500 by default, at R a second, 20), then C consoles (8) at a busy
// venue: V presses a second among them (96) for M minutes (5). The load of the machine (it is
// shared) is printed beside the figures. Needs root, socat and /dev/ttyS0 (the rig), mosquitto,
// and the console binary named by CALLCONSOLE_CONSOLE_BINARY. Databases live in /dev/shm.
#include "bench_options.h"
#include "fake_receiver.h"
#include "machine_load.h"
#include "rig_bench_start.h"
#include "support/mosquitto_broker.h"
#include "venue_latency.h"
#include "venue_scale.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

struct Options {
    int presses = 500;
    double rate = 20;
    int consoles = 8;
    double venueRate = 96;
    int minutes = 5;
};

Options parse(const QStringList& words) {
    Options options;
    BenchOptions(words)
        .number("--presses", options.presses)
        .number("--rate", options.rate)
        .number("--consoles", options.consoles)
        .number("--venue-rate", options.venueRate)
        .number("--minutes", options.minutes);
    return options;
}

QHash<QString, QString> users(int consoles) {
    QHash<QString, QString> all;
    for (const QString& name : {QStringLiteral("here"), QStringLiteral("there")})
        all.insert(name, benchPassword(name));
    for (int i = 0; i < consoles; ++i)
        all.insert(QStringLiteral("c%1").arg(i), benchPassword(QStringLiteral("c%1").arg(i)));
    return all;
}

} // namespace

int main(int argc, char** argv) {
    const QString rigError = prepareRigBench(argv);
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const Options options = parse(app.arguments());
    if (!rigError.isEmpty()) {
        out << "bench-venue: not measured: " << rigError << "\n";
        return 1;
    }
    MosquittoBroker broker;
    if (const QString error = broker.start(users(options.consoles)); !error.isEmpty()) {
        out << "bench-venue: not measured: " << error << "\n";
        return 1;
    }
    out << "Load average before (1, 5, 15 min; 2 cores shared with other work): " << loadAverage()
        << "\n\n";
    out.flush();
    int failures = runVenueLatency(broker, options.presses, options.rate, out);
    failures += runVenueScale(broker, options.consoles, options.venueRate, options.minutes, out);
    out << "Load average after: " << loadAverage() << "\n";
    return failures == 0 ? 0 : 1;
}
