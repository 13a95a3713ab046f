// SPDX-License-Identifier: MIT
#include "phone/request_reader.h"

#include <QList>

#include <algorithm>

namespace {

// Parses one HTTP request at a time out of a byte stream that arrives in pieces. `take` reports
// how many bytes it used; the caller drops those and offers the rest again with whatever came
// after. The phase runs from Idle through Head and, when there is a body, Body to Done, or ends in
// Refused with a status. The head is parsed in one go once it is whole, and `chooseBody` then
// picks the framing that `takeBody` follows step by step. `takeRequest` hands the result over and
// readies the reader for the next request.
constexpr QByteArrayView crlf("\r\n");
constexpr qsizetype maxChunkLine = 64;
constexpr qsizetype maxLengthDigits = 18; // fits a qint64

bool isTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// Visible ASCII only: a target with a space, a control byte or a non-ASCII byte is no target.
bool isTarget(QByteArrayView text) {
    // The leading slash rules out `*` and full URLs as targets.
    return text.startsWith('/') &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

bool isFieldValue(QByteArrayView text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Compared as unsigned: where char is signed, a byte from 0x80 up would be negative and
        // pass for a control byte. Such bytes are allowed in a value.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7f;
    });
}

QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

// Matches whole elements of a comma-separated list in any letter case: "Keep-Alive, Upgrade" holds
// "upgrade" but not "keep".
bool hasToken(QByteArrayView list, QByteArrayView token) {
    for (const QByteArray& part : list.toByteArray().split(','))
        if (trimmed(part).compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Digits alone: a sign, a space or an empty text gives nullopt. The length is checked first, so
// the sum below cannot overflow a qint64.
std::optional<qsizetype> decimal(QByteArrayView text) {
    if (text.isEmpty() || text.size() > maxLengthDigits)
        return std::nullopt;
    qsizetype value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Method names are case-sensitive, so "get" is Other. An unknown method is not refused here.
HttpRequest::Method methodOf(QByteArrayView name) {
    if (name == "GET")
        return HttpRequest::Method::Get;
    if (name == "HEAD")
        return HttpRequest::Method::Head;
    if (name == "POST")
        return HttpRequest::Method::Post;
    return HttpRequest::Method::Other;
}

} // namespace

// The first header of that name wins. Names are stored in lower case, so `name` must be lower case
// too; a missing header and an empty one both give an empty value.
QByteArray HttpRequest::value(QByteArrayView name) const {
    for (const auto& [key, text] : headers)
        if (key == name)
            return text;
    return {};
}

QByteArray HttpRequest::cookie(const QByteArray& header, const QByteArray& name) {
    for (const QByteArray& part : header.split(';')) {
        const QByteArray pair = part.trimmed();
        // The '=' is part of the match, so looking for "a" in "ab=2; a=1" passes over "ab" and
        // gives "1".
        if (pair.startsWith(name + '='))
            return pair.mid(name.size() + 1);
    }
    return {};
}

qsizetype RequestReader::take(QByteArrayView bytes) {
    if (phase_ == Phase::Idle && !bytes.isEmpty())
        phase_ = Phase::Head;
    qsizetype used = 0;
    if (phase_ == Phase::Head)
        used = takeHead(bytes);
    // A step of 0 means that more bytes are needed, or that the body ended or was refused. Bytes
    // beyond the end of this request are not counted as used, so they stay for the next one.
    while (phase_ == Phase::Body && used < bytes.size()) {
        const qsizetype step = takeBody(bytes.sliced(used));
        if (step == 0)
            break;
        used += step;
    }
    return used;
}

HttpRequest RequestReader::takeRequest() {
    // The exchange leaves an empty request behind: headers and body are only ever appended to, and
    // the chunk limit counts the body's size.
    HttpRequest request = std::exchange(request_, HttpRequest{});
    phase_ = Phase::Idle;
    body_ = Body::None;
    remaining_ = 0;
    trailerBytes_ = 0;
    return request;
}

// The head is only looked at until it is whole, so a head that never ends costs at most
// maxHead bytes of the socket's buffer and nothing of ours.
qsizetype RequestReader::takeHead(QByteArrayView bytes) {
    const QByteArrayView window = bytes.first(std::min(bytes.size(), maxHead));
    const qsizetype end = window.indexOf(QByteArrayView("\r\n\r\n"));
    if (end < 0)
        return bytes.size() >= maxHead ? refuse(431) : 0;
    // The last line keeps its CRLF, so `parseHead` finds an end for every line. For "GET /
    // HTTP/1.1" with no headers, `end` is 14, 16 bytes are parsed and 18 are used.
    if (!parseHead(window.first(end + crlf.size())) || !chooseBody())
        return 0;
    if (request_.upgrade) {
        phase_ = Phase::Done; // left unread: the WebSocket side reads the handshake itself
        return 0;
    }
    phase_ = body_ == Body::None ? Phase::Done : Phase::Body;
    return end + 2 * crlf.size();
}

bool RequestReader::parseHead(QByteArrayView head) {
    qsizetype start = 0;
    bool first = true;
    while (start < head.size()) {
        const qsizetype end = head.indexOf(crlf, start);
        const QByteArrayView line = head.sliced(start, end - start);
        // The line was cut at the first CRLF, so a CR or LF still in it stands alone.
        if (line.contains('\n') || line.contains('\r')) {
            refuse(400);
            return false;
        }
        if (!first && int(request_.headers.size()) >= maxHeaders) {
            refuse(431);
            return false;
        }
        if (!(first ? parseRequestLine(line) : parseHeaderLine(line))) {
            refuse(400);
            return false;
        }
        first = false;
        start = end + crlf.size();
    }
    return true;
}

bool RequestReader::parseRequestLine(QByteArrayView line) {
    // Exactly one space between the parts: a doubled one makes a fourth, empty part and the line
    // is refused.
    const QList<QByteArray> parts = line.toByteArray().split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || !isTarget(parts[1]))
        return false;
    if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0")
        return false;
    request_.method = methodOf(parts[0]);
    const qsizetype mark = parts[1].indexOf('?');
    request_.path = mark < 0 ? parts[1] : parts[1].first(mark);
    request_.query = mark < 0 ? QByteArray() : parts[1].sliced(mark + 1);
    // The version sets only the default; a Connection header may change it in `chooseBody`.
    request_.keepAlive = parts[2] == "HTTP/1.1";
    return true;
}

bool RequestReader::parseHeaderLine(QByteArrayView line) {
    const qsizetype colon = line.indexOf(':');
    // A space before the colon, or at the start of a folded line, is no token character, so both
    // are refused.
    if (colon <= 0 || !isToken(line.first(colon)))
        return false;
    const QByteArrayView value = trimmed(line.sliced(colon + 1));
    if (!isFieldValue(value))
        return false;
    request_.headers.emplace_back(line.first(colon).toByteArray().toLower(), value.toByteArray());
    return true;
}

// Only one way of framing a body is taken: both at once is how requests are smuggled.
bool RequestReader::chooseBody() {
    const QByteArray coding = request_.value("transfer-encoding");
    std::optional<QByteArray> length;
    // Walks all the headers, as `value` would show only the first: a repeated length is accepted
    // when its text is the same and refused when it differs.
    for (const auto& [name, value] : request_.headers) {
        if (name != "content-length")
            continue;
        if (length && *length != value)
            return refuse(400), false;
        length = value;
    }
    const QByteArray connection = request_.value("connection");
    // "close" wins when both are named.
    if (hasToken(connection, "close"))
        request_.keepAlive = false;
    else if (hasToken(connection, "keep-alive"))
        request_.keepAlive = true;
    request_.upgrade = request_.method == HttpRequest::Method::Get &&
                       hasToken(request_.value("upgrade"), "websocket");
    if (!coding.isEmpty()) {
        if (length || request_.upgrade)
            return refuse(400), false;
        if (trimmed(coding).compare("chunked", Qt::CaseInsensitive) != 0)
            return refuse(501), false;
        body_ = Body::ChunkSize;
        return true;
    }
    if (!length)
        return true;
    const std::optional<qsizetype> size = decimal(*length);
    if (!size || (request_.upgrade && *size > 0))
        return refuse(400), false;
    if (*size > maxBody)
        return refuse(413), false;
    // A length of 0 counts as no body, so the request is done with its head and does not wait for
    // bytes that never come.
    remaining_ = *size;
    body_ = remaining_ > 0 ? Body::Length : Body::None;
    return true;
}

// Handles one piece of the body per call. The chunked body "5\r\nhello\r\n0\r\n\r\n" is used up in
// steps of 3, 5, 2, 3 and 2 bytes: size, data, chunk end, last size, empty trailer line.
qsizetype RequestReader::takeBody(QByteArrayView bytes) {
    switch (body_) {
    case Body::Length: {
        const qsizetype step = takeBodyBytes(bytes);
        if (remaining_ == 0)
            phase_ = Phase::Done;
        return step;
    }
    case Body::ChunkSize:
        return takeChunkLine(bytes);
    case Body::ChunkData:
        return takeChunkData(bytes);
    case Body::ChunkEnd:
        return takeChunkEnd(bytes);
    case Body::Trailer:
        return takeTrailer(bytes);
    case Body::None:
        break;
    }
    phase_ = Phase::Done;
    return 0;
}

qsizetype RequestReader::takeChunkLine(QByteArrayView bytes) {
    const qsizetype end = bytes.first(std::min(bytes.size(), maxChunkLine)).indexOf(crlf);
    if (end < 0)
        return bytes.size() >= maxChunkLine ? refuse(400) : 0;
    QByteArrayView digits = bytes.first(end);
    if (const qsizetype extension = digits.indexOf(';'); extension >= 0)
        digits = digits.first(extension);
    digits = trimmed(digits);
    bool ok = false;
    // Sizes are hexadecimal: "1a;x=y" gives 26. Eight digits at most keep the number well inside a
    // qint64.
    const qsizetype size = digits.size() <= 8 ? digits.toLongLong(&ok, 16) : -1;
    if (!ok || size < 0 || digits.startsWith('-') || digits.startsWith('+'))
        return refuse(400);
    // Checked against the room left before any of the chunk is stored, so the chunks together stay
    // within `maxBody`. Subtracting keeps a large size from overflowing a sum.
    if (size > maxBody - request_.body.size())
        return refuse(413);
    remaining_ = size;
    body_ = size == 0 ? Body::Trailer : Body::ChunkData;
    return end + crlf.size();
}

qsizetype RequestReader::takeChunkData(QByteArrayView bytes) {
    const qsizetype step = takeBodyBytes(bytes);
    if (remaining_ == 0)
        body_ = Body::ChunkEnd;
    return step;
}

// What is left of the body (or of its current chunk), as far as the bytes go.
qsizetype RequestReader::takeBodyBytes(QByteArrayView bytes) {
    const qsizetype step = std::min(remaining_, bytes.size());
    request_.body += bytes.first(step);
    remaining_ -= step;
    return step;
}

qsizetype RequestReader::takeChunkEnd(QByteArrayView bytes) {
    // The CRLF may arrive split, so a lone CR waits for its other half.
    if (bytes.size() < crlf.size())
        return 0;
    if (!bytes.startsWith(crlf))
        return refuse(400);
    body_ = Body::ChunkSize;
    return crlf.size();
}

// Trailer fields are read past, never kept, within what is left of the head's budget.
qsizetype RequestReader::takeTrailer(QByteArrayView bytes) {
    // Lowered by each line read and never negative, as a line is only found inside it. At 0 the
    // next byte is refused with 431.
    const qsizetype budget = maxHead - trailerBytes_;
    const qsizetype end = bytes.first(std::min(bytes.size(), budget)).indexOf(crlf);
    if (end < 0)
        return bytes.size() >= budget ? refuse(431) : 0;
    trailerBytes_ += end + crlf.size();
    // The empty line ends the trailer and the request; after any other line the reader stays in
    // the trailer.
    if (end == 0)
        phase_ = Phase::Done;
    return end + crlf.size();
}

// Returns 0 so that callers can pass it on as "no bytes used". In this phase `take` uses nothing
// more until `takeRequest` resets it.
qsizetype RequestReader::refuse(int status) {
    phase_ = Phase::Refused;
    refusal_ = status;
    return 0;
}
