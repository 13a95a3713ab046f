// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QWidget>

class BannerHost;
class WindowShell;
class SizingLayer;
struct ConsoleServices;

/**
 * MainWindow: the console's one window, frameless with our own caption. Every request to
 * close it (caption button, Alt+F4, the window system) asks for confirmation first; only
 * "yes" closes it, which ends the program.
 *
 * As a wall display it shows the monitoring screen alone, without caption and navigation, and
 * no call can be closed from it. Like a kiosk it answers no key (Escape does nothing) and asks
 * nothing: the window manager or a signal closes it, and no question dims the calls meanwhile.
 */
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumWidth = 500;
    static constexpr int minimumHeight = 600;

    /** `services` must outlive the window. */
    explicit MainWindow(const ConsoleServices& services, bool wall = false,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    /** The size the window opens at when the window system leaves it to us. */
    QSize sizeHint() const override { return {1280, 800}; }

    WindowShell* shell() const { return shell_; }
    SizingLayer* sizingLayer() const { return sizing_; }
    BannerHost& banners() const { return *banners_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void closeForGood();
    void closeFromKeyboard();

    BannerHost* banners_;
    SizingLayer* sizing_;
    WindowShell* shell_;
    bool wall_;
    bool closeConfirmed_ = false;
    QElapsedTimer sinceKeyboardClose_;
};
