// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QWebSocket>

#include <memory>

/**
 * HeadlessBrowser: Debian's chromium, headless, with a profile of its own, driven over its
 * DevTools protocol (a WebSocket) from the test: open a page, run script in it, take a
 * screenshot. Started and ended by the test (its own process, ended by its own handle).
 */
class HeadlessBrowser {
public:
    HeadlessBrowser();
    ~HeadlessBrowser();
    HeadlessBrowser(const HeadlessBrowser&) = delete;
    HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

    /** Starts chromium and attaches to its first tab; "" or why not. */
    QString start();
    /** A phone's screen: width and height in CSS pixels, touch, a phone's pixel ratio. */
    bool emulatePhone(int width, int height);
    bool open(const QString& url);
    /** The value of a script expression (promises awaited); undefined on failure. */
    QJsonValue evaluate(const QString& expression, int timeoutMs = 5000);
    /** Polls the expression until it is true; false after `timeoutMs`. */
    bool waitFor(const QString& expression, int timeoutMs = 5000);
    /** Freezes the page as a phone does with a page in the background, or lets it run again. */
    bool setFrozen(bool frozen);
    /** A PNG of the viewport. */
    QByteArray screenshot();
    QString lastError() const { return error_; }

private:
    QJsonObject call(const QString& method, const QJsonObject& params, int timeoutMs = 5000);

    QTemporaryDir profile_;
    std::unique_ptr<QProcess> process_;
    QWebSocket devtools_;
    int nextId_ = 1;
    QString error_;
};

/** The chromium binary: $CALLCONSOLE_CHROMIUM, else /usr/bin/chromium; empty when absent. */
QString chromiumBinary();
