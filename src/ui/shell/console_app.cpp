// SPDX-License-Identifier: MIT
#include "ui/shell/console_app.h"

#include "core/navigator.h"
#include "i18n/translator.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/banner_host.h"
#include "ui/widgets/theme.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>

ConsoleApp::ConsoleApp(const ConsoleServices& services, bool wall)
    : services_(services)
    , translator_(services.translator)
    , wall_(wall) {
    qApp->setStyleSheet(theme::styleSheet());
    window_ = std::make_unique<MainWindow>(services_, wall);
    services_.navigator.attach(&window_->banners());
    followLocale();
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { followLocale(); });
}

ConsoleApp::~ConsoleApp() {
    if (services_.navigator.presenter() == &window_->banners())
        services_.navigator.attach(nullptr);
}

void ConsoleApp::show() {
    if (wall_) {
        // The whole screen even where no window manager runs (a display's bare X server).
        window_->setGeometry(window_->screen()->geometry());
        window_->showFullScreen();
        window_->activateWindow();
        return;
    }
    // Our layouts would size a first window by the height their wrapped texts need, which is
    // the minimum: open at the preferred size instead, within the screen.
    if (!window_->testAttribute(Qt::WA_Resized)) {
        const QRect screen = window_->screen()->availableGeometry();
        window_->resize(window_->sizeHint().boundedTo(screen.size() * 9 / 10));
    }
    if (window_->isMinimized())
        window_->showNormal();
    else
        window_->show();
    window_->raise();
    window_->activateWindow();
}

void ConsoleApp::followLocale() {
    const QLocale locale(translator_.currentLocale());
    QLocale::setDefault(locale);
    window_->setLocale(locale);
    const QString title = translator_.text(QStringLiteral("title"));
    QApplication::setApplicationDisplayName(title);
    window_->setWindowTitle(title);
}
