// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/**
 * A staff member's PIN: four digits, kept only as PBKDF2-HMAC-SHA256 of a salt of its own (16
 * bytes from the system's random source) over `pinIterations` rounds, both as base64. Four
 * digits are few: the slow hash and the salt make each guess cost, they do not make the PIN
 * strong, so its hash is shared with the venue's consoles only and its checks are limited
 * where a guess can be made (the phones' sign-in).
 */
struct PinHash {
    QString salt;
    QString hash;
};

constexpr int pinIterations = 30000;

/** Exactly four ASCII digits. */
bool isPinForm(const QString& pin);
/** A new salt and the PIN's hash under it. */
PinHash hashPin(const QString& pin);
/** Whether `pin` is the one hashed; compared in constant time, false for a malformed pair. */
bool checkPin(const QString& pin, const QString& salt, const QString& hash);
/** Whether a salt and hash have the form hashPin gives (a peer's row is checked with it). */
bool isPinHashForm(const QString& salt, const QString& hash);
