// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "records/cagri.h"
#include "records/staff_rows.h"

#include <QByteArray>
#include <QString>

/**
 * What the consoles of a venue say to each other: small JSON objects, each with the version
 * "v" of this layout. A reader takes only what it fully understands: a message larger than
 * maxMessageBytes, not JSON, of another version, or with a field missing, of the wrong type or
 * out of its range is refused as a whole, with a short reason for the console.
 */
namespace venuemsg {

constexpr qsizetype maxMessageBytes = 16 * 1024;
constexpr int version = 1;

/**
 * An open call as its owner shows it, under calls/<owner>/<call>. Its last press is press
 * number `count` of the call: (owner, call id, count) names it on every console and in every
 * copy the broker sends again. `pressedAt` (when that press came, on the owner's clock) and
 * `counted` (the renew ids it counted lately, newest last) are left out by older consoles.
 */
struct CallState {
    CagriPtr call;       // active, as the owner holds it
    int lateSeconds = 0; // the owner's delay setting: its card turns red after this
    QString heardBy;     // the console whose receiver heard the last press
    QString pressedAt;   // ISO time of the last press; empty when not said
    QStringList counted; // "<sender>/<press>" of the renews counted lately
};
constexpr qsizetype maxCounted = 16;
/**
 * The call's taker and since when go as `takenBy` and `takenAt` when it is taken: an older
 * console, which reads only the fields it knows, shows the call as it did.
 */
QByteArray encodeCallState(const Cagri& call, int lateSeconds, const QString& heardBy,
                           const QString& pressedAt = {}, const QStringList& counted = {});
Result<CallState> decodeCallState(const QByteArray& payload);

/**
 * A close asked of the owner, under close/<owner>/<call>/<sender>. `by` is what the sender
 * says of itself: the topic's sender level is the name that counts.
 */
struct CloseRequest {
    QString by;
    QString person; // the signed-in person who closed it; empty (or left out): the staff
};
QByteArray encodeClose(const QString& by, const QString& person = {});
Result<CloseRequest> decodeClose(const QByteArray& payload);

/**
 * A take asked of the owner, under take/<owner>/<call>/<sender>: `person` is on the way.
 * `by`, as in a close, is the sender's say; the owner keeps the first taker it hears of.
 */
struct TakeRequest {
    QString by;
    QString person;
};
QByteArray encodeTake(const QString& by, const QString& person);
Result<TakeRequest> decodeTake(const QByteArray& payload);

/**
 * Presses for the owner to count, under renew/<owner>/<call>/<sender>; `press` tells a
 * message the broker delivers again from a new one, and the owner names it in `counted` once
 * counted. `carried`: presses of a call that `by` hands over to the owner, not a press just
 * heard (which the 3-second rule may find is the same press); a carried renew may hold no
 * press at all, to ask only for that confirmation. `by`, as in a close, is the sender's say.
 */
struct RenewRequest {
    QString by;
    int presses = 1;
    QString press;
    bool carried = false;
};
QByteArray encodeRenew(const RenewRequest& request);
Result<RenewRequest> decodeRenew(const QByteArray& payload);

/**
 * A console's presence, under consoles/<console>: online, or offline (its last will too).
 * A console that says `beatMs` repeats its "online" that often: silence past a few of them
 * means it is gone. Older consoles say none (0): only their will tells.
 */
struct Presence {
    bool online = false;
    int beatMs = 0;
};
QByteArray encodePresence(bool online, int beatMs = 0);
Result<Presence> decodePresenceState(const QByteArray& payload);
/** Online or offline alone, as decodePresenceState() reads it. */
Result<bool> decodePresence(const QByteArray& payload);

/**
 * A row of the venue's staff, under staff/<uid>/<sender>, and of its sections, under
 * sections/<uid>/<sender>, retained: each console tells every row it holds as it holds it, and
 * every console keeps the newest (staff/staff_rules.h). The uid in the message must be the
 * topic's. A member's PIN travels only as its salt and hash.
 */
QByteArray encodeMember(const StaffMember& member);
Result<StaffMember> decodeMember(const QByteArray& payload);
QByteArray encodeSection(const Section& section);
Result<Section> decodeSection(const QByteArray& payload);

} // namespace venuemsg
