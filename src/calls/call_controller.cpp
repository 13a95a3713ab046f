// SPDX-License-Identifier: MIT
// CallController: construction, the five lists, the two deletions, the sound and banners.
#include "calls/call_controller.h"

#include "core/console_log.h"
#include "core/navigator.h"
#include "i18n/translation_keys.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"

#include <algorithm>
#include <climits>

namespace {

// The two deletions tell their outcome dark, at the bottom left.
Banner deletionBanner(BannerText message, BannerKind kind) {
    return Banner{
        {trKey("banner_deletion")}, std::move(message), kind, BannerPlace::BottomLeft, true};
}

} // namespace

CallController::CallController(DatabaseHelper& database, const SettingsController& settings,
                               const Navigator& navigator, const Clock& clock,
                               std::unique_ptr<AudioPlayer> player)
    : escalation(board, settings, clock, [this] { playSound(); })
    , callHistory(database)
    , clock_(clock)
    , databaseHelper(database)
    , settingsController(settings)
    , navigator_(navigator)
    , audioPlayer(player ? std::move(player) : makeAudioPlayer()) {
    // The board follows every change of the engine's list, in the same turn.
    boardFeed_ = callList.subscribeChanges(
        [this](const ListChange& change) { board.followOwn(change, callList()); });
    // Each call on the board carries the late threshold: a new setting is a change of each.
    followDelaySetting();
    delaySetting_ = settingsController.selectedGecikme.subscribe(
        [this](std::chrono::seconds) { followDelaySetting(); });
    board.setOwnCloser([this](const Cagri& call, const QString& closer) {
        return closeCall(call.butonkodu(), call.tus(), closer);
    });
    board.setOwnTaker([this](const Cagri& call, const QString& taker) {
        return takeCall(call.butonkodu(), call.tus(), taker);
    });
    board.setClock(clock_);
}

CallController::~CallController() = default;

void CallController::onInit() {
    Controller::onInit();
    transferSubscription_ = databaseHelper.isTransferring.subscribe([this](bool transferring) {
        if (!transferring)
            replayHeldSignals();
    });
    reloadAllLists();
    expiryTimer_.setInterval(1000);
    QObject::connect(&expiryTimer_, &QTimer::timeout, &expiryTimer_, [this] {
        checkAndCloseExpiredCalls();
        board.checkAsks();
        escalation.tick();
    });
    expiryTimer_.start();
    heardTimer_.setInterval(heardWriteEveryMs);
    QObject::connect(&heardTimer_, &QTimer::timeout, &heardTimer_, [this] { storeHeard(); });
    heardTimer_.start();
}

void CallController::onClose() {
    expiryTimer_.stop();
    heardTimer_.stop();
    storeHeard();
    Controller::onClose();
}

// A failed read keeps the old list and publishes nothing. A good one builds new records for all
// open calls, so pointers taken from callList before it no longer match, which matters to
// removeCalls().
void CallController::loadCallList() {
    const Result<std::vector<Cagri>> calls = databaseHelper.getCallList();
    if (!calls.ok()) {
        consolelog::line(QStringLiteral("Aktif çağrılar okunamadı: ") + calls.error());
        return;
    }
    std::vector<CagriPtr> open;
    for (const Cagri& call : *calls) {
        if (call.isActive())
            open.push_back(std::make_shared<const Cagri>(call));
    }
    callList.set(std::move(open));
    // A reload concerns no single call, so listeners get a null one and must check the kind first.
    publish(CallChange::Kind::Reloaded, nullptr);
}

// Takes in the calls closed since the last refresh without reading their rows; starts anew when an
// earlier read of the ids failed.
void CallController::loadCallHistory() {
    callHistory.refresh();
}

namespace {
// `what` opens the console line. On failure the rows already shown stay.
void loadRows(ObservableList<Row>& list, const Result<Rows>& rows, const QString& what) {
    if (!rows.ok()) {
        consolelog::line(what + QStringLiteral(" okunamadı: ") + rows.error());
        return;
    }
    // Read again whole, told as the rows that differ: a table keeps its place and its focus.
    list.assign(std::vector<Row>(rows->begin(), rows->end()));
}
} // namespace

void CallController::loadButtonList() {
    loadRows(buttonList, databaseHelper.getButtonList(), QStringLiteral("Buton listesi"));
}

void CallController::loadBulkCancelButtonList() {
    loadRows(bulkCancelButtonList, databaseHelper.getBulkCancelButtonList(),
             QStringLiteral("Toplu iptal butonları"));
}

