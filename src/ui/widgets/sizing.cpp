// SPDX-License-Identifier: MIT
#include "ui/widgets/sizing.h"

#include <QResizeEvent>
#include <QStackedLayout>

// Keeps one content widget filling the layer and reports size changes. Both setContent() and a
// resize end in announce(), which hides content without an area and emits only when the sizing
// differs from the last one told.
SizingLayer::SizingLayer(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QStackedLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void SizingLayer::setContent(QWidget* content) {
    delete content_;
    content_ = content;
    layout()->addWidget(content);
    announce();
}

const SizingLayer* SizingLayer::of(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (auto* layer = qobject_cast<const SizingLayer*>(widget))
            return layer;
    return nullptr;
}

void SizingLayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    announce();
}

void SizingLayer::announce() {
    const Sizing now = sizing();
    // Done before the comparison, so that new content gets its visibility even when the sizing is
    // unchanged.
    if (content_)
        content_->setVisible(now.drawable());
    if (now == announced_)
        return;
    announced_ = now;
    emit sizingChanged(now);
}

Sizing sizingOf(const QWidget* widget) {
    if (auto* layer = SizingLayer::of(widget))
        return layer->sizing();
    return Sizing{widget->width(), widget->height(), widget->devicePixelRatioF()};
}
