// SPDX-License-Identifier: MIT
// The window with other consoles in the venue (a real mosquitto, other consoles played by peer
// clients): the union of the calls with their consoles named, closing another console's call,
// the wall display, and the settings section with its status line.
#include "console_fixture.h"

#include "core/station_settings.h"
#include "support/broker_peer.h"
#include "support/console_capture.h"
#include "support/mosquitto_broker.h"
#include "ui/monitoring/call_grid.h"
#include "ui/monitoring/monitoring_screen.h"
#include "ui/settings/other_consoles_section.h"
#include "ui/shell/caption_bar.h"
#include "ui/shell/navigation_pane.h"
#include "ui/shell/window_shell.h"
#include "ui/widgets/confirm_dialog.h"
#include "venue/venue_link.h"
#include "venue/venue_messages.h"

#include "ui/widgets/toggle_switch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// Runs the console "bar" with its window against a broker of its own, while peers publish calls
// and receive close requests as other consoles would. Each case begins with start(), which
// connects the peer "upstairs" and shows the window; cases that depend on the venue then wait in
// synced(). What peers publish is read back from the cards, and what the window sends is read from
// the peer or from the captured log. Much of this crosses a network, so the checks retry until a
// time limit. The names here are broker users and console names at once.
const QHash<QString, QString> users{
    {"bar", "bar-secret"}, {"upstairs", "upstairs-secret"}, {"terrace", "terrace-secret"}};

} // namespace

class TestVenueScreen : public QObject {
    Q_OBJECT

    // Destroyed in this order from the bottom: the window, the controllers, then the rest.
    std::unique_ptr<MosquittoBroker> broker;
    // Holds the station's settings file, so a case never touches the settings of the machine it
    // runs on.
    std::unique_ptr<QTemporaryDir> stationDir;
    std::unique_ptr<StationSettings> station;
    // The lines logged so far; cases search them for steps the window does not show.
    std::unique_ptr<ConsoleCapture> log;
    std::unique_ptr<ConsoleFixture> console;
    // Set by start(), so it can be read only after that.
    VenueLink* link = nullptr;
    std::unique_ptr<BrokerPeer> upstairs;
    std::unique_ptr<ConsoleApp> app;

