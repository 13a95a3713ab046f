// SPDX-License-Identifier: MIT
#include "records/stored_request.h"

#include <array>
#include <utility>

std::optional<QString> storedRequestKey(const QString& istek) {
    static const std::array<std::pair<QString, QString>, 3> named{{
        {QStringLiteral("Servis"), QStringLiteral("service")},
        {QStringLiteral("Hesap"), QStringLiteral("bill")},
        {QStringLiteral("Çağrı"), QStringLiteral("call")},
    }};
    // The comparison is exact, letter case included: "Servis" gives "service", while "servis"
    // finds no key and so counts as the operator's own text.
    for (const auto& [stored, key] : named)
        if (stored == istek)
            return key;
    return std::nullopt;
}
