// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

enum class BannerKind { Success, Info, Warning, Error };
enum class BannerPlace { TopRight, BottomLeft };
/** What raised a banner: a guest's press, of which a burst brings many, or anything else. */
enum class BannerCause { Other, Press };

/**
 * A text of a banner as the core asks for it: a translation key and the values of its
 * placeholders, looked up in the language on screen when the banner is shown. A value in
 * `keyArgs` is a translation key itself (a stored request "Servis" shows as its "service").
 */
struct BannerText {
    QString key;
    QHash<QString, QString> args = {};
    QHash<QString, QString> keyArgs = {};

    bool operator==(const BannerText&) const = default;
};

/** One notification banner as the core asks for it; how it looks is the presenter's. */
struct Banner {
    BannerText title;
    BannerText message;
    BannerKind kind = BannerKind::Info;
    BannerPlace place = BannerPlace::TopRight;
    bool dark = false;
    BannerCause cause = BannerCause::Other;

    bool operator==(const Banner&) const = default;
};

/** Identifies one page instance on screen; a new instance of the same page gets a new id. */
using PageId = std::uint64_t;

/**
 * BannerPresenter: the banner seam. The window's banner host implements it; tests record.
 * show() is ignored unless `page` is still the page on screen.
 */
class BannerPresenter {
public:
    virtual ~BannerPresenter() = default;
    virtual void show(const Banner& banner, PageId page) = 0;
    virtual void removeAll() = 0;
    /** The page currently on screen, or none while no page exists (no window yet). */
    virtual std::optional<PageId> currentPage() const = 0;
};

/**
 * The page that asked for an operation, as the core sees it: where its banners go. A default
 * PageRef has no presenter, so nothing is shown through it.
 */
struct PageRef {
    BannerPresenter* presenter = nullptr;
    PageId page = 0;

    void show(const Banner& banner) const {
        if (presenter)
            presenter->show(banner, page);
    }
};
