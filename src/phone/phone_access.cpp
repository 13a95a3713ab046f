// SPDX-License-Identifier: MIT
#include "phone/phone_access.h"

#include "core/station_settings.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

namespace {

// Trades the pairing code for a random session secret, then recognises the phone by that secret.
// pair() keeps only the secret's SHA-256 digest, and session() turns a cookie back into that
// digest, which isLive() and the close token methods take. The code and the sessions are kept in
// the station settings, while close tokens live in memory and end with the run.
const QString codeKey = QStringLiteral("phones/code");
const QString sessionsKey = QStringLiteral("phones/sessions");
constexpr int codeBytes = 16;    // 128 bits
constexpr int sessionBytes = 32; // 256 bits

QByteArray digestOf(const QByteArray& secret) {
    return QCryptographicHash::hash(secret, QCryptographicHash::Sha256);
}

// Accepts lower case only, which is what toHex() writes.
bool isHex(const QString& text, int length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                      (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
           });
}

} // namespace

// Gathers the differences over the full length instead of stopping at the first, so the time taken
// does not show where the inputs differ. Unequal lengths do return early.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// Gives two characters per byte, so 16 bytes become 32 characters. The bytes come from the
// operating system's generator.
QByteArray randomHex(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    auto* generator = QRandomGenerator::system();
    for (char& byte : raw)
        byte = static_cast<char>(generator->bounded(256));
    return raw.toHex();
}

PhoneAccess::PhoneAccess(StationSettings& station, const Clock& clock)
    : station_(station)
    , clock_(clock) {
    loadSessions();
}

QString PhoneAccess::pairingCode() {
    if (!code_.isEmpty())
        return code_;
    const QString stored = station_.value(codeKey).toString();
    // A missing or malformed stored code falls through and is replaced by a new one.
    if (isHex(stored, codeBytes * 2))
        return code_ = stored;
    code_ = QString::fromLatin1(randomHex(codeBytes));
    // A code that cannot be stored still works for this run.
    (void)station_.set(codeKey, code_);
    return code_;
}

// Sessions and close tokens go along with the old code, so every phone has to pair again. Memory
// changes before anything is stored.
Status PhoneAccess::renewPairingCode() {
    sessions_.clear();
    closeTokens_.clear();
    code_ = QString::fromLatin1(randomHex(codeBytes));
    if (Status stored = station_.set(codeKey, code_); !stored.ok())
        return stored; // the new code holds for this run
    return storeSessions();
}

PhoneAccess::Pairing PhoneAccess::pair(const QString& code, const QString& peer) {
    const qint64 nowMs = clock_.now().toMSecsSinceEpoch();
    // Asked before the code is compared, so even the right code is refused while the budget is
    // used up. A refused try is not noted and does not prolong the wait.
    if (failures_.exhausted(peer, nowMs))
        return {Refusal::TooMany, {}};
    // Digests are 32 bytes whatever was typed, so sameBytes() never returns early on the length of
    // a guess.
    if (!sameBytes(digestOf(code.toLatin1()), digestOf(pairingCode().toLatin1()))) {
        failures_.noteFailure(peer, nowMs);
        return {Refusal::WrongCode, {}};
    }
    const QByteArray secret = randomHex(sessionBytes);
    // Expired sessions go first, so a live phone is dropped only when the list is still full. New
    // sessions are appended, which keeps the oldest at the front.
    std::erase_if(sessions_, [this](const Session& s) { return expired(s); });
    if (sessions_.size() >= maxSessions)
        sessions_.erase(sessions_.begin()); // the oldest phone pairs again
    // The plain secret is returned to the caller and not kept here.
    sessions_.push_back({digestOf(secret), nowMs / 1000});
    (void)storeSessions(); // a session that cannot be stored lasts this run
    return {std::nullopt, secret};
}

// Lets a holder of a digest from session() ask again later; the answer turns false once the
// session expires, is pushed out or the code is renewed.
bool PhoneAccess::isLive(const QByteArray& digest) const {
    return std::any_of(sessions_.begin(), sessions_.end(),
                       [&](const Session& s) { return s.digest == digest && !expired(s); });
}

std::optional<QByteArray> PhoneAccess::session(const QByteArray& cookie) const {
    if (cookie.isEmpty())
        return std::nullopt;
    const QByteArray digest = digestOf(cookie);
    bool found = false;
    for (const Session& s : sessions_) // every one is compared, so timing tells nothing
        found |= sameBytes(s.digest, digest) && !expired(s);
    return found ? std::optional(digest) : std::nullopt;
}

// Made on first request, then the same for that digest until the pairing code is renewed.
QByteArray PhoneAccess::closeToken(const QByteArray& digest) {
    auto it = closeTokens_.find(digest);
    if (it == closeTokens_.end())
        it = closeTokens_.insert(digest, randomHex(16));
    return *it;
}

// Creates nothing: a digest that closeToken() was not called for fails the check.
bool PhoneAccess::checkCloseToken(const QByteArray& digest, const QByteArray& token) const {
    const auto it = closeTokens_.constFind(digest);
    return it != closeTokens_.constEnd() && sameBytes(*it, token);
}

void PhoneAccess::loadSessions() {
    for (const QString& entry : station_.value(sessionsKey).toStringList()) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        // An entry is 64 hex digits, a colon and the creation time in seconds; one of another
        // shape is skipped. A time that is not a number reads as 0, that is 1970.
        if (parts.size() != 2 || !isHex(parts[0], 64))
            continue;
        sessions_.push_back({QByteArray::fromHex(parts[0].toLatin1()), parts[1].toLongLong()});
    }
}

Status PhoneAccess::storeSessions() {
    QStringList entries;
    for (const Session& s : sessions_)
        entries << QString::fromLatin1(s.digest.toHex()) + QLatin1Char(':') +
                       QString::number(s.createdSecs);
    return station_.set(sessionsKey, entries);
}

// A creation time up to a day ahead of the clock is tolerated; further ahead counts as expired,
// since its age would stay negative and the session would outlast its term. A session 100000 s
// ahead fails, as a day is 86400 s.
bool PhoneAccess::expired(const Session& session) const {
    const qint64 nowSecs = clock_.now().toSecsSinceEpoch();
    return nowSecs - session.createdSecs > qint64(sessionDays) * 24 * 3600 ||
           session.createdSecs > nowSecs + 24 * 3600;
}
