// SPDX-License-Identifier: MIT
#pragma once

#include "core/controller.h"
#include "core/observable.h"
#include "core/result.h"
#include "records/console_settings.h"
#include "storage/database_helper.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

/**
 * SettingsController: the settings of the settings row in memory, one observable for each
 * declaration of settingsRow(), loaded from and stored to the row. The serial port chosen is
 * the receiver link's `selectedPort`, which it is given: loading assigns it and storing saves
 * it, and nothing else here knows the link.
 */
class SettingsController : public Controller {
    template <typename T> struct Held {
        std::unique_ptr<Observable<T>> own; // none for a value another object holds
        Observable<T>* live = nullptr;
    };
    template <typename Tuple> struct HeldOf;
    template <typename... Declarations> struct HeldOf<std::tuple<Declarations...>> {
        using type = std::tuple<Held<typename Declarations::Value>...>;
    };
    using HeldSettings = HeldOf<std::decay_t<decltype(settingsRow())>>::type;
    static HeldSettings hold(Observable<QString>& givenPort);

public:
    SettingsController(DatabaseHelper& database, Observable<QString>& selectedPort);
    ~SettingsController() override;

    void onInit() override;

    /** The observable of a declared setting: `of(&Settings::sound)`. */
    template <typename T> Observable<T>& of(T Settings::*field) const;
    /** `told` runs after any declared setting changed; one subscription per setting. */
    std::vector<Subscription> subscribeEach(const std::function<void()>& told) const;

private:
    HeldSettings held_; // first: the names below refer into it

public:
    // The Parts' names for the declared settings.
    Observable<std::chrono::seconds>& selectedGecikme;
    Observable<std::chrono::seconds>& selectedHatirlatma;
    Observable<std::chrono::seconds>& selectedOtomatik;
    Observable<QString>& selectedSound;
    Observable<bool>& bluetoothEnabled;

    /** Every setting as it is in memory now, the chosen port included. */
    Settings current() const;

    /** Reads the settings row on the next turn of the event loop (start-up does not wait). */
    void loadSettings();
    /**
     * Reads the settings row now: after an import, so that the page shows, and the next choice
     * stores, the imported file's settings instead of those from before.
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

private:
    void applyStoredSettings();

    DatabaseHelper& databaseHelper;
    QObject loadContext_; // posted loads die with the controller
};

template <typename T> Observable<T>& SettingsController::of(T Settings::*field) const {
    Observable<T>* found = nullptr;
    forEachSettingWith(settingsRow(), held_, [&](const auto& declaration, const auto& held) {
        using Value = typename std::decay_t<decltype(declaration)>::Value;
        if constexpr (std::is_same_v<Value, T>) {
            if (declaration.field == field)
                found = held.live;
        }
    });
    if (!found)
        std::abort(); // a field without a declaration: a mistake in the code, not in a file
    return *found;
}

/** The seconds of a threshold held as decimal text; none when the text is not a whole number. */
std::optional<std::chrono::seconds> thresholdSeconds(const QString& text);
