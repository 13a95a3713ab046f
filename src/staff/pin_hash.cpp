// SPDX-License-Identifier: MIT
#include "staff/pin_hash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <algorithm>

namespace {

// Turns a PIN into a salted PBKDF2 hash and checks a typed PIN against a stored pair. Hashing and
// checking share one derivation, so stored pairs stop matching if the iteration count or hash
// length changes. Salt and hash travel as base64 text and must decode to exactly 16 and 32 bytes
// before they are used.
constexpr int saltBytes = 16;
constexpr int hashBytes = 32;

QByteArray derive(const QString& pin, const QByteArray& salt) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, pin.toLatin1(), salt,
                                              pinIterations, hashBytes);
}

std::optional<QByteArray> decoded(const QString& text, int bytes) {
    const auto result =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != bytes)
        return std::nullopt;
    return result.decoded;
}

bool sameDigest(const QByteArray& a, const QByteArray& b) {
    // A length mismatch starts the result at 1, so an equal prefix still fails. Differences are
    // ORed together without an early exit, so the time taken does not show where the first one
    // lies.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

bool isPinForm(const QString& pin) {
    return pin.size() == 4 && std::all_of(pin.begin(), pin.end(), [](QChar c) {
               return c >= QLatin1Char('0') && c <= QLatin1Char('9');
           });
}

PinHash hashPin(const QString& pin) {
    QByteArray salt(saltBytes, Qt::Uninitialized);
    for (char& byte : salt)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return {QString::fromLatin1(salt.toBase64()),
            QString::fromLatin1(derive(pin, salt).toBase64())};
}

bool checkPin(const QString& pin, const QString& salt, const QString& hash) {
    const std::optional<QByteArray> rawSalt = decoded(salt, saltBytes);
    const std::optional<QByteArray> rawHash = decoded(hash, hashBytes);
    if (!rawSalt || !rawHash || !isPinForm(pin))
        return false;
    return sameDigest(derive(pin, *rawSalt), *rawHash);
}

bool isPinHashForm(const QString& salt, const QString& hash) {
    // Both empty is the form of a member without a PIN. Otherwise 16 and 32 bytes make 24 and 44
    // base64 characters, both under 64.
    if (salt.isEmpty() && hash.isEmpty())
        return true;
    return salt.size() < 64 && hash.size() < 64 && decoded(salt, saltBytes) &&
           decoded(hash, hashBytes);
}
