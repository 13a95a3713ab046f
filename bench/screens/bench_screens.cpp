// SPDX-License-Identifier: MIT
// bench-screens: a press to its card on every screen of a venue, in one run on one mosquitto.
//
//   bench-screens [--presses N] [--rate R] [--open-calls C]
//
// The console measured ("second") runs in this process with a wall window beside it and a
// phone page (headless chromium) paired to it; "bar" is a console binary on a receiver of its
// own. Presses on the second console's receiver show on its own card (the owner's: the
// baseline), on the wall and on the phone; presses on the bar's show through the broker on the
// second console, the wall and the phone. Then the same with C standing open calls (200) held
// by a third console binary, so that every screen draws them. N presses a run (300) at R a
// second (20). Each card painted is counted: a change should repaint only the card it names.
// Needs root, socat and /dev/ttyS0 (the rig), mosquitto, chromium and the console binary.
#include "console_stack.h"
#include "fake_receiver.h"
#include "headless_browser.h"
#include "latency_run.h"
#include "page_cards.h"
#include "press_plan.h"
#include "press_writer.h"
#include "rig_bench_start.h"
#include "rig_session.h"
#include "support/mosquitto_broker.h"
#include "support/phone_client.h"
#include "venue_login.h"
#include "venue_setup.h"

#include "calls/call_controller.h"
#include "core/console_log.h"
#include "core/station_settings.h"
#include "phone/phone_view.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "ui/monitoring/call_grid.h"
#include "ui/monitoring/monitoring_screen.h"
#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"
#include "ui/shell/window_shell.h"
#include "venue/venue_link.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

const QString pairCode = QStringLiteral("00112233445566778899aabbccddeeff");

/** CardPaints: how many cards each paint of a grid covered, while it lives. */
class CardPaints : public QObject {
public:
    explicit CardPaints(CallGrid& grid)
        : grid_(grid) {
        grid_.installEventFilter(this);
    }
    ~CardPaints() override { grid_.removeEventFilter(this); }
    /** The median and the largest number of cards one paint covered. */
    QString figures() const {
        if (counts_.empty())
            return QStringLiteral("- -");
        std::vector<int> sorted = counts_;
        std::sort(sorted.begin(), sorted.end());
        return QStringLiteral("%1 %2").arg(sorted[sorted.size() / 2]).arg(sorted.back());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &grid_ && event->type() == QEvent::Paint) {
            const QRegion region = static_cast<QPaintEvent*>(event)->region();
            int count = 0;
            // Drawn again when its middle was: a neighbour's badge or focus ring reaching over
            // its edge is a copy of its kept image.
            for (int i = 0; i < grid_.shownCount(); ++i)
                count += region.contains(grid_.cardRect(i).center()) ? 1 : 0;
            counts_.push_back(count);
        }
        return false;
    }

private:
    CallGrid& grid_;
    std::vector<int> counts_;
};

CallGrid* gridOf(ConsoleApp& app) {
    auto* screen = qobject_cast<MonitoringScreen*>(app.window().shell()->currentPage());
    return screen ? screen->grid() : nullptr;
}

/** The screens of one press run, and the figures each gave. */
struct Screens {
    ConsoleApp& console;
    ConsoleApp& wall;
    HeadlessBrowser& phone;
};

struct Row {
    QString name;
    LatencyRun run;
    QString paints = QStringLiteral("- -");
    bool served = true;
};

/** One press run on `receiver`: its card on the console, the wall and the phone page. */
std::vector<Row> pressRun(Screens screens, FakeReceiver& receiver, int presses, double rate,
                          const QString& console, const QString& phone) {
    std::vector<Row> rows{{console, {}}, {QStringLiteral("wall"), {}}, {phone, {}}};
    CallGrid* consoleGrid = gridOf(screens.console);
    CallGrid* wallGrid = gridOf(screens.wall);
    if (!consoleGrid || !wallGrid) {
        rows[0].run.error = QStringLiteral("the monitoring screen is not on display");
        return rows;
    }
    const PressPlan plan(presses);
    screens.phone.evaluate(pageCardRecorder());
    const std::int64_t offset = realtimeNs() - monotonicNs();
    PressWriter writer(plan, receiver.receiverPath(), rate);
    const ShownPresses onConsole(plan, writer, *consoleGrid, &screens.console.window());
    const ShownPresses onWall(plan, writer, *wallGrid, &screens.wall.window());
    const CardPaints consolePaints(*consoleGrid);
    const CardPaints wallPaints(*wallGrid);
    if (rows[0].run.error = writer.start(); !rows[0].run.error.isEmpty())
        return rows;
    const auto all = std::size_t(presses);
    waitFor([&] { return writer.finished() && onConsole.count() == all && onWall.count() == all; },
            int(plan.presses.size() * 1000 / rate) + 5000);
    writer.join();
    settle(1500); // the phone's last cards, the last bulk cancel, and the debounce forgets
    onConsole.collect(rows[0].run);
    onWall.collect(rows[1].run);
    rows[0].paints = consolePaints.figures();
    rows[1].paints = wallPaints.figures();
    const QJsonArray seen =
        QJsonDocument::fromJson(
            screens.phone.evaluate("JSON.stringify(seen)", 20000).toString().toUtf8())
            .array();
    collectPage(rows[2].run, plan, writer, seen, offset);
    // A page that never shows these presses is not slow: it does not serve them.
    rows[2].served = !rows[2].run.ms.empty();
    return rows;
}

