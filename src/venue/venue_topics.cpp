// SPDX-License-Identifier: MIT
#include "venue/venue_topics.h"

#include "venue/venue_settings.h"

#include <QRegularExpression>

namespace {

// Builds the topics the consoles meet on and reads them back, with the venue's name as the root.
// The builders join their levels without checking them, subscriptions() gives the filters that
// match the same shapes, and parse() splits an arriving topic into its parts or gives none when it
// fits no shape. The three share the words below and the order of levels, so a change to one has
// to be made in the others.
const QString calls = QStringLiteral("calls");
const QString closes = QStringLiteral("close");
const QString renews = QStringLiteral("renew");
const QString takes = QStringLiteral("take");
const QString consoles = QStringLiteral("consoles");
const QString staff = QStringLiteral("staff");
const QString sections = QStringLiteral("sections");

bool isRowUid(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    return form.match(text).hasMatch();
}

} // namespace

VenueTopics::VenueTopics(QString venue, QString me)
    : venue_(std::move(venue))
    , me_(std::move(me)) {}

// This console is the owner here, so its name comes before the call id and no sender follows.
QString VenueTopics::call(const QString& callId) const {
    return QStringList{venue_, calls, me_, callId}.join(QLatin1Char('/'));
}

// The owner is the console being asked and this one goes last as the sender, so two consoles
// asking about the same call use different topics.
QString VenueTopics::close(const QString& owner, const QString& callId) const {
    return QStringList{venue_, closes, owner, callId, me_}.join(QLatin1Char('/'));
}

QString VenueTopics::renew(const QString& owner, const QString& callId) const {
    return QStringList{venue_, renews, owner, callId, me_}.join(QLatin1Char('/'));
}

QString VenueTopics::take(const QString& owner, const QString& callId) const {
    return QStringList{venue_, takes, owner, callId, me_}.join(QLatin1Char('/'));
}

QString VenueTopics::presence() const {
    return QStringList{venue_, consoles, me_}.join(QLatin1Char('/'));
}

// With the sender last, each console keeps its own retained copy of a row and does not overwrite
// another's.
QString VenueTopics::member(const QString& uid) const {
    return QStringList{venue_, staff, uid, me_}.join(QLatin1Char('/'));
}

QString VenueTopics::section(const QString& uid) const {
    return QStringList{venue_, sections, uid, me_}.join(QLatin1Char('/'));
}

// A + matches exactly one level, so topics with and without a sender need separate filters.
// Closes, renews and takes are heard only when addressed to this console; calls, presence and rows
// come from every console, this one included.
QList<std::pair<QString, int>> VenueTopics::subscriptions() const {
    const QString root = venue_ + QLatin1Char('/');
    return {{root + calls + QStringLiteral("/+/+"), 0},
            {root + consoles + QStringLiteral("/+"), 0},
            {root + staff + QStringLiteral("/+/+"), 1},
            {root + sections + QStringLiteral("/+/+"), 1},
            {root + closes + QLatin1Char('/') + me_ + QStringLiteral("/+/+"), 1},
            {root + renews + QLatin1Char('/') + me_ + QStringLiteral("/+/+"), 1},
            {root + takes + QLatin1Char('/') + me_ + QStringLiteral("/+/+"), 1},
            // The older form, without the sender, from consoles not yet updated.
            {root + closes + QLatin1Char('/') + me_ + QStringLiteral("/+"), 1},
            {root + renews + QLatin1Char('/') + me_ + QStringLiteral("/+"), 1}};
}

std::optional<VenueTopics::Topic> VenueTopics::parse(const QString& topic) const {
    const QStringList levels = topic.split(QLatin1Char('/'));
    // Three levels is the shortest shape, a presence, and makes the reads of levels 1 and 2 valid.
    if (levels.size() < 3 || levels[0] != venue_ || !isTopicName(levels[2]))
        return std::nullopt;
    const QString& kind = levels[1];
    if (kind == staff || kind == sections) {
        if (levels.size() != 4 || !isRowUid(levels[2]) || !isTopicName(levels[3]))
            return std::nullopt;
        // The third level is the row's uid here, not a console, so the last level serves as both
        // owner and sender.
        return Topic{kind == staff ? Topic::Kind::Member : Topic::Kind::Section,
                     levels[3],
                     {},
                     levels[3],
                     levels[2]};
    }
    if (kind == consoles)
        return levels.size() == 3 ? std::optional<Topic>({Topic::Kind::Presence, levels[2], {}, {}})
                                  : std::nullopt;
    // The kinds still left all have a call id as their fourth level.
    if (levels.size() < 4 || !isCallId(levels[3]))
        return std::nullopt;
    if (kind == calls)
        return levels.size() == 4
                   ? std::optional<Topic>({Topic::Kind::Call, levels[2], levels[3], {}})
                   : std::nullopt;
    // What remains is asked of an owner, and only this console's own are taken. Four levels is the
    // older form, five adds the sender.
    if (levels[2] != me_ || levels.size() > 5)
        return std::nullopt;
    // Stays empty for the older form, so whoever handles a close or a renew must be ready for no
    // sender.
    QString sender;
    if (levels.size() == 5) {
        if (!isTopicName(levels[4]))
            return std::nullopt;
        sender = levels[4];
    }
    if (kind == closes)
        return Topic{Topic::Kind::Close, levels[2], levels[3], sender};
    if (kind == renews)
        return Topic{Topic::Kind::Renew, levels[2], levels[3], sender};
    // Takes came after the sender's level: none of the older form exists.
    if (kind == takes && !sender.isEmpty())
        return Topic{Topic::Kind::Take, levels[2], levels[3], sender};
    return std::nullopt;
}

// Three groups of digits, as in "12-3-456". Having no slash or wildcard, an id that fits stays
// within one topic level.
bool isCallId(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,20}-[0-9]{1,8}-[0-9]{1,24}$"));
    return form.match(text).hasMatch();
}
