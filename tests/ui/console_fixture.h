// SPDX-License-Identifier: MIT
#pragma once

#include "app/console_graph.h"
#include "app/console_peers.h"
#include "calls/call_controller.h"
#include "core/clock.h"
#include "i18n/translator.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"
#include "support/fake_audio_player.h"
#include "support/fake_ble_client.h"
#include "support/fresh_database.h"
#include "support/scripted_file_dialogs.h"
#include "ui/page/console_services.h"
#include "ui/shell/console_app.h"
#include "ui/shell/main_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

/**
 * ConsoleFixture: what start-up gives the window, for widget tests: a fresh database, English
 * texts, and the console's graph (no backups), the call engine on a clock the test moves, the
 * file dialogs answering from `dialogs`, and every Bluetooth LE link the settings make talking
 * to a FakeBleClient (never the machine's Bluetooth), the newest last in `bleClients`.
 */
struct ConsoleFixture {
    FreshDatabase database;
    Translator translator;
    ManualClock clock{QDateTime(QDate(2024, 5, 6), QTime(12, 0))};
    std::shared_ptr<QStringList> sounds = std::make_shared<QStringList>();
    std::shared_ptr<DialogAnswers> dialogs = std::make_shared<DialogAnswers>();
    // Owned by their links: only the one of the registered Bluetooth link is alive.
    std::shared_ptr<std::vector<FakeBleClient*>> bleClients =
        std::make_shared<std::vector<FakeBleClient*>>();
    ConsoleGraph graph;
    PortManagerController& port;
    SettingsController& settings;
    CallController& calls;

    /**
     * With `restartFrom`, the console starts as after a restart: on the database and the
     * preferences (the language) kept there by keepFiles(), in the language they hold.
     */
    explicit ConsoleFixture(const QString& restartFrom = {})
        : graph(DatabaseHelper::instance(), seams(clock, sounds, dialogs, bleClients))
        , port(graph.ports)
        , settings(graph.settings)
        , calls(graph.calls) {
        // The graph's settings load is posted: the kept files are in place before it runs.
        if (!restartFrom.isEmpty())
            restart(restartFrom);
        else if (!translator.load(QStringLiteral("en-US")))
            qFatal("cannot load the English texts");
        // Settings load without being waited for; let them land before the test sets any.
        QCoreApplication::processEvents();
    }

    static ConsoleSeams seams(const Clock& clock, std::shared_ptr<QStringList> sounds,
                              std::shared_ptr<DialogAnswers> dialogs,
                              std::shared_ptr<std::vector<FakeBleClient*>> bleClients) {
        ConsoleSeams made;
        made.clock = &clock;
        made.previewSound = FakeAudioPlayer::recordingInto(sounds);
        made.alertSound = FakeAudioPlayer::recordingInto(sounds);
        made.dialogs = std::make_unique<ScriptedFileDialogs>(std::move(dialogs));
        made.bleClients = fakeBleClients(std::move(bleClients));
        return made;
    }
    static ReceiverLinks::BleClientFactory
    fakeBleClients(std::shared_ptr<std::vector<FakeBleClient*>> made) {
        return [made = std::move(made)] {
            auto client = std::make_unique<FakeBleClient>();
            made->push_back(client.get());
            return client;
        };
    }
    ConsoleFixture(const ConsoleFixture&) = delete;
    ConsoleFixture& operator=(const ConsoleFixture&) = delete;

    /** Copies the database and the preferences store into `folder`, for a restart. */
    void keepFiles(const QString& folder) const {
        for (const QString& file : keptFiles())
            copyFile(database.home.path() + file, folder + file);
    }

    static QStringList keptFiles() {
        return {QStringLiteral("/Documents/app_data.db"),
                QStringLiteral("/.config/CallConsole/CallConsole.conf")};
    }
    static void copyFile(const QString& from, const QString& to) {
        QDir().mkpath(QFileInfo(to).path());
        QFile::remove(to);
        if (QFile::exists(from) && !QFile::copy(from, to))
            qFatal("cannot copy %s", qPrintable(from));
    }
    /** Starts the network peer that is a `P`, alone, on `station` (and the command line's). */
    template <typename P>
    P& startPeer(StationSettings& station, std::optional<VenueSettings> venueGiven = {}) {
        return graph.startPeer<P>(consolePeers(),
                                  PeerStart{translator, station, std::move(venueGiven)});
    }
    void restart(const QString& from) {
        DatabaseHelper::instance().close();
        for (const QString& file : keptFiles())
            copyFile(from + file, database.home.path() + file);
        if (!DatabaseHelper::instance().openDatabase().ok() || !translator.initialise())
            qFatal("cannot restart on the kept files");
    }

    /** What start-up hands the window: the graph's, with the peers the test started there. */
    ConsoleServices services() {
        return ConsoleServices{translator,      DatabaseHelper::instance(),
                               graph.navigator, port,
                               settings,        calls,
                               *graph.dialogs,  *graph.soundPreview,
                               graph.backups(), graph.shownPeers(),
                               &graph.staff,    &graph.staffPeople};
    }

    /** Stores an open call first pressed `secondsAgo` before the clock's now, and reloads. */
    CagriPtr openCall(const QString& code, const QString& table, qint64 secondsAgo = 0,
                      int count = 1, const QString& tus = QStringLiteral("1000")) {
        const Cagri call(code, table, isoDateTimeText(clock.now().addSecs(-secondsAgo)),
                         Durum::Active, tus, QStringLiteral("Servis"), QString(), QString(), count);
        const Status stored = DatabaseHelper::instance().insertCagri(call);
        if (!stored.ok())
            qFatal("cannot store a call: %s", qPrintable(stored.error()));
        calls.loadCallList();
        return calls.callList.value().back();
    }
};

/** A fresh ConsoleFixture and its window at `size`, shown; whether the window was exposed. */
inline bool showFreshWindow(std::unique_ptr<ConsoleFixture>& console,
                            std::unique_ptr<ConsoleApp>& app, QSize size) {
    console = std::make_unique<ConsoleFixture>();
    app = std::make_unique<ConsoleApp>(console->services());
    app->window().resize(size);
    app->show();
    return QTest::qWaitForWindowExposed(&app->window());
}

/** The window goes before the console it was built on. */
inline void closeWindow(std::unique_ptr<ConsoleFixture>& console,
                        std::unique_ptr<ConsoleApp>& app) {
    app.reset();
    console.reset();
}
