// SPDX-License-Identifier: MIT
#pragma once

#include "ui/page/nav_items.h"

#include <QPointer>
#include <QWidget>

class BannerHost;
class CaptionBar;
class NavigationPane;
struct ConsoleServices;

/**
 * WindowShell: the window's content: caption bar, navigation pane and the selected page. Only
 * the selected page exists; choosing an entry destroys the page on screen (its timers and
 * forms with it) and creates the chosen one anew.
 */
class WindowShell : public QWidget {
    Q_OBJECT
public:
    /** `wall`: the monitoring screen alone, without caption and navigation, closing nothing. */
    WindowShell(const ConsoleServices& services, BannerHost& banners, bool wall = false,
                QWidget* parent = nullptr);
    bool isWall() const { return wall_; }

    int selectedIndex() const { return selectedIndex_; }
    /** Shows the page at `position`; a page with changes not applied asks first (LeaveGuard). */
    void select(int position);
    QWidget* currentPage() const { return page_; }
    CaptionBar* captionBar() const { return caption_; }
    NavigationPane* navigationPane() const { return pane_; }

    /** A request to close the window: ask first; only "yes" lets it go. */
    void onWindowClose();

signals:
    void closeConfirmed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void askBeforeLeaving(const QStringList& unapplied, int position);
    void showPage(int position);

    const ConsoleServices& services_;
    BannerHost& banners_;
    bool wall_;
    CaptionBar* caption_;
    NavigationPane* pane_;
    QWidget* pageArea_;
    QPointer<QWidget> page_;
    int selectedIndex_ = -1;
};
