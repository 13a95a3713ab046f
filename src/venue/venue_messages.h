// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"
#include "records/cagri.h"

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

/** An open call as its owner shows it, under calls/<owner>/<call>. */
struct CallState {
    CagriPtr call;       // active, as the owner holds it
    int lateSeconds = 0; // the owner's delay setting: its card turns red after this
    QString heardBy;     // the console whose receiver heard the last press
};
QByteArray encodeCallState(const Cagri& call, int lateSeconds, const QString& heardBy);
Result<CallState> decodeCallState(const QByteArray& payload);

/** A close asked of the owner, under close/<owner>/<call>. */
struct CloseRequest {
    QString by;
};
QByteArray encodeClose(const QString& by);
Result<CloseRequest> decodeClose(const QByteArray& payload);

/**
 * Presses for the owner to count, under renew/<owner>/<call>; `press` tells a message the
 * broker delivers again from a new one. `carried`: presses of a call that `by` took back,
 * not a press just heard (which the 3-second rule may find is the same press).
 */
struct RenewRequest {
    QString by;
    int presses = 1;
    QString press;
    bool carried = false;
};
QByteArray encodeRenew(const RenewRequest& request);
Result<RenewRequest> decodeRenew(const QByteArray& payload);

/** A console's presence, under consoles/<console>: online, or offline (its last will too). */
QByteArray encodePresence(bool online);
Result<bool> decodePresence(const QByteArray& payload);

} // namespace venuemsg
