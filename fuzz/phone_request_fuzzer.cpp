// SPDX-License-Identifier: MIT
// libFuzzer target: the phones' server's request reading (request line, path, headers,
// cookies, bodies by length and by chunks) and what its console lines may say of a request.
#include "phone_request_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString broken = phonefuzz::check(bytes);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "rule broken: %s\n", qPrintable(broken));
        std::abort();
    }
    return 0;
}
