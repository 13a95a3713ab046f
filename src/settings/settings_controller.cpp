// SPDX-License-Identifier: MIT
#include "settings/settings_controller.h"

#include "core/console_log.h"
#include "storage/database_helper.h"
#include "storage/row_text.h"

#include <QTimer>

SettingsController::HeldSettings SettingsController::hold(Observable<QString>& givenPort) {
    HeldSettings held;
    forEachSettingWith(settingsRow(), held, [&givenPort](const auto& declaration, auto& slot) {
        using Value = typename std::decay_t<decltype(declaration)>::Value;
        if constexpr (std::is_same_v<Value, QString>) {
            if (declaration.given) {
                slot.live = &givenPort;
                return;
            }
        }
        slot.own = std::make_unique<Observable<Value>>(declaration.defaultValue);
        slot.live = slot.own.get();
    });
    return held;
}

SettingsController::SettingsController(DatabaseHelper& database, Observable<QString>& port)
    : held_(hold(port))
    , selectedGecikme(of(&Settings::geciken))
    , selectedHatirlatma(of(&Settings::hatirlatma))
    , selectedOtomatik(of(&Settings::otomatik))
    , selectedSound(of(&Settings::sound))
    , bluetoothEnabled(of(&Settings::bluetoothEnabled))
    , databaseHelper(database) {}

SettingsController::~SettingsController() = default;

void SettingsController::onInit() {
    Controller::onInit();
    loadSettings();
}

std::vector<Subscription>
SettingsController::subscribeEach(const std::function<void()>& told) const {
    std::vector<Subscription> subscriptions;
    forEachSettingWith(settingsRow(), held_, [&](const auto&, const auto& slot) {
        subscriptions.push_back(slot.live->subscribe([told](const auto&) { told(); }));
    });
    return subscriptions;
}

Settings SettingsController::current() const {
    Settings settings;
    forEachSettingWith(settingsRow(), held_,
                       [&settings](const auto& declaration, const auto& slot) {
                           settings.*declaration.field = (*slot.live)();
                       });
    return settings;
}

void SettingsController::loadSettings() {
    // Posted, so that start-up registers its receiver link before the stored values arrive
    // and the link then follows them, as it does when the operator flips the switch.
    QTimer::singleShot(0, &loadContext_, [this] { applyStoredSettings(); });
}

void SettingsController::applyStoredSettings() {
    const Result<std::optional<Row>> stored = databaseHelper.getSettings();
    if (!stored.ok()) {
        consolelog::line(QStringLiteral("Ayarlar okunamadı: ") + stored.error());
        return;
    }
    consolelog::line(QStringLiteral("settings"));
    consolelog::line(stored->has_value() ? rowText(**stored) : QStringLiteral("null"));
    consolelog::line(QStringLiteral("settings"));
    if (!stored->has_value())
        return;
    // A row brought in from elsewhere may hold NULL or text where a number belongs: such a
    // column keeps the value in memory instead of turning into "null", and is not assigned.
    // The declarations' order is the assignment's: the Bluetooth switch's watchers may start
    // a receiver link, which reads the port assigned before it.
    QStringList taken;
    const Settings loaded = settingsFromRow(**stored, current(), &taken);
    forEachSettingWith(settingsRow(), held_, [&](const auto& declaration, const auto& slot) {
        if (taken.contains(QLatin1String(declaration.name)))
            slot.live->set(loaded.*declaration.field);
    });
}

Status SettingsController::store() {
    const Status saved = databaseHelper.saveSettings(current());
    if (!saved.ok())
        consolelog::line(QStringLiteral("Ayarlar kaydedilemedi: ") + saved.error());
    return saved;
}

std::optional<std::chrono::seconds> thresholdSeconds(const QString& text) {
    return ColumnCodec<std::chrono::seconds>::fromText(text);
}
