// SPDX-License-Identifier: MIT
#include "phone/phone_server.h"

#include "core/console_log.h"
#include "core/refusal_log.h"
#include "phone/http_answer.h"
#include "phone/phone_access.h"
#include "phone/phone_connection.h"
#include "phone/phone_listener.h"
#include "phone/phone_routes.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>

#include <utility>

namespace {

// The page needs nothing from elsewhere; nothing may frame it, and nothing it does may be
// sent anywhere but here.
const QByteArray contentPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
    "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

/**
 * Counted per status and reason; `what` is "METHOD route" with a route of the page's own, or
 * the method alone (an unknown path is never written, as it may hold a code); status 0 is a
 * connection refused before any request.
 */
void noteRefusal(RefusalLog& log, int status, const QString& why, const QString& peer,
                 const QString& what) {
    // The key joins status and reason, as in "401 oturum yok", and leaves the peer out, so one
    // kind of refusal shares a key whoever caused it. With status 0 the text drops `what`. The
    // last three values go in with one arg() call, so a percent sign inside one of them is not
    // taken for a placeholder.
    log.note(QString::number(status) + QLatin1Char(' ') + why, {},
             status == 0 ? QStringLiteral("Telefon bağlantısı reddedildi (%1): %2").arg(peer, why)
                         : QStringLiteral("Telefon isteği reddedildi (%1, %2): %3: %4")
                               .arg(status)
                               .arg(peer, what, why));
}

// Gives the log a reason for a status that came without one. A status not listed, 400 for example,
// counts as a malformed request.
QString reasonOfUnread(int status) {
    switch (status) {
    case 408:
        return QStringLiteral("istek zamanında bitmedi");
    case 413:
        return QStringLiteral("gövde çok büyük");
    case 431:
        return QStringLiteral("başlık çok büyük");
    case 501:
        return QStringLiteral("gövde biçimi bilinmiyor");
    default:
        return QStringLiteral("bozuk istek");
    }
}

// jsonError("pin") gives {"error":"pin"}. Going through QJsonDocument keeps the quoting right for
// whatever word is passed.
QByteArray jsonError(const char* error) {
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), QLatin1String(error)}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

// The WebSocket server never listens by itself: upgrade() hands it sockets that are already open.
// It therefore stays in NonSecureMode even when `secure` is set, as the TLS configuration goes to
// the listener in listen(). `access` is kept by reference and has to outlive this object.
PhoneServer::PhoneServer(PhoneAccess& access, Handlers handlers, bool secure, QObject* parent)
    : QObject(parent)
    , access_(access)
    , handlers_(std::move(handlers))
    , secure_(secure)
    , refusals_(new RefusalLog(Clock::system(), this))
    , webSockets_(QStringLiteral("CallConsole"), QWebSocketServer::NonSecureMode) {
    webSockets_.setHandshakeTimeout(PhoneConnection::handshakeMs);
    connect(&webSockets_, &QWebSocketServer::newConnection, this, &PhoneServer::acceptSockets);
}

// The connections go before the WebSocket side they may have been handed to.
PhoneServer::~PhoneServer() {
    // Members are destroyed after this body, and QObject deletes its children only after the
    // members. A listener left to its parent would therefore still be there when `webSockets_` is
    // gone.
    delete listener_;
}

// Only stores the configuration. listen() passes it to the listener it creates, so a new
// certificate takes effect with the next listen().
void PhoneServer::sslSetup(const QSslCertificate& certificate, const QSslKey& key) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    // No certificate is asked of the phone; its session cookie says who it is.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls_ = configuration;
}

// May be called again to move to another address or port. After any failure `listener_` is null,
// so serverPorts() gives an empty list.
quint16 PhoneServer::listen(const QHostAddress& address, quint16 port) {
    PhoneListener::Handlers handlers{
        [this](QTcpSocket& socket, const QString& peer) { accept(socket, peer); },
        [this](const QString& peer) {
            noteRefusal(*refusals_, 0, QStringLiteral("çok fazla bağlantı"), peer,
                        QStringLiteral("bağlantı"));
        },
    };
    // The old listener goes first, so its port is free when the same one is asked for again.
    delete listener_;
    listener_ = new PhoneListener(std::move(handlers), secure_ ? tls_ : std::nullopt, this);
    // A secure server that got no configuration through sslSetup() reports failure here and does
    // not fall back to plain HTTP.
    if (secure_ && !tls_) {
        delete std::exchange(listener_, nullptr);
        return 0;
    }
    if (!listener_->listen(address, port)) {
        delete std::exchange(listener_, nullptr);
        return 0;
    }
    return listener_->serverPort();
}

