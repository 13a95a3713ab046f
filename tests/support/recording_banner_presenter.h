// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"

#include <optional>
#include <vector>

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

    std::optional<PageId> page = PageId{1};
    std::vector<Banner> banners;
    int removals = 0;
};
