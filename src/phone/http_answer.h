// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <utility>
#include <vector>

/**
 * A whole HTTP/1.1 answer: status line, the headers, Content-Length, "Connection: close" when
 * the connection ends after it, and the body unless `withBody` is false (an answer to HEAD).
 */
QByteArray httpAnswer(int status, const std::vector<std::pair<QByteArray, QByteArray>>& headers,
                      const QByteArray& body, bool withBody, bool keepOpen);
