// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

/**
 * LineAssembler: cuts the receiver's byte stream into lines. Bytes become text one character
 * per byte (ISO 8859-1). A line ends at the first line feed in the pending text, or, when
 * there is none, at the first carriage return; lines are trimmed and empty ones skipped.
 *
 * A line is bounded by maxPendingBytes (a few KiB; far more than any press needs): when one grows
 * past it, what is held is dropped (an Overflow item) and the rest of that line, up to its end, is
 * dropped too (an OverflowEnd item with the line's whole length), so no tail of a garbage run is
 * ever read as a press, and the lines found do not depend on how the stream was cut into chunks.
 * One assembler serves one opening of a port.
 */
class LineAssembler {
public:
    static constexpr qsizetype defaultMaxPendingBytes = 4096;

    explicit LineAssembler(qsizetype maxPendingBytes = defaultMaxPendingBytes)
        : maxPendingBytes_(maxPendingBytes) {}

    struct Item {
        enum class Kind { Line, Overflow, OverflowEnd };
        Kind kind;
        QString line;            // Line: the trimmed, non-empty text
        qint64 droppedBytes = 0; // Overflow: dropped now; OverflowEnd: the line's whole length
    };

    /** Appends one chunk and returns what it completes, in stream order. */
    std::vector<Item> feed(const QByteArray& chunk);
    const QString& pending() const { return pending_; }

private:
    void cutLines(std::vector<Item>& out);
    void takeLine(qsizetype end, std::vector<Item>& out);
    void boundPending(std::vector<Item>& out);

    qsizetype maxPendingBytes_;
    QString pending_;
    qsizetype readPos_ = 0;
    bool discarding_ = false;
    qint64 discarded_ = 0;
};

/**
 * The number a line holds: an optional sign and decimal digits, or an optional sign and
 * "0x" followed by hexadecimal digits; none when the line is anything else or the value does
 * not fit a signed 64-bit integer.
 */
std::optional<qint64> parseReceivedNumber(const QString& line);

/** `prefix` and then the bytes as "[49, 54, 56, 13, 10]", for the console log. */
QString describeBytes(QStringView prefix, const QByteArray& bytes);
