// SPDX-License-Identifier: MIT
#include "headless_browser.h"

#include "child_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>

namespace {

/** Waits in the event loop until `done` or the deadline; true when done. */
template <typename Done> bool spinUntil(Done done, int timeoutMs) {
    // done() is asked before the deadline, so a condition that already holds succeeds even with a
    // timeout of 0.
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // The socket and the network reply live on this thread and move on only while its events
        // are processed; a plain sleep would wait forever for them.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace

QString chromiumBinary() {
    // A path given here replaces the default altogether: if nothing exists there, the result is
    // empty and the installed browser is not tried.
    const QString given = qEnvironmentVariable("CALLCONSOLE_CHROMIUM");
    const QString binary = given.isEmpty() ? QStringLiteral("/usr/bin/chromium") : given;
    return QFile::exists(binary) ? binary : QString();
}

HeadlessBrowser::HeadlessBrowser() = default;

HeadlessBrowser::~HeadlessBrowser() {
    // Drops the connection at once, without a closing handshake that nobody would wait for.
    devtools_.abort();
    if (process_)
        endProcess(*process_);
    // Chromium's helpers may still be writing to the profile for a moment after it ended.
    for (int attempt = 0; attempt < 20 && !profile_.remove(); ++attempt)
        QThread::msleep(100);
}

// Gets to a page in three steps: the browser writes its port into the profile, the HTTP list on
// that port names the page's WebSocket address, and devtools_ connects to it. Each step needs the
// result of the one before. Only after the last can call() get an answer, so the other methods
// need a start() that returned an empty string.
QString HeadlessBrowser::start() {
    const QString binary = chromiumBinary();
    if (binary.isEmpty())
        return QStringLiteral("chromium is not installed (scripts/install-deps installs it)");
    process_ = std::make_unique<QProcess>();
    // Both streams end up in one file, so the browser cannot block on a full pipe that nobody
    // reads.
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setStandardOutputFile(profile_.filePath(QStringLiteral("chromium.log")));
    process_->start(binary,
                    {QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"),
                     QStringLiteral("--user-data-dir=") + profile_.path(),
                     QStringLiteral("--remote-debugging-port=0"), QStringLiteral("--no-first-run"),
                     QStringLiteral("--disable-gpu"), QStringLiteral("--disable-dev-shm-usage"),
                     QStringLiteral("--disable-background-networking"),
                     QStringLiteral("--autoplay-policy=no-user-gesture-required"),
                     QStringLiteral("about:blank")});
    if (!process_->waitForStarted(5000))
        return QStringLiteral("chromium did not start: ") + process_->errorString();
    // Chromium writes the port it chose into the profile.
    QFile portFile(profile_.filePath(QStringLiteral("DevToolsActivePort")));
    // The file can exist before anything is in it, so its size is tested too.
    if (!spinUntil([&] { return portFile.exists() && portFile.size() > 0; }, 20000))
        return QStringLiteral("chromium gave no DevTools port");
    // A size above 0 says only that writing has begun; the pause leaves time for the rest.
    QThread::msleep(50);
    if (!portFile.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read DevToolsActivePort");
    // Only the first line holds the port.
    const QByteArray port = portFile.readLine().trimmed();

    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(
        QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(port))));
    // The result is not needed: a reply that is late or failed holds no usable list, so target
    // stays empty and is reported below.
    spinUntil([&] { return reply->isFinished(); }, 10000);
    QString target;
    // The list may also name targets that are not pages. If there are several pages, the last one
    // listed is taken.
    for (const QJsonValue& entry : QJsonDocument::fromJson(reply->readAll()).array())
        if (entry[QStringLiteral("type")].toString() == QLatin1String("page"))
            target = entry[QStringLiteral("webSocketDebuggerUrl")].toString();
    reply->deleteLater();
    if (target.isEmpty())
        return QStringLiteral("chromium has no page to drive");
    devtools_.open(QUrl(target));
    if (!spinUntil([&] { return devtools_.state() == QAbstractSocket::ConnectedState; }, 10000))
        return QStringLiteral("cannot reach chromium's DevTools: ") + devtools_.errorString();
    call(QStringLiteral("Page.enable"), {});
    call(QStringLiteral("Runtime.enable"), {});
    return {};
}

// Makes a synchronous call out of an asynchronous protocol: it sends a message with a fresh id and
// serves events until the answer with that id arrives. It returns the inner "result" object, which
// is empty after an error or a timeout; error_ then holds the reason.
QJsonObject HeadlessBrowser::call(const QString& method, const QJsonObject& params, int timeoutMs) {
    const int id = nextId_++;
    QJsonObject answer;
    bool answered = false;
    // Connected before sending, so that the answer cannot be missed.
    const auto connection =
        QObject::connect(&devtools_, &QWebSocket::textMessageReceived, [&](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            // Events come over the same socket without an id, which toInt() reads as 0, so a
            // call's id must not be 0.
            if (message.value(QStringLiteral("id")).toInt() == id) {
                answer = message;
                answered = true;
            }
        });
    devtools_.sendTextMessage(
        QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("id"), id},
                                                    {QStringLiteral("method"), method},
                                                    {QStringLiteral("params"), params}})
                              .toJson(QJsonDocument::Compact)));
    spinUntil([&] { return answered; }, timeoutMs);
    // The handler refers to local variables, so it must be gone before this returns; an answer
    // after the timeout would otherwise write into them.
    QObject::disconnect(connection);
    // error_ is set on failure but not cleared on success, so a caller that judges by it must
    // clear it first, as setFrozen() does.
    if (!answered)
        error_ = method + QStringLiteral(": no answer");
    else if (answer.contains(QStringLiteral("error")))
        error_ = method + QStringLiteral(": ") +
                 QString::fromUtf8(QJsonDocument(answer[QStringLiteral("error")].toObject())
                                       .toJson(QJsonDocument::Compact));
    return answer.value(QStringLiteral("result")).toObject();
}

