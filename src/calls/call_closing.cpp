// SPDX-License-Identifier: MIT
// CallController: closing one call, cancelling a button's calls, and the bulk cancel.
#include "calls/call_controller.h"

#include "core/console_log.h"
#include "core/flag_guard.h"
#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "storage/database_helper.h"

#include <algorithm>

namespace {

// Ends open calls, or marks them as taken, by writing to storage first and changing callList only
// after the write succeeded. A close goes through closeOne(), which stores a closed copy; its
// callers then drop the original from callList and publish the copy. withdrawCall() differs: it
// deletes the stored row and reads the list again, so listeners hear of a reload and not of a
// close. The bulk cancel puts its closes into one transaction and writes its log entry afterwards.
const QString staffCloser = QLatin1String(staffCloserName);

} // namespace

Result<CagriPtr> CallController::closeOne(const CagriPtr& call, Durum durum, const QString& closer,
                                          const QString& at) {
    // Calls are shared as const objects, so the close is made on a copy. The caller's pointer
    // stays as it was and can still be used to find the entry in callList.
    auto closed = std::make_shared<const Cagri>(call->copyWith({durum, at, closer, {}}));
    if (const Status written = databaseHelper.updateCagri(*closed); !written.ok()) {
        consolelog::line(QStringLiteral("Çağrı kapatılamadı: ") + written.error());
        return Result<CagriPtr>::failure(written.error());
    }
    return CagriPtr(closed);
}

bool CallController::closeCall(const QString& butonkodu, const QString& tus,
                               const QString& closer) {
    // The pair may be named by the very call this removes (its own fields): kept as copies.
    const QString code = butonkodu;
    const QString key = tus;
    const auto& calls = callList();
    const auto samePair = [&](const CagriPtr& call) {
        return call->butonkodu() == code && call->tus() == key;
    };
    const auto found = std::find_if(calls.begin(), calls.end(), samePair);
    if (found == calls.end()) {
        consolelog::line(QStringLiteral("Çağrı bulunamadı!"));
        return false;
    }
    // Must come before the removal below: found points into the list, and a failed write has to
    // leave the call there. An empty closer is stored as staffCloser.
    const Result<CagriPtr> closed =
        closeOne(*found, Durum::ClosedByStaff, closer.isEmpty() ? staffCloser : closer, nowText());
    if (!closed.ok())
        return false;
    callList.removeIf(samePair);
    // Published after the removal, so a listener that looks at callList no longer finds the call
    // there.
    publishClosed({*closed});
    loadCallHistory();
    _showSnackBar({trKey("call_completed")}, {trKey("banner_call_completed")}, BannerKind::Success);
    return true;
}

TakeOutcome CallController::takeCall(const QString& butonkodu, const QString& tus,
                                     const QString& taker) {
    const auto& calls = callList();
    const auto found = std::find_if(calls.begin(), calls.end(), [&](const CagriPtr& call) {
        return call->butonkodu() == butonkodu && call->tus() == tus;
    });
    if (found == calls.end())
        return TakeOutcome::AlreadyClosed;
    if ((*found)->isTaken())
        return TakeOutcome::AlreadyTaken;
    Cagri::Changes changes;
    changes.takenBy = taker;
    changes.takenAt = nowText();
    auto taken = std::make_shared<const Cagri>((*found)->copyWith(changes));
    if (const Status written = databaseHelper.updateCagri(*taken); !written.ok()) {
        consolelog::line(QStringLiteral("Çağrı üstlenilemedi: ") + written.error());
        return TakeOutcome::Failed;
    }
    // The distance from begin() is the call's index, so the taken copy goes where the open one
    // stood: the third call gives 2.
    callList.replace(int(found - calls.begin()), taken);
    publish(CallChange::Kind::Taken, taken);
    consolelog::line(QStringLiteral("Çağrı üstlenildi: %1 (%2)").arg(callId(*taken), taker));
    return TakeOutcome::TakenHere;
}

bool CallController::withdrawCall(const QString& code, const QString& tus, const QString& zaman) {
    const auto& calls = callList();
    // The time of the first press has to match as well, so a later call of the same button and key
    // is not withdrawn by mistake.
    const auto found = std::find_if(calls.begin(), calls.end(), [&](const CagriPtr& call) {
        return call->butonkodu() == code && call->tus() == tus && call->zaman() == zaman;
    });
    if (found == calls.end())
        return false;
    if (const Status deleted = databaseHelper.deleteOpenCall(**found); !deleted.ok()) {
        consolelog::line(QStringLiteral("Çağrı geri alınamadı: ") + deleted.error());
        return false;
    }
    loadCallList();
    return true;
}

