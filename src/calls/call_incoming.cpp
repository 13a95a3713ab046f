// SPDX-License-Identifier: MIT
// CallController: one decoded key press, from repeat suppression to the new or renewed call.
#include "calls/call_controller.h"

#include "core/console_log.h"
#include "core/navigator.h"
#include "i18n/translation_keys.h"
#include "records/stored_request.h"
#include "records/transmitter_keys.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"

#include <algorithm>
#include <utility>

namespace {

// The window is half open and counts per code and key from the last press let through: a repeat
// after 999 ms is dropped, one after 1000 ms passes. Dropped repeats do not extend it, so a key
// sent every 400 ms gets through at 0, 1200 and 2400 ms.
constexpr qint64 debounceMs = 1000;
// Beyond this many signal keys, the ones whose window has passed are dropped: they can no
// longer suppress anything, and a noisy receiver could otherwise grow the table without end.
constexpr qsizetype signalKeysKept = 4096;

// The message of a call's banner: the table's name and its request, a named request shown in
// the language on screen.
BannerText callBannerText(const QString& key, const QString& name, const QString& request) {
    BannerText text{key, {{QStringLiteral("name"), name}}};
    // A known request travels as a translation key in keyArgs; any other text goes into args
    // exactly as stored.
    if (const std::optional<QString> requestKey = storedRequestKey(request))
        text.keyArgs.insert(QStringLiteral("request"), *requestKey);
    else
        text.args.insert(QStringLiteral("request"), request);
    return text;
}

// A value that is not a string, a lone "-" and blank text all count as no meaning, so
// callRequestOf opens no call for them.
bool isUndefined(const QVariant& meaning) {
    if (meaning.typeId() != QMetaType::QString)
        return true;
    const QString text = meaning.toString();
    return text == QStringLiteral("-") || text.trimmed().isEmpty();
}

QString tableName(const Row& button) {
    const QVariant name = button.value(QStringLiteral("btnadi"));
    if (name.typeId() != QMetaType::QString || name.toString().isEmpty())
        return QStringLiteral("Bilinmeyen Masa");
    return name.toString();
}

} // namespace

// The press is stamped with the clock on arrival, and that one time then serves the repeat check,
// the heard log and the call's own time.
void CallController::addCallFromPort(const DecodedSignal& signal) {
    if (BannerPresenter* banners = navigator_.presenter())
        banners->removeAll();
    // While a transfer runs nothing is looked up or written. The press waits with its arrival
    // time, so a replay judges repeats and dates calls by when the key was pressed.
    if (databaseHelper.isTransferring()) {
        heldSignals_.push_back({signal, clock_.now()});
        return;
    }
    handleSignal(signal, clock_.now());
}

void CallController::replayHeldSignals() {
    if (heldSignals_.empty())
        return;
    // The file may have been replaced meanwhile: renewals must find the open calls it holds.
    loadCallList();
    // The queue is emptied before the first press is handled, so the loop walks its own list and a
    // press held meanwhile lands in a fresh one.
    const std::vector<HeldSignal> held = std::exchange(heldSignals_, {});
    // Presses replay in order of arrival. Going straight to handleSignal keeps their own times and
    // leaves the banners of earlier replayed presses standing.
    for (const HeldSignal& press : held)
        handleSignal(press.signal, press.at);
}

// The order matters: note the transmitter as heard, drop repeats, try bulk cancel, and only then
// look for a call key. A press used up by one step never reaches the next.
void CallController::handleSignal(const DecodedSignal& signal, const QDateTime& at) {
    if (signal.isEmpty())
        return;
    const QString code = QString::number(signal.decimal);
    const QString& tus = signal.tus;
    // Heard, whatever the press then does: a repeat, a cancel, a key without meaning.
    heard_.heard(code, at);
    // The dash keeps pairs apart: code 12 with key 3 gives "12-3", code 1 with key 23 gives
    // "1-23", where plain joining would make both "123".
    if (isDebounced(code + QLatin1Char('-') + tus, at))
        return;
    if (handleBulkCancelButton(code, tus))
        return;

    if (const auto request = callRequestOf(code, tus))
        handleCallButton(request->first, code, tus, request->second, at);
}

