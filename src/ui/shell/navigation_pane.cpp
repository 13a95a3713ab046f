// SPDX-License-Identifier: MIT
#include "ui/shell/navigation_pane.h"

#include "i18n/translator.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/theme.h"

#include <QFrame>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Draws a column of checkable entries beside the content and reports which one the user chooses.
// Each NavButton paints itself; NavigationPane keeps the one selection in selected_, decides
// between the compact and the open width, and passes that on to the buttons. Choosing an entry
// runs from the button's toggled signal through setSelected to itemChosen, whereas setSelected
// called from outside marks an entry without emitting itemChosen.
constexpr int itemHeight = 44;
constexpr int navIconSize = 20;
// Centres the icon in the compact width. The open pane uses the same offset, so icons do not shift
// when the width changes.
constexpr int iconLeft = (NavigationPane::compactWidth - navIconSize) / 2;

QFont labelFont() {
    QFont font;
    font.setPixelSize(15);
    return font;
}

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 64);"));
    return line;
}

} // namespace

NavButton::NavButton(const NavItem& item, QWidget* parent)
    : QAbstractButton(parent)
    , item_(item) {
    // Hover events make Qt repaint on entering and leaving; paint reads underMouse().
    setAttribute(Qt::WA_Hover);
    setCheckable(true);
    // The buttons do not exclude one another; setSelected is what keeps a single entry marked.
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(itemHeight);
}

void NavButton::setCompact(bool compact) {
    compact_ = compact;
    // The tooltip stands in for the label, which is not painted when compact. It copies text(), so
    // this must run again after each change of text.
    setToolTip(compact ? text() : QString());
    update();
}

QSize NavButton::sizeHint() const {
    return {compact_ ? NavigationPane::compactWidth : NavigationPane::openWidth, itemHeight};
}

// Renders the pixmap on first use and again when the pixel ratio changes, as on a move to a screen
// with another scale.
const QPixmap& NavButton::icon() {
    const qreal ratio = devicePixelRatioF();
    if (icon_.isNull() || icon_.devicePixelRatio() != ratio)
        icon_ = icons::render(item_.glyph, QString::fromLatin1(item_.iconFile), navIconSize, ratio);
    return icon_;
}

void NavButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = QRectF(rect()).adjusted(4, 2, -4, -2);
    if (isChecked() || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, isChecked() ? 0x2E : 0x18));
        painter.drawRoundedRect(plate, 4, 4);
    }
    if (isChecked()) {
        // No outline is drawn here because the pen was already removed above: a checked button
        // always passes through that block first.
        painter.setBrush(Qt::white); // the pane's highlight
        painter.drawRoundedRect(QRectF(plate.left(), plate.center().y() - 8, 3, 16), 1.5, 1.5);
    }
    const int iconTop = (height() - navIconSize) / 2;
    painter.drawPixmap(iconLeft, iconTop, icon());
    if (compact_)
        return;
    painter.setPen(Qt::white);
    painter.setFont(labelFont());
    // The box begins 4 pixels after the compact width and, with 12 taken off, ends 8 pixels before
    // the right edge; longer labels are elided to fit.
    const QRect labelBox(NavigationPane::compactWidth + 4, 0,
                         width() - NavigationPane::compactWidth - 12, height());
    painter.drawText(
        labelBox, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(labelFont()).elidedText(text(), Qt::ElideRight, labelBox.width()));
}

NavigationPane::NavigationPane(Translator& translator, QWidget* parent)
    : QWidget(parent)
    , translator_(translator) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(2);
    // The handlers keep a reference to the item, so it must be an entry of navItems itself and not
    // a temporary copy.
    auto addButton = [this, column](const NavItem& item) {
        auto* button = new NavButton(item, this);
        // A screen reader's "Toggle" checks an entry without a click: it chooses it all the same.
        connect(button, &QAbstractButton::toggled, this, [this, &item](bool on) {
            if (on && item.position != selected_) {
                // Selecting first means that a listener of itemChosen already finds the new entry
                // marked.
                setSelected(item.position);
                emit itemChosen(item.position);
            }
        });
        // A click on the entry shown unchecks it: it stays marked.
        connect(button, &QAbstractButton::clicked, this, [this, &item] {
            if (item.position == selected_)
                setSelected(selected_);
        });
        column->addWidget(button);
        buttons_.push_back(button);
    };
    for (const NavItem& item : navItems)
        if (!item.inFooter)
            addButton(item);
    column->addStretch(1);
    column->addWidget(separator(this));
    for (const NavItem& item : navItems)
        if (item.inFooter)
            addButton(item);
    retranslate();
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    followWindowWidth(openFromWindowWidth);
}

// Searches by position, since buttons_ holds the footer entries last whatever their positions are;
// null if no entry has it.
NavButton* NavigationPane::button(int position) const {
    for (NavButton* button : buttons_) {
        if (button->item().position == position)
            return button;
    }
    return nullptr;
}

void NavigationPane::setSelected(int position) {
    // Stored before the buttons change: setChecked emits toggled at once, and the handler stays
    // quiet only because the position already equals selected_. Set afterwards, it would call back
    // into setSelected and emit itemChosen.
    selected_ = position;
    for (NavButton* button : buttons_)
        button->setChecked(button->item().position == position);
}

void NavigationPane::followWindowWidth(int windowWidth) {
    // A width exactly at the limit counts as open, which is why the constructor passes the limit
    // itself to start open.
    compact_ = windowWidth < openFromWindowWidth;
    setFixedWidth(compact_ ? compactWidth : openWidth);
    for (NavButton* button : buttons_)
        button->setCompact(compact_);
}

void NavigationPane::retranslate() {
    for (NavButton* button : buttons_) {
        button->setText(navLabel(translator_, button->item().position));
        // Called with the mode unchanged, to renew the tooltip from the new text.
        button->setCompact(compact_);
    }
}

void NavigationPane::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), theme::paneBlue);
}
