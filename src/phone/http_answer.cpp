// SPDX-License-Identifier: MIT
#include "phone/http_answer.h"

namespace {

// Assembles an answer into one byte string. Content-Length and "Connection: close" are written
// here, so callers leave them out of `headers`, whose names and values are copied as they are. A
// status without a case gets the default phrase, so a new status needs its own case.
const char* reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 303:
        return "See Other";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 501:
        return "Not Implemented";
    default:
        return "Internal Server Error";
    }
}

} // namespace

QByteArray httpAnswer(int status, const std::vector<std::pair<QByteArray, QByteArray>>& headers,
                      const QByteArray& body, bool withBody, bool keepOpen) {
    QByteArray answer =
        "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto& [name, value] : headers)
        answer += name + ": " + value + "\r\n";
    // Counts the body even when `withBody` is false, since an answer to HEAD may state the size
    // that GET would send.
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // HTTP/1.1 keeps connections open by default, so only closing has to be announced.
    if (!keepOpen)
        answer += "Connection: close\r\n";
    // The blank line ends the headers and is needed even without a body.
    answer += "\r\n";
    if (withBody)
        answer += body;
    return answer;
}