// Gives the button's row and the text set for the pressed key, or nothing when any lookup on the
// way fails. Only a key without meaning raises a banner; the other failures just go to the console
// log.
std::optional<std::pair<Row, QString>> CallController::callRequestOf(const QString& code,
                                                                     const QString& tus) {
    // Two layers to unwrap: the Result tells whether the read worked, the optional inside whether
    // a button has this code. Hence `**button` for the row below.
    const Result<std::optional<Row>> button = databaseHelper.getButtonByCode(code);
    if (!button.ok()) {
        consolelog::line(QStringLiteral("Buton okunamadı: ") + button.error());
        return std::nullopt;
    }
    if (!button->has_value()) {
        consolelog::line(QStringLiteral("Buton kodu veritabanında bulunamadı: ") + code);
        return std::nullopt;
    }
    const TransmitterKey* key = keyPressedBy(tus);
    if (!key) {
        consolelog::line(QStringLiteral("Bilinmeyen tuş sinyali (Sinyal Karışması): ") + tus);
        return std::nullopt;
    }
    // The key decides which column of the button's row holds its meaning.
    const QVariant meaning = (*button)->value(QString::fromLatin1(key->column));
    if (isUndefined(meaning)) {
        consolelog::line(QStringLiteral("Tanımsız tuş fonksiyonu: ") + tus);
        showKeyWithoutMeaning(**button, *key);
        return std::nullopt;
    }
    return std::pair{**button, meaning.toString()};
}

void CallController::showKeyWithoutMeaning(const Row& button, const TransmitterKey& key) {
    // The guest waits for somebody: the staff must learn that nobody was called, and where to
    // mend it.
    _showSnackBar({trKey("key_without_meaning")},
                  {trKey("banner_key_without_meaning"),
                   {{QStringLiteral("name"), tableName(button)}},
                   {{QStringLiteral("key"), QString::fromLatin1(key.labelKey)},
                    {QStringLiteral("page"), QStringLiteral("button_list")}}},
                  BannerKind::Warning, BannerCause::Press);
}

// Besides answering, this records the press: a false return has stored `now` as the key's latest
// time, so call it once per press.
bool CallController::isDebounced(const QString& signalKey, const QDateTime& now) {
    const auto last = lastSignalTimes.constFind(signalKey);
    if (last != lastSignalTimes.constEnd()) {
        const qint64 elapsed = last->msecsTo(now);
        // A clock set back makes `elapsed` negative: that is no repeat.
        if (elapsed >= 0 && elapsed < debounceMs) {
            consolelog::line(QStringLiteral("Signal debounced: ") + signalKey);
            return true;
        }
    }
    // The sweep removes only entries that could not suppress a press at `now`. Keys heard within
    // the last second stay, even if that leaves the table above the limit.
    if (lastSignalTimes.size() >= signalKeysKept) {
        lastSignalTimes.removeIf([&](const auto& entry) {
            const qint64 age = entry.value().msecsTo(now);
            return age < 0 || age >= debounceMs;
        });
    }
    lastSignalTimes.insert(signalKey, now);
    return false;
}

// True means the press is used up. That includes a failed read: a press that may have been a bulk
// cancel must not go on to open a call.
bool CallController::handleBulkCancelButton(const QString& code, const QString& tus) {
    const Result<std::optional<Row>> bulk = databaseHelper.getBulkCancelButtonByCode(code, tus);
    if (!bulk.ok()) {
        consolelog::line(QStringLiteral("Toplu iptal butonu okunamadı: ") + bulk.error());
        return true;
    }
    if (!bulk->has_value())
        return false;
    triggerBulkCancel(code, (*bulk)->value(QStringLiteral("btnadi")).toString());
    return true;
}

void CallController::handleCallButton(const Row& button, const QString& code, const QString& tus,
                                      const QString& meaning, const QDateTime& at) {
    // A cancel key is settled before any routing and is matched by code alone, whichever key of
    // the transmitter carries it.
    if (meaning == QStringLiteral("cancel")) {
        cancelCalls(code, tableName(button));
        playSound();
        return;
    }
    const auto& calls = callList();
    const bool openHere = std::any_of(calls.begin(), calls.end(), [&](const CagriPtr& call) {
        return call->butonkodu() == code && call->tus() == tus && call->isActive();
    });
    // Only `Here` goes on to the local store. A forwarded press still sounds, as it was acted on;
    // `SamePress` ends without sound or change.
    if (otherConsoles_) {
        switch (otherConsoles_->routePress(code, tus, openHere)) {
        case OtherConsoles::PressRoute::Here:
            break;
        case OtherConsoles::PressRoute::Forwarded:
            playSound();
            return;
        case OtherConsoles::PressRoute::SamePress:
            return;
        }
    }
    if (storePress(button, code, tus, meaning, at))
        playSound();
}

