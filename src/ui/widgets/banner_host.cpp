// SPDX-License-Identifier: MIT
#include "ui/widgets/banner_host.h"

#include "i18n/banner_text.h"
#include "ui/widgets/banner_widget.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

QEasingCurve easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

BannerHost::BannerHost(QWidget* window, const Translator& translator)
    : window_(window)
    , translator_(translator) {
    window_->installEventFilter(this);
}

BannerHost::~BannerHost() {
    removeAll();
}

PageId BannerHost::enterPage() {
    current_ = ++lastPage_;
    return *current_;
}

void BannerHost::setTopInset(int inset) {
    topInset_ = inset;
    restack(false);
}

void BannerHost::show(const Banner& banner, PageId page) {
    if (current_ != page)
        return;
    auto* widget =
        new BannerWidget(banner, translateBannerText(translator_, banner.title),
                         translateBannerText(translator_, banner.message), page, window_);
    entries_.push_back({widget, false});
    restack(true);
    if (!entries_.back().folded) {
        const QPoint resting = widget->pos();
        widget->move(outsidePlace(*widget, resting));
        widget->show();
        widget->raise();
        slide(*widget, resting);
    }
    QTimer::singleShot(timing_.display, widget, [this, widget] { expire(widget); });
}

void BannerHost::removeAll() {
    for (Entry& entry : std::exchange(entries_, {}))
        delete entry.widget.data();
    restack(false);
}

std::vector<BannerWidget*> BannerHost::shownBanners() const {
    std::vector<BannerWidget*> shown;
    for (const Entry& entry : entries_)
        if (entry.widget && !entry.folded)
            shown.push_back(entry.widget);
    return shown;
}

void BannerHost::expire(BannerWidget* widget) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [widget](const Entry& e) { return e.widget == widget; });
    if (it == entries_.end() || it->leaving)
        return;
    it->leaving = true;
    if (it->folded)
        return forget(widget);
    slide(*widget, outsidePlace(*widget, widget->pos()), [this, widget] { forget(widget); });
}

void BannerHost::forget(BannerWidget* widget) {
    std::erase_if(entries_, [widget](const Entry& e) { return e.widget == widget; });
    widget->deleteLater();
    restack(true);
}

void BannerHost::restack(bool animated) {
    if (inStrip())
        return restackInStrip(animated);
    showFold(0, 0);
    int topOffset = 0;
    int bottomOffset = 0;
    for (Entry& entry : entries_) {
        BannerWidget* widget = entry.widget;
        if (!widget || entry.leaving)
            continue;
        if (widget->width() != BannerWidget::bannerWidth || entry.folded)
            widget->fitTo(BannerWidget::bannerWidth); // back from a strip
        int& offset = widget->banner().place == BannerPlace::TopRight ? topOffset : bottomOffset;
        const QPoint target = restingPlace(*widget, offset);
        offset += widget->height() + gap;
        if (std::exchange(entry.folded, false)) {
            widget->move(target);
            widget->show();
        } else {
            place(*widget, target, animated);
        }
    }
}

void BannerHost::place(BannerWidget& widget, QPoint target, bool animated) {
    if (!widget.isVisible())
        widget.move(target); // not slid in yet: show() starts its slide from here
    else if (animated)
        slide(widget, target);
    else
        widget.move(target);
}

QPoint BannerHost::restingPlace(const BannerWidget& widget, int offset) const {
    if (widget.banner().place == BannerPlace::TopRight)
        return {window_->width() - margin - widget.width(), topInset_ + margin + offset};
    return {margin, window_->height() - margin - widget.height() - offset};
}

QPoint BannerHost::outsidePlace(const BannerWidget& widget, QPoint resting) const {
    if (widget.banner().place == BannerPlace::TopRight || inStrip())
        return {window_->width(), resting.y()};
    return {-widget.width(), resting.y()};
}

void BannerHost::slide(BannerWidget& widget, QPoint to, std::function<void()> done) {
    // A new slide replaces one still running, unless that one already goes there: a restack
    // must not restart a banner's slide-in.
    for (auto* running : widget.findChildren<QPropertyAnimation*>()) {
        if (running->state() != QAbstractAnimation::Running)
            continue;
        if (running->endValue().toPoint() == to && !done)
            return;
        running->stop();
    }
    if (widget.pos() == to && !done)
        return;
    auto* animation = new QPropertyAnimation(&widget, "pos", &widget);
    animation->setDuration(int(timing_.slide.count()));
    animation->setEasingCurve(easeInOut());
    animation->setEndValue(to);
    if (done)
        connect(animation, &QPropertyAnimation::finished, this, std::move(done));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool BannerHost::eventFilter(QObject* watched, QEvent* event) {
    const bool strip = watched == strip_ && watched;
    if ((watched == window_ && event->type() == QEvent::Resize) ||
        (strip && (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                   event->type() == QEvent::Show || event->type() == QEvent::Hide)))
        restack(false);
    return QObject::eventFilter(watched, event);
}
