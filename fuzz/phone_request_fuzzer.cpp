// SPDX-License-Identifier: MIT
// libFuzzer target: the phones' server's request reading (request line, path, headers,
// cookies, bodies by length and by chunks) and what its console lines may say of a request.
#include "fuzz_input.h"
#include "phone_request_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzinput::bytesOf(data, size);
    fuzzinput::require(phonefuzz::check(bytes));
    return 0;
}
