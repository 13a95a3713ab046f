// SPDX-License-Identifier: MIT
#pragma once

#include "i18n/translator.h"

#include <QTest>

#include <memory>

/** A translator with `locale`'s file loaded, to read recorded banners in that language. */
inline std::unique_ptr<Translator> translatorFor(const QString& locale) {
    auto translator = std::make_unique<Translator>();
    if (!translator->load(locale))
        qFatal("cannot load the %s translations", qPrintable(locale));
    return translator;
}
