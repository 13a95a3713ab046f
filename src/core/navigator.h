// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"

#include <optional>

/**
 * Navigator: where code without a page of its own shows banners. The window attaches its
 * banner host once it exists; until then there is no context and nothing is shown.
 */
class Navigator {
public:
    void attach(BannerPresenter* presenter) { presenter_ = presenter; }
    BannerPresenter* presenter() const { return presenter_; }
    /** The page on screen, as a PageRef; none while no window or no page exists. */
    std::optional<PageRef> context() const;

private:
    BannerPresenter* presenter_ = nullptr;
};
