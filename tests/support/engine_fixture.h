// SPDX-License-Identifier: MIT
#pragma once

#include "app/console_graph.h"
#include "calls/call_controller.h"
#include "console_capture.h"
#include "core/clock.h"
#include "fresh_database.h"
#include "i18n/translator.h"
#include "recording_banner_presenter.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"
#include "ui/page/console_services.h"

#include <QStringList>

#include <memory>

/**
 * EngineFixture: the call engine as start-up builds it, on a fresh database, with a clock that
 * stands still at 2025-03-05 12:00:00.000 until the test moves it, banners recorded on one
 * page, the console captured and the sounds recorded instead of played. Translations are
 * English. Lists are loaded by the engine's onInit, so rows stored beforehand are seen.
 */
class EngineFixture {
public:
    EngineFixture();
    ~EngineFixture();
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    /** Builds the console's graph (no backups) on the fixture's clock, sounds and clients. */
    void start();
    /** Closes the graph as a normal close of the console does. */
    void stop() { graph_.reset(); }

    /** A call button with its four meanings, stored past the checks of insertButton. */
    void addButton(const QString& code, const QString& name, const QString& a,
                   const QString& b = "-", const QString& c = "-", const QString& d = "-");
    void addBulkCancelButton(const QString& code, const QString& name, const QString& tus);
    /** A decoded key press as the links hand it over. */
    void press(qint64 code, const QString& tus);

    CallController& engine() const { return *engine_; }
    SettingsController& settings() const { return *settings_; }
    ConsoleGraph& graph() const { return *graph_; }
    /** What a page is given, over this engine (no backups, phones or other consoles). */
    ConsoleServices services() {
        return ConsoleServices{translator,       graph_->database,     graph_->navigator,
                               graph_->ports,    *settings_,           *engine_,
                               *graph_->dialogs, *graph_->soundPreview};
    }
    /** Titles of the banners shown so far, and forgets them. */
    QStringList takeBannerTitles();

    FreshDatabase db;
    ConsoleCapture console;
    RecordingBannerPresenter banners;
    ManualClock clock{QDateTime(QDate(2025, 3, 5), QTime(12, 0))};
    Translator translator;
    std::shared_ptr<QStringList> sounds = std::make_shared<QStringList>();
    std::shared_ptr<QStringList> previewSounds = std::make_shared<QStringList>();
    /** Clients for the Bluetooth LE links the settings controller makes; set before start(). */
    ReceiverLinks::BleClientFactory bleClients;

private:
    std::unique_ptr<ConsoleGraph> graph_;
    SettingsController* settings_ = nullptr;
    CallController* engine_ = nullptr;
};
