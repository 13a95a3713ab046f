// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"

#include <QStringList>

#include <optional>
#include <vector>

class Translator;

/**
 * RecordingBannerPresenter: a BannerPresenter for tests. Keeps every banner shown on the
 * current page (and drops those for another page, as the real host does), and counts removals.
 */
class RecordingBannerPresenter : public BannerPresenter {
public:
    void show(const Banner& banner, PageId page) override;
    void removeAll() override { ++removals; }
    std::optional<PageId> currentPage() const override { return page; }

    /** The PageRef of the page on screen. */
    PageRef ref() { return PageRef{this, page.value_or(0)}; }

    /** The titles and the messages of the banners kept, as `translator` shows them. */
    QStringList titles(const Translator& translator) const;
    QStringList messages(const Translator& translator) const;

    std::optional<PageId> page = PageId{1};
    std::vector<Banner> banners;
    int removals = 0;
};
