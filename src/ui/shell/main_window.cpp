// SPDX-License-Identifier: MIT
#include "ui/shell/main_window.h"

#include "ui/page/console_services.h"
#include "ui/shell/caption_bar.h"
#include "ui/shell/frameless_resizer.h"
#include "ui/shell/window_shell.h"
#include "ui/widgets/banner_host.h"
#include "ui/widgets/sizing.h"

#include <QCloseEvent>
#include <QShortcut>
#include <QVBoxLayout>

MainWindow::MainWindow(const ConsoleServices& services, bool wall, QWidget* parent)
    : QWidget(parent)
    , banners_(new BannerHost(this, services.translator))
    , sizing_(new SizingLayer(this))
    , wall_(wall) {
    setWindowFlag(Qt::FramelessWindowHint);
    setMinimumSize(minimumWidth, minimumHeight);
    shell_ = new WindowShell(services, *banners_, wall);
    sizing_->setContent(shell_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sizing_);
    banners_->setTopInset(wall ? 0 : CaptionBar::barHeight);
    new FramelessResizer(this);

    // A frameless window gets no Alt+F4 from every window system: ask for the close here too.
    auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    altF4->setContext(Qt::WindowShortcut);
    connect(altF4, &QShortcut::activated, this, &MainWindow::closeFromKeyboard);
    connect(shell_, &WindowShell::closeConfirmed, this, &MainWindow::closeForGood);
}

MainWindow::~MainWindow() {
    delete banners_;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A wall holds nothing to lose: whoever closes it means it.
    if (closeConfirmed_ || wall_) {
        event->accept();
        return;
    }
    event->ignore();
    // Where the window system turns the same Alt+F4 into a close request of its own, that
    // request is the one the shortcut already asked; one key press, one question.
    if (event->spontaneous() && sinceKeyboardClose_.isValid() &&
        sinceKeyboardClose_.elapsed() < 250)
        return;
    shell_->onWindowClose();
}

void MainWindow::closeFromKeyboard() {
    sinceKeyboardClose_.start();
    close();
}

void MainWindow::closeForGood() {
    closeConfirmed_ = true;
    close();
}
