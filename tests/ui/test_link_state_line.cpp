// SPDX-License-Identifier: MIT
// The monitoring screen's link state line and what it says in place of calls, for every pair
// of the receiver's and the venue link's states, on a console and on a wall. The venue link
// is not started: the test sets its status as the connection would.
#include "console_fixture.h"

#include "core/station_settings.h"
#include "ui/monitoring/monitoring_screen.h"
#include "ui/shell/window_shell.h"
#include "venue/venue_link.h"

#include <QLabel>
#include <QTemporaryDir>

namespace {

// Sets the two links' states by hand and compares the strip's text, its look and the text shown in
// place of calls. A test calls open() for a console or a wall, then setPort() and link->status,
// and reads the outcome from the monitoring screen. The expected texts are put together from the
// constants below, since the receiver's half and the venue's half vary independently. The port has
// three states because never having chosen one is reported differently from a chosen one that is
// not connected.
enum class Port { None, Connected, NotConnected };

using State = BrokerStatus::State;
using Refusal = BrokerStatus::Refusal;

// A fixed moment, so that the time in the text can be compared exactly: it must appear as 11:58.
const QDateTime lastContact(QDate(2024, 5, 6), QTime(11, 58));

// Builds a status with its parts in agreement. The detail is filled in only for a refusal of the
// other kind, and the last contact only if the venue is connected or was reached before; otherwise
// it stays a null date.
BrokerStatus venueStatus(State state, Refusal refusal = Refusal::None, bool reachedOnce = false) {
    BrokerStatus status;
    status.state = state;
    status.refusal = refusal;
    if (refusal == Refusal::Other)
        status.detail = QStringLiteral("Connection Refused: identifier rejected.");
    if (reachedOnce || state == State::Connected)
        status.lastContact = lastContact;
    return status;
}

const QString noCalls = QStringLiteral("No active calls");
const QString choosePort = QStringLiteral("Choose the receiver's port in Settings.");
// This half ends in the separator because it is never expected alone: with the receiver up and the
// venue off, the line is hidden. The text for a receiver that is down can stand alone, so the rows
// add the separator to it where needed.
const QString receiverUp = QStringLiteral("Receiver connected · ");
const QString receiverDown =
    QStringLiteral("Receiver not connected. Check the receiver's connection.");
// The start of the text in place of calls; each row adds its reason.
const QString notReached = QStringLiteral("Not connected to the venue: ");

} // namespace

// QtTest needs both types registered before they can be data columns, and the macro must stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Port)
Q_DECLARE_METATYPE(BrokerStatus)

class TestLinkStateLine : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> stationDir;
    // The link is started with a reference to these settings, so they have to outlive the console.
    std::unique_ptr<StationSettings> station;
    std::unique_ptr<ConsoleFixture> console;
    // Not owned here: it is set by open() and no longer valid once cleanup() has reset the
    // console.
    VenueLink* link = nullptr; // the console's
    std::unique_ptr<ConsoleApp> app;

    // Valid only after open() and while the monitoring page is the current one, as the cast is not
    // checked for null.
    MonitoringScreen& screen() {
        return *qobject_cast<MonitoringScreen*>(app->window().shell()->currentPage());
    }
    // Builds from the ground up: folder, settings, console, link, then window. The language is
    // loaded before the window exists, so its first texts are already in it. A failed check leaves
    // this helper only, not the test.
    void open(bool wall, const QString& locale = QStringLiteral("en-US")) {
        // A new temporary folder each time keeps the settings of one row from reaching the next;
        // it is deleted with its object.
        stationDir = std::make_unique<QTemporaryDir>();
        station = std::make_unique<StationSettings>(stationDir->path());
        console = std::make_unique<ConsoleFixture>();
        QVERIFY(console->translator.load(locale));
        link = &console->startPeer<VenueLink>(*station);
        app = std::make_unique<ConsoleApp>(console->services(), wall);
        app->window().resize(1000, 700);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(&app->window()));
    }
    // None and NotConnected both report the port as down; what separates them is whether a port
    // has been selected.
    void setPort(Port port) {
        if (port != Port::None)
            console->port.selectedPort.set(QStringLiteral("COM1"));
        console->port.updatePortStatus(port == Port::Connected);
    }

