// SPDX-License-Identifier: MIT
#pragma once

#include "core/clock.h"
#include "core/result.h"
#include "phone/failure_budget.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

class StationSettings;

/**
 * PhoneAccess: who may see and close calls from a phone. The pairing code (128 bits from the
 * system's random source, shown as the QR code on the settings page) is traded once per phone
 * for a session; the console keeps only each session's SHA-256 digest, with the time it was
 * made, so the station file never holds a session that works. Codes and sessions are compared
 * in constant time. Each session gets a token for closing calls, made anew every run.
 *
 * Sessions end after `sessionDays`, or all at once when the code is made anew, and the oldest
 * ends when a phone pairs beyond `maxSessions`. An address with `maxFailures` failed pairings
 * in a minute is refused until the minute passes; and once `maxFailuresTotal` pairings failed
 * in a minute, from whatever addresses, every pairing is refused until the minute passes, so
 * that rotating addresses gains no guesses. An address stays refused as long as its own
 * failures say so, whatever other addresses do.
 */
class PhoneAccess {
public:
    static constexpr int sessionDays = 30;
    static constexpr int maxFailures = 20;
    static constexpr int maxFailuresTotal = 200;
    static constexpr int maxSessions = 500;

    PhoneAccess(StationSettings& station, const Clock& clock = Clock::system());

    /** The code in the QR's address: 32 hex digits, made the first time it is asked for. */
    QString pairingCode();
    /** Ends every session and makes a new code; fails when the file cannot be written. */
    Status renewPairingCode();

    enum class Refusal { WrongCode, TooMany };
    struct Pairing {
        std::optional<Refusal> refusal;
        QByteArray session; // the cookie's value, when paired
    };
    Pairing pair(const QString& code, const QString& peer);

    /** The session's digest when `cookie` holds a live one. */
    std::optional<QByteArray> session(const QByteArray& cookie) const;
    /** The closing token of a live session (by its digest). */
    QByteArray closeToken(const QByteArray& digest);
    bool checkCloseToken(const QByteArray& digest, const QByteArray& token) const;
    bool hasSessions() const { return !sessions_.empty(); }
    /** Whether the session of that digest is still live (not ended, evicted or expired). */
    bool isLive(const QByteArray& digest) const;

private:
    struct Session {
        QByteArray digest;
        qint64 createdSecs = 0;
    };
    void loadSessions();
    Status storeSessions();
    bool expired(const Session& session) const;

    StationSettings& station_;
    const Clock& clock_;
    QString code_;
    std::vector<Session> sessions_;
    QHash<QByteArray, QByteArray> closeTokens_; // digest -> token, this run only
    FailureBudget failures_{maxFailures, maxFailuresTotal};
};

/** Compares two byte strings without returning early at the first difference. */
bool sameBytes(const QByteArray& a, const QByteArray& b);
/** `bytes` random bytes from the system's source, as lower-case hex. */
QByteArray randomHex(int bytes);
