// SPDX-License-Identifier: MIT
#pragma once

#include "core/audio_player.h"
#include "core/banner.h"
#include "core/controller.h"
#include "core/file_dialogs.h"
#include "core/observable.h"
#include "records/console_settings.h"
#include "storage/database_helper.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

/**
 * SettingsController: the settings in memory as observables, loaded from and saved to the
 * settings row. The serial port chosen is the receiver link's `selectedPort`, which it is
 * given: loading assigns it and saving stores it, and nothing else here knows the link.
 */
class SettingsController : public Controller {
public:
    /** Without a player, sounds play through the platform's. */
    SettingsController(DatabaseHelper& database, Observable<QString>& selectedPort,
                       FileDialogs& dialogs, std::unique_ptr<AudioPlayer> player = nullptr);
    ~SettingsController() override;

    void onInit() override;

    Observable<std::chrono::seconds> selectedGecikme{defaultSettings().geciken};
    Observable<std::chrono::seconds> selectedHatirlatma{defaultSettings().hatirlatma};
    Observable<std::chrono::seconds> selectedOtomatik{defaultSettings().otomatik};
    Observable<QString> selectedSound{defaultSettings().sound};
    Observable<bool> bluetoothEnabled{defaultSettings().bluetoothEnabled};

    /** Every setting as it is in memory now, the chosen port included. */
    Settings current() const;

    /** Reads the settings row on the next turn of the event loop (start-up does not wait). */
    void loadSettings();
    /**
     * Reads the settings row now: after an import, so that the page shows, and the next Save
     * writes, the imported file's settings instead of those from before.
     */
    void reloadSettings() { applyStoredSettings(); }
    /**
     * A choice made on the settings page: `setting` (one of this controller's observables, or
     * the chosen port it was given) takes `value` and every setting is stored at once, so that
     * what is in effect is what the next start finds. The value stays in effect when the row
     * cannot be written; the failure is logged and returned, for the page to show.
     */
    template <typename T> Status choose(Observable<T>& setting, const T& value) {
        setting.set(value);
        return store();
    }
    /** Stores every setting as it is in memory now; a failure is logged and returned. */
    Status store();

    /** In memory only, as the load assigns them; the page's choices go through choose(). */
    void updateSelectedGecikme(std::chrono::seconds value) { selectedGecikme.set(value); }
    void updateSelectedHatirlatma(std::chrono::seconds value) { selectedHatirlatma.set(value); }
    void updateSelectedOtomatik(std::chrono::seconds value) { selectedOtomatik.set(value); }
    void updateSelectedSound(const QString& text) { selectedSound.set(text); }
    void updateBluetoothEnabled(bool on) { bluetoothEnabled.set(on); }

    /** Export and import of the database file; see DatabaseHelper. */
    void exportdb(DatabaseHelper::TransferCallbacks callbacks);
    void importdb(DatabaseHelper::TransferCallbacks callbacks);

    void playSound(const QString& number);

private:
    void applyStoredSettings();

    DatabaseHelper& databaseHelper;
    Observable<QString>& selectedPort;
    FileDialogs& fileDialogs;
    std::unique_ptr<AudioPlayer> audioPlayer;
    QObject loadContext_; // posted loads die with the controller
};

/** Plays sounds/<number>.mp3 on `player`; a number that is not plain digits plays nothing. */
void playAlertSound(AudioPlayer& player, const QString& number);

/** The seconds of a threshold held as decimal text; none when the text is not a whole number. */
std::optional<std::chrono::seconds> thresholdSeconds(const QString& text);
