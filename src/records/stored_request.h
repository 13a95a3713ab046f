// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

/**
 * The translation key of a request as calls store it: the three named meanings are stored in
 * Turkish ("Servis", "Hesap", "Çağrı") and shown through "service", "bill" and "call"; a
 * custom request is the operator's own text and has none.
 */
std::optional<QString> storedRequestKey(const QString& istek);
