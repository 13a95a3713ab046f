// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>
#include <vector>

class BannerWidget;
class QLabel;
class QWidget;
class Translator;

/**
 * BannerHost: shows the core's banners over the window. Each page instance on screen gets a
 * fresh PageId; a banner asked for by a page that is no longer on screen is dropped silently.
 * Banners stay for their display time, slide in and out at the corner's edge, and stack per
 * corner with a fixed gap in the order they were shown. Their texts are looked up in the
 * language on screen when they are shown.
 *
 * A page may keep a strip free of its own content for them (the monitoring screen keeps one
 * above its cards): while that strip is on screen every banner lies in it, side by side, the
 * newest at the right, cut to the strip's height. What the strip cannot hold, and every press
 * banner past the newest three, folds into one "and N more" at its left end.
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
    /** Press banners shown at once in a strip; older ones fold. */
    static constexpr int pressesShown = 3;
    /** The narrowest a banner in a strip is drawn. */
    static constexpr int stripBannerWidth = 240;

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
    /**
     * From now on banners lie in `strip` (a widget of the window that nothing else draws
     * over) while it is visible; none, or the strip's end, gives them their corners back.
     */
    void setStrip(QWidget* strip);
    /** The height a strip needs for one row of banners. */
    static int stripHeight();
    /** The banners on screen, oldest first; folded ones are not on screen. */
    std::vector<BannerWidget*> shownBanners() const;
    /** How many banners the "and N more" of the strip stands for; 0 when it is not shown. */
    int foldedCount() const { return folded_; }
    /** The strip's "and N more", while it is shown; else none. */
    QWidget* foldLabel() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<BannerWidget> widget;
        bool leaving = false;
        bool folded = false; // in a strip, behind its "and N more"
    };

    void expire(BannerWidget* widget);
    void forget(BannerWidget* widget);
    void restack(bool animated);
    bool inStrip() const;
    void restackInStrip(bool animated);
    std::vector<BannerWidget*> stripChoice(int room) const;
    void showFold(int count, int right);
    void place(BannerWidget& widget, QPoint target, bool animated);
    QPoint restingPlace(const BannerWidget& widget, int offset) const;
    QPoint outsidePlace(const BannerWidget& widget, QPoint resting) const;
    void slide(BannerWidget& widget, QPoint to, std::function<void()> done = {});

    QWidget* window_;
    const Translator& translator_;
    std::vector<Entry> entries_;
    std::optional<PageId> current_;
    QPointer<QWidget> strip_;
    QPointer<QLabel> fold_;
    int folded_ = 0;
    PageId lastPage_ = 0;
    int topInset_ = 0;
    Timing timing_;
};
