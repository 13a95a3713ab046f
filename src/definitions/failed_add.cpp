// SPDX-License-Identifier: MIT
#include "definitions/failed_add.h"

#include "core/console_log.h"

void reportFailedAdd(const QString& linePrefix, const QString& error, PageRef page) {
    consolelog::line(linePrefix + error);
    page.show(Banner{QStringLiteral("Ekleme İşlemi"), linePrefix + error, BannerKind::Error,
                     BannerPlace::TopRight, false});
}
