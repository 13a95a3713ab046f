// SPDX-License-Identifier: MIT
// libFuzzer target: the serial link's line assembly, number reading and code decoding.
#include "fuzz_input.h"
#include "line_assembly_check.h"
#include "quiet_console_log.h"

#include "receiver/serial_line_decoder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzinput::bytesOf(data, size);
    fuzzinput::require(fuzzcheck::check(bytes));
    // The whole path the link takes, console lines included, must not fail either; with the
    // short bound, its overflow lines too.
    SerialLineDecoder decoder([](const DecodedSignal& signal) { (void)signal.toJson(); },
                              fuzzcheck::bound);
    for (const QByteArray& chunk : fuzzcheck::chunksOf(bytes))
        decoder.feed(chunk);
    return 0;
}
