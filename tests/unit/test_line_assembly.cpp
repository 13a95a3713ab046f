// SPDX-License-Identifier: MIT
#include "../../fuzz/line_assembly_check.h"
#include "core/console_log.h"
#include "receiver/port_manager_controller.h"
#include "receiver/serial_line_decoder.h"

#include "support/kept_corpus.h"

#include <QTest>

#include <stdexcept>

using Chunks = QList<QByteArray>;

/**
 * Runs chunks through a SerialLineDecoder and records, in order, the console lines (the two
 * raw-data lines of every chunk left out) and each signal handed on, as "signal <json>".
 */
class DecoderRun {
public:
    // The whole run happens in the constructor, so `events` is complete as soon as the object
    // exists. With `failingSink` the handler throws on each signal after recording it.
    explicit DecoderRun(const Chunks& chunks, bool failingSink = false) {
        // The sink is global and captures `this`, so the previous one is put back at the end;
        // otherwise later log lines would be written into a dead object.
        const auto previous = consolelog::setSink([this](const QString& text) {
            if (!text.startsWith(QLatin1String("Raw data received")))
                events << text;
        });
        SerialLineDecoder decoder([&](const DecodedSignal& signal) {
            // Signals and console lines go into one list, which is what lets a test check their
            // order against each other. Recording comes before the throw, so a failing handler
            // still leaves its trace.
            events << QStringLiteral("signal ") + signal.toJson();
            if (failingSink)
                throw std::runtime_error("engine failed");
        });
        for (const QByteArray& chunk : chunks)
            decoder.feed(chunk);
        consolelog::setSink(previous);
    }
    QStringList events;
};

namespace {
// 168 is 10101000 in binary. The last four digits, 1000, are the pattern, the digit before them
// appears in neither part, and the remaining 101 is 5.
const QString signal168 =
    QStringLiteral(R"(signal {"btntam":"10101000","b_binary":"101","decimal":5,"tus":"1000"})");
// 10011010010 splits into 100110, which is 38, the skipped digit 1, and 0010. The skipped digit is
// set here, so it is seen not to leak into either part.
const QString signal1234 = QStringLiteral(
    R"(signal {"btntam":"10011010010","b_binary":"100110","decimal":38,"tus":"0010"})");
// The shortest splitting here: 100010 has six digits, so just one is left for the code.
const QString signal34 =
    QStringLiteral(R"(signal {"btntam":"100010","b_binary":"1","decimal":1,"tus":"0010"})");

QString processing(const QString& line) {
    return QStringLiteral("Processing line: '") + line + QLatin1Char('\'');
}
QString notInteger(const QString& line) {
    return QStringLiteral("Warning: Line is not a valid integer: '") + line + QLatin1Char('\'');
}
// What a cleanly read 168 leaves behind; the rows that vary only blanks, line ends or chunk
// borders all expect exactly this.
QStringList press168() {
    return {processing("168"), signal168};
}
} // namespace

