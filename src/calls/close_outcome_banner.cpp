// SPDX-License-Identifier: MIT
#include "calls/close_outcome_banner.h"

#include "i18n/translation_keys.h"

std::optional<Banner> closeOutcomeBanner(CloseOutcome outcome, const QString& owner) {
    // Only the owner-away text names the console; the other banners carry no arguments.
    const QHash<QString, QString> name{{QStringLiteral("name"), owner}};
    switch (outcome) {
    case CloseOutcome::ClosedHere:
    case CloseOutcome::SentToOwner:
        return std::nullopt;
    case CloseOutcome::AlreadyClosed:
        return Banner{{trKey("close_call")}, {trKey("banner_close_already_closed")}};
    case CloseOutcome::Refused:
        return Banner{{trKey("close_call")}, {trKey("banner_close_refused")}, BannerKind::Warning};
    case CloseOutcome::OwnerAway:
        return Banner{
            {trKey("close_call")}, {trKey("banner_close_owner_away"), name}, BannerKind::Warning};
    // Failed leaves the switch for the error banner at the end, so every path returns a value.
    // With no default label, compilers can warn when a new outcome is left unhandled.
    case CloseOutcome::Failed:
        break;
    }
    return Banner{{trKey("close_call")}, {trKey("banner_close_failed")}, BannerKind::Error};
}
