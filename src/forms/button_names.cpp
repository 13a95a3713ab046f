// SPDX-License-Identifier: MIT
#include "forms/button_names.h"

// Walks the list in order and returns the code of the first button whose name matches, passing
// over entries that carry `code` itself. Both names are trimmed before the comparison, so "Table 5
// " matches "table 5".
std::optional<QString> codeNamed(const std::vector<Row>& buttons, const QString& name,
                                 const QString& code) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const Row& button : buttons) {
        const QString buttonCode = button.value(QStringLiteral("btncode")).toString();
        const QString buttonName = button.value(QStringLiteral("btnadi")).toString().trimmed();
        if (buttonCode != code && buttonName.compare(wanted, Qt::CaseInsensitive) == 0)
            return buttonCode;
    }
    return std::nullopt;
}