class TestLineAssembly : public QObject {
    Q_OBJECT

private slots:
    void decodesChunks_data() {
        QTest::addColumn<Chunks>("chunks");
        QTest::addColumn<QStringList>("events");
        // Longer than the 4096 bytes a line may have, so it overflows on its own.
        const QByteArray x5000(5000, 'x');

        QTest::newRow("CR LF ends a line") << Chunks{"168\r\n"} << press168();
        // The CR already ends the line in the first chunk. The LF arriving later ends an empty
        // line, which is skipped, so the press is not reported twice.
        QTest::newRow("CR cuts when no LF has come; the later LF is an empty line")
            << Chunks{"168\r", "\n"} << press168();
        // Both ends are in the buffer, and the LF decides: the CR stays inside the line, which is
        // then no integer.
        QTest::newRow("a LF anywhere wins over an earlier CR")
            << Chunks{"12\r34\n"} << QStringList{processing("12\r34"), notInteger("12\r34")};
        // 12 is 1100 in binary, too short to hold a code beside the pattern, so the signal is
        // empty; 34 is long enough.
        QTest::newRow("CR only: two lines")
            << Chunks{"12\r34\r"}
            << QStringList{processing("12"), "signal {}", processing("34"), signal34};
        QTest::newRow("two lines in order")
            << Chunks{"1234\n168\n"}
            << QStringList{processing("1234"), signal1234, processing("168"), signal168};
        QTest::newRow("split anywhere") << Chunks{"1", "6", "8", "\n"} << press168();
        // An unfinished line waits in the buffer without a trace, not even a "Processing line"
        // message.
        QTest::newRow("no line end yet") << Chunks{"168"} << QStringList{};
        QTest::newRow("blanks and tabs around") << Chunks{" \t168 \t\r\n"} << press168();
        // The literal is split because a hex escape takes in all hex digits that follow; written
        // as one, "\xA0168" would be a single escape.
        QTest::newRow("Latin-1 no-break spaces around") << Chunks{"\xA0"
                                                                  "168\xA0\n"}
                                                        << press168();
        QTest::newRow("empty lines skipped") << Chunks{"\n\r\n \n", "168\n"} << press168();
        QTest::newRow("letters, then the next line still read")
            << Chunks{"abc\n168\n"}
            << QStringList{processing("abc"), notInteger("abc"), processing("168"), signal168};
        // An integer too short to split is still handed on, as an empty object, and gives no
        // warning.
        QTest::newRow("7 is handed on as the empty map")
            << Chunks{"7\n"} << QStringList{processing("7"), "signal {}"};
        QTest::newRow("plus sign")
            << Chunks{"+168\n"} << QStringList{processing("+168"), signal168};
        // 0xA8 is 168, so the signal is the same; the log shows the line as it was received, not
        // the number.
        QTest::newRow("hex") << Chunks{"0xA8\n"} << QStringList{processing("0xA8"), signal168};
        QTest::newRow("hex, capital X")
            << Chunks{"0XA8\n"} << QStringList{processing("0XA8"), signal168};
        // -0x28 is -40. The sign is put in front of the binary digits 101000 and stays with the
        // code part, which gives "-1" and the pattern 1000.
        QTest::newRow("negative hex")
            << Chunks{"-0x28\n"}
            << QStringList{
                   processing("-0x28"),
                   R"(signal {"btntam":"-101000","b_binary":"-1","decimal":-1,"tus":"1000"})"};
        QTest::newRow("0x without digits")
            << Chunks{"0x\n"} << QStringList{processing("0x"), notInteger("0x")};
        QTest::newRow("a blank inside")
            << Chunks{"16 8\n"} << QStringList{processing("16 8"), notInteger("16 8")};
        QTest::newRow("decimal point")
            << Chunks{"168.0\n"} << QStringList{processing("168.0"), notInteger("168.0")};
        // 2^63 - 1 is 63 ones in binary. Without the last five, 58 ones remain, which is 2^58 - 1
        // = 288230376151711743.
        QTest::newRow("largest 64-bit")
            << Chunks{"9223372036854775807\n"}
            << QStringList{
                   processing("9223372036854775807"),
                   QStringLiteral(
                       R"(signal {"btntam":"%1","b_binary":"%2","decimal":288230376151711743,"tus":"1111"})")
                       .arg(QString(63, '1'), QString(58, '1'))};
        // 2^63 is one more than a signed 64-bit integer holds; it is refused, not wrapped to a
        // negative number.
        QTest::newRow("beyond 64 bits")
            << Chunks{"9223372036854775808\n"}
            << QStringList{processing("9223372036854775808"), notInteger("9223372036854775808")};
        QTest::newRow("far beyond 64 bits") << Chunks{"99999999999999999999999\n"}
                                            << QStringList{processing("99999999999999999999999"),
                                                           notInteger("99999999999999999999999")};
        QTest::newRow("hex beyond 64 bits")
            << Chunks{"0x8000000000000000\n"}
            << QStringList{processing("0x8000000000000000"), notInteger("0x8000000000000000")};
        // The length is given because the text starts with a NUL, where a plain C string would
        // end. Nine bytes take in the literal's closing NUL too; it stays behind the last LF as an
        // unfinished line and gives no event.
        QTest::newRow("binary garbage, then a press")
            << Chunks{QByteArray("\x00\x01\xff\n168\n", 9)}
            << QStringList{processing(QString::fromLatin1("\x00\x01\xff", 3)),
                           notInteger(QString::fromLatin1("\x00\x01\xff", 3)), processing("168"),
                           signal168};
        // 4096 bytes do not overflow: the line is processed, and it is refused only because the
        // number is too large.
        QTest::newRow("a line of exactly the bound is still read")
            << Chunks{QByteArray(4096, '1') + "\n"}
            << QStringList{processing(QString(4096, '1')), notInteger(QString(4096, '1'))};
        // The first message counts what was in the buffer. The "123" still belongs to the dropped
        // line, so it is not read as a number and the total becomes 5000 + 3 = 5003.
        QTest::newRow("overflow without a line end drops the rest of that line")
            << Chunks{x5000, "123\n168\n"}
            << QStringList{"Satır tamponu taştı, 5000 bayt atıldı.",
                           "Taşan satır sona erdi, toplam 5003 bayt atıldı.", processing("168"),
                           signal168};
        // The second chunk adds to the total without a message of its own. A CR ends the dropped
        // line as well and is not counted, so the total is exactly 10000.
        QTest::newRow("overflow across many chunks logs once until the line ends")
            << Chunks{x5000, x5000, "\r168\r"}
            << QStringList{"Satır tamponu taştı, 5000 bayt atıldı.",
                           "Taşan satır sona erdi, toplam 10000 bayt atıldı.", processing("168"),
                           signal168};
        // Finding the line end in the same chunk does not rescue the line: the bound applies to
        // its length, however it arrives.
        QTest::newRow("an overlong line that arrives whole")
            << Chunks{x5000 + "\n168\n"}
            << QStringList{"Satır tamponu taştı, 5000 bayt atıldı.",
                           "Taşan satır sona erdi, toplam 5000 bayt atıldı.", processing("168"),
                           signal168};
    }
    void decodesChunks() {
        QFETCH(Chunks, chunks);
        QFETCH(QStringList, events);
        QCOMPARE(DecoderRun(chunks).events, events);
    }

