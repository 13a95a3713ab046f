// SPDX-License-Identifier: MIT
#include "calls/take_outcome_banner.h"

#include "i18n/translation_keys.h"

std::optional<Banner> takeOutcomeBanner(const TakeAnswer& answer, const QString& owner) {
    const BannerText title{trKey("take_call")};
    switch (answer.outcome) {
    case TakeOutcome::TakenHere:
    case TakeOutcome::SentToOwner:
        return std::nullopt;
    case TakeOutcome::AlreadyTaken:
        return Banner{title,
                      {trKey("banner_take_already_taken"), {{QStringLiteral("name"), answer.by}}},
                      BannerKind::Info};
    case TakeOutcome::AlreadyClosed:
        return Banner{title, {trKey("banner_close_already_closed")}};
    case TakeOutcome::Refused:
        return Banner{title, {trKey("banner_take_refused")}, BannerKind::Warning};
    case TakeOutcome::OwnerAway:
        return Banner{title,
                      {trKey("banner_take_owner_away"), {{QStringLiteral("name"), owner}}},
                      BannerKind::Warning};
    case TakeOutcome::Failed:
        break;
    }
    return Banner{title, {trKey("banner_take_failed")}, BannerKind::Error};
}
