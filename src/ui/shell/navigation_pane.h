// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "ui/page/nav_items.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>

#include <vector>

class Translator;

/** One navigation entry: icon and, in the open pane, its label; white on the pane's blue. */
class NavButton : public QAbstractButton {
    Q_OBJECT
public:
    NavButton(const NavItem& item, QWidget* parent);

    const NavItem& item() const { return item_; }
    void setCompact(bool compact);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& icon();

    const NavItem& item_;
    bool compact_ = false;
    QPixmap icon_; // drawn once per pixel ratio: a repaint must not read the icon file again
};

/**
 * NavigationPane: the seven entries, settings in the footer below a separator. It is open
 * (icons and labels) on wide windows and compact (icons only) on narrow ones.
 */
class NavigationPane : public QWidget {
    Q_OBJECT
public:
    static constexpr int openWidth = 320;
    static constexpr int compactWidth = 50;
    /** Window widths from which the pane stays open. */
    static constexpr int openFromWindowWidth = 1008;

    explicit NavigationPane(Translator& translator, QWidget* parent = nullptr);

    void setSelected(int position);
    int selected() const { return selected_; }
    /** Open or compact, as the window's width asks. */
    void followWindowWidth(int windowWidth);
    bool isCompact() const { return compact_; }
    /** The entry of a position; the pane's order is not the positions' (see navItems). */
    NavButton* button(int position) const;

signals:
    void itemChosen(int position);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    Translator& translator_;
    std::vector<NavButton*> buttons_;
    int selected_ = -1;
    bool compact_ = false;
    Subscription localeSubscription_;
};
