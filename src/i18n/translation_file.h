// SPDX-License-Identifier: MIT
#pragma once

#include "core/result.h"

#include <QHash>
#include <QString>

/** The texts of one language: translation key to text. */
using TranslationTable = QHash<QString, QString>;

/**
 * Reads a language file: one JSON object (UTF-8) from key to text. Fails, with a reason that
 * names the file, when it cannot be read, is not a JSON object or holds a value that is not
 * text; a partly usable file is refused whole so that a broken install is noticed at once.
 */
Result<TranslationTable> readTranslationFile(const QString& path);
