// SPDX-License-Identifier: MIT
#pragma once

#include "core/console_log.h"

#include <QStringList>

/** ConsoleCapture: collects the console log's lines while it lives. */
class ConsoleCapture {
public:
    ConsoleCapture()
        : previous_(consolelog::setSink([this](const QString& text) { lines.append(text); })) {}
    ~ConsoleCapture() { consolelog::setSink(previous_); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    QStringList lines;

private:
    consolelog::Sink previous_;
};
