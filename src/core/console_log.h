// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

/**
 * The console log: standard output, one UTF-8 line per event, flushed per line. Tests may
 * install a capture sink; while one is installed, lines go there instead.
 */
namespace consolelog {

void line(const QString& text);

using Sink = std::function<void(const QString&)>;
/** Installs a sink and returns the previous one (empty for standard output). */
Sink setSink(Sink sink);

} // namespace consolelog
