// SPDX-License-Identifier: MIT
#include "i18n/banner_text.h"

#include "i18n/translator.h"

// Translates the values of keyArgs first and lays them over the plain args, where they win on a
// shared name, then fills the main text.
QString translateBannerText(const Translator& translator, const BannerText& text) {
    if (text.key.isEmpty())
        return {}; // a banner without a message
    QHash<QString, QString> args = text.args;
    for (auto arg = text.keyArgs.constBegin(); arg != text.keyArgs.constEnd(); ++arg)
        args.insert(arg.key(), translator.text(arg.value()));
    return translator.text(text.key, args);
}
