// SPDX-License-Identifier: MIT
// BannerHost: the banners of a page that keeps a strip free for them, side by side in it.
#include "i18n/translator.h"
#include "ui/widgets/banner_host.h"
#include "ui/widgets/banner_widget.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

// Above and below the banners inside the strip.
constexpr int stripPadding = 8;

// Looks up the phrase with the count as text. foldRoom and showFold both use it, so the width
// reserved and the label drawn come from the same phrase.
QString foldText(const Translator& translator, int count) {
    return translator.text(QStringLiteral("banner_more"),
                           {{QStringLiteral("count"), QString::number(count)}});
}

QFont foldFont() {
    QFont font;
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    return font;
}

// What the fold takes of the strip's width, the gap before the banners included.
int foldRoom(const Translator& translator) {
    // Measured with a fixed count of 99, so the room kept does not change with the real count, and
    // stripChoice and restackInStrip take off the same amount. The extra 16 pixels hold the gap
    // before the banners.
    return QFontMetrics(foldFont()).horizontalAdvance(foldText(translator, 99)) + 2 * 8;
}

} // namespace

// The filter comes off the old strip before the pointer changes, or this host would go on
// receiving that strip's events. A strip already destroyed reads as null here and is skipped. The
// restack comes last, so it works with the new strip.
void BannerHost::setStrip(QWidget* strip) {
    if (strip_)
        strip_->removeEventFilter(this);
    strip_ = strip;
    if (strip)
        strip->installEventFilter(this);
    restack(false);
}

// restackInStrip takes the same padding off again, so a strip of exactly this height leaves its
// banners compactHeight().
int BannerHost::stripHeight() {
    return BannerWidget::compactHeight() + 2 * stripPadding;
}

// The window test matters as much as visibility: restackInStrip maps the strip's position to
// window_, which works only for a widget inside that window.
bool BannerHost::inStrip() const {
    return strip_ && strip_->isVisible() && strip_->window() == window_;
}

QWidget* BannerHost::foldLabel() const {
    return fold_ && fold_->isVisible() ? fold_.data() : nullptr;
}

// The banners the strip shows, newest first: no more than fit in `room` and the newest three
// presses, keeping room for the fold when something is left out.
std::vector<BannerWidget*> BannerHost::stripChoice(int room) const {
    const auto choose = [this](int places) {
        std::vector<BannerWidget*> chosen;
        int presses = 0;
        // Goes from the newest entry to the oldest. A press past the limit uses up no place, so an
        // older banner of another cause can still take it: with four places and four presses newer
        // than one other banner, three presses and that other banner are chosen.
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (!it->widget || it->leaving || int(chosen.size()) == places)
                continue;
            const bool press = it->widget->banner().cause == BannerCause::Press;
            if (press && presses == pressesShown)
                continue;
            presses += press ? 1 : 0;
            chosen.push_back(it->widget);
        }
        return chosen;
    };
    const auto places = [](int width) {
        // n banners need n widths but only n - 1 gaps, so one gap is added before dividing: 736
        // gives 744 / 248 = 3 places, 735 gives 2. At least one place is given, however narrow the
        // strip.
        return std::max(1, (width + gap) / (stripBannerWidth + gap));
    };
    const int live = int(std::count_if(entries_.begin(), entries_.end(),
                                       [](const Entry& e) { return e.widget && !e.leaving; }));
    std::vector<BannerWidget*> chosen = choose(places(room));
    // The fold's room is given up only when something is left out. The second choice can then be
    // shorter than the first: if the fold took 100 of 736 pixels, three places would become two.
    if (int(chosen.size()) == live)
        return chosen;
    return choose(places(room - foldRoom(translator_)));
}

void BannerHost::restackInStrip(bool animated) {
    const QRect area(strip_->mapTo(window_, QPoint(0, 0)), strip_->size());
    const int room = area.width() - 2 * margin;
    const std::vector<BannerWidget*> chosen = stripChoice(room);
    const int count = std::max<int>(1, int(chosen.size()));
    const bool folds = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.widget && !e.leaving &&
               std::find(chosen.begin(), chosen.end(), e.widget) == chosen.end();
    });
    const int free = room - (folds ? foldRoom(translator_) : 0) - (count - 1) * gap;
    // Three banners without a fold in a room of 736 leave 720 free, so 240 each; two would get 364
    // and are held at bannerWidth. count is at least 1, so an empty strip does not divide by zero.
    const int width = std::min(BannerWidget::bannerWidth, free / count);
    const int height = area.height() - 2 * stripPadding;
    // QRect::right() is the last pixel inside the area, hence the + 1 to reach its edge.
    int right = area.right() + 1 - margin;
    int folded = 0;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        BannerWidget* widget = it->widget;
        if (!widget || it->leaving)
            continue;
        if (std::find(chosen.begin(), chosen.end(), widget) == chosen.end()) {
            widget->hide();
            it->folded = true;
            ++folded;
            continue;
        }
        // Refitting throws away the banner's drawn image, so it is done only when the width
        // differs or the banner is too tall.
        if (widget->width() != width || widget->height() > height)
            widget->fitTo(width, height);
        const QPoint target(right - width, area.top() + stripPadding);
        right -= width + gap;
        // A banner coming back from the fold is moved while still hidden, so it appears in its
        // place instead of sliding from an outdated one.
        if (std::exchange(it->folded, false)) {
            widget->move(target);
            widget->show();
        } else {
            place(*widget, target, animated);
        }
    }
    showFold(folded, right);
}

// The "and N more" of `count` banners, its right edge at `right`; none when `count` is 0.
void BannerHost::showFold(int count, int right) {
    folded_ = count;
    if (count == 0) {
        if (fold_)
            fold_->hide();
        return;
    }
    if (!fold_) {
        fold_ = new QLabel(window_);
        fold_->setObjectName(QStringLiteral("BannerFold"));
        fold_->setAttribute(Qt::WA_TransparentForMouseEvents);
        fold_->setFont(foldFont());
    }
    // The text has to be set before the size is adjusted, and the size before the move, which uses
    // the label's width to put its right edge at `right`.
    fold_->setText(foldText(translator_, count));
    fold_->setAccessibleName(fold_->text());
    fold_->adjustSize();
    const QRect area(strip_->mapTo(window_, QPoint(0, 0)), strip_->size());
    fold_->move(std::max(area.left() + margin, right - fold_->width()),
                area.top() + (area.height() - fold_->height()) / 2);
    fold_->show();
    fold_->raise();
}
