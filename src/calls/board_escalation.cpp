// SPDX-License-Identifier: MIT
#include "calls/board_escalation.h"

#include "core/console_log.h"
#include "settings/settings_controller.h"

#include <QSet>

// Links the board's list of calls to the routing that times their alerts. Board changes flow in
// through follow(), which reports arrivals and drops departed keys; tick() then asks the routing
// which alerts rose, writes them back to the board and logs them. Calls are matched by board key
// throughout, so a row may move without losing its timing.
BoardEscalation::BoardEscalation(CallBoard& board, const SettingsController& settings,
                                 const Clock& clock, Ring ring)
    : board_(board)
    , settings_(settings)
    , clock_(clock)
    , ring_(std::move(ring)) {
    feed_ = board_.subscribeChanges([this](const ListChange& change) { follow(change); });
}

void BoardEscalation::follow(const ListChange& change) {
    const auto& rows = board_.calls();
    const qint64 nowMs = clock_.now().toMSecsSinceEpoch();
    if (change.kind == ListChange::Kind::Reset) {
        for (const BoardCall& row : rows)
            routing.arrived(row.key(), nowMs);
        // A reset does not say which rows went, so the departed are found by comparing keys.
        return forgetLeft();
    }
    if (change.kind == ListChange::Kind::Removed)
        return forgetLeft();
    for (int at = change.first; at < change.first + change.count; ++at)
        routing.arrived(rows[std::size_t(at)].key(), nowMs);
}

// What left the board is found by its key, not by its place: the rows are gone when told.
void BoardEscalation::forgetLeft() {
    QSet<QString> open;
    for (const BoardCall& row : board_.calls())
        open.insert(row.key());
    routing.forgetUnless([&](const QString& key) { return open.contains(key); });
}

// A key no longer on the board counts as not taken.
bool BoardEscalation::isTaken(const QString& key) const {
    const BoardCall* row = board_.find(key);
    return row && takenOnBoard(*row);
}

void BoardEscalation::tick() {
    if (staffed_ && !staffed_())
        return;
    // Read afresh on each tick, so a changed setting applies from the next one.
    const EscalationTimes times{settings_.of(&Settings::escalateAll)(),
                                settings_.of(&Settings::escalateManagers)()};
    const CallRouting::Tick result =
        routing.tick(clock_.now().toMSecsSinceEpoch(), times,
                     [this](const QString& key) { return isTaken(key); });
    for (const CallRouting::Raised& raised : result.raised) {
        // The replaced row comes back through follow() as a change, while this loop runs over its
        // own result.
        board_.setAlert(raised.key, raised.alert);
        announce(raised);
    }
    if (!result.repeatAlert)
        return;
    consolelog::line(QStringLiteral("Alınmamış çağrı için uyarı yinelendi"));
    if (ring_)
        ring_();
}

// Compares with the alert before this tick, so a call that stays at one level is not logged again.
// Losing its last phone and rising a level are separate events and can give two lines.
void BoardEscalation::announce(const CallRouting::Raised& raised) const {
    const CallAlert& alert = raised.alert;
    if (alert.noPhone && !raised.before.noPhone)
        consolelog::line(QStringLiteral("Çağrı hiçbir telefonda yok: ") + raised.key);
    if (alert.level == raised.before.level)
        return;
    if (alert.level == AlertLevel::Managers)
        consolelog::line(QStringLiteral("Çağrı alınmadı, yöneticilere bildirildi: ") + raised.key);
    else if (alert.level == AlertLevel::Everyone)
        consolelog::line(QStringLiteral("Çağrı alınmadı, bütün telefonlara bildirildi: ") +
                         raised.key);
}
