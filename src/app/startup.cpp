// SPDX-License-Identifier: MIT
#include "app/startup.h"

#include "app/broker_options.h"
#include "app/console_graph.h"
#include "app/console_peers.h"
#include "calls/call_controller.h"
#include "core/assets.h"
#include "core/console_log.h"
#include "core/station_settings.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"
#include "ui/page/console_services.h"
#include "ui/shell/console_app.h"
#include "ui/widgets/platform_file_dialogs.h"

#include <QDir>

Startup::Startup(CommandLine commandLine)
    : commandLine_(std::move(commandLine)) {}

Startup::~Startup() = default;

bool Startup::run() {
    if (!loadLanguages() || !openDatabase())
        return false;
    buildGraph();
    // One station file for what is this console's own, beside the database.
    station_ = std::make_unique<StationSettings>(DatabaseHelper::instance().documentsDir());
    if (!startPeers())
        return false;
    // The settings are still loading here, so this is the serial link; the stored choice
    // swaps it once it arrives.
    graph_->links.startCurrent();
    showWindow();
    return true;
}

bool Startup::loadLanguages() {
    if (translator_.initialise())
        return true;
    consolelog::line(QStringLiteral("Dil dosyaları yüklenemedi: ") +
                     QDir::toNativeSeparators(assetPath(QStringLiteral("lang"))));
    return false;
}

bool Startup::openDatabase() {
    const Status opened = DatabaseHelper::instance().openDatabase();
    if (opened.ok())
        return true;
    consolelog::line(QStringLiteral("Veritabanı açılamadı: ") + opened.error());
    return false;
}

void Startup::buildGraph() {
    ConsoleSeams seams;
    seams.dialogs = std::make_unique<PlatformFileDialogs>(translator_);
    seams.backups = BackupOptions{};
    graph_ = std::make_unique<ConsoleGraph>(DatabaseHelper::instance(), std::move(seams));
    // A wall only shows the venue's calls: no close starts there, from a card or elsewhere.
    graph_->calls.board.setReadOnly(commandLine_.wall);
    // Both loads answer from the event loop, after the receiver link has started, so that
    // the stored Bluetooth choice can still swap it.
    graph_->settings.loadSettings();
}

bool Startup::startPeers() {
    PeerStart start{translator_, *station_};
    if (commandLine_.broker) {
        Result<VenueSettings> settings =
            withCommandLine(VenueSettings::load(*station_), *commandLine_.broker);
        if (!settings.ok()) {
            consolelog::line(QStringLiteral("Aracı parolası okunamadı: ") + settings.error());
            return false;
        }
        start.venueGiven = std::move(settings).value();
    }
    graph_->startPeers(consolePeers(), start);
    return true;
}

void Startup::showWindow() {
    const ConsoleServices services{
        translator_,       graph_->database,     graph_->navigator, graph_->ports,
        graph_->settings,  graph_->calls,        *graph_->dialogs,  *graph_->soundPreview,
        graph_->backups(), graph_->shownPeers(), &graph_->staff,    &graph_->staffPeople};
    app_ = std::make_unique<ConsoleApp>(services, commandLine_.wall);
    app_->show();
}
