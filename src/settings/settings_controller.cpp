// SPDX-License-Identifier: MIT
#include "settings/settings_controller.h"

#include "core/console_log.h"
#include "storage/database_helper.h"
#include "storage/row_text.h"

#include <QRegularExpression>
#include <QTimer>

SettingsController::SettingsController(DatabaseHelper& database, Observable<QString>& port,
                                       FileDialogs& dialogs, std::unique_ptr<AudioPlayer> player)
    : databaseHelper(database)
    , selectedPort(port)
    , fileDialogs(dialogs)
    , audioPlayer(player ? std::move(player) : makeAudioPlayer()) {}

SettingsController::~SettingsController() = default;

void SettingsController::onInit() {
    Controller::onInit();
    loadSettings();
}

Settings SettingsController::current() const {
    return Settings{selectedPort(),     selectedGecikme(), selectedHatirlatma(),
                    selectedOtomatik(), selectedSound(),   bluetoothEnabled()};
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
    QStringList taken;
    const Settings loaded = settingsFromRow(**stored, current(), &taken);
    const auto assign = [&taken](const QString& column, auto& target, const auto& value) {
        if (taken.contains(column))
            target.set(value);
    };
    assign(QStringLiteral("geciken"), selectedGecikme, loaded.geciken);
    assign(QStringLiteral("hatirlatma"), selectedHatirlatma, loaded.hatirlatma);
    assign(QStringLiteral("otomatik"), selectedOtomatik, loaded.otomatik);
    assign(QStringLiteral("sound"), selectedSound, loaded.sound);
    assign(QStringLiteral("port"), selectedPort, loaded.port);
    // Last: its watchers may start a receiver link, which reads the port assigned above.
    assign(QStringLiteral("bluetoothEnabled"), bluetoothEnabled, loaded.bluetoothEnabled);
}

Status SettingsController::store() {
    const Status saved = databaseHelper.saveSettings(current());
    if (!saved.ok())
        consolelog::line(QStringLiteral("Ayarlar kaydedilemedi: ") + saved.error());
    return saved;
}

void SettingsController::exportdb(DatabaseHelper::TransferCallbacks callbacks) {
    databaseHelper.exportDatabase(fileDialogs, std::move(callbacks));
}

void SettingsController::importdb(DatabaseHelper::TransferCallbacks callbacks) {
    databaseHelper.importDatabaseFromPath(fileDialogs, std::move(callbacks));
}

void SettingsController::playSound(const QString& number) {
    playAlertSound(*audioPlayer, number);
}

void playAlertSound(AudioPlayer& player, const QString& number) {
    // The number names a shipped file; it may come from a settings row made elsewhere, so it
    // must not be able to lead the path out of the sounds folder.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    if (!digits.match(number).hasMatch()) {
        consolelog::line(QStringLiteral("Geçersiz ses numarası: ") + number);
        return;
    }
    player.play(QStringLiteral("sounds/") + number + QStringLiteral(".mp3"));
}

std::optional<std::chrono::seconds> thresholdSeconds(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(std::chrono::seconds(value)) : std::nullopt;
}