private slots:
    // Takes things down in the reverse of the order in open(), so nothing outlives what it refers
    // to. The folder goes last, after the settings that live in it.
    void cleanup() {
        app.reset();
        console.reset();
        station.reset();
        stationDir.reset();
    }

    // Covers the three port states against five venue states on a console, then two special
    // statuses and four walls. While the venue is off or connected, a console says there are no
    // calls; in the other states it gives the reason it cannot know.
    void theLineSaysEachLinkApart_data() {
        QTest::addColumn<bool>("wall");
        QTest::addColumn<Port>("port");
        QTest::addColumn<BrokerStatus>("venue");
        QTest::addColumn<QString>("line"); // "" when the line is hidden
        QTest::addColumn<QString>("look");
        QTest::addColumn<QString>("empty"); // what is said in place of calls

        const BrokerStatus off = venueStatus(State::Off);
        const BrokerStatus up = venueStatus(State::Connected);
        const BrokerStatus connecting = venueStatus(State::Connecting);
        const BrokerStatus refused = venueStatus(State::Refused, Refusal::Login);
        const BrokerStatus unreachable = venueStatus(State::Unreachable);
        const QString venueUp = QStringLiteral("Venue: connected");
        const QString venueConnecting = QStringLiteral("Venue: connecting…");
        const QString venueRefused = QStringLiteral("Venue: refused, wrong user name or password");
        const QString venueUnreachable = QStringLiteral("Venue: broker unreachable");
        const QString whyConnecting = notReached + "connecting…";
        const QString whyRefused = notReached + "wrong user name or password";
        const QString whyUnreachable = notReached + "the broker cannot be reached";

        // The hint to choose a port appears only with the venue off. Once the venue link is in
        // use, a console without a receiver is taken as complete and the line speaks of the venue
        // alone.
        QTest::newRow("no port, venue off: the port is to be chosen")
            << false << Port::None << off << choosePort << "bad" << noCalls;
        QTest::newRow("no port, venue connected: no receiver to speak of")
            << false << Port::None << up << venueUp << "good" << noCalls;
        QTest::newRow("no port, venue connecting")
            << false << Port::None << connecting << venueConnecting << "pending" << whyConnecting;
        QTest::newRow("no port, venue refused the login")
            << false << Port::None << refused << venueRefused << "bad" << whyRefused;
        QTest::newRow("no port, venue unreachable")
            << false << Port::None << unreachable << venueUnreachable << "bad" << whyUnreachable;

        // Empty text here means a hidden line, and its look is "hidden" too, which the test
        // compares even though there is no text to check.
        QTest::newRow("port connected, venue off: nothing to say")
            << false << Port::Connected << off << ""
            << "hidden" << noCalls;
        QTest::newRow("port connected, venue connected")
            << false << Port::Connected << up << receiverUp + venueUp << "good" << noCalls;
        QTest::newRow("port connected, venue connecting")
            << false << Port::Connected << connecting << receiverUp + venueConnecting << "pending"
            << whyConnecting;
        QTest::newRow("port connected, venue refused the login")
            << false << Port::Connected << refused << receiverUp + venueRefused << "bad"
            << whyRefused;
        QTest::newRow("port connected, venue unreachable")
            << false << Port::Connected << unreachable << receiverUp + venueUnreachable << "bad"
            << whyUnreachable;

        // With the receiver down the look is "bad" throughout, even where the venue is merely
        // connecting and would be "pending" by itself.
        const QString down = receiverDown + " · ";
        QTest::newRow("port not connected, venue off")
            << false << Port::NotConnected << off << receiverDown << "bad" << noCalls;
        QTest::newRow("port not connected, venue connected")
            << false << Port::NotConnected << up << down + venueUp << "bad" << noCalls;
        QTest::newRow("port not connected, venue connecting")
            << false << Port::NotConnected << connecting << down + venueConnecting << "bad"
            << whyConnecting;
        QTest::newRow("port not connected, venue refused the login")
            << false << Port::NotConnected << refused << down + venueRefused << "bad" << whyRefused;
        QTest::newRow("port not connected, venue unreachable")
            << false << Port::NotConnected << unreachable << down + venueUnreachable << "bad"
            << whyUnreachable;

        // The words in brackets are the detail that venueStatus() sets for this refusal, and they
        // appear in both texts.
        QTest::newRow("a refusal of another kind names the broker's words")
            << false << Port::Connected << venueStatus(State::Refused, Refusal::Other)
            << receiverUp + "Venue: refused by the broker (Connection Refused: identifier "
                            "rejected.)"
            << "bad"
            << notReached + "the broker refused (Connection Refused: identifier rejected.)";
        // The third argument records an earlier contact. With it, the screen gives the last known
        // state and its time instead of the reason for the failure.
        QTest::newRow("a link lost after it was up: no calls as last known")
            << false << Port::Connected << venueStatus(State::Unreachable, Refusal::None, true)
            << receiverUp + venueUnreachable << "bad"
            << "No active calls when last known, at 11:58";

        QTest::newRow("a wall: the venue alone")
            << true << Port::None << up << venueUp << "good" << noCalls;
        QTest::newRow("a wall whose login is refused never says there are no calls")
            << true << Port::None << refused << venueRefused << "bad" << whyRefused;
        // On a console, a venue that is off is passed over in silence; on a wall it is named and
        // marked as bad.
        QTest::newRow("a wall with the venue off says so")
            << true << Port::None << off << "Venue: off"
            << "bad" << notReached + "the link to the venue is off";
        QTest::newRow("a wall with a receiver of its own names it")
            << true << Port::NotConnected << up << down + venueUp << "bad" << noCalls;
    }
    // The strip and the text in place of calls are checked together, so a change to one of them
    // cannot leave the other saying something different.
    void theLineSaysEachLinkApart() {
        QFETCH(bool, wall);
        QFETCH(Port, port);
        QFETCH(BrokerStatus, venue);
        QFETCH(QString, line);
        QFETCH(QString, look);
        QFETCH(QString, empty);
        open(wall);
        // Set after the screen is shown: it follows each link without a tick.
        setPort(port);
        link->status.set(venue);
        QLabel* strip = screen().stripLabel();
        QCOMPARE(screen().showsDisconnectStrip(), !line.isEmpty());
        // A hidden strip's text is not compared, since what it last held does not matter.
        if (!line.isEmpty())
            QCOMPARE(strip->text(), line);
        QCOMPARE(strip->property("look").toString(), look);
        QVERIFY(screen().showsEmptyText());
        QCOMPARE(screen().emptyLabel()->text(), empty);
    }

    // The status is set once, in Turkish. After the switch to English nothing sets it again, so
    // the screen has to build the line anew from the status it already has.
    void theLineFollowsTheLanguage() {
        open(true, QStringLiteral("tr-TR"));
        link->status.set(venueStatus(State::Refused, Refusal::Login));
        QCOMPARE(screen().stripLabel()->text(),
                 QStringLiteral("Mekân: reddedildi, kullanıcı adı veya parola yanlış"));
        QCOMPARE(screen().emptyLabel()->text(),
                 QStringLiteral("Mekâna bağlı değil: kullanıcı adı veya parola yanlış"));
        console->translator.changeLocale(QStringLiteral("en-US"));
        QCOMPARE(screen().stripLabel()->text(),
                 QStringLiteral("Venue: refused, wrong user name or password"));
    }
};

QTEST_MAIN(TestLinkStateLine)
#include "test_link_state_line.moc"
