// SPDX-License-Identifier: MIT
#include "storage/row_text.h"

#include <QStringList>

// Formats query rows for the console, rowsText() by joining what rowText() gives. Values are not
// quoted, so the text "null" looks like a NULL; an empty row gives {} and no rows give [].
QString rowText(const Row& row) {
    QStringList fields;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        const QString value = it.value().isValid() ? it.value().toString() : QStringLiteral("null");
        fields << it.key() + QStringLiteral(": ") + value;
    }
    return QLatin1Char('{') + fields.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString rowsText(const Rows& rows) {
    QStringList texts;
    for (const Row& row : rows)
        texts << rowText(row);
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}
