// SPDX-License-Identifier: MIT
// The phones' server's request reading: what it takes, what it refuses and when, fed at once
// and byte by byte (the same either way); and the kept fuzz corpus against the fuzzer's rules.
#include "../../fuzz/phone_request_check.h"
#include "phone/phone_routes.h"
#include "phone/request_reader.h"

#include "support/kept_corpus.h"

#include <QTest>

namespace {

/**
 * Feeds `input` in chunks of `step` bytes, as a connection would, and tells each outcome:
 * "GET /path ?query body=<body> keep|close [upgrade]", "refused <status> at <offset>" with
 * the bytes consumed before the refusal, and "waiting" when input ran out mid-request.
 */
QStringList outcomes(const QByteArray& input, qsizetype step) {
    RequestReader reader;
    QStringList events;
    // Bytes that have arrived but that the reader has not taken yet; they are offered again, with
    // the next chunk behind them.
    QByteArray unread;
    qsizetype consumed = 0;
    qsizetype at = 0;
    for (;;) {
        // take() tells how many bytes it used, and the caller drops just those. The sum in
        // consumed is therefore the offset that a refusal reports.
        const qsizetype used = reader.take(unread);
        unread.remove(0, used);
        consumed += used;
        if (reader.phase() == RequestReader::Phase::Refused)
            return events << QStringLiteral("refused %1 at %2").arg(reader.refusal()).arg(consumed);
        if (reader.phase() == RequestReader::Phase::Done) {
            // The same reader goes on after handing over its request, so a second request already
            // waiting in unread is read before any new chunk is added.
            const HttpRequest request = reader.takeRequest();
            events << QStringLiteral("%1 %2 ?%3 body=%4 %5%6")
                          .arg(QLatin1String(methodName(request.method)),
                               QString::fromLatin1(request.path),
                               QString::fromLatin1(request.query),
                               QString::fromLatin1(request.body),
                               request.keepAlive ? QStringLiteral("keep") : QStringLiteral("close"),
                               request.upgrade ? QStringLiteral(" upgrade") : QString());
            // What follows an upgrade is no longer HTTP, so the bytes after it must not be offered
            // to this reader.
            if (request.upgrade)
                return events;
            continue;
        }
        // Progress may have brought the reader to a new phase, so it is asked again before more
        // input is added.
        if (used > 0)
            continue;
        // Input has run out and the reader is stuck. Idle with nothing unread is a proper end
        // between two requests; anything else is a request cut short.
        if (at >= input.size())
            return unread.isEmpty() && reader.phase() == RequestReader::Phase::Idle
                       ? events
                       : events << QStringLiteral("waiting");
        // mid() stops at the end of input, so the last chunk may be shorter. A step of 0 would
        // never move on, so it has to be at least 1.
        unread += input.mid(at, step);
        at += step;
    }
}

// Gives only the header lines; the caller adds the empty line that ends the head.
QByteArray headers(int count) {
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += "X-" + QByteArray::number(i) + ": 1\r\n";
    return lines;
}

} // namespace

