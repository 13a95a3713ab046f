// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

/**
 * The translation key of a request as calls store it: the three named meanings are stored in
 * Turkish ("Servis", "Hesap", "Çağrı") and shown through "service", "bill" and "call"; a
 * custom request is the operator's own text and has none. The words are those of
 * fixedMeaningKey() (i18n/meaning_text.h), less "cancel", which is never a call's request.
 */
std::optional<QString> storedRequestKey(const QString& istek);
