// SPDX-License-Identifier: MIT
#pragma once

#include "i18n/translation_keys.h"

#include <QtGlobal>

#include <array>

/**
 * The state of a call, stored as its number in the `durum` column. A file brought in from
 * elsewhere may hold any other number: the record keeps it as read, and the history shows it
 * as unknown.
 */
enum class Durum : int {
    Active = 0,         // waiting for the staff
    ClosedByStaff = 1,  // closed on the console
    CancelledByKey = 2, // the button's own cancel key
    Automatic = 3,      // completed after the auto-completion time
    BulkCancelled = 4,  // a bulk-cancel button
};

/** How the reports count a closed call. */
enum class Outcome { ClosedByStaff, Cancelled, CompletedAutomatically, BulkCancelled, Other };

/** One state of a call: how the history shows it and how the reports count it. */
struct CallState {
    Durum durum;
    const char* labelKey; // the history's outcome text
    quint32 rgb;          // that text's colour, 0xRRGGBB
    Outcome outcome;
};

/**
 * Every state this console writes, by its stored number. An open call has no outcome yet:
 * among closed ones it would look like an unknown state.
 */
inline constexpr std::array<CallState, 5> callStates{{
    {Durum::Active, trKey("unknown"), 0x323130, Outcome::Other},
    {Durum::ClosedByStaff, trKey("approved_by_app"), 0x107C10, Outcome::ClosedByStaff},
    {Durum::CancelledByKey, trKey("canceled"), 0xE81123, Outcome::Cancelled},
    {Durum::Automatic, trKey("automatic"), 0xF7630C, Outcome::CompletedAutomatically},
    {Durum::BulkCancelled, trKey("bulk_cancel"), 0x744DA9, Outcome::BulkCancelled},
}};

/** A stored number that is none of callStates' (its `durum` stands for any such number). */
inline constexpr CallState unknownCallState{static_cast<Durum>(-1), trKey("unknown"), 0x323130,
                                            Outcome::Other};

/** The row of a stored `durum` number; unknownCallState for a number this console never writes. */
constexpr const CallState& callStateOf(qint64 stored) {
    for (const CallState& state : callStates)
        if (static_cast<qint64>(state.durum) == stored)
            return state;
    return unknownCallState;
}

constexpr const CallState& callStateOf(Durum durum) {
    return callStateOf(static_cast<qint64>(durum));
}
