// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>
#include <vector>

class BannerWidget;
class QWidget;
class Translator;

/**
 * BannerHost: shows the core's banners over the window. Each page instance on screen gets a
 * fresh PageId; a banner asked for by a page that is no longer on screen is dropped silently.
 * Banners stay for their display time, slide in and out at the corner's edge, and stack per
 * corner with a fixed gap in the order they were shown. Their texts are looked up in the
 * language on screen when they are shown.
 */
class BannerHost : public QObject, public BannerPresenter {
    Q_OBJECT
public:
    struct Timing {
        std::chrono::milliseconds display{8000};
        std::chrono::milliseconds slide{400};
    };
    static constexpr int gap = 8;
    static constexpr int margin = 16;

    BannerHost(QWidget* window, const Translator& translator);
    ~BannerHost() override;

    void show(const Banner& banner, PageId page) override;
    void removeAll() override;
    std::optional<PageId> currentPage() const override { return current_; }

    /** A new page instance is going on screen; returns its id. */
    PageId enterPage();
    /** The page on screen is going away; until the next one, no banner is shown. */
    void leavePage() { current_.reset(); }

    /** Keeps top-corner banners below the caption bar. */
    void setTopInset(int inset);
    void setTiming(Timing timing) { timing_ = timing; }
    /** The banners on screen, oldest first. */
    std::vector<BannerWidget*> shownBanners() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<BannerWidget> widget;
        bool leaving = false;
    };

    void expire(BannerWidget* widget);
    void forget(BannerWidget* widget);
    void restack(bool animated);
    QPoint restingPlace(const BannerWidget& widget, int offset) const;
    QPoint outsidePlace(const BannerWidget& widget, QPoint resting) const;
    void slide(BannerWidget& widget, QPoint to, std::function<void()> done = {});

    QWidget* window_;
    const Translator& translator_;
    std::vector<Entry> entries_;
    std::optional<PageId> current_;
    PageId lastPage_ = 0;
    int topInset_ = 0;
    Timing timing_;
};
