// SPDX-License-Identifier: MIT
#include "ui/widgets/key_text.h"

#include "i18n/translator.h"
#include "records/transmitter_keys.h"

// Looks the pattern up among the transmitter keys and translates the label key found; a pattern
// without a match is returned untranslated.
QString keyText(const Translator& translator, const QString& pattern) {
    const TransmitterKey* key = keyPressedBy(pattern);
    return key ? translator.text(QString::fromLatin1(key->labelKey)) : pattern;
}