QList<quint16> PhoneServer::serverPorts() const {
    if (!listener_)
        return {};
    return {listener_->serverPort()};
}

void PhoneServer::accept(QTcpSocket& socket, const QString& peer) {
    PhoneConnection::Handlers handlers{
        [this](PhoneConnection& connection, const HttpRequest& request) {
            route(connection, request);
        },
        [this](PhoneConnection& connection, int status) { refuseUnread(connection, status); },
    };
    // No pointer to the connection is kept. It comes back as the argument of the two handlers,
    // whole requests to route() and unreadable ones to refuseUnread().
    new PhoneConnection(socket, peer, secure_, std::move(handlers));
}

// The order matters. Upgrades have checks of their own, and pairing must come before the session
// check because a phone that pairs has no session yet. Everything below needs a session, so
// without one an unknown path gets 401 and not 404, which does not tell a stranger which paths
// exist.
void PhoneServer::route(PhoneConnection& connection, const HttpRequest& request) {
    if (request.upgrade)
        return upgrade(connection, request);
    const QByteArray& path = request.path;
    if (path == "/pair" && request.isRead())
        return pair(connection, request);
    const std::optional<QByteArray> session = sessionOf(request.value("cookie"));
    if (!session)
        return refuse(connection, request, 401, QStringLiteral("oturum yok"));
    // These paths change state, so they take POST alone; a link or an image on some page, which
    // makes a GET, ends in 405. Each method called from here then checks the closing token by
    // itself.
    if (path == "/api/close" || path == "/api/signin" || path == "/api/signout") {
        if (request.method != HttpRequest::Method::Post)
            return refuse(connection, request, 405, QStringLiteral("yöntem yanlış"));
        if (path == "/api/signin")
            return signIn(connection, request, *session);
        if (path == "/api/signout")
            return signOut(connection, request, *session);
        return close(connection, request, *session);
    }
    if (path == "/api/take") {
        if (request.method != HttpRequest::Method::Post)
            return refuse(connection, request, 405, QStringLiteral("yöntem yanlış"));
        return take(connection, request, *session);
    }
    // An asset asked for with a method that is not a read falls through to the 404 below.
    if (phoneAsset(path) && request.isRead())
        return serveAsset(connection, request);
    refuse(connection, request, 404, QStringLiteral("böyle bir yol yok"));
}

// Checks path, session and origin in that order, and only then gives the socket away. Until
// handOver() a refusal can still be answered as plain HTTP.
void PhoneServer::upgrade(PhoneConnection& connection, const HttpRequest& request) {
    const QByteArray own = (secure_ ? "https://" : "http://") + request.value("host");
    if (request.path != "/ws")
        return refuse(connection, request, 404, QStringLiteral("WebSocket böyle bir yol yok"));
    if (!sessionOf(request.value("cookie")))
        return refuse(connection, request, 401, QStringLiteral("WebSocket oturum yok"));
    // Browsers let a page open a WebSocket to any host, so the origin has to be compared here.
    if (request.value("origin") != own)
        return refuse(connection, request, 403, QStringLiteral("WebSocket başka bir kaynaktan"));
    // Read while the connection still has its socket; the lambda below keeps a copy for its log
    // line.
    const QString peer = connection.peer();
    QTcpSocket* socket = connection.handOver();
    // The WebSocket side answers every ping by itself, unasked: a page that pings and never
    // reads would pile its pongs up here without end. Its next bytes are not read then.
    connect(socket, &QIODevice::readyRead, this, [this, socket, peer] {
        // Up to and including 524288 waiting bytes the page is left alone; one byte more and it is
        // cut off when it next sends something. A slow page that stays silent is not touched here,
        // since this runs on incoming data only.
        if (socket->bytesToWrite() <= maxPageUnsent)
            return;
        noteRefusal(*refusals_, 0, QStringLiteral("WebSocket okumadan gönderiyor"), peer, {});
        socket->abort();
    });
    // Handed over last: Qt calls slots in the order they were connected, so the check above runs
    // before the WebSocket side reads the same bytes.
    webSockets_.handleConnection(socket);
}

