// SPDX-License-Identifier: MIT
#include "ui/shell/window_shell.h"

#include "i18n/translator.h"
#include "ui/page/console_services.h"
#include "ui/page/leave_guard.h"
#include "ui/shell/caption_bar.h"
#include "ui/shell/navigation_pane.h"
#include "ui/shell/page_factory.h"
#include "ui/widgets/banner_host.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/read_only_notice.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

WindowShell::WindowShell(const ConsoleServices& services, BannerHost& banners, bool wall,
                         QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , banners_(banners)
    , wall_(wall)
    , caption_(buildCaptionBar(services.translator, this))
    , pane_(new NavigationPane(services.translator, this))
    , pageArea_(new QWidget(this)) {
    pageArea_->setObjectName(QStringLiteral("PageArea"));
    pageArea_->setAttribute(Qt::WA_StyledBackground);
    auto* pageLayout = new QVBoxLayout(pageArea_);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(pane_);
    body->addWidget(pageArea_, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(caption_);
    // Under the caption and over every page, for as long as nothing can be saved.
    column->addWidget(new ReadOnlyNotice(services.database, services.translator, this));
    column->addLayout(body, 1);

    connect(pane_, &NavigationPane::itemChosen, this, &WindowShell::select);
    select(MonitoringPosition);
    caption_->setVisible(!wall_);
    pane_->setVisible(!wall_);
}

void WindowShell::select(int position) {
    // Choosing the entry on screen again keeps its page as it is (a half-filled form stays).
    if (position < 0 || position >= int(navItems.size()) || (position == selectedIndex_ && page_))
        return;
    if (wall_ && page_)
        return; // a wall display shows the monitoring screen, and only it
    if (const auto* guard = dynamic_cast<const LeaveGuard*>(page_.data())) {
        if (const QStringList unapplied = guard->unappliedChanges(); !unapplied.isEmpty()) {
            pane_->setSelected(selectedIndex_); // stays marked until the answer
            askBeforeLeaving(unapplied, position);
            return;
        }
    }
    showPage(position);
}

void WindowShell::askBeforeLeaving(const QStringList& unapplied, int position) {
    Translator& translator = services_.translator;
    auto* dialog = new ConfirmDialog(
        window(), translator.text(QStringLiteral("leave_unapplied")),
        translator.text(QStringLiteral("leave_unapplied_confirmation"),
                        {{QStringLiteral("sections"), unapplied.join(QStringLiteral(", "))}}),
        {DialogChoice::yes(translator.text(QStringLiteral("yes")),
                           [this, position] { showPage(position); }),
         DialogChoice::no(translator.text(QStringLiteral("no")), {}, true)});
    dialog->open();
}

void WindowShell::showPage(int position) {
    selectedIndex_ = position;
    pane_->setSelected(position);
    // Take the old page off screen before the new one exists, so that no banner meant for
    // the old page can land on the new one.
    banners_.leavePage();
    delete page_.data();
    const PageId id = banners_.enterPage();
    // Queued: the page that asks is destroyed by the change, and its handler is still running.
    const auto open = [this](NavPosition to) {
        QMetaObject::invokeMethod(
            this, [this, to] { select(to); }, Qt::QueuedConnection);
    };
    page_ = createPage(NavPosition(position),
                       PageContext{services_, PageRef{&banners_, id}, wall_, &banners_, open},
                       pageArea_);
    pageArea_->layout()->addWidget(page_);
    page_->show();
}

void WindowShell::onWindowClose() {
    Translator& translator = services_.translator;
    // Closing leaves the page too: changes not applied are named in the question.
    const auto* guard = dynamic_cast<const LeaveGuard*>(page_.data());
    const QStringList unapplied = guard ? guard->unappliedChanges() : QStringList();
    const QString question =
        unapplied.isEmpty()
            ? translator.text(QStringLiteral("close_confirmation"))
            : translator.text(QStringLiteral("close_unapplied_confirmation"),
                              {{QStringLiteral("sections"), unapplied.join(QStringLiteral(", "))}});
    auto* dialog = new ConfirmDialog(window(), translator.text(QStringLiteral("closing")), question,
                                     {DialogChoice::yes(translator.text(QStringLiteral("yes")),
                                                        [this] { emit closeConfirmed(); }),
                                      DialogChoice::no(translator.text(QStringLiteral("no")))});
    dialog->open();
}

void WindowShell::resizeEvent(QResizeEvent* event) {
    pane_->followWindowWidth(width());
    QWidget::resizeEvent(event);
}