void CallController::loadBulkCancelLogs() {
    loadRows(bulkCancelLogs, databaseHelper.getBulkCancelLogs(),
             QStringLiteral("Toplu iptal kayıtları"));
}

// Once in a while rather than at each press: a busy evening's presses then cost one short
// transaction every few seconds, and none of them waits for a write of its own.
void CallController::storeHeard() {
    if (heard_.isEmpty() || databaseHelper.isTransferring())
        return;
    const std::vector<std::pair<QString, QString>> heard = heard_.take();
    // A newer console's file takes no write, as every page already says: shown, not stored.
    if (const Status stored =
            databaseHelper.isReadOnly() ? Status() : databaseHelper.storeLastHeard(heard);
        !stored.ok())
        consolelog::line(QStringLiteral("Son duyulma zamanları kaydedilemedi: ") + stored.error());
    // Shown all the same: the screen tells what this console heard.
    const auto& buttons = buttonList();
    for (const auto& [heardCode, at] : heard) {
        // A named copy: a structured binding cannot be captured by every compiler we build with.
        const QString& code = heardCode;
        const auto row = std::find_if(buttons.begin(), buttons.end(), [&code](const Row& button) {
            return button.value(QStringLiteral("btncode")).toString() == code;
        });
        if (row == buttons.end())
            continue;
        Row updated = *row;
        updated.insert(QStringLiteral("last_heard"), at);
        buttonList.replace(int(row - buttons.begin()), std::move(updated));
    }
}

// Each load deals with its own failure, so one unreadable list does not keep the others from being
// read.
void CallController::reloadAllLists() {
    loadCallList();
    loadCallHistory();
    loadButtonList();
    loadBulkCancelButtonList();
    loadBulkCancelLogs();
}

// The list is read again only after a successful deletion; otherwise the banner gives the storage
// error. Banners go to the page passed in, not to the navigator's current one. callList is left
// alone.
void CallController::deleteButton(qint64 id, PageRef page) {
    if (const Status deleted = databaseHelper.deleteButton(id); !deleted.ok()) {
        consolelog::line(QStringLiteral("Buton silinemedi: ") + deleted.error());
        page.show(deletionBanner(
            {trKey("banner_button_not_deleted"), {{QStringLiteral("reason"), deleted.error()}}},
            BannerKind::Error));
        return;
    }
    loadButtonList();
    page.show(deletionBanner({trKey("banner_button_deleted")}, BannerKind::Success));
}

void CallController::deleteBulkCancelButton(qint64 id, PageRef page) {
    if (const Status deleted = databaseHelper.deleteBulkCancelButton(id); !deleted.ok()) {
        consolelog::line(QStringLiteral("Toplu iptal butonu silinemedi: ") + deleted.error());
        page.show(deletionBanner({trKey("banner_bulk_button_not_deleted"),
                                  {{QStringLiteral("reason"), deleted.error()}}},
                                 BannerKind::Error));
        return;
    }
    loadBulkCancelButtonList();
    page.show(deletionBanner({trKey("banner_bulk_button_deleted")}, BannerKind::Success));
}

void CallController::followDelaySetting() {
    // Clamped: a huge stored value must not wrap round into a small one.
    board.setOwnLateSeconds(
        int(std::clamp<qint64>(settingsController.selectedGecikme().count(), 0, INT_MAX)));
}

// The setting is read at each play, so a newly chosen sound counts from the next one.
void CallController::playSound() {
    playAlertSound(*audioPlayer, settingsController.selectedSound());
}

void CallController::_showSnackBar(BannerText title, BannerText message, BannerKind kind,
                                   BannerCause cause) {
    if (const std::optional<PageRef> page = navigator_.context())
        page->show(Banner{std::move(title), std::move(message), kind, BannerPlace::TopRight, false,
                          cause});
}

// Read anew for each close, so the calls of one bulk cancel can carry different closing times.
QString CallController::nowText() const {
    return isoDateTimeText(clock_.now());
}

void CallController::publish(CallChange::Kind kind, const CagriPtr& call) {
    callChanges.notify(CallChange{kind, call});
}

// One notice per call, in the given order; callers pass the closed copies, not the records that
// were in callList.
void CallController::publishClosed(const std::vector<CagriPtr>& closed) {
    for (const CagriPtr& call : closed)
        publish(CallChange::Kind::Closed, call);
}

// Compares pointers, not button and key: a second call of the same pair stays unless it is in
// `calls` too.
void CallController::removeCalls(const std::vector<CagriPtr>& calls) {
    callList.removeIf([&calls](const CagriPtr& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    });
}
