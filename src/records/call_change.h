// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "records/cagri.h"

/**
 * CallChange: one change of the open calls, as the call engine made it. `call` is the record
 * after the change: the new call, the renewed one with its count, the taken one with its
 * taker and time, or the closed one with its
 * state, closer and completion time. Reloaded says the whole list was read again (start-up, an
 * import, presses held during a file copy): a reader takes the engine's list afresh then, and
 * `call` is empty.
 *
 * Readers run inside the engine's change, after its list already shows it; they must not
 * block (a network peer queues what it sends).
 */
struct CallChange {
    enum class Kind { Opened, Renewed, Taken, Closed, Reloaded };
    Kind kind;
    CagriPtr call;
};

/** The engine's one feed of changes; subscribe() returns an RAII subscription. */
using CallFeed = Subscribers<const CallChange&>;

/**
 * The name other stations (phones, other consoles) know an open call by: its button code, key
 * pattern and the digits of its time, e.g. "21-1000-20250305120000000". The pair alone names
 * the open call; the time keeps a late message about an earlier call of the same pair from
 * touching the new one. Holds only digits and '-', so it is safe in a path or a topic.
 */
QString callId(const Cagri& call);
