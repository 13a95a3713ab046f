// SPDX-License-Identifier: MIT
#include "records/stored_request.h"

#include "i18n/meaning_text.h"

std::optional<QString> storedRequestKey(const QString& istek) {
    // "cancel" is a key's meaning, never a call's request.
    std::optional<QString> key = fixedMeaningKey(istek);
    return key == QStringLiteral("cancel") ? std::nullopt : key;
}