class TestRequestReader : public QObject {
    Q_OBJECT

private slots:
    void readsWithinItsLimits_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("expected");
        const QByteArray get = "GET /app.js HTTP/1.1\r\nHost: a\r\n\r\n";
        const auto row = [](const char* name, const QByteArray& input,
                            const QStringList& expected) {
            QTest::newRow(name) << input << expected;
        };
        row("a page's file", get, {"GET /app.js ? body= keep"});
        // Without a Connection header, HTTP/1.1 keeps the connection and HTTP/1.0 closes it.
        row("two requests in one go", get + "HEAD / HTTP/1.0\r\n\r\n",
            {"GET /app.js ? body= keep", "HEAD / ? body= close"});
        row("a close asked for ends the connection after",
            "GET / HTTP/1.1\r\nConnection: close\r\n\r\n", {"GET / ? body= close"});
        // Only a literal question mark splits the target: %3f stays in the path as typed.
        row("the query is kept apart and nothing is decoded",
            "GET /pair%3fcode=12?code=34 HTTP/1.1\r\n\r\n",
            {"GET /pair%3fcode=12 ?code=34 body= keep"});
        row("a body by its length", "POST /api/close HTTP/1.1\r\nContent-Length: 4\r\n\r\nabcd",
            {"POST /api/close ? body=abcd keep"});
        // 2 and 3 bytes join to "abcde"; neither the extension after the size nor the trailer
        // shows up in the request.
        row("a body in chunks, with an extension and a trailer",
            "POST /api/close HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
            "2;x=y\r\nab\r\n3\r\ncde\r\n0\r\nX-Sum: 1\r\n\r\n",
            {"POST /api/close ? body=abcde keep"});
        row("an upgrade's head is left for the WebSocket side",
            "GET /ws HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n\x81",
            {"GET /ws ? body= keep upgrade"});
        row("a head that has not ended waits", "GET / HTTP/1.1\r\nHost:", {"waiting"});
        // The offset is 0 because a head that is refused is not consumed, not even in part.
        row("a head without an end is cut at its bound",
            "GET / HTTP/1.1\r\nX: " + QByteArray(RequestReader::maxHead, 'a'),
            {"refused 431 at 0"});
        row("64 headers are taken", "GET / HTTP/1.1\r\n" + headers(64) + "\r\n",
            {"GET / ? body= keep"});
        row("65 headers are too many", "GET / HTTP/1.1\r\n" + headers(65) + "\r\n",
            {"refused 431 at 0"});
        // 16385 is one byte over 16 * 1024. The announced length alone decides, so the refusal
        // comes at 0 although body bytes follow.
        row("a body announced over 16 KiB is refused before it is read",
            "POST /api/close HTTP/1.1\r\nContent-Length: 16385\r\n\r\n" + QByteArray(20000, 'x'),
            {"refused 413 at 0"});
        row("a body of 100 MB is refused before it is read",
            "POST /api/close HTTP/1.1\r\nContent-Length: 105906176\r\n\r\nxxxx",
            {"refused 413 at 0"});
        // Twenty digits do not fit 64 bits, so this is a malformed number, 400, rather than a body
        // too large, 413.
        row("a length past any number",
            "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n",
            {"refused 400 at 0"});
        // The sizes are hexadecimal: 3e80 is 16000 and 200 is 512, together 16512 and over 16384.
        // The offset is 47 for the head, 6 for the first size line, 16000 for the data and 2 for
        // its line end, 16055; the second size line is not consumed.
        row("chunks are refused as soon as they pass 16 KiB",
            "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3e80\r\n" +
                QByteArray(16000, 'x') + "\r\n200\r\n" + QByteArray(512, 'y'),
            {"refused 413 at 16055"});
        // The head's 47 bytes are consumed, the size line is not. Its value, 2 to the power of 32,
        // is refused as malformed, not as too large.
        row("a chunk size of nine digits",
            "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
            "100000000\r\n",
            {"refused 400 at 47"});
        // 47 for the head, 3 for the size line and 1 for the data make 51; there "bc" stands where
        // CR LF must be.
        row("a chunk without its line end",
            "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
            "1\r\nabc",
            {"refused 400 at 51"});
        row("two lengths that differ",
            "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
            {"refused 400 at 0"});
        // The two would disagree on where the body ends, and so on where the next request begins.
        row("a length beside chunks",
            "POST / HTTP/1.1\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n",
            {"refused 400 at 0"});
        row("a coding other than chunks", "POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n",
            {"refused 501 at 0"});
        row("a bare line feed in the head", "GET / HTTP/1.1\nHost: a\r\n\r\n",
            {"refused 400 at 0"});
        row("a folded header line", "GET / HTTP/1.1\r\nX: a\r\n b\r\n\r\n", {"refused 400 at 0"});
        row("a target that is no path", "GET http://a/ HTTP/1.1\r\n\r\n", {"refused 400 at 0"});
        row("another protocol", "GET / HTTP/2.0\r\n\r\n", {"refused 400 at 0"});
        row("a control byte in a value", "GET / HTTP/1.1\r\nX: a\x01\r\n\r\n",
            {"refused 400 at 0"});
    }
    // A step longer than the input feeds it all in one chunk, a step of 1 byte by byte. Both must
    // give the same outcomes, offsets included, so no decision may depend on how the bytes were
    // split.
    void readsWithinItsLimits() {
        QFETCH(QByteArray, input);
        QFETCH(QStringList, expected);
        QCOMPARE(outcomes(input, input.size() + 1), expected);
        QCOMPARE(outcomes(input, 1), expected);
    }

    void consoleLinesNameOnlyThePagesOwnPaths_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("summary");
        QTest::newRow("a file of the page") << QByteArray("/app.js") << "GET /app.js";
        QTest::newRow("pairing, its code apart") << QByteArray("/pair") << "GET /pair";
        // The encoded question mark does not split off a query, so the digits are part of the
        // path; the fixed text keeps them out of the console line.
        QTest::newRow("an encoded query")
            << QByteArray("/pair%3fcode=0123") << "GET (başka bir yol)";
        QTest::newRow("an encoded path") << QByteArray("/%70air") << "GET (başka bir yol)";
    }
    void consoleLinesNameOnlyThePagesOwnPaths() {
        QFETCH(QByteArray, path);
        QFETCH(QString, summary);
        HttpRequest request;
        request.method = HttpRequest::Method::Get;
        request.path = path;
        QCOMPARE(requestSummary(request), summary);
    }

    // The name must match as a whole: "xcc_session" merely ends in it and gives nothing. A cookie
    // that is not there is an empty value.
    void cookiesAreFoundByName() {
        QCOMPARE(HttpRequest::cookie("a=1; cc_session=abc; b=2", "cc_session"), QByteArray("abc"));
        QCOMPARE(HttpRequest::cookie("xcc_session=abc", "cc_session"), QByteArray());
        QCOMPARE(HttpRequest::cookie("", "cc_session"), QByteArray());
    }

    // Runs the fuzzer's own check over the kept inputs, so both hold the reader to the same rules.
    // An empty text means no fault; otherwise the text becomes the failure message.
    void keptFuzzCorpusKeepsTheRules() {
        const QString fault = keptCorpusFault("phone_request", phonefuzz::check);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_GUILESS_MAIN(TestRequestReader)
#include "test_request_reader.moc"