    // Built on each call, because the port is known only from the broker of the current case.
    VenueSettings barSettings() const {
        VenueSettings settings;
        settings.enabled = true;
        settings.host = "127.0.0.1";
        settings.port = broker->port();
        settings.user = "bar";
        settings.password = users["bar"];
        settings.venue = MosquittoBroker::venue;
        settings.consoleName = "bar";
        return settings;
    }
    /** Console "bar" with its window; `given` as if from the command line. */
    QString start(bool wall, std::optional<VenueSettings> given) {
        // Returns an empty text on success and the reason otherwise, so callers check that it is
        // empty.
        station = std::make_unique<StationSettings>(stationDir->path());
        // Begins before the link is started, so the lines of its first connection are caught and
        // synced() can find them.
        log = std::make_unique<ConsoleCapture>();
        console = std::make_unique<ConsoleFixture>();
        link = &console->startPeer<VenueLink>(*station, given);
        // Subscribes to the close requests of every console, which is how the cases see what the
        // window sends.
        upstairs = std::make_unique<BrokerPeer>(*broker, "upstairs", users["upstairs"],
                                                QStringList{"bistro/close/#"});
        if (!upstairs->waitConnected())
            return "the peer did not connect";
        app = std::make_unique<ConsoleApp>(console->services(), wall);
        app->window().resize(1200, 800);
        app->show();
        return QTest::qWaitForWindowExposed(&app->window()) ? QString() : "no window";
    }
    // Waits up to eight seconds for the log to report that the link is in step with the broker.
    bool synced() {
        return QTest::qWaitFor(
            [this] { return !log->lines.filter("Aracıyla eşitlendi").isEmpty(); }, 8000);
    }
    WindowShell& home() { return *app->window().shell(); }
    // The cast gives null on another page, so this and grid() are for use while the monitoring
    // page is current.
    MonitoringScreen& screen() { return *qobject_cast<MonitoringScreen*>(home().currentPage()); }
    CallGrid& grid() { return *screen().grid(); }
    // Looks once and does not wait, so it also serves to show that no question has been opened.
    ConfirmDialog* openDialog() {
        for (ConfirmDialog* dialog : app->window().findChildren<ConfirmDialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    /** Publishes, as `peer`'s console, its open call of `table` first pressed `offsetSecs` from
     * now. */
    QString publishCall(BrokerPeer& peer, const QString& owner, const QString& table,
                        qint64 offsetSecs) {
        // The time is taken from the console's clock, so a negative offset makes a call older than
        // one opened now.
        const Cagri call("7", table, isoDateTimeText(console->clock.now().addSecs(offsetSecs)),
                         Durum::Active, "1000", "Service", "", "", 1);
        // The topic names the owner and the call, and the cases use the returned id to build the
        // topics of the same call.
        peer.publish("bistro/calls/" + owner + "/" + callId(call),
                     venuemsg::encodeCallState(call, 0, owner), true);
        return callId(call);
    }
    // Joins name and console in the order of the grid, so one comparison checks the order as well.
    QStringList cardsShown() {
        QStringList shown;
        for (const CallCardData& card : grid().cards())
            shown << card.name + " @" + card.owner;
        return shown;
    }

private slots:
    // A broker of its own for each case: nothing retained by one case reaches the next.
    void init() {
        broker = std::make_unique<MosquittoBroker>();
        stationDir = std::make_unique<QTemporaryDir>();
        // start() answers with an error text; when it is not empty, the broker's own log is
        // printed with the failure.
        QVERIFY2(broker->start(users).isEmpty(), qPrintable(broker->log()));
    }

    void cleanup() {
        // The window goes first and the broker last, so nothing is taken away from a part that
        // still uses it.
        app.reset();
        upstairs.reset();
        console.reset();
        log.reset();
        station.reset();
        stationDir.reset();
        broker.reset();
    }

    void theScreenShowsTheVenuesCallsNamingTheirConsoles() {
        QVERIFY(start(false, barSettings()).isEmpty());
        QVERIFY(synced());
        console->openCall("1", "Bahçe");
        // Pressed a minute before the local call, while Teras comes 30 seconds after it: the cards
        // are expected oldest first, whichever console they come from.
        publishCall(*upstairs, "upstairs", "Salon", -60);
        BrokerPeer terrace(*broker, "terrace", users["terrace"]);
        QVERIFY(terrace.waitConnected());
        publishCall(terrace, "terrace", "Teras", 30);
        // Presence false marks the console as offline; its call stays on the screen with that
        // remark.
        terrace.publish("bistro/consoles/terrace", venuemsg::encodePresence(false), true);
        QTRY_COMPARE(cardsShown(),
                     (QStringList{"Salon @upstairs", "Bahçe @bar", "Teras @terrace (offline)"}));
    }

    void closingAnotherConsolesCardAsksThatConsole() {
        QVERIFY(start(false, barSettings()).isEmpty());
        QVERIFY(synced());
        const QString id = publishCall(*upstairs, "upstairs", "Salon", 0);
        QTRY_COMPARE(grid().cards().size(), 1u);
        // Picks the first card, which must ask before anything is sent.
        grid().activate(0);
        ConfirmDialog* dialog = openDialog();
        QVERIFY(dialog && dialog->message().contains("Salon"));
        QVERIFY(dialog->choose("Yes"));
        // The topic holds the owner, the call and the console that asks, and the payload names the
        // asking console again.
        QTRY_COMPARE(upstairs->on("bistro/close/upstairs/" + id + "/bar").size(), 1);
        QCOMPARE(venuemsg::decodeClose(
                     upstairs->on("bistro/close/upstairs/" + id + "/bar").front().payload)
                     ->by,
                 "bar");
        // The card stays until its owner has closed it, and says so.
        QCOMPARE(grid().cards().size(), 1u);
        QTRY_COMPARE(cardsShown(), QStringList{"Salon @Waiting for upstairs"});
        // Its owner says nothing for long: the card says so, and the call stays.
        console->clock.advanceMs(CallBoard::confirmWaitMs);
        QTRY_COMPARE(cardsShown(), QStringList{"Salon @Not confirmed by upstairs"});
        // An empty payload on the topic of the call tells that its owner has closed it, and only
        // then does the card go.
        upstairs->publish("bistro/calls/upstairs/" + id, {}, true);
        QTRY_COMPARE(grid().cards().size(), 0u);
    }

    // With the broker gone the close cannot be sent: it is kept, the card says it waits, a
    // banner says why, and the close goes out once the broker is back.
    void aCloseWhileTheBrokerIsAwayIsKeptAndSentOnItsReturn() {
        QVERIFY(start(false, barSettings()).isEmpty());
        QVERIFY(synced());
        const QString id = publishCall(*upstairs, "upstairs", "Salon", 0);
        QTRY_COMPARE(grid().cards().size(), 1u);
        broker->stop();
        // The link has to notice the loss first, since the close is meant to meet a link that is
        // down.
        QTRY_VERIFY(link->status().state != BrokerStatus::State::Connected);
        // Marks the end of the log, so the searches below see only lines written after this point.
        const int before = log->lines.size();
        // Closed through the board, without the question; the outcome tells that the owner cannot
        // be reached now.
        QCOMPARE(console->calls.board.close(grid().cards()[0].callKey), CloseOutcome::OwnerAway);
        QTRY_COMPARE(cardsShown(), QStringList{"Salon @Waiting for upstairs"});
        QVERIFY(!log->lines.mid(before).filter("Kapatma isteği bekletiliyor").isEmpty());
        QVERIFY2(broker->restart().isEmpty(), qPrintable(broker->log()));
        // The longer limit leaves time for the link to connect again by itself.
        QTRY_VERIFY_WITH_TIMEOUT(
            !log->lines.mid(before).filter("Kapatma isteği gönderildi: upstairs/" + id).isEmpty(),
            20000);
        // Sent is not confirmed: the owner has not answered, so the card still waits.
        QCOMPARE(cardsShown(), QStringList{"Salon @Waiting for upstairs"});
    }

    void aWallDisplayShowsTheCallsAndClosesNone() {
        QVERIFY(start(true, barSettings()).isEmpty());
        QVERIFY(app->window().isFullScreen());
        QVERIFY(!home().captionBar()->isVisible());
        QVERIFY(!home().navigationPane()->isVisible());
        console->openCall("1", "Bahçe");
        QTRY_COMPARE(grid().cards().size(), 1u);
        // Tried both with the mouse and by a direct call, since either could open the question.
        QTest::mouseClick(&grid(), Qt::LeftButton, {}, grid().cardRect(0).center());
        grid().activate(0);
        QVERIFY(!openDialog());
        // A kiosk: Escape does nothing, and the window system's close asks nothing.
        QTest::keyClick(&app->window(), Qt::Key_Escape);
        // Gives a late question the time to appear before its absence is checked.
        QTest::qWait(50);
        QVERIFY(!openDialog());
        QVERIFY(app->window().isVisible());
        QCOMPARE(console->calls.callList().size(), 1u);
        // The window accepts the close at once, with no question in between.
        QVERIFY(app->window().close());
        QVERIFY(!openDialog());
    }

    void theSettingsSectionStoresTheLinkAndShowsItsStatus() {
        // Nothing is given, so the settings come from the station's empty directory and the venue
        // is off.
        QVERIFY(start(false, std::nullopt).isEmpty());
        home().select(SettingsPosition);
        auto* section = home().currentPage()->findChild<OtherConsolesSection*>();
        QVERIFY(section);
        QCOMPARE(section->statusLine()->text(), "Venue: off");
        section->enabledSwitch()->setChecked(true);
        section->hostField()->setText("127.0.0.1");
        section->portField()->setValue(broker->port());
        section->userField()->setText("bar");
        // Wrong on purpose, but it matters only at the second Apply, because the first is stopped
        // by the venue's name.
        section->passwordField()->setText("guess");
        // A slash separates the levels of a topic, so a name that holds one is refused.
        section->venueField()->setText("bistro/x");
        section->consoleField()->setText("bar");
        section->applyButton()->click();
        QCOMPARE(section->problemText()->text(), console->translator.text("broker_problem_venue"));
        // A refused form stores nothing, not even the switch.
        QVERIFY(!station->value("broker/enabled").toBool());
        section->venueField()->setText("bistro");
        section->applyButton()->click();
        QVERIFY(section->problemText()->text().isEmpty());
        // Now the form is accepted and stored, and it is the broker that refuses the password.
        QTRY_COMPARE_WITH_TIMEOUT(section->statusLine()->text(),
                                  "Venue: refused, wrong user name or password", 10000);
        section->passwordField()->setText(users["bar"]);
        section->applyButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(section->statusLine()->text(), "Venue: connected", 10000);
        // Once applied, the password leaves the form and is found only in the station's settings.
        QVERIFY(section->passwordField()->text().isEmpty());
        QCOMPARE(station->value("broker/password").toString(), users["bar"]);
        // Keeps just the two read bits and expects neither, so the file with the password is not
        // readable by the group or by others.
        QCOMPARE(QFile(station->filePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        // Searches the whole log of the case, including the lines about the refused and the
        // accepted connection.
        QVERIFY(!log->lines.join('\n').contains(users["bar"]));
    }

    void settingsGivenOnTheCommandLineAreShownNotChanged() {
        QVERIFY(start(false, barSettings()).isEmpty());
        home().select(SettingsPosition);
        auto* section = home().currentPage()->findChild<OtherConsolesSection*>();
        QVERIFY(section);
        QCOMPARE(section->hostField()->text(), "127.0.0.1");
        // Without Apply and with its fields disabled, the section cannot replace what was given at
        // the start.
        QVERIFY(!section->applyButton()->isEnabled());
        QVERIFY(!section->hostField()->isEnabled());
        // The given settings do carry a password, and the form must not show it.
        QVERIFY(section->passwordField()->text().isEmpty());
    }
};

QTEST_MAIN(TestVenueScreen)
#include "test_venue_screen.moc"
