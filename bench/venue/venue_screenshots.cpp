// SPDX-License-Identifier: MIT
// The venue's screenshots: the monitoring screen with other consoles' calls, the settings
// section of the link, and the wall display, on a mosquitto of its own with other consoles
// played by peer clients; then the broker stopped (the others' calls as last known) and a
// login the broker refuses. Usage: venue-screenshot-tour <en-US|tr-TR> <output folder>.
#include "console_stack.h"
#include "tour_shots.h"

#include "calls/call_controller.h"
#include "core/station_settings.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"
#include "support/broker_peer.h"
#include "support/mosquitto_broker.h"
#include "ui/page/nav_items.h"
#include "ui/settings/other_consoles_section.h"
#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"
#include "ui/shell/window_shell.h"
#include "venue/venue_link.h"
#include "venue/venue_messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Plays one evening at a venue and photographs it state by state. main() starts the broker first,
// then the console stack, and hands both to run() in a Scene. run() logs the link and two peers
// in, fills the call board, and takes its pictures of console and wall. shootLinkStates() comes
// last because it stops the broker, closes bar's own calls and leaves the link refused. Every step
// works on the same stack, so each picture depends on what the steps before it left open, chosen
// or pending.
const QHash<QString, QString> users{
    {"bar", "bar-secret"}, {"upstairs", "upstairs-secret"}, {"terrace", "terrace-secret"}};

// Holds references to the stack, clock and broker, which main() owns and which must outlive it.
// main() fills it by position, so the order of the fields matters.
struct Scene {
    ConsoleStack& stack;
    ManualClock& clock;
    MosquittoBroker& broker;
    TourShots shots;

    // Settles for 500 ms before the picture, so that the window shows the state just set up.
    void shoot(QWidget& window, const QString& name) {
        settle(500);
        shots.shoot(window, name);
    }

    /** Bar's receiver on its port; a wall has none. */
    void choosePort(bool chosen) {
        // The selected port and its status are set together from the same flag; an empty name
        // stands for no port.
        stack.port->selectedPort.set(chosen ? QStringLiteral("/dev/ttyUSB0") : QString());
        stack.port->updatePortStatus(chosen);
    }

    // Writes the call straight into the database, past the call controller, so the caller must run
    // loadCallList() afterwards for it to show.
    void openCall(int code, const QString& table, const QString& request, qint64 secondsAgo,
                  int count = 1) {
        // The age is taken off the manual clock: at 12:00:00 a `secondsAgo` of 420 stores
        // 11:53:00.
        const Cagri call(QString::number(code), table,
                         isoDateTimeText(clock.now().addSecs(-secondsAgo)), Durum::Active, "1000",
                         request, "", "", count);
        // A failed insert is recorded and the tour goes on; the count reaches the exit code
        // through run().
        if (!DatabaseHelper::instance().insertCagri(call).ok())
            shots.fail(QStringLiteral("cannot store a call"));
    }

    // Publishes a call as its owning console would, on a topic made of owner and call id, so two
    // calls of one owner do not share a topic. The default `late` of 300 equals the delay run()
    // sets for bar: of the three calls published, only the one 600 seconds old is past it.
    void publishCall(BrokerPeer& peer, const QString& owner, int code, const QString& table,
                     const QString& request, qint64 secondsAgo, int late = 300) {
        const Cagri call(QString::number(code), table,
                         isoDateTimeText(clock.now().addSecs(-secondsAgo)), Durum::Active, "1000",
                         request, "", "", 1);
        peer.publish("bistro/calls/" + owner + "/" + callId(call),
                     venuemsg::encodeCallState(call, late, owner), true);
    }
};

// The port is read from the broker at each call, so settings made after a restart carry the port
// the broker has then. The password comes from the same table the broker was started with.
VenueSettings barSettings(const MosquittoBroker& broker) {
    VenueSettings settings;
    settings.enabled = true;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = broker.port();
    settings.user = QStringLiteral("bar");
    settings.password = users.value("bar");
    settings.venue = QString::fromLatin1(MosquittoBroker::venue);
    settings.consoleName = QStringLiteral("bar");
    return settings;
}

