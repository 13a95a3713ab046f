// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/**
 * VenueTopics: the topics of one venue, as seen by one console (`me`):
 *   <venue>/calls/<console>/<call>   a console's open call, retained; empty when it closed
 *   <venue>/close/<owner>/<call>/<sender>   asks the owner to close its call
 *   <venue>/renew/<owner>/<call>/<sender>   presses another receiver heard, for the owner
 *   <venue>/take/<owner>/<call>/<sender>    someone is on the owner's call (sender required)
 *   <venue>/consoles/<console>       a console's presence, retained; its last will "offline"
 *   <venue>/staff/<uid>/<sender>     a staff member's row as the sender holds it, retained
 *   <venue>/sections/<uid>/<sender>  a section's row as the sender holds it, retained
 * The sender's level is the one the broker's ACL binds to the sender's own user, so it is the
 * only name of a close or renew that can be believed; the older form without it (still read,
 * from consoles not yet updated) names no sender. parse() takes only what has exactly this
 * shape, console names that isTopicName() accepts and a call id as callId() makes it; close
 * and renew only when they are addressed to `me`.
 */
class VenueTopics {
public:
    VenueTopics(QString venue, QString me);

    QString call(const QString& callId) const;
    QString close(const QString& owner, const QString& callId) const;
    QString renew(const QString& owner, const QString& callId) const;
    QString take(const QString& owner, const QString& callId) const;
    QString presence() const;
    QString member(const QString& uid) const;
    QString section(const QString& uid) const;
    /**
     * What this console listens to, with the QoS of each. The calls and presences come at
     * QoS 0: the broker keeps none of them for a console that is away (the retained state
     * tells it all when it returns, and a queue full of them could crowd out a close). The
     * closes and presses addressed to it come at QoS 1: those wait for it.
     */
    QList<std::pair<QString, int>> subscriptions() const;

    struct Topic {
        enum class Kind { Call, Close, Renew, Presence, Take, Member, Section };
        Kind kind;
        QString console; // the call's owner, the addressee, or the console present
        QString callId;  // empty for presence
        QString sender; // of a close, renew, take or row, as the ACL vouches for it; empty: unknown
        QString uid = {}; // of a staff member's or a section's row
    };
    std::optional<Topic> parse(const QString& topic) const;

    const QString& me() const { return me_; }

private:
    QString venue_;
    QString me_;
};

/** A call id as callId() makes it: button code, key pattern and time, digits joined by '-'. */
bool isCallId(const QString& text);