// Trades a code for a session. A refusal other than too many guesses becomes a 401, which refuse()
// turns into the hint page for a browser that opened an old link.
void PhoneServer::pair(PhoneConnection& connection, const HttpRequest& request) {
    const QString code = QUrlQuery(QString::fromLatin1(request.query))
                             .queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    const PhoneAccess::Pairing pairing = access_.pair(code, connection.peer());
    if (pairing.refusal == PhoneAccess::Refusal::TooMany)
        return refuse(connection, request, 429,
                      QStringLiteral("bir dakikada çok fazla yanlış eşleştirme"));
    if (pairing.refusal)
        return refuse(connection, request, 401, QStringLiteral("eşleştirme kodu yanlış"));
    // Max-Age is in seconds: 30 days would give 30 * 24 * 3600 = 2592000. The qint64 keeps the
    // product out of int arithmetic, which would overflow for a very long session.
    QByteArray cookie = QByteArray(cookieName) + '=' + pairing.session +
                        "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" +
                        QByteArray::number(qint64(PhoneAccess::sessionDays) * 24 * 3600);
    // Only over TLS: a browser does not send a Secure cookie back over plain HTTP, and the phone
    // would look unpaired on its next request.
    if (secure_)
        cookie += "; Secure";
    consolelog::line(QStringLiteral("Telefon eşleştirildi: ") + connection.peer());
    // Cookie and redirect travel in one answer, so the request for `/` that follows already
    // carries the session. A 303 makes that request a GET.
    send(connection, request, 303, "text/plain; charset=utf-8", {},
         {{"Location", "/"}, {"Set-Cookie", cookie}});
    // Told after the answer has been given to the connection. The handler may be left unset.
    if (handlers_.paired)
        handlers_.paired();
}

// Call it only for a path phoneAsset() knows, as route() has checked: the pointer is used without
// another test. The file name comes from the asset's entry and not from the request's text.
void PhoneServer::serveAsset(PhoneConnection& connection, const HttpRequest& request) {
    const PhoneAsset* asset = phoneAsset(request.path);
    QFile file(QLatin1String(asset->resource));
    if (!file.open(QIODevice::ReadOnly))
        return refuse(connection, request, 404, QStringLiteral("kaynak yok"));
    send(connection, request, 200, asset->type, file.readAll());
}

