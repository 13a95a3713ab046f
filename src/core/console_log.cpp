// SPDX-License-Identifier: MIT
#include "core/console_log.h"

#include <cstdio>
#include <utility>

namespace consolelog {
namespace {
// Sends each line to the installed sink, or to standard output when there is none. The sink lives
// in a function-local static that line() tests on every call, so setSink() takes effect from the
// next line.
Sink& sink() {
    static Sink current;
    return current;
}
} // namespace

void line(const QString& text) {
    if (sink()) {
        sink()(text);
        return;
    }
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

Sink setSink(Sink next) {
    return std::exchange(sink(), std::move(next));
}

} // namespace consolelog
