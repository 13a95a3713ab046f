// SPDX-License-Identifier: MIT
#include "recording_banner_presenter.h"

#include "i18n/banner_text.h"

// Keeps banners in the order shown and drops all of them while `page` is empty; titles() and
// messages() translate only when asked, so one recording can be read in several languages.
void RecordingBannerPresenter::show(const Banner& banner, PageId shownOn) {
    if (page && *page == shownOn)
        banners.push_back(banner);
}

QStringList RecordingBannerPresenter::titles(const Translator& translator) const {
    QStringList texts;
    for (const Banner& banner : banners)
        texts << translateBannerText(translator, banner.title);
    return texts;
}

QStringList RecordingBannerPresenter::messages(const Translator& translator) const {
    QStringList texts;
    for (const Banner& banner : banners)
        texts << translateBannerText(translator, banner.message);
    return texts;
}
