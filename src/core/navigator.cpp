// SPDX-License-Identifier: MIT
#include "core/navigator.h"

// The page is asked of the presenter on each call, so the result names the one current then.
std::optional<PageRef> Navigator::context() const {
    if (!presenter_)
        return std::nullopt;
    const std::optional<PageId> page = presenter_->currentPage();
    if (!page)
        return std::nullopt;
    return PageRef{presenter_, *page};
}
