// SPDX-License-Identifier: MIT
#pragma once

// Shared by the fuzz targets: the input read as a few fields, and a broken rule reported the
// way libFuzzer keeps the input (an abort).

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzinput {

/** libFuzzer's input as bytes, not copied: valid while the call that was given it runs. */
inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

/** Reads the input front to back: single bytes, then fields ended by a NUL byte. */
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size)
        : bytes_(bytesOf(data, size)) {}

    /** The next byte; 0 once the input is used up. */
    std::uint8_t byte() { return at_ < bytes_.size() ? std::uint8_t(bytes_[at_++]) : 0; }
    /** The bytes up to the next NUL (left out) or the end. */
    QByteArray field() {
        const qsizetype end = bytes_.indexOf('\0', at_);
        const qsizetype stop = end < 0 ? bytes_.size() : end;
        const QByteArray out = bytes_.mid(at_, stop - at_);
        at_ = end < 0 ? bytes_.size() : end + 1;
        return out;
    }
    QString text() { return QString::fromUtf8(field()); }
    /** Everything not read yet. */
    QByteArray rest() {
        const QByteArray out = bytes_.mid(at_);
        at_ = bytes_.size();
        return out;
    }

private:
    QByteArray bytes_;
    qsizetype at_ = 0;
};

/** Stops the run when `holds` is false; libFuzzer keeps the input that did it. */
inline void require(bool holds, const char* rule) {
    if (holds)
        return;
    std::fprintf(stderr, "rule broken: %s\n", rule);
    std::abort();
}

/** Stops the run when a check names the rule it found broken (empty: none). */
inline void require(const QString& broken) {
    require(broken.isEmpty(), qPrintable(broken));
}

} // namespace fuzzinput