// An open call is matched by code and key together, so two keys of one transmitter can each have
// their own call. True means the row was written, and the callers sound only then.
bool CallController::storePress(const Row& button, const QString& code, const QString& tus,
                                const QString& meaning, const QDateTime& at) {
    const auto& calls = callList();
    const auto open = std::find_if(calls.begin(), calls.end(), [&](const CagriPtr& call) {
        return call->butonkodu() == code && call->tus() == tus && call->isActive();
    });
    return open != calls.end() ? renewCall(*open, tableName(button), meaning, 1)
                               : addNewCall(button, code, tus, meaning, at);
}

// Takes a press without the repeat check, bulk cancel or routePress, so it is not routed onward
// from here. False tells the caller that no call was stored, as for a cancel key.
bool CallController::takePress(const QString& code, const QString& tus, const QDateTime& at) {
    const auto request = callRequestOf(code, tus);
    if (!request || request->second == QStringLiteral("cancel"))
        return false;
    if (!storePress(request->first, code, tus, request->second, at))
        return false;
    playSound();
    return true;
}

bool CallController::addNewCall(const Row& button, const QString& code, const QString& tus,
                                const QString& meaning, const QDateTime& at) {
    const QString name = tableName(button);
    // Dated by the press, not by the moment of writing, which differs for a press held during a
    // transfer. The final 1 counts this first press.
    auto call = std::make_shared<const Cagri>(code, name, isoDateTimeText(at), Durum::Active, tus,
                                              meaning, QString(), QString(), 1);
    // On screen at once: a second press while the row is written renews this call.
    callList.append(call);
    publish(CallChange::Kind::Opened, call);
    if (const Status inserted = databaseHelper.insertCagri(*call); !inserted.ok()) {
        consolelog::line(QStringLiteral("Çağrı kaydedilemedi: ") + inserted.error());
        return false;
    }
    _showSnackBar({trKey("new_call")}, callBannerText(trKey("banner_new_call"), name, meaning),
                  BannerKind::Success, BannerCause::Press);
    return true;
}

// `found` is taken by value on purpose: callers pass an element of the list, and replacing that
// element must not change or free the record still being compared here.
bool CallController::renewCall(CagriPtr found, const QString& buttonName, const QString& meaning,
                               int presses) {
    // Records are const and shared, so a renewal builds a new one: a count of 2 with 3 more
    // presses becomes 5.
    auto renewed =
        std::make_shared<const Cagri>(found->copyWith({{}, {}, {}, found->count() + presses}));
    // Unlike a new call, a renewal is written first and shown after, so a failed write leaves the
    // old count on the list.
    if (const Status updated = databaseHelper.updateCagri(*renewed); !updated.ok()) {
        consolelog::line(QStringLiteral("Çağrı yenilenemedi: ") + updated.error());
        return false;
    }
    const auto& calls = callList();
    // The place is searched by pointer, so only this very record is replaced, not another one with
    // the same code and key.
    if (auto at = std::find(calls.begin(), calls.end(), found); at != calls.end())
        callList.replace(int(at - calls.begin()), renewed);
    publish(CallChange::Kind::Renewed, renewed);
    _showSnackBar({trKey("call_updated")},
                  callBannerText(trKey("banner_call_renewed"), buttonName, meaning),
                  BannerKind::Info, BannerCause::Press);
    return true;
}

// Renews an open call by `presses` at once and never opens one: without a match it returns false.
// The banner shows the request the call already holds, not the button's present setting.
bool CallController::renewFromElsewhere(const QString& code, const QString& tus, int presses) {
    const auto& calls = callList();
    const auto open = std::find_if(calls.begin(), calls.end(), [&](const CagriPtr& call) {
        return call->butonkodu() == code && call->tus() == tus && call->isActive();
    });
    if (open == calls.end())
        return false;
    // The banner names the button as a press here would; without its row, the call's table.
    const Result<std::optional<Row>> button = databaseHelper.getButtonByCode(code);
    const QString name =
        button.ok() && button->has_value() ? tableName(**button) : (*open)->masaadi();
    if (!renewCall(*open, name, (*open)->istek(), presses))
        return false;
    playSound();
    return true;
}
