// SPDX-License-Identifier: MIT
#include "app/startup.h"

#include "app/broker_options.h"
#include "backup/backup_controller.h"
#include "calls/call_controller.h"
#include "core/assets.h"
#include "core/console_log.h"
#include "core/registry.h"
#include "core/station_settings.h"
#include "phone/phone_view.h"
#include "receiver/bluetooth_manager_controller.h"
#include "receiver/lib_serialport_manager_controller.h"
#include "receiver/port_manager_controller.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"
#include "ui/my_app.h"
#include "ui/platform_file_dialogs.h"
#include "venue/venue_link.h"

#include <QDir>

Startup::Startup(CommandLine commandLine)
    : commandLine_(std::move(commandLine)) {}

Startup::~Startup() {
    // The window goes first; the controllers outlive it, as they outlive every page.
    app_.reset();
    Registry::instance().clear();
}

bool Startup::run() {
    if (!loadLanguages() || !openDatabase())
        return false;
    registerControllers();
    // One station file for what is this console's own, beside the database.
    station_ = std::make_unique<StationSettings>(DatabaseHelper::instance().documentsDir());
    if (!registerVenueLink())
        return false;
    registerPhoneView();
    registerReceiverLink();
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

void Startup::registerControllers() {
    auto& registry = Registry::instance();
    registry.put(std::make_unique<PortManagerController>());
    auto& settings = registry.put(std::make_unique<SettingsController>(
        nullptr, std::make_unique<PlatformFileDialogs>(translator_)));
    // Both loads answer from the event loop, after the receiver link below is registered, so
    // that the stored Bluetooth choice can still swap it.
    settings.loadSettings();
    registry.put(std::make_unique<CallController>(translator_));
    registry.put(std::make_unique<BackupController>(DatabaseHelper::instance(), Clock::system(),
                                                    BackupOptions{}, &settings.navigatorKey));
}

bool Startup::registerVenueLink() {
    std::optional<VenueSettings> given;
    if (commandLine_.broker) {
        Result<VenueSettings> settings =
            withCommandLine(VenueSettings::load(*station_), *commandLine_.broker);
        if (!settings.ok()) {
            consolelog::line(QStringLiteral("Aracı parolası okunamadı: ") + settings.error());
            return false;
        }
        given = std::move(settings).value();
    }
    auto& registry = Registry::instance();
    registry.put(std::make_unique<VenueLink>(registry.get<CallController>(),
                                             registry.get<SettingsController>(), *station_,
                                             std::move(given)));
    return true;
}

void Startup::registerPhoneView() {
    auto& registry = Registry::instance();
    registry.put(std::make_unique<PhoneView>(registry.get<CallController>(),
                                             registry.get<SettingsController>(), translator_,
                                             *station_));
}

void Startup::registerReceiverLink() {
    auto& registry = Registry::instance();
    // The settings are still loading here, so this is the serial link; the stored choice
    // swaps it once it arrives.
    if (registry.get<SettingsController>().bluetoothEnabled.value())
        registry.put(std::make_unique<BluetoothManagerController>());
    else
        registry.put(std::make_unique<LibSerialportManagerController>());
}

void Startup::showWindow() {
    app_ = std::make_unique<MyApp>(translator_, commandLine_.wall);
    app_->show();
}