    void logsEveryChunkRaw() {
        QStringList lines;
        // DecoderRun leaves the raw lines out, so this test sets a sink of its own.
        const auto previous = consolelog::setSink([&](const QString& text) { lines << text; });
        // The temporary decoder lives until the end of this statement, long enough for feed() to
        // finish.
        SerialLineDecoder([](const DecodedSignal&) {}).feed("168\r\n");
        consolelog::setSink(previous);
        // Bytes are listed in decimal, 13 and 10 being CR and LF. Only the first two lines are
        // compared; the messages about the decoded line come after them.
        QCOMPARE(lines.mid(0, 2), (QStringList{"Raw data received (bytes): [49, 54, 56, 13, 10]",
                                               "Raw data received (string): 168\r\n"}));
    }

    // The exception is caught for each line separately: the error names the line it belongs to,
    // and 1234 from the same chunk is still decoded.
    void aFailingHandlerIsLoggedAndTheNextLineStillRead() {
        const QStringList events = DecoderRun({"168\n1234\n"}, true).events;
        QCOMPARE(events,
                 (QStringList{processing("168"), signal168,
                              "Error processing line '168': engine failed", processing("1234"),
                              signal1234, "Error processing line '1234': engine failed"}));
    }

    void keptFuzzCorpusKeepsTheRules() {
        // Runs the fuzzer's own check over the kept inputs. An empty text means no rule was
        // broken; otherwise the text becomes the failure message.
        const QString fault = keptCorpusFault("line_assembly", fuzzcheck::check);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_GUILESS_MAIN(TestLineAssembly)
#include "test_line_assembly.moc"
