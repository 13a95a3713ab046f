// SPDX-License-Identifier: MIT
// CallController: the one-second check that completes old calls and reminds of waiting ones.
#include "calls/call_controller.h"

#include "core/flag_guard.h"
#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"

#include <algorithm>

bool CallController::olderThan(const Cagri& call, qint64 nowMs, qint64 seconds) {
    // Age in whole seconds, the fraction cut off; a time that can't be read is never old.
    const std::optional<qint64> created = callTimes_.epochMs(call.zaman());
    return call.isActive() && created && (nowMs - *created) / 1000 > seconds;
}

void CallController::checkAndCloseExpiredCalls() {
    // While the database file is copied or replaced the check waits for the next tick.
    if (isCheckingExpiredCalls_ || databaseHelper.isTransferring())
        return;
    FlagGuard checking(isCheckingExpiredCalls_);
    followDelaySetting();
    // A text that is not a whole number turns the limit off.
    const qint64 otomatik = settingsController.selectedOtomatik().count();
    const qint64 hatirlatma = settingsController.selectedHatirlatma().count();
    const QDateTime now = clock_.now();
    callTimes_.forgetOthers(callList());
    const bool completed = otomatik <= 0 || completeExpiredCalls(now, otomatik);
    if (completed && hatirlatma > 0)
        remindIfWaiting(now, hatirlatma);
}

bool CallController::completeExpiredCalls(const QDateTime& now, qint64 otomatik) {
    const std::vector<CagriPtr> snapshot = callList();
    std::vector<CagriPtr> completed;
    std::vector<CagriPtr> closed;
    const QString at = isoDateTimeText(now);
    const qint64 nowMs = now.toMSecsSinceEpoch();
    for (const CagriPtr& call : snapshot) {
        const auto& current = callList();
        if (std::find(current.begin(), current.end(), call) == current.end())
            continue; // closed another way meanwhile
        if (!olderThan(*call, nowMs, otomatik))
            continue;
        Result<CagriPtr> one = closeOne(call, Durum::Automatic, QStringLiteral("Otomatik"), at);
        if (!one.ok())
            return false;
        completed.push_back(call);
        closed.push_back(std::move(one).value());
        _showSnackBar({trKey("auto_completion")},
                      {trKey("banner_auto_completed"), {{QStringLiteral("name"), call->masaadi()}}},
                      BannerKind::Warning);
        loadCallHistory();
    }
    if (!completed.empty()) {
        removeCalls(completed);
        publishClosed(closed);
    }
    return true;
}

bool CallController::anyWaiting(qint64 nowMs, qint64 seconds) {
    const auto waiting = [&](const CagriPtr& call) { return olderThan(*call, nowMs, seconds); };
    if (std::any_of(callList().begin(), callList().end(), waiting))
        return true;
    // The calls other consoles hold are on this screen too, and wait as long.
    if (!otherConsoles_)
        return false;
    const std::vector<CagriPtr> others = otherConsoles_->openCalls();
    return std::any_of(others.begin(), others.end(), waiting);
}

void CallController::remindIfWaiting(const QDateTime& now, qint64 hatirlatma) {
    // One reminder for all waiting calls, naming none of them.
    if (!anyWaiting(now.toMSecsSinceEpoch(), hatirlatma) || !_shouldShowReminder(now))
        return;
    lastReminderTime = now;
    playSound();
    _showSnackBar({trKey("banner_reminder_title")}, {trKey("banner_reminder")}, BannerKind::Info);
}

bool CallController::_shouldShowReminder(const QDateTime& now) const {
    return !lastReminderTime || lastReminderTime->msecsTo(now) / 60000 >= 1;
}
