// SPDX-License-Identifier: MIT
#pragma once

#include "calls/call_board.h"
#include "core/clock.h"
#include "core/observable.h"
#include "routing/call_routing.h"

#include <functional>

class SettingsController;

/**
 * BoardEscalation: the call board's calls on their way to the staff. Follows the board (each
 * call's arrival and leaving), and on each tick of the engine's one-second timer raises the
 * alert of the calls nobody took in time, writes it into the board's rows (so the console's
 * cards, the wall and the phones show it) with a console line, and rings the console again
 * while an escalated call waits. Its `routing` is what the phones' page tells which phones
 * were alerted and which have each call.
 */
class BoardEscalation {
public:
    using Ring = std::function<void()>;

    BoardEscalation(CallBoard& board, const SettingsController& settings, const Clock& clock,
                    Ring ring);

    /**
     * Whether the venue has staff to take its calls. Without them nobody can be on a call, and
     * the console keeps to its reminder alone: no escalation, no repeated alert. Unset, the
     * calls escalate as the settings say.
     */
    void setStaffed(std::function<bool()> staffed) { staffed_ = std::move(staffed); }
    /** Once a second: the alerts raised, the console's repeat. */
    void tick();
    /** Whether the board's call `key` has been taken by someone. */
    bool isTaken(const QString& key) const;

    CallRouting routing;

private:
    void follow(const ListChange& change);
    void forgetLeft();
    void announce(const CallRouting::Raised& raised) const;

    CallBoard& board_;
    const SettingsController& settings_;
    const Clock& clock_;
    Ring ring_;
    std::function<bool()> staffed_;
    Subscription feed_;
};
