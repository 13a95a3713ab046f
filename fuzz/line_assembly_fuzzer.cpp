// SPDX-License-Identifier: MIT
// libFuzzer target: the serial link's line assembly, number reading and code decoding.
#include "line_assembly_check.h"
#include "quiet_console_log.h"

#include "receiver/serial_line_decoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString broken = fuzzcheck::check(bytes);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "rule broken: %s\n", qPrintable(broken));
        std::abort();
    }
    // The whole path the link takes, console lines included, must not fail either; with the
    // short bound, its overflow lines too.
    SerialLineDecoder decoder([](const DecodedSignal& signal) { (void)signal.toJson(); },
                              fuzzcheck::bound);
    for (const QByteArray& chunk : fuzzcheck::chunksOf(bytes))
        decoder.feed(chunk);
    return 0;
}
