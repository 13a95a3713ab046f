// SPDX-License-Identifier: MIT
#include "i18n/translation_file.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

// Turns a JSON file into a key-to-text table in stages: open, parse, check the root, copy the
// entries. Each stage returns its own failure at once, prefixed with the path, so a table comes
// back only when every value was a string.
Result<TranslationTable> readTranslationFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<TranslationTable>::failure(path + QStringLiteral(": ") + file.errorString());

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Result<TranslationTable>::failure(path + QStringLiteral(": ") +
                                                 parseError.errorString());
    if (!document.isObject())
        return Result<TranslationTable>::failure(path + QStringLiteral(": not a JSON object"));

    TranslationTable table;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Numbers, null and nested objects all end the load here: {"a":"x","b":3} fails naming b,
        // although a was already copied.
        if (!it.value().isString())
            return Result<TranslationTable>::failure(path + QStringLiteral(": the value of \"") +
                                                     it.key() + QStringLiteral("\" is not text"));
        table.insert(it.key(), it.value().toString());
    }
    return table;
}