/** The console and the wall once the broker has gone, then with a login it refuses. */
void shootLinkStates(Scene& scene, VenueLink& link) {
    ConsoleStack& stack = scene.stack;
    scene.broker.stop(); // the broker this tour started, by its process id
    if (!waitFor([&] { return link.status().state == BrokerStatus::State::Unreachable; }, 10000))
        scene.shots.fail(QStringLiteral("the link did not see the broker go"));
    {
        scene.choosePort(true);
        ConsoleApp app(stack.services());
        app.window().resize(1280, 800);
        app.show();
        scene.shoot(app.window(), QStringLiteral("46-venue-link-lost"));
    }
    // The broker has to run again before the next picture: with it stopped, a wrong login would
    // end as unreachable and not as refused.
    if (const QString error = scene.broker.restart(); !error.isEmpty())
        scene.shots.fail(error);
    // A wall holds no calls of its own.
    const std::vector<CagriPtr> open = stack.calls->callList();
    // The loop walks a copy of the list, so closing calls cannot disturb it.
    for (const CagriPtr& call : open)
        stack.calls->closeCall(call->butonkodu(), call->tus());
    // Only the password differs from bar's working settings, so a refusal can only come from the
    // login.
    VenueSettings wrong = barSettings(scene.broker);
    wrong.password = QStringLiteral("not-the-password");
    // apply() is expected to return false here. If it returns true, the wait is skipped and the
    // failure is recorded at once.
    if (link.apply(wrong) ||
        !waitFor([&] { return link.status().state == BrokerStatus::State::Refused; }, 10000))
        scene.shots.fail(QStringLiteral("the broker did not refuse the wrong password"));
    {
        ConsoleApp app(stack.services());
        app.window().resize(1280, 800);
        app.show();
        app.window().shell()->select(SettingsPosition);
        auto* section = app.window().findChild<OtherConsolesSection*>();
        // Scrolls until the apply button is in view with a vertical margin of 200 pixels, which
        // brings what surrounds it into the picture. Without the scroll area or the section, the
        // page is taken as it stands.
        if (auto* scroll = app.window().findChild<QScrollArea*>(QStringLiteral("SettingsScroll")))
            if (section)
                scroll->ensureWidgetVisible(section->applyButton(), 0, 200);
        scene.shoot(app.window(), QStringLiteral("49-venue-settings-refused"));
    }
    scene.choosePort(false);
    // The console window of the block above is already destroyed here, while the link still holds
    // the refused login, so the wall shows the same state.
    ConsoleApp wall(stack.services(), true);
    wall.show();
    scene.shoot(wall.window(), QStringLiteral("47-wall-refused"));
}

