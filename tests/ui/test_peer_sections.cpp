// SPDX-License-Identifier: MIT
// The settings page shows one section for each network peer of the graph, in the graph's
// order, and names the ones holding changes not applied in that order when it is left.
#include "console_fixture.h"
#include "core/station_settings.h"
#include "phone/phone_view.h"
#include "ui/page/nav_items.h"
#include "ui/settings/other_consoles_section.h"
#include "ui/settings/phone_section.h"
#include "ui/settings/settings_page.h"
#include "ui/shell/window_shell.h"
#include "ui/widgets/toggle_switch.h"
#include "venue/venue_link.h"

#include <QTemporaryDir>

// Every test runs against a real window built afresh by init, with the peers already started, and
// reaches the sections through page(). Qt Test calls init and cleanup around each test and each
// data row, so a switch moved in one row does not carry over to the next.
class TestPeerSections : public QObject {
    Q_OBJECT

    // Destroyed in this order from the bottom: the window, the console, then its station file.
    std::unique_ptr<QTemporaryDir> stationDir;
    std::unique_ptr<StationSettings> station;
    std::unique_ptr<ConsoleFixture> console;
    std::unique_ptr<ConsoleApp> app;

    // The switch is reached through the concrete type. Whatever is not a PhoneSection is taken to
    // be an OtherConsolesSection, so a further kind of section needs its own branch here before a
    // test can move its switch.
    static ToggleSwitch* enabledSwitch(PeerSection* section) {
        if (auto* phones = qobject_cast<PhoneSection*>(section))
            return phones->enabledSwitch();
        return qobject_cast<OtherConsolesSection*>(section)->enabledSwitch();
    }
    // Selects the settings first, because the cast only fits while that page is the current one.
    SettingsPage& page() {
        app->window().shell()->select(SettingsPosition);
        return *qobject_cast<SettingsPage*>(app->window().shell()->currentPage());
    }

private slots:
    void init() {
        stationDir = std::make_unique<QTemporaryDir>();
        station = std::make_unique<StationSettings>(stationDir->path());
        QVERIFY(station->set("phones/listen", "127.0.0.1").ok()); // never the machine's network
        console = std::make_unique<ConsoleFixture>();
        // The peers get the station as they start, so the loopback address has to be stored before
        // this line.
        console->graph.startPeers(consolePeers(), PeerStart{console->translator, *station});
        app = std::make_unique<ConsoleApp>(console->services());
        app->window().resize(1200, 800);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(&app->window()));
    }
    // One test object serves all tests, so its members would outlive each of them. They are
    // released here by hand, in the reverse of the order init built them.
    void cleanup() {
        app.reset();
        console.reset();
        station.reset();
        stationDir.reset();
    }

    void eachPeerHasItsSectionInTheGraphsOrder() {
        const std::vector<PeerSection*>& sections = page().peerSections();
        QCOMPARE(sections.size(), consolePeers().size());
        QVERIFY(qobject_cast<PhoneSection*>(sections[0]));
        QVERIFY(qobject_cast<OtherConsolesSection*>(sections[1]));
        QVERIFY(sections[0]->isVisible() && sections[1]->isVisible());
        // The list's order alone would not prove what the user sees, so the positions on screen
        // are compared too.
        QVERIFY(sections[0]->y() < sections[1]->y());
    }

    void theSectionsNotAppliedAreNamedInTheGraphsOrder_data() {
        QTest::addColumn<QList<int>>("changed"); // the sections whose switch is moved
        QTest::addColumn<QStringList>("named");
        QTest::newRow("none") << QList<int>{} << QStringList{};
        QTest::newRow("the second") << QList<int>{1} << QStringList{"Other consoles"};
        // The click order is 1, 0 while the expected names follow 0, 1: a list kept in the order
        // of the changes would fail here.
        QTest::newRow("both, the second first")
            << QList<int>{1, 0} << QStringList{"Phones and tablets", "Other consoles"};
    }
    void theSectionsNotAppliedAreNamedInTheGraphsOrder() {
        QFETCH(QList<int>, changed);
        QFETCH(QStringList, named);
        SettingsPage& settings = page();
        for (int index : changed) {
            // Only the switch moves and Apply is not pressed, so the section differs from what
            // runs. In the "none" row the loop does nothing and the list must be empty.
            enabledSwitch(settings.peerSections()[std::size_t(index)])->click();
        }
        QCOMPARE(settings.unappliedChanges(), named);
    }
};

QTEST_MAIN(TestPeerSections)
#include "test_peer_sections.moc"
