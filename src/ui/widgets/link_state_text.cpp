// SPDX-License-Identifier: MIT
#include "ui/widgets/link_state_text.h"

#include "i18n/translator.h"

#include <QStringList>

#include <algorithm>

namespace {

using Look = LinkLine::Look;
using State = BrokerStatus::State;

// One link's share of the line. Left at its defaults it has no text and the lowest look, so it
// changes nothing when linkLineOf() joins the parts.
struct Part {
    QString text;
    Look look = Look::Hidden;
};

// Tests the port before the venue: a chosen port that is not connected is reported even on a
// screen that shows the venue.
Part receiverPart(const Translator& tr, const LinkFacts& facts) {
    if (facts.portChosen && facts.receiverConnected)
        return {tr.text(QStringLiteral("receiver_connected")), Look::Good};
    if (facts.portChosen)
        return {tr.text(QStringLiteral("disconnect_warning")), Look::Bad};
    // Without a port, a screen that shows the venue has no receiver to speak of.
    if (facts.showsVenue())
        return {};
    // Before any port is chosen there is no cable to check: the first step is the choice.
    return {tr.text(QStringLiteral("choose_receiver_port")), Look::Bad};
}

// Gives each broker state one text and look. linkLineOf() and venueLinkLine() both call it, so
// their wording cannot drift apart.
Part venuePart(const Translator& tr, const BrokerStatus& venue) {
    switch (venue.state) {
    case State::Off:
        return {tr.text(QStringLiteral("venue_link_off")), Look::Bad};
    case State::Connecting:
        return {tr.text(QStringLiteral("venue_link_connecting")), Look::Pending};
    case State::Connected:
        return {tr.text(QStringLiteral("venue_link_connected")), Look::Good};
    case State::Refused:
        // A refused login has its own text; any other refusal passes on the detail held in the
        // status.
        if (venue.refusal == BrokerStatus::Refusal::Login)
            return {tr.text(QStringLiteral("venue_link_refused_login")), Look::Bad};
        return {tr.text(QStringLiteral("venue_link_refused"),
                        {{QStringLiteral("detail"), venue.detail}}),
                Look::Bad};
    case State::Unreachable:
        break;
    }
    return {tr.text(QStringLiteral("venue_link_unreachable")), Look::Bad};
}

// Words the reason that noCallsText() puts inside its own sentence, hence keys separate from those
// of venuePart(). Connected has no reason text and shares the unreachable one.
QString reasonOf(const Translator& tr, const BrokerStatus& venue) {
    switch (venue.state) {
    case State::Off:
        return tr.text(QStringLiteral("venue_reason_off"));
    case State::Connecting:
        return tr.text(QStringLiteral("venue_reason_connecting"));
    case State::Refused:
        if (venue.refusal == BrokerStatus::Refusal::Login)
            return tr.text(QStringLiteral("venue_reason_login"));
        return tr.text(QStringLiteral("venue_reason_refused"),
                       {{QStringLiteral("detail"), venue.detail}});
    case State::Connected:
    case State::Unreachable:
        break;
    }
    return tr.text(QStringLiteral("venue_reason_unreachable"));
}

QString clockText(const QDateTime& at) {
    return at.toString(QStringLiteral("HH:mm"));
}

} // namespace

LinkLine linkLineOf(const Translator& translator, const LinkFacts& facts) {
    const Part receiver = receiverPart(translator, facts);
    // A wall whose link is off still gets a venue part here, "venue_link_off" with look Bad,
    // because showsVenue() holds for a wall in any state.
    const Part venue = facts.showsVenue() ? venuePart(translator, facts.venue) : Part{};
    // A console of its own whose receiver is connected has nothing to say.
    if (!facts.showsVenue() && receiver.look == Look::Good)
        return {};
    QStringList texts;
    // Empty parts are skipped so that the separator stands only between two real texts.
    for (const Part& part : {receiver, venue})
        if (!part.text.isEmpty())
            texts << part.text;
    // std::max compares the enumerators by their declared order, so Look must stay sorted by
    // urgency: a Good receiver beside a Pending venue gives a Pending line.
    return {texts.join(QStringLiteral(" · ")), std::max(receiver.look, venue.look)};
}

LinkLine venueLinkLine(const Translator& translator, const BrokerStatus& venue) {
    const Part part = venuePart(translator, venue);
    return {part.text, part.look};
}

QString noCallsText(const Translator& translator, const LinkFacts& facts) {
    const BrokerStatus& venue = facts.venue;
    // Tested before isDown(), because the text further down needs a time of last contact, which a
    // link that never came up cannot give. An off link counts here only on a wall; another console
    // with its link off can still fall through to the plain text.
    if (venue.neverReached() || (facts.wall && !venue.isOn()))
        return translator.text(QStringLiteral("venue_not_reached"),
                               {{QStringLiteral("reason"), reasonOf(translator, venue)}});
    if (venue.isDown())
        return translator.text(QStringLiteral("no_active_call_last_known"),
                               {{QStringLiteral("time"), clockText(venue.lastContact)}});
    return translator.text(QStringLiteral("no_active_call"));
}

// Takes the time from the link's last contact, not from the call, so cards given the same status
// show the same time.
QString lastKnownOwnerText(const Translator& translator, const QString& console,
                           const BrokerStatus& venue) {
    return translator.text(QStringLiteral("console_last_known"),
                           {{QStringLiteral("name"), console},
                            {QStringLiteral("time"), clockText(venue.lastContact)}});
}
