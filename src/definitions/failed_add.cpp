// SPDX-License-Identifier: MIT
#include "definitions/failed_add.h"

#include "core/console_log.h"
#include "i18n/translation_keys.h"

// Reports one error in two places: joined directly to linePrefix on the console, so the prefix
// must bring its own separator, and unprefixed as the banner's "reason".
void reportFailedAdd(const QString& linePrefix, const QString& messageKey, const QString& error,
                     PageRef page) {
    consolelog::line(linePrefix + error);
    page.show(Banner{{trKey("banner_addition")},
                     {messageKey, {{QStringLiteral("reason"), error}}},
                     BannerKind::Error,
                     BannerPlace::TopRight,
                     false});
}