QString tableRow(const Row& row, const LatencyRun& base) {
    if (!row.served)
        return QStringLiteral("| %1 | not served | | | %2 | |").arg(row.name).arg(row.run.missed);
    return latencyRowOver(row.name, row.run, base) + QStringLiteral(" %1 |").arg(row.paints);
}

/** `screens-figures`: the screen, then p50, p99, p99 over the owner's (ms), missed, paints. */
QString figuresLine(int openCalls, const Row& row, const LatencyRun& base) {
    const QString key =
        QString(row.name).replace(' ', '-').replace(QRegularExpression("[(),']"), "");
    if (!row.served)
        return QStringLiteral("screens-figures open=%1 %2 not-served").arg(openCalls).arg(key);
    return QStringLiteral("screens-figures open=%1 %2 %3 %4 %5 %6 %7")
        .arg(openCalls)
        .arg(key)
        .arg(row.run.percentile(50), 0, 'f', 2)
        .arg(row.run.percentile(99), 0, 'f', 2)
        .arg(row.run.percentile(99) - base.percentile(99), 0, 'f', 2)
        .arg(row.run.missed)
        .arg(row.paints);
}

void warmUp(FakeReceiver& receiver) {
    const PressPlan plan(1);
    PressWriter writer(plan, receiver.receiverPath(), 10);
    if (writer.start().isEmpty())
        writer.join();
    settle(1500);
}

/** Both press runs over the calls now open; the table and the figures lines. */
bool measureAll(Screens screens, FakeReceiver& own, FakeReceiver& bar, int presses, double rate,
                int openCalls, QTextStream& out) {
    warmUp(own);
    warmUp(bar);
    std::vector<Row> rows =
        pressRun(screens, own, presses, rate, QStringLiteral("owner console (second's own table)"),
                 QStringLiteral("phone, second's own table"));
    std::vector<Row> through =
        pressRun(screens, bar, presses, rate, QStringLiteral("second console (bar's table)"),
                 QStringLiteral("phone, bar's table"));
    rows[1].name = QStringLiteral("wall (second's own table)");
    through[1].name = QStringLiteral("wall (bar's table)");
    rows.insert(rows.end(), through.begin(), through.end());
    if (!rows[0].run.error.isEmpty() || !rows[3].run.error.isEmpty()) {
        out << "not measured: " << rows[0].run.error << rows[3].run.error << "\n\n";
        return false;
    }
    const LatencyRun& base = rows[0].run;
    out << "Press to card with " << openCalls << " other open calls, ms (" << presses
        << " presses a run at " << rate << "/s; last byte written to the frame or DOM that "
        << "shows the card)\n| screen | p50 | p99 | p99 over the owner's | never shown | cards "
        << "a paint covered (median, max) |\n|---|---|---|---|---|---|\n";
    for (const Row& row : rows)
        out << tableRow(row, base) << "\n";
    out << "\n";
    for (const Row& row : rows)
        out << figuresLine(openCalls, row, base) << "\n";
    out << "\n";
    out.flush();
    return true;
}

/** The third console's database: `count` open calls of its own, the oldest first. */
QStringList standingCalls(int count) {
    QStringList statements{QStringLiteral(
        "INSERT INTO settings (port, geciken, hatirlatma, otomatik, sound, bluetoothEnabled) "
        "VALUES ('', 0, 0, 0, '1', 0)")};
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < count; ++i)
        statements << QStringLiteral("INSERT INTO cagri (butonkodu, masaadi, zaman, durum, tus, "
                                     "istek, completetime, onaylayan, count) VALUES ('%1', "
                                     "'Salon %1', '%2', 0, '1000', 'Servis', '', '', 1)")
                          .arg(600 + i)
                          .arg(isoDateTimeText(now.addSecs(-3600 + i)));
    return statements;
}

