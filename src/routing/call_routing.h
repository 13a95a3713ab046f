// SPDX-License-Identifier: MIT
#pragma once

#include "routing/alert_targets.h"
#include "routing/call_alert.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

/** When an untaken call goes further: every phone after `everyone`, the managers after
 *  `managers`; 0 turns each off. */
struct EscalationTimes {
    std::chrono::seconds everyone{60};
    std::chrono::seconds managers{180};
};

/**
 * CallRouting: each open call's way to the staff. It remembers when the call came, which
 * phones were alerted for it and which phones confirmed they have it, and raises its alert as
 * time passes without a take: every phone after T1, the managers after T2; a call that no
 * alerted phone confirmed within `confirmMs` (while phones are served at all) is marked
 * "no phone has it" and goes to every phone at once. A taken call rises no further. While any
 * escalated call waits untaken, the console repeats its alert every `repeatMs`.
 *
 * Pure bookkeeping over the console's clock (ms handed in): the caller owns the timer, the
 * phones and the board, and acts on what tick() returns.
 */
class CallRouting {
public:
    static constexpr qint64 confirmMs = 5000;
    static constexpr qint64 repeatMs = 10000;
    /** The phones remembered per call: a venue has far fewer; more are not kept. */
    static constexpr int phonesKept = 256;

    using IsTaken = std::function<bool(const QString& key)>;

    struct Raised {
        QString key;
        CallAlert alert;
        CallAlert before;
    };
    struct Tick {
        std::vector<Raised> raised; // the calls whose alert changed, with their new alert
        bool repeatAlert = false;   // the console's sound is due again
    };

    /** A call new on the board at `nowMs`; a call already known keeps its state. */
    void arrived(const QString& key, qint64 nowMs);
    void left(const QString& key);
    /** Forgets every call `open` does not name. */
    void forgetUnless(const std::function<bool(const QString& key)>& open);
    bool knows(const QString& key) const { return calls_.contains(key); }
    /** Phones are served: a call nobody confirms is then marked; off, nothing is expected. */
    void setWatching(bool watching) { watching_ = watching; }
    bool watching() const { return watching_; }

    /** `phones` were alerted for `key` (its section's, or every phone). */
    void alerted(const QString& key, const std::vector<PhoneId>& phones);
    /** `phone` has the call `key` on its page; false when no such call is open. */
    bool confirmed(const QString& key, PhoneId phone);
    /** A phone that went: its confirmations no longer count (it was still alerted). */
    void phoneLeft(PhoneId phone);

    Tick tick(qint64 nowMs, const EscalationTimes& times, const IsTaken& isTaken);

    CallAlert alertOf(const QString& key) const;
    /** The phones that confirmed `key`, none for an unknown call. */
    QSet<PhoneId> havers(const QString& key) const;
    bool alertedFor(const QString& key, PhoneId phone) const;

private:
    struct Call {
        qint64 since = 0;
        CallAlert alert;
        QSet<PhoneId> alerted;
        QSet<PhoneId> havers;
    };
    std::optional<CallAlert> next(const Call& call, qint64 nowMs, const EscalationTimes& times,
                                  bool taken) const;
    bool repeatDue(qint64 nowMs, const IsTaken& isTaken);

    QHash<QString, Call> calls_;
    std::optional<qint64> lastRepeat_;
    bool watching_ = false;
};
