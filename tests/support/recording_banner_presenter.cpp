// SPDX-License-Identifier: MIT
#include "recording_banner_presenter.h"

void RecordingBannerPresenter::show(const Banner& banner, PageId shownOn) {
    if (page && *page == shownOn)
        banners.push_back(banner);
}
