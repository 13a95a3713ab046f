// SPDX-License-Identifier: MIT
#pragma once

// The rules every input must keep through the phones' server's request reading: the limits,
// what a request may come out as, and what a console line may say of it. Shared by the
// libFuzzer target and the unit test that replays the kept corpus, so both check the same.

#include "phone/phone_routes.h"
#include "phone/request_reader.h"

#include <QByteArray>
#include <QString>
#include <QUrlQuery>

#include <algorithm>
#include <cstdint>

namespace phonefuzz {

/** As PhoneConnection looks at a socket: at most this many unread bytes at a time. */
constexpr qsizetype slice = 16 * 1024;

/** Chunk sizes of 1 to 512 bytes, chosen by a generator seeded from the data. */
inline qsizetype nextChunk(std::uint32_t& state, std::uint8_t byte) {
    state = state * 1664525u + 1013904223u + byte;
    return qsizetype(state >> 23) + 1;
}

/** What is wrong with a request the reader let through; empty when nothing. */
inline QString checkRequest(const HttpRequest& request) {
    if (request.body.size() > RequestReader::maxBody)
        return QStringLiteral("a body over its bound");
    if (int(request.headers.size()) > RequestReader::maxHeaders)
        return QStringLiteral("more headers than the bound");
    if (!request.path.startsWith('/') || request.path.contains('?'))
        return QStringLiteral("a path that is no path: ") + QString::fromLatin1(request.path);
    for (const auto& [name, value] : request.headers)
        if (name.isEmpty() || name != name.toLower() || value.contains('\n') ||
            value.contains('\r'))
            return QStringLiteral("a header that is no header");
    const QString summary = requestSummary(request);
    const QString route = summary.section(QLatin1Char(' '), 1);
    if (route != QStringLiteral("(başka bir yol)") && !isPhoneRoute(route.toLatin1()))
        return QStringLiteral("a console line with a path of the request's: ") + summary;
    if (HttpRequest::cookie(request.value("cookie"), "cc_session").contains(';'))
        return QStringLiteral("a cookie value running into the next");
    (void)QUrlQuery(QString::fromLatin1(request.query))
        .queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    return {};
}

/**
 * Feeds `data` to a reader in chunks, as a connection's bytes arrive, taking requests until
 * one is refused, upgraded or closes the connection. The broken rule, or empty.
 */
inline QString check(const QByteArray& data) {
    RequestReader reader;
    QByteArray unread;
    std::uint32_t state = 2166136261u ^ std::uint32_t(data.size());
    qsizetype at = 0;
    for (;;) {
        const QByteArrayView window(unread.constData(), std::min(unread.size(), slice));
        const qsizetype used = reader.take(window);
        if (used < 0 || used > window.size())
            return QStringLiteral("consumed bytes it was not given");
        unread.remove(0, used);
        const RequestReader::Phase phase = reader.phase();
        if (phase == RequestReader::Phase::Refused) {
            const int status = reader.refusal();
            if (status != 400 && status != 413 && status != 431 && status != 501)
                return QStringLiteral("refused with %1").arg(status);
            return {};
        }
        if (phase == RequestReader::Phase::Done) {
            const HttpRequest request = reader.takeRequest();
            if (QString broken = checkRequest(request); !broken.isEmpty())
                return broken;
            if (request.upgrade || !request.keepAlive)
                return {}; // what follows is the WebSocket's, or nobody's
            continue;
        }
        if (used > 0)
            continue;
        if (window.size() >= RequestReader::maxHead)
            return QStringLiteral("stalled with %1 bytes unread").arg(window.size());
        if (at >= data.size())
            return {};
        const qsizetype size = std::min(nextChunk(state, std::uint8_t(data[at])), data.size() - at);
        unread.append(data.constData() + at, size);
        at += size;
    }
}

} // namespace phonefuzz
