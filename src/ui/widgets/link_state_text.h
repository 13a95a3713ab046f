// SPDX-License-Identifier: MIT
#pragma once

#include "venue/venue_link.h"

#include <QString>

class Translator;

/**
 * The words for the state of a screen's links, written here alone: the monitoring screen's
 * line and the settings page's venue status say the same thing the same way.
 */

/** What the monitoring screen knows of its two links: this console's receiver and the venue. */
struct LinkFacts {
    bool portChosen = false;        // a receiver port or device is chosen here
    bool receiverConnected = false; // and it is connected
    bool wall = false;              // a wall display: it needs the venue, never a receiver
    BrokerStatus venue;             // Off where there is no venue link

    /** The venue's part of the line: the link is on, or the screen lives on it. */
    bool showsVenue() const { return wall || venue.isOn(); }
};

/**
 * LinkLine: the status line under the calls, one part per link. The receiver's part is absent
 * on a console without a port that shows the venue (a wall, or a console fed by the broker):
 * there is no receiver to be "not connected". Bad: a link needs someone; Pending: a link is
 * being made; Good: all is well, said only where the venue is on; Hidden: nothing to say.
 */
struct LinkLine {
    // In rising urgency: the line takes the look of its most urgent part.
    enum class Look { Hidden, Good, Pending, Bad };
    QString text;
    Look look = Look::Hidden;

    bool operator==(const LinkLine&) const = default;
};

LinkLine linkLineOf(const Translator& translator, const LinkFacts& facts);

/** The venue link's part of that line alone (connected; connecting; refused, and why; ...). */
LinkLine venueLinkLine(const Translator& translator, const BrokerStatus& venue);

/**
 * What the screen says while it shows no call. "No active calls" only while it can know: a
 * screen whose venue link never came up since it started (or is off on a wall) says so, with
 * the reason; one whose link is down says when it last knew there were none.
 */
QString noCallsText(const Translator& translator, const LinkFacts& facts);

/** The owner line of another console's card while the venue link is down: when it was seen. */
QString lastKnownOwnerText(const Translator& translator, const QString& console,
                           const BrokerStatus& venue);
