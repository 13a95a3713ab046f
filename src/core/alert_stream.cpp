// SPDX-License-Identifier: MIT
#include "core/alert_stream.h"

#include <algorithm>
#include <cstring>

namespace {
// What a read may take at most: plenty for any sink's period, and never "at the end".
constexpr qint64 readable = 64 * 1024;
} // namespace

void AlertStream::play(const QByteArray* samples) {
    samples_ = samples;
    position_ = 0;
}

qint64 AlertStream::bytesAvailable() const {
    return readable + QIODevice::bytesAvailable();
}

qint64 AlertStream::readData(char* data, qint64 maxSize) {
    const qint64 size = std::min(maxSize, readable);
    const qint64 left = samples_ ? std::max<qint64>(0, samples_->size() - position_) : 0;
    const qint64 alert = std::min(size, left);
    if (alert > 0)
        std::memcpy(data, samples_->constData() + position_, std::size_t(alert));
    // Silence is zero for the signed and float formats a decoder gives.
    std::memset(data + alert, 0, std::size_t(size - alert));
    position_ += alert;
    return size;
}
