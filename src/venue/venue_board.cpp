// SPDX-License-Identifier: MIT
// VenueLink: what the link knows of the other consoles, written into the venue's call board.
#include "venue/venue_link.h"

#include "calls/call_controller.h"

#include <QSet>

// Run once for a burst of news (a reconnection brings every retained call at once): the board
// takes only what differs, and nothing of it holds up a press.
void VenueLink::mirrorIntoBoard() {
    mirrorSoon_.stop();
    CallBoard& board = calls_.board;
    board.setOwnName(consoleId());
    QSet<QString> held;
    for (const SharedCall& shared : others_.calls()) {
        held.insert(shared.owner + QLatin1Char('/') + shared.id);
        board.putOther(shared.owner, shared.call, shared.lateSeconds);
    }
    board.removeOthersIf([&](const BoardCall& row) { return !held.contains(row.key()); });
    for (const QString& console : others_.consoles())
        board.setOwnerAway(console, !others_.isOnline(console));
    board.setNamesOwners(showsOwners());
}

void VenueLink::joinBoard() {
    calls_.board.setOwnerAsker(
        [this](const QString& owner, const QString& id, const QString& closer) {
            return askClose(owner, id, closer);
        });
    calls_.board.setTakeAsker([this](const QString& owner, const QString& id,
                                     const QString& taker) { return askTake(owner, id, taker); });
    mirrorSoon_.setSingleShot(true);
    mirrorSoon_.setInterval(0);
    connect(&mirrorSoon_, &QTimer::timeout, this, &VenueLink::mirrorIntoBoard);
    othersFeed_ = others_.changed.subscribe([this] { mirrorSoon_.start(); });
    mirrorIntoBoard();
}

void VenueLink::leaveBoard() {
    if (!othersFeed_.active())
        return;
    othersFeed_.reset();
    mirrorSoon_.stop();
    calls_.board.setOwnerAsker({});
    calls_.board.setTakeAsker({});
    calls_.board.removeOthersIf([](const BoardCall&) { return true; });
    calls_.board.setNamesOwners(false);
    calls_.board.setOwnName({});
}