// Returns 1 when the set-up fails, otherwise the number of failures the pictures recorded; main()
// turns anything but 0 into exit code 1.
int run(Scene& scene, StationSettings& station, bool turkish) {
    ConsoleStack& stack = scene.stack;
    // Saved before the link is started, because the link is built from this station's settings.
    if (!barSettings(scene.broker).save(station).ok())
        return 1;
    VenueLink& link = stack.startPeer<VenueLink>(station);
    scene.choosePort(true);
    stack.settings->updateSelectedGecikme(std::chrono::seconds(300));
    BrokerPeer upstairs(scene.broker, "upstairs", users.value("upstairs"));
    BrokerPeer terrace(scene.broker, "terrace", users.value("terrace"));
    // All three logins must stand before anything is published or expected on the board.
    if (!upstairs.waitConnected() || !terrace.waitConnected() ||
        !waitFor([&] { return link.status().state == BrokerStatus::State::Connected; }, 10000))
        return 1;
    // Requests as stored: the fixed words, shown in the language of the console.
    scene.openCall(3, turkish ? "Bar 3" : "Bar 3", "Hesap", 420, 2);
    scene.openCall(4, turkish ? "Bahçe 4" : "Garden 4", "Servis", 40);
    // Brings in the two calls that openCall() put into the database.
    stack.calls->loadCallList();
    scene.publishCall(upstairs, "upstairs", 11, turkish ? "Üst Kat 11" : "Upstairs 11", "Servis",
                      600);
    scene.publishCall(upstairs, "upstairs", 12, turkish ? "Şömine 12" : "Fireplace 12", "Çağrı",
                      90);
    scene.publishCall(terrace, "terrace", 21, turkish ? "Teras 21" : "Terrace 21", "Hesap", 200);
    terrace.publish("bistro/consoles/terrace", venuemsg::encodePresence(false), true);
    // Three is two calls of upstairs and one of terrace.
    waitFor([&] { return link.others().calls().size() == 3; }, 5000);
    // A close asked of upstairs that has not landed: its card says it waits for that console.
    const CallBoard& board = stack.calls->board;
    // Five is those three and bar's own two.
    waitFor([&] { return board.calls().size() == 5; }, 5000);
    for (const BoardCall& row : board.calls())
        if (row.owner == QStringLiteral("upstairs") &&
            row.call->butonkodu() == QStringLiteral("12"))
            stack.calls->board.close(row.key());
    {
        ConsoleApp app(stack.services());
        app.window().resize(1280, 800);
        app.show();
        scene.shoot(app.window(), QStringLiteral("40-venue-monitoring"));
        app.window().shell()->select(SettingsPosition);
        auto* section = app.window().findChild<OtherConsolesSection*>();
        if (auto* scroll = app.window().findChild<QScrollArea*>(QStringLiteral("SettingsScroll")))
            if (section)
                scroll->ensureWidgetVisible(section->applyButton(), 0, 200);
        scene.shoot(app.window(), QStringLiteral("41-venue-settings"));
        if (section) {
            // The field is changed and left unapplied, which is the state both this picture and
            // the attempt to leave the page need.
            section->consoleField()->setText(QStringLiteral("bar-2"));
            scene.shoot(app.window(), QStringLiteral("43-venue-settings-not-applied"));
            app.window().shell()->select(MonitoringPosition); // asks first
            scene.shoot(app.window(), QStringLiteral("44-leave-not-applied"));
        }
    }
    {
        scene.choosePort(false);
        ConsoleApp wall(stack.services(), true);
        wall.show();
        scene.shoot(wall.window(), QStringLiteral("42-wall-display"));
    }
    {
        // Upstairs never cleared the call it was asked to close: the card says so.
        scene.clock.advanceMs(CallBoard::confirmWaitMs + 1000);
        // Time moves only on the manual clock, here to one second past the wait for a
        // confirmation. The check is therefore run by hand, and the picture after it shows its
        // outcome.
        stack.calls->board.checkAsks();
        scene.choosePort(true);
        ConsoleApp app(stack.services());
        app.window().resize(1280, 800);
        app.show();
        scene.shoot(app.window(), QStringLiteral("48-venue-close-not-confirmed"));
    }
    shootLinkStates(scene, link);
    return scene.shots.failures();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: venue-screenshot-tour <en-US|tr-TR> <output folder>\n");
        return 2;
    }
    QTemporaryDir home;
    // Set before the application and the stack exist, so that whatever they look up under the home
    // folder lands in the temporary one.
    useOwnHome(home.path());
    // A value already in the environment wins over the one built in.
    if (qEnvironmentVariableIsEmpty("CALLCONSOLE_SOURCE_DIR"))
        qputenv("CALLCONSOLE_SOURCE_DIR", CALLCONSOLE_SOURCE);
    QApplication application(argc, argv);
    const QString locale = QString::fromLocal8Bit(argv[1]);
    // Declared before the stack, so it is destroyed after it and outlives the stack's link.
    MosquittoBroker broker;
    if (const QString error = broker.start(users); !error.isEmpty()) {
        std::fprintf(stderr, "venue-screenshot-tour: %s\n", qPrintable(error));
        return 1;
    }
    // A fixed start time keeps the times and ages in the pictures the same from run to run.
    ManualClock clock(QDateTime(QDate(2024, 5, 6), QTime(12, 0)));
    StationSettings station(home.path());
    ConsoleStack stack({locale, &clock});
    if (!stack.error().isEmpty()) {
        std::fprintf(stderr, "venue-screenshot-tour: %s\n", qPrintable(stack.error()));
        return 1;
    }
    const QString tag = locale == QStringLiteral("tr-TR") ? "tr" : "en";
    Scene scene{stack, clock, broker,
                TourShots("venue-screenshot-tour", QDir(QString::fromLocal8Bit(argv[2])), tag)};
    return run(scene, station, locale == QStringLiteral("tr-TR")) == 0 ? 0 : 1;
}