void CallController::cancelCalls(const QString& code, const QString& tableName) {
    std::vector<CagriPtr> snapshot;
    std::copy_if(
        callList().begin(), callList().end(), std::back_inserter(snapshot),
        [&](const CagriPtr& call) { return call->butonkodu() == code && call->isActive(); });
    if (snapshot.empty())
        return;
    std::vector<CagriPtr> gone;
    std::vector<CagriPtr> cancelled;
    for (const CagriPtr& call : snapshot) {
        // The first failed write ends the loop; the calls after it are not tried and stay open.
        const Result<CagriPtr> closed =
            closeOne(call, Durum::CancelledByKey, staffCloser, nowText());
        if (!closed.ok())
            break;
        // Two lists, because removeCalls() compares pointers and needs the very objects callList
        // holds, while listeners are given the closed copies.
        gone.push_back(call);
        cancelled.push_back(*closed);
    }
    if (cancelled.empty())
        return;
    // Those cancelled before a failure are closed in storage: show them so, without a banner.
    loadCallHistory();
    removeCalls(gone);
    publishClosed(cancelled);
    // With three calls and a failure on the second, cancelled holds 1 against a snapshot of 3, so
    // the banner is left out.
    if (cancelled.size() == snapshot.size())
        _showSnackBar({trKey("all_calls_canceled")},
                      {trKey("banner_calls_canceled"), {{QStringLiteral("name"), tableName}}},
                      BannerKind::Warning, BannerCause::Press);
}

void CallController::triggerBulkCancel(const QString& code, const QString& name) {
    if (isBulkCancelRunning_)
        return;
    if (callList().empty()) {
        consolelog::line(QStringLiteral("Bulk cancel ignored: No active calls."));
        return;
    }
    // Held until the method returns, so a second bulk cancel that arrives during this one is
    // turned away by the check at the top.
    FlagGuard running(isBulkCancelRunning_);
    // Takes the whole list, whichever button a call came from; code is used only for the log
    // entry.
    const std::vector<CagriPtr> snapshot = callList();
    std::vector<CagriPtr> closed;
    if (!writeBulkCancel(snapshot, name, closed))
        return;
    removeCalls(snapshot);
    publishClosed(closed);
    loadCallHistory();
    finishBulkCancel(code, name);
}

// All closes in one transaction: a bulk cancel of a full venue flushes the disk once, not once
// per call, so the console does not freeze while it runs. What was written before a failing
// close stays written, as when each close stood alone.
bool CallController::writeBulkCancel(const std::vector<CagriPtr>& snapshot, const QString& name,
                                     std::vector<CagriPtr>& closed) {
    // Tells a failed close from a failure of the transaction itself. closeOne() has already logged
    // the first kind, so only the second is logged after the transaction, and each failure gives
    // one line.
    bool closeFailed = false;
    const Status written = databaseHelper.writeTogether([&]() -> Status {
        for (const CagriPtr& call : snapshot) {
            Result<CagriPtr> one = closeOne(call, Durum::BulkCancelled, name, nowText());
            if (!one.ok()) {
                closeFailed = true; // closeOne has said so on the console
                return Status::failure(one.error());
            }
            closed.push_back(std::move(one).value());
        }
        return {};
    });
    if (!written.ok() && !closeFailed)
        consolelog::line(QStringLiteral("Çağrı kapatılamadı: ") + written.error());
    return written.ok();
}

void CallController::finishBulkCancel(const QString& code, const QString& name) {
    // Runs after the closes are stored and the calls are off the list. If the entry can't be
    // written the calls stay closed, but the log list is not read again and neither banner nor
    // sound follows.
    const Status logged = databaseHelper.insertBulkCancelLog(code, name, clock_.now());
    if (!logged.ok()) {
        consolelog::line(QStringLiteral("Toplu iptal kaydı yazılamadı: ") + logged.error());
        return;
    }
    loadBulkCancelLogs();
    _showSnackBar({trKey("bulk_cancel")},
                  {trKey("banner_bulk_canceled"), {{QStringLiteral("name"), name}}},
                  BannerKind::Warning, BannerCause::Press);
    playSound();
}