// Checks the token before it parses the body. When it returns an empty id it has already answered
// the request, so the caller must return without sending anything more.
QString PhoneServer::askedId(PhoneConnection& connection, const HttpRequest& request,
                             const QByteArray& session) {
    if (!access_.checkCloseToken(session, request.value("x-close-token"))) {
        refuse(connection, request, 403, QStringLiteral("kapatma anahtarı yok"));
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument body = QJsonDocument::fromJson(request.body, &error);
    // Reading before the error check does no harm, since a broken document gives an empty object
    // and so an empty id. An id that is no string comes out empty too: {"id":5} is refused with
    // 400.
    const QString id = body.object().value(QStringLiteral("id")).toString();
    if (error.error != QJsonParseError::NoError || !body.isObject() || id.isEmpty()) {
        refuse(connection, request, 400, QStringLiteral("bozuk JSON"));
        return {};
    }
    return id;
}

// Turns the handler's outcome into a status. The switch has no default, so Failed, and an outcome
// added later, ends in the 500 below. Outcomes answered with send() and not refuse() are left out
// of the refusal log.
void PhoneServer::take(PhoneConnection& connection, const HttpRequest& request,
                       const QByteArray& session) {
    const QString id = askedId(connection, request, session);
    if (id.isEmpty())
        return;
    const PhoneTake answer = handlers_.take(id, session);
    if (!answer.outcome)
        return refuse(connection, request, 404, QStringLiteral("çağrı yok"));
    switch (*answer.outcome) {
    case TakeOutcome::TakenHere:
        // The id came in with the request, so the log takes at most 64 characters of it.
        consolelog::line(
            QStringLiteral("Telefondan üstlenildi: %1 (%2)").arg(id.left(64), connection.peer()));
        return send(connection, request, 200, "application/json", "{\"taken\":true}");
    // 202 and not 200: the request went to the console that holds the call, and whether it is
    // taken is not settled yet.
    case TakeOutcome::SentToOwner:
        return send(connection, request, 202, "application/json", "{\"sent\":true}");
    case TakeOutcome::AlreadyTaken:
        // The name is built into the JSON by Qt because it may hold quotes; "Bar 2" gives
        // {"takenBy":"Bar 2"}.
        return send(connection, request, 409, "application/json",
                    QJsonDocument(QJsonObject{{QStringLiteral("takenBy"), answer.by}})
                        .toJson(QJsonDocument::Compact));
    case TakeOutcome::AlreadyClosed:
        return refuse(connection, request, 410, QStringLiteral("çağrı zaten kapalı"));
    case TakeOutcome::Refused:
        return refuse(connection, request, 403, QStringLiteral("bu ekran üstlenmez"));
    case TakeOutcome::OwnerAway:
        return send(connection, request, 503, "application/json", jsonError("owner away"));
    case TakeOutcome::Failed:
        break;
    }
    send(connection, request, 500, "application/json", jsonError("not stored"));
}

// Works like take(), with the same askedId() step and the same 500 at the end. A call closed
// before gets 409 here but 410 from take(), where 409 already means that somebody else took it.
void PhoneServer::close(PhoneConnection& connection, const HttpRequest& request,
                        const QByteArray& session) {
    const QString id = askedId(connection, request, session);
    if (id.isEmpty())
        return;
    switch (handlers_.close(id, session)) {
    case PhoneClose::Closed:
        consolelog::line(
            QStringLiteral("Telefondan kapatıldı: %1 (%2)").arg(id.left(64), connection.peer()));
        return send(connection, request, 200, "application/json", "{\"closed\":true}");
    case PhoneClose::Sent:
        consolelog::line(QStringLiteral("Telefondan kapatma isteği gönderildi: %1 (%2)")
                             .arg(id.left(64), connection.peer()));
        return send(connection, request, 202, "application/json", "{\"sent\":true}");
    // Also a 202, but with another word, so the page can tell a request that waits from one that
    // was sent.
    case PhoneClose::Kept:
        return send(connection, request, 202, "application/json", "{\"kept\":true}");
    case PhoneClose::Refused:
        return refuse(connection, request, 403, QStringLiteral("bu ekran kapatmaz"));
    case PhoneClose::Unknown:
        return refuse(connection, request, 404, QStringLiteral("çağrı yok"));
    case PhoneClose::AlreadyClosed:
        return refuse(connection, request, 409, QStringLiteral("çağrı zaten kapalı"));
    case PhoneClose::Failed:
        break;
    }
    send(connection, request, 500, "application/json", jsonError("not stored"));
}

// The closing token stands for the page: another site's form cannot sign a phone in or out.
void PhoneServer::signIn(PhoneConnection& connection, const HttpRequest& request,
                         const QByteArray& session) {
    // Checked before a PIN is tried, so a request without the token cannot use up the peer's
    // budget of wrong guesses.
    if (!access_.checkCloseToken(session, request.value("x-close-token")))
        return refuse(connection, request, 403, QStringLiteral("kapatma anahtarı yok"));
    QJsonParseError error{};
    const QJsonDocument body = QJsonDocument::fromJson(request.body, &error);
    const QJsonValue uid = body.object().value(QStringLiteral("uid"));
    const QJsonValue pin = body.object().value(QStringLiteral("pin"));
    // A missing PIN is let through and reaches the handler as an empty string. A PIN sent as a
    // number is refused, because toString() would make it empty as well and it would pass for a
    // missing one.
    if (error.error != QJsonParseError::NoError || !body.isObject() || !uid.isString() ||
        !(pin.isString() || pin.isUndefined()) || !handlers_.signIn)
        return refuse(connection, request, 400, QStringLiteral("bozuk JSON"));
    switch (handlers_.signIn(session, uid.toString(), pin.toString(), connection.peer())) {
    case PhoneSignIn::SignedIn:
        return send(connection, request, 200, "application/json", "{\"signedIn\":true}");
    // The word "pin" tells this 401 from the one route() gives for a missing session, which says
    // "refused".
    case PhoneSignIn::WrongPin:
        return refuse(connection, request, 401, QStringLiteral("PIN yanlış"), "pin");
    case PhoneSignIn::TooMany:
        return refuse(connection, request, 429, QStringLiteral("bir dakikada çok fazla yanlış PIN"),
                      "pin");
    case PhoneSignIn::Unknown:
        break;
    }
    refuse(connection, request, 404, QStringLiteral("böyle bir çalışan yok"));
}

// Takes the member off the session but leaves the phone paired: the cookie and the session stay as
// they are. Signing out when nobody is signed in gets the same 200.
void PhoneServer::signOut(PhoneConnection& connection, const HttpRequest& request,
                          const QByteArray& session) {
    if (!access_.checkCloseToken(session, request.value("x-close-token")))
        return refuse(connection, request, 403, QStringLiteral("kapatma anahtarı yok"));
    if (handlers_.signOut)
        handlers_.signOut(session);
    send(connection, request, 200, "application/json", "{\"signedOut\":true}");
}

// `why` goes to the log only; the phone sees the status and the short word in `error`.
void PhoneServer::refuse(PhoneConnection& connection, const HttpRequest& request, int status,
                         const QString& why, const char* error) {
    noteRefusal(*refusals_, status, why, connection.peer(), requestSummary(request));
    // Without a session, a GET for `/` gets the hint as HTML, while a path under /api/ or a
    // refused upgrade gets JSON, which a script can read.
    const bool page = request.isRead() && !request.path.startsWith("/api/");
    if (status == 401 && page && !request.upgrade)
        return send(connection, request, status, "text/html; charset=utf-8", handlers_.hint());
    send(connection, request, status, "application/json", jsonError(error));
}

// Refused before the request was whole: the rest of it is never read, so the connection ends.
void PhoneServer::refuseUnread(PhoneConnection& connection, int status) {
    noteRefusal(*refusals_, status, reasonOfUnread(status), connection.peer(),
                QStringLiteral("istek"));
    // A blank request stands in for the unread one, because send() takes the method and the
    // keep-alive flag from it.
    HttpRequest request;
    request.keepAlive = false;
    send(connection, request, status, "application/json", jsonError("refused"));
}

// Plain answers and refusals all leave through here, so the protective headers are on each of
// them, redirects and errors included.
void PhoneServer::send(PhoneConnection& connection, const HttpRequest& request, int status,
                       const QByteArray& type, const QByteArray& body, const Headers& extra) {
    Headers headers = {
        {"Content-Type", type},
        {"Content-Security-Policy", contentPolicy},
        {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
        {"Cache-Control", "no-store"},
    };
    // Appended without a look for doubles: a name that is in the list above must not be given
    // again in `extra`.
    headers.insert(headers.end(), extra.begin(), extra.end());
    // A refused upgrade is never answered by the WebSocket side: its connection ends here.
    const bool keepOpen = request.keepAlive && !request.upgrade;
    const bool withBody = request.method != HttpRequest::Method::Head;
    // The flag is passed twice, once for the answer's text and once for the connection, and both
    // must say the same or the phone would wait on a connection that is closing.
    connection.answer(httpAnswer(status, headers, body, withBody, keepOpen), keepOpen);
}

// One rule for plain requests, for upgrades and for WebSockets that have just opened. None means
// the request counts as unpaired.
std::optional<QByteArray> PhoneServer::sessionOf(const QByteArray& cookieHeader) const {
    return access_.session(HttpRequest::cookie(cookieHeader, cookieName));
}

// Loops because several sockets may be waiting by the time the signal is handled.
void PhoneServer::acceptSockets() {
    while (webSockets_.hasPendingConnections()) {
        // Qt makes the socket a child of the WebSocket server. Whoever takes this pointer over
        // must also take it out of that parent, as PhoneView::addPage() does.
        std::unique_ptr<QWebSocket> ws(webSockets_.nextPendingConnection());
        if (!ws)
            continue;
        // Checked before the upgrade was handed over; a session ended since then is refused.
        const std::optional<QByteArray> session = sessionOf(ws->request().rawHeader("Cookie"));
        if (!session) {
            // The WebSocket standard leaves codes 4000 to 4999 to applications; this one mirrors
            // HTTP's 401. The socket is deleted from the event loop and not at once, so that the
            // close can still go out.
            ws->close(QWebSocketProtocol::CloseCode(4401), QStringLiteral("unpaired"));
            ws.release()->deleteLater();
            continue;
        }
        handlers_.socket(std::move(ws), *session);
    }
}