int run(int presses, double rate, int openCalls, QTextStream& out) {
    MosquittoBroker broker;
    QHash<QString, QString> users;
    for (const char* name : {"bar", "second", "third"})
        users.insert(QString::fromLatin1(name), benchPassword(QString::fromLatin1(name)));
    if (const QString error = broker.start(users); !error.isEmpty())
        return out << "bench-screens: not measured: " << error << "\n", 1;
    RigSession bar;
    if (QString error = bar.open(planDefinitions(), QStringLiteral("offscreen"),
                                 venueArguments(broker, QStringLiteral("bar")));
        !error.isEmpty())
        return out << "bench-screens: not measured: " << error << "\n", 1;
    // Seeded with this process's storage, which the console here opens only afterwards; it
    // starts once the runs without open calls are done.
    ConsoleProcess third;
    if (QString error = third.seed(standingCalls(openCalls)); !error.isEmpty())
        return out << "bench-screens: not measured: " << error << "\n", 1;
    FakeReceiver own;
    if (QString error = own.plugIn(); !error.isEmpty())
        return out << "bench-screens: not measured: " << error << "\n", 1;
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/.config"));
    const quint16 port = freePort();
    if (QString error = enablePhones(home.path(), port, pairCode); !error.isEmpty())
        return out << "bench-screens: not measured: " << error << "\n", 1;
    StationSettings station(home.path()); // outlives what the stack's graph holds
    ConsoleStack stack({QStringLiteral("en-US"), &Clock::system(), true, true});
    if (!stack.error().isEmpty())
        return out << "bench-screens: not measured: " << stack.error() << "\n", 1;
    VenueLink& link =
        stack.startPeer<VenueLink>(station, venueSettingsOf(broker, QStringLiteral("second")));
    PhoneView& phones = stack.startPeer<PhoneView>(station);
    if (QString error = prepareConsole(stack); !error.isEmpty())
        return out << "bench-screens: not measured: " << error << "\n", 1;
    ConsoleApp wall(stack.services(), true);
    wall.show();
    HeadlessBrowser browser;
    if (QString error = browser.start(); !error.isEmpty())
        return out << "bench-screens: not measured: " << error << "\n", 1;
    browser.emulatePhone(360, 740);
    browser.open(QStringLiteral("http://127.0.0.1:%1/pair?code=%2").arg(port).arg(pairCode));
    if (!waitFor([&] { return phones.pageCount() == 1; }, 15000))
        return out << "bench-screens: not measured: the phone page did not connect\n", 1;
    if (!waitFor([&] { return link.status().state == BrokerStatus::State::Connected; }, 10000))
        return out << "bench-screens: not measured: the second console did not reach the broker\n",
               1;
    const Screens screens{stack.app(), wall, browser};
    bool measured = measureAll(screens, own, bar.receiver, presses, rate, 0, out);
    if (QString error = third.start(QStringLiteral("offscreen"),
                                    venueArguments(broker, QStringLiteral("third")));
        !error.isEmpty())
        return out << "with open calls: not measured: " << error << "\n", 1;
    CallGrid* grid = gridOf(stack.app());
    if (!grid || !waitFor([&] { return int(grid->cards().size()) >= openCalls; }, 20000))
        return out << "with open calls: not measured: the third console's calls did not arrive ("
                   << (grid ? grid->cards().size() : 0) << " shown)\n",
               1;
    measured = measureAll(screens, own, bar.receiver, presses, rate, openCalls, out) && measured;
    return measured ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const QString rigError = prepareRigBench(argv);
    QApplication app(argc, argv);
    defaultEnvironment("CALLCONSOLE_ASSETS", CALLCONSOLE_BUILD_ASSETS);
    defaultEnvironment("CALLCONSOLE_SOURCE_DIR", CALLCONSOLE_SOURCE);
    QTextStream out(stdout);
    consolelog::setSink([](const QString&) {});
    int presses = 300;
    double rate = 20;
    int openCalls = 200;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QStringLiteral("--presses"))
            presses = args[i + 1].toInt();
        else if (args[i] == QStringLiteral("--rate"))
            rate = args[i + 1].toDouble();
        else if (args[i] == QStringLiteral("--open-calls"))
            openCalls = args[i + 1].toInt();
    }
    if (!rigError.isEmpty())
        return out << "bench-screens: not measured: " << rigError << "\n", 1;
    return run(presses, rate, openCalls, out);
}
