// SPDX-License-Identifier: MIT
#pragma once

#include "core/audio_player.h"
#include "core/banner.h"
#include "core/controller.h"
#include "core/file_dialogs.h"
#include "core/observable.h"
#include "receiver/ble_client.h"
#include "storage/database_helper.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class PortManagerController;

/**
 * Navigator: where code without a page of its own shows banners. The window attaches its
 * banner host once it exists; until then there is no context and nothing is shown.
 */
class Navigator {
public:
    void attach(BannerPresenter* presenter) { presenter_ = presenter; }
    BannerPresenter* presenter() const { return presenter_; }
    /** The page on screen, as a PageRef; none while no window or no page exists. */
    std::optional<PageRef> context() const;

private:
    BannerPresenter* presenter_ = nullptr;
};

/**
 * SettingsController: the settings in memory as observables, loaded from and saved to the
 * settings row. Thresholds are decimal text of seconds ("0" is off). Exactly one receiver
 * link is registered at a time, the one bluetoothEnabled names; the Bluetooth LE link it
 * makes gets a client from `bleClients` (none: Qt Bluetooth's).
 */
class SettingsController : public Controller {
public:
    using BleClientFactory = std::function<std::unique_ptr<BleClient>()>;

    /** Without file dialogs, every export and import is taken as cancelled. */
    explicit SettingsController(std::unique_ptr<AudioPlayer> player = nullptr,
                                std::unique_ptr<FileDialogs> dialogs = nullptr,
                                BleClientFactory bleClients = {});
    ~SettingsController() override;

    void onInit() override;

    Observable<QString> selectedGecikme{QStringLiteral("0")};
    Observable<QString> selectedHatirlatma{QStringLiteral("0")};
    Observable<QString> selectedOtomatik{QStringLiteral("0")};
    Observable<QString> selectedSound{QStringLiteral("1")};
    Observable<bool> bluetoothEnabled{false};
    Navigator navigatorKey;

    /** Reads the settings row on the next turn of the event loop (start-up does not wait). */
    void loadSettings();
    /**
     * Reads the settings row now: after an import, so that the page shows, and the next Save
     * writes, the imported file's settings instead of those from before.
     */
    void reloadSettings() { applyStoredSettings(); }
    /** Stores every setting; the banner tells the outcome once the row was written. */
    void saveSettings(PageRef page);

    void updateSelectedGecikme(const QString& text) { selectedGecikme.set(text); }
    void updateSelectedHatirlatma(const QString& text) { selectedHatirlatma.set(text); }
    void updateSelectedOtomatik(const QString& text) { selectedOtomatik.set(text); }
    void updateSelectedSound(const QString& text) { selectedSound.set(text); }
    void updateBluetoothEnabled(bool on) { bluetoothEnabled.set(on); }

    /** Export and import of the database file; see DatabaseHelper. */
    void exportdb(DatabaseHelper::TransferCallbacks callbacks);
    void importdb(DatabaseHelper::TransferCallbacks callbacks);

    void playSound(const QString& number);
    /** The file choosers every page asks through (never null: without any, all are cancelled). */
    FileDialogs& dialogs() { return *fileDialogs; }
    std::optional<PageRef> context() const { return navigatorKey.context(); }

    void enableBluetooth();
    void disableBluetooth();

private:
    void applyStoredSettings();
    void receiverLinkFollowsBluetooth(bool on);

    DatabaseHelper& databaseHelper;
    PortManagerController& portManager;
    std::unique_ptr<AudioPlayer> audioPlayer;
    std::unique_ptr<FileDialogs> fileDialogs;
    BleClientFactory bleClients;
    Subscription bluetoothSubscription;
    QObject loadContext_; // posted loads die with the controller
};

/** Plays sounds/<number>.mp3 on `player`; a number that is not plain digits plays nothing. */
void playAlertSound(AudioPlayer& player, const QString& number);

/** The seconds of a threshold held as decimal text; none when the text is not a whole number. */
std::optional<qint64> thresholdSeconds(const QString& text);
