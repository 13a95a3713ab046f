// SPDX-License-Identifier: MIT
#include "i18n/meaning_text.h"

#include "i18n/translation_keys.h"
#include "i18n/translator.h"

#include <array>
#include <utility>

namespace {

// Matches a stored word against a fixed table and translates the key found; unmatched text passes
// through unchanged. The match is exact, so "servis" counts as custom. ShownMeanings runs the same
// lookup for the whole table at construction and needs no translator afterwards.
const std::array<std::pair<QString, const char*>, 4>& fixedMeanings() {
    static const std::array<std::pair<QString, const char*>, 4> meanings{{
        {QStringLiteral("Servis"), trKey("service")},
        {QStringLiteral("Hesap"), trKey("bill")},
        {QStringLiteral("Çağrı"), trKey("call")},
        {QStringLiteral("cancel"), trKey("cancel")},
    }};
    return meanings;
}

} // namespace

std::optional<QString> fixedMeaningKey(const QString& stored) {
    for (const auto& [word, key] : fixedMeanings())
        if (word == stored)
            return QString::fromLatin1(key);
    return std::nullopt;
}

QString shownMeaning(const Translator& translator, const QString& stored) {
    const std::optional<QString> key = fixedMeaningKey(stored);
    return key ? translator.text(*key) : stored;
}

ShownMeanings::ShownMeanings(const Translator& translator) {
    // The copy does not follow a later change of language; a new object is needed for that.
    for (const auto& meaning : fixedMeanings())
        shown_.insert(meaning.first, shownMeaning(translator, meaning.first));
}
