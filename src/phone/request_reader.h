// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <utility>
#include <vector>

/** One HTTP/1.x request as a phone sent it, read within the limits of `RequestReader`. */
struct HttpRequest {
    enum class Method { Get, Head, Post, Other };
    Method method = Method::Other;
    QByteArray path;  // as sent, before any '?': never percent-decoded
    QByteArray query; // after the first '?', as sent
    std::vector<std::pair<QByteArray, QByteArray>> headers; // names in lower case
    QByteArray body;
    bool keepAlive = true; // HTTP/1.1 without "Connection: close"
    bool upgrade = false;  // a WebSocket upgrade: its head is left unread for the WebSocket side

    /** The first header of that (lower-case) name; empty when absent. */
    QByteArray value(QByteArrayView name) const;
    /** The value of cookie `name` in a Cookie header; empty when absent. */
    static QByteArray cookie(const QByteArray& header, const QByteArray& name);
    bool isRead() const { return method == Method::Get || method == Method::Head; }
};

/**
 * RequestReader: cuts one request at a time out of a connection's bytes, holding every limit
 * while it reads: the head (request line and headers) is looked at only up to `maxHead`
 * bytes and `maxHeaders` lines and consumed only once it is whole; a body announced larger
 * than `maxBody` is refused before a byte of it is read, and a chunked body as soon as its
 * chunks pass `maxBody`. take() is given the unread bytes (at most a slice) and says how many
 * of them it consumed; what it refuses it names by the HTTP status to answer with.
 */
class RequestReader {
public:
    static constexpr qsizetype maxHead = 8 * 1024;
    static constexpr int maxHeaders = 64;
    static constexpr qsizetype maxBody = 16 * 1024;

    enum class Phase { Idle, Head, Body, Done, Refused };

    /** Reads from the front of `bytes`; the number of bytes consumed. */
    qsizetype take(QByteArrayView bytes);
    Phase phase() const { return phase_; }
    /** The status to answer a refused request with (400, 413, 431, 501). */
    int refusal() const { return refusal_; }
    /** The request once phase() is Done; the reader starts on the next one. */
    HttpRequest takeRequest();

private:
    enum class Body { None, Length, ChunkSize, ChunkData, ChunkEnd, Trailer };

    qsizetype takeHead(QByteArrayView bytes);
    qsizetype takeBody(QByteArrayView bytes);
    qsizetype takeChunkLine(QByteArrayView bytes);
    qsizetype takeChunkData(QByteArrayView bytes);
    qsizetype takeBodyBytes(QByteArrayView bytes);
    qsizetype takeChunkEnd(QByteArrayView bytes);
    qsizetype takeTrailer(QByteArrayView bytes);
    bool parseHead(QByteArrayView head);
    bool parseRequestLine(QByteArrayView line);
    bool parseHeaderLine(QByteArrayView line);
    bool chooseBody();
    qsizetype refuse(int status);

    Phase phase_ = Phase::Idle;
    Body body_ = Body::None;
    int refusal_ = 0;
    qsizetype remaining_ = 0; // of the body or of the current chunk
    qsizetype trailerBytes_ = 0;
    HttpRequest request_;
};
