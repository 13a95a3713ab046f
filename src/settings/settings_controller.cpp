// SPDX-License-Identifier: MIT
#include "settings/settings_controller.h"

#include "core/console_log.h"
#include "core/registry.h"
#include "i18n/translation_keys.h"
#include "receiver/port_manager_controller.h"
#include "storage/database_helper.h"
#include "storage/row_text.h"

#include <QRegularExpression>
#include <QTimer>

namespace {

/** The decimal text of an integer column; none for NULL, text or anything else. */
std::optional<QString> integerText(const Row& row, const QString& column) {
    const QVariant value = row.value(column);
    if (value.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return QString::number(value.toLongLong());
}

std::optional<QString> text(const Row& row, const QString& column) {
    const QVariant value = row.value(column);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

/** Answers every dialog as cancelled. */
class NoFileDialogs : public FileDialogs {
public:
    std::optional<QString> chooseFolder(const QString&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const QString&) override { return std::nullopt; }
    std::optional<QString> chooseSaveFile(const QString&, const QString&) override {
        return std::nullopt;
    }
};

void assignIfPresent(Observable<QString>& target, const std::optional<QString>& value) {
    if (value)
        target.set(*value);
}

} // namespace

std::optional<PageRef> Navigator::context() const {
    if (!presenter_)
        return std::nullopt;
    const std::optional<PageId> page = presenter_->currentPage();
    if (!page)
        return std::nullopt;
    return PageRef{presenter_, *page};
}

SettingsController::SettingsController(std::unique_ptr<AudioPlayer> player,
                                       std::unique_ptr<FileDialogs> dialogs,
                                       BleClientFactory bleClientFactory)
    : databaseHelper(DatabaseHelper::instance())
    , portManager(Registry::instance().get<PortManagerController>())
    , audioPlayer(player ? std::move(player) : makeAudioPlayer())
    , fileDialogs(dialogs ? std::move(dialogs) : std::make_unique<NoFileDialogs>())
    , bleClients(std::move(bleClientFactory)) {}

SettingsController::~SettingsController() = default;

void SettingsController::onInit() {
    Controller::onInit();
    loadSettings();
    bluetoothSubscription =
        bluetoothEnabled.subscribe([this](bool on) { receiverLinkFollowsBluetooth(on); });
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
    // column keeps the value in memory instead of turning into "null".
    const Row& row = **stored;
    assignIfPresent(selectedGecikme, integerText(row, QStringLiteral("geciken")));
    assignIfPresent(selectedHatirlatma, integerText(row, QStringLiteral("hatirlatma")));
    assignIfPresent(selectedOtomatik, integerText(row, QStringLiteral("otomatik")));
    assignIfPresent(selectedSound, text(row, QStringLiteral("sound")));
    assignIfPresent(portManager.selectedPort, text(row, QStringLiteral("port")));
    // Last: its subscriber may start a receiver link, which reads the port assigned above.
    const QVariant bluetooth = row.value(QStringLiteral("bluetoothEnabled"));
    bluetoothEnabled.set(bluetooth.typeId() == QMetaType::LongLong && bluetooth.toLongLong() == 1);
}

void SettingsController::saveSettings(PageRef page) {
    const auto geciken = thresholdSeconds(selectedGecikme());
    const auto hatirlatma = thresholdSeconds(selectedHatirlatma());
    const auto otomatik = thresholdSeconds(selectedOtomatik());
    const Status saved =
        !(geciken && hatirlatma && otomatik)
            ? Status::failure(QStringLiteral("a threshold is not a whole number"))
            : databaseHelper.saveSettings(portManager.selectedPort(), *geciken, *hatirlatma,
                                          *otomatik, selectedSound(), bluetoothEnabled() ? 1 : 0);
    if (!saved.ok()) {
        consolelog::line(QStringLiteral("Ayarlar kaydedilemedi: ") + saved.error());
        page.show(Banner{{trKey("banner_settings")},
                         {trKey("banner_settings_not_saved")},
                         BannerKind::Error,
                         BannerPlace::TopRight,
                         false});
        return;
    }
    page.show(Banner{{trKey("banner_settings")},
                     {trKey("banner_settings_saved")},
                     BannerKind::Success,
                     BannerPlace::TopRight,
                     false});
}

void SettingsController::exportdb(DatabaseHelper::TransferCallbacks callbacks) {
    databaseHelper.exportDatabase(*fileDialogs, std::move(callbacks));
}

void SettingsController::importdb(DatabaseHelper::TransferCallbacks callbacks) {
    databaseHelper.importDatabaseFromPath(*fileDialogs, std::move(callbacks));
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

std::optional<qint64> thresholdSeconds(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}
