// SPDX-License-Identifier: MIT
#include "receiver/line_assembler.h"

#include <cstdint>
#include <limits>
#include <utility>

std::vector<LineAssembler::Item> LineAssembler::feed(const QByteArray& chunk) {
    std::vector<Item> out;
    // Sized by the chunk, not by its first zero byte: a NUL is part of the stream.
    pending_ += QLatin1StringView(chunk.constData(), chunk.size());
    cutLines(out);
    boundPending(out);
    return out;
}

void LineAssembler::cutLines(std::vector<Item>& out) {
    // One forward scan: once no line feed is left, only carriage returns can cut, so the rest
    // is never searched for a line feed again. Cutting through an offset keeps a chunk of
    // many short lines linear instead of copying the remainder after every line.
    readPos_ = 0;
    for (qsizetype lf; (lf = pending_.indexOf(QLatin1Char('\n'), readPos_)) >= 0;)
        takeLine(lf, out);
    for (qsizetype cr; (cr = pending_.indexOf(QLatin1Char('\r'), readPos_)) >= 0;)
        takeLine(cr, out);
    pending_.remove(0, readPos_);
}

void LineAssembler::takeLine(qsizetype end, std::vector<Item>& out) {
    const qsizetype start = std::exchange(readPos_, end + 1);
    const qsizetype length = end - start;
    if (!discarding_ && length > maxPendingBytes_) {
        // An overlong line that arrived whole within one chunk.
        out.push_back({Item::Kind::Overflow, {}, length});
        out.push_back({Item::Kind::OverflowEnd, {}, length});
        return;
    }
    if (discarding_) {
        // The end of an overlong line: its last part goes the way of the rest.
        discarding_ = false;
        out.push_back({Item::Kind::OverflowEnd, {}, discarded_ + length});
        return;
    }
    const QStringView line = QStringView(pending_).mid(start, length).trimmed();
    if (line.isEmpty())
        return;
    if (out.empty())
        out.reserve(4); // grown once, not at the second and third line of a chunk
    out.push_back({Item::Kind::Line, line.toString()});
}

void LineAssembler::boundPending(std::vector<Item>& out) {
    if (pending_.size() <= maxPendingBytes_)
        return;
    const qint64 dropped = pending_.size();
    pending_.clear();
    if (!discarding_)
        out.push_back({Item::Kind::Overflow, {}, dropped});
    discarded_ = discarding_ ? discarded_ + dropped : dropped;
    discarding_ = true;
}

namespace {

int digitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int value = 99;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

/** Reads the digits as a magnitude; none when empty, not all digits, or above limit. */
std::optional<std::uint64_t> readMagnitude(QStringView digits, int base, std::uint64_t limit) {
    if (digits.isEmpty())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    for (QChar c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0 || magnitude > (limit - std::uint64_t(digit)) / std::uint64_t(base))
            return std::nullopt;
        magnitude = magnitude * std::uint64_t(base) + std::uint64_t(digit);
    }
    return magnitude;
}

} // namespace

std::optional<qint64> parseReceivedNumber(const QString& line) {
    QStringView rest(line);
    const bool negative = rest.startsWith(QLatin1Char('-'));
    if (negative || rest.startsWith(QLatin1Char('+')))
        rest = rest.mid(1);
    int base = 10;
    if (rest.startsWith(QLatin1String("0x")) || rest.startsWith(QLatin1String("0X"))) {
        base = 16;
        rest = rest.mid(2);
    }
    const std::uint64_t maxPositive = std::numeric_limits<qint64>::max();
    const auto magnitude = readMagnitude(rest, base, negative ? maxPositive + 1 : maxPositive);
    if (!magnitude)
        return std::nullopt;
    return negative ? static_cast<qint64>(std::uint64_t(0) - *magnitude)
                    : static_cast<qint64>(*magnitude);
}

QString describeBytes(QStringView prefix, const QByteArray& bytes) {
    // Digits written in place into the one string: a string per byte made this the costliest
    // part of a chunk.
    QString text;
    text.reserve(prefix.size() + bytes.size() * 5 + 2);
    text += prefix;
    text += QLatin1Char('[');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text += QLatin1String(", ");
        const auto value = static_cast<unsigned char>(bytes[i]);
        if (value >= 100)
            text += QLatin1Char(char('0' + value / 100));
        if (value >= 10)
            text += QLatin1Char(char('0' + value / 10 % 10));
        text += QLatin1Char(char('0' + value % 10));
    }
    text += QLatin1Char(']');
    return text;
}
