// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "records/cagri.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

/** A call another console holds open, as that console last said. */
struct SharedCall {
    QString owner;       // the console that holds it
    QString id;          // callId() of the call
    CagriPtr call;       // active
    int lateSeconds = 0; // the owner's delay setting
    QString heardBy;     // the console whose receiver heard the last press

    bool operator==(const SharedCall& other) const {
        return owner == other.owner && id == other.id && *call == *other.call &&
               lateSeconds == other.lateSeconds && heardBy == other.heardBy;
    }
};

/** How many calls of other consoles are kept: of one console, and of all together. */
struct OtherCallLimits {
    qsizetype perConsole = 500;
    qsizetype total = 5000;
};

/**
 * OtherCalls: the other consoles of the venue and the calls they hold open, ordered by the
 * time of the first press, then by owner, so every console lists them alike. A console is
 * online until it says otherwise (its last will says "offline"); its calls stay while it is
 * away. After a reconnection, beginResync() and endResync() bracket the broker's retained
 * state: a call not heard of again in between was cleared meanwhile and goes.
 * `changed` tells after each change.
 *
 * Any login of the broker can publish calls under its own name, as many as it likes: a new
 * call past `perConsole` of its console, or past `total` of all, is refused (Put::Refused),
 * so neither memory nor the time spent on each call grows with what a console sends.
 */
class OtherCalls {
public:
    enum class Put { New, Renewed, Changed, Same, Refused };
    using Limits = OtherCallLimits;

    explicit OtherCalls(Limits limits = {})
        : limits_(limits) {}

    const std::vector<SharedCall>& calls() const { return calls_; }
    const SharedCall* find(const QString& owner, const QString& id) const;
    /** The calls of the pair (code, tus), whichever console holds them. */
    std::vector<SharedCall> ofPair(const QString& code, const QString& tus) const;
    /** Renewed: the count went up; Changed: anything else but the count changed. */
    Put put(SharedCall call);
    /** Whether put() would keep a call (owner, id): known, or within the limits. */
    bool accepts(const QString& owner, const QString& id) const;
    /** No new call of any console is kept. */
    bool isFull() const { return qsizetype(calls_.size()) >= limits_.total; }
    bool remove(const QString& owner, const QString& id);

    /** none: the console's presence was cleared (it left the venue). */
    void setPresence(const QString& console, std::optional<bool> online);
    bool isOnline(const QString& console) const;
    /** Every other console heard of, by presence or by a call. */
    QStringList consoles() const;
    bool knowsOthers() const { return !calls_.empty() || !online_.isEmpty(); }

    void beginResync();
    /** Drops the calls not heard of since beginResync(); how many went. */
    int endResync();
    void clear();

    mutable Subscribers<> changed;

private:
    static QString keyOf(const QString& owner, const QString& id) { return owner + '/' + id; }
    std::vector<SharedCall>::iterator at(const QString& owner, const QString& id);
    void forget(const SharedCall& call);

    Limits limits_;
    std::vector<SharedCall> calls_;
    QHash<QString, qsizetype> perOwner_; // owner → how many of calls_ it holds
    QSet<QString> keys_;                 // keyOf() of every call in calls_
    QHash<QString, bool> online_;
    QSet<QString> unconfirmed_;
};