bool HeadlessBrowser::emulatePhone(int width, int height) {
    // Width and height are in CSS pixels: at factor 2 a page 390 wide is drawn 780 device pixels
    // wide.
    call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
         {{QStringLiteral("width"), width},
          {QStringLiteral("height"), height},
          {QStringLiteral("deviceScaleFactor"), 2},
          {QStringLiteral("mobile"), true}});
    call(QStringLiteral("Emulation.setTouchEmulationEnabled"), {{QStringLiteral("enabled"), true}});
    return true;
}

bool HeadlessBrowser::setFrozen(bool frozen) {
    // An error left by an earlier call would otherwise be taken for a failure of this one.
    error_.clear();
    call(QStringLiteral("Page.setWebLifecycleState"),
         {{QStringLiteral("state"), frozen ? QStringLiteral("frozen") : QStringLiteral("active")}});
    // Freezing hides the page first; a phone unlocked shows it again.
    if (!frozen && error_.isEmpty())
        call(QStringLiteral("Page.bringToFront"), {});
    return error_.isEmpty();
}

bool HeadlessBrowser::open(const QString& url) {
    // The answer does not wait for the page to finish loading, so a test should follow with
    // waitFor() on something the page sets up.
    const QJsonObject result =
        call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url}}, 10000);
    return !result.contains(QStringLiteral("errorText"));
}

QJsonValue HeadlessBrowser::evaluate(const QString& expression, int timeoutMs) {
    // The value comes back as a JSON copy instead of a handle to an object in the page, and a
    // promise is awaited first, within the same timeout.
    const QJsonObject result = call(QStringLiteral("Runtime.evaluate"),
                                    {{QStringLiteral("expression"), expression},
                                     {QStringLiteral("returnByValue"), true},
                                     {QStringLiteral("awaitPromise"), true}},
                                    timeoutMs);
    // A script that throws is still a successful protocol call, so call() sees no error and it has
    // to be recognised here.
    if (result.contains(QStringLiteral("exceptionDetails"))) {
        error_ = expression + QStringLiteral(": threw");
        return QJsonValue::Undefined;
    }
    // The value is nested once more below "result". An expression that yields undefined has none,
    // which gives Undefined here.
    return result[QStringLiteral("result")].toObject().value(QStringLiteral("value"));
}

// The expression must yield a real boolean: toBool() turns 1 or "x" into false, so an element test
// needs "!!" in front. One evaluation may take up to 2 s, so a shorter timeout can be overrun.
bool HeadlessBrowser::waitFor(const QString& expression, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (evaluate(expression, 2000).toBool())
            return true;
        // A condition that never holds makes this a pause of about 40 ms in which events are still
        // served.
        spinUntil([] { return false; }, 40);
    }
    // Replaces whatever the single tries left, such as an exception thrown while the page was
    // still loading.
    error_ = QStringLiteral("never true: ") + expression;
    return false;
}

QByteArray HeadlessBrowser::screenshot() {
    const QJsonObject result =
        call(QStringLiteral("Page.captureScreenshot"), {{QStringLiteral("format"), "png"}}, 10000);
    // The image arrives as base64 text; a failed call has no data and gives an empty array.
    return QByteArray::fromBase64(result[QStringLiteral("data")].toString().toLatin1());
}
