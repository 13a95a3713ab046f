// SPDX-License-Identifier: MIT
#include "phone/phone_server.h"

#include "core/console_log.h"
#include "phone/phone_access.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QJsonObject>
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

struct Asset {
    const char* path;
    const char* resource;
    const char* type;
};
constexpr Asset assets[] = {
    {"/", ":/phone/index.html", "text/html; charset=utf-8"},
    {"/app.js", ":/phone/app.js", "text/javascript; charset=utf-8"},
    {"/app.css", ":/phone/app.css", "text/css; charset=utf-8"},
    {"/icon.svg", ":/phone/icon.svg", "image/svg+xml"},
};

const Asset* assetAt(const QString& path) {
    for (const Asset& asset : assets)
        if (path == QLatin1String(asset.path))
            return &asset;
    return nullptr;
}

QString methodName(const QHttpServerRequest& request) {
    switch (request.method()) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    default:
        return QStringLiteral("?");
    }
}

bool isWebSocketUpgrade(const QHttpServerRequest& request) {
    return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

bool isRead(const QHttpServerRequest& request) {
    return request.method() == QHttpServerRequest::Method::Get ||
           request.method() == QHttpServerRequest::Method::Head;
}

QString peerOf(const QHostAddress& address) {
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).toString() : address.toString();
}

QByteArray jsonError(const char* error) {
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), QLatin1String(error)}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

QByteArray cookieValue(const QByteArray& header, const QByteArray& name) {
    for (const QByteArray& part : header.split(';')) {
        const QByteArray pair = part.trimmed();
        if (pair.startsWith(name + '='))
            return pair.mid(name.size() + 1);
    }
    return {};
}

PhoneServer::PhoneServer(PhoneAccess& access, Handlers handlers, bool secure, QObject* parent)
    : QAbstractHttpServer(parent)
    , access_(access)
    , handlers_(std::move(handlers))
    , secure_(secure) {
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &PhoneServer::acceptSockets);
}

PhoneServer::~PhoneServer() = default;

bool PhoneServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    if (isWebSocketUpgrade(request))
        return mayUpgrade(request); // true: the WebSocket server answers it
    route(request, socket);
    return true; // every other request is answered here, refusals included
}

// Asked before the upgrade is answered; a refusal is answered by missingHandler(), which Qt
// calls next, before it closes the connection.
bool PhoneServer::mayUpgrade(const QHttpServerRequest& request) {
    const QString own = (secure_ ? QStringLiteral("https://") : QStringLiteral("http://")) +
                        QString::fromLatin1(request.value("host"));
    if (request.url().path() != QLatin1String("/ws"))
        upgradeRefusal_ = {Status::NotFound, QStringLiteral("böyle bir yol yok")};
    else if (!sessionOf(request.value("cookie")))
        upgradeRefusal_ = {Status::Unauthorized, QStringLiteral("oturum yok")};
    else if (QString::fromLatin1(request.value("origin")) != own)
        upgradeRefusal_ = {Status::Forbidden, QStringLiteral("başka bir kaynaktan")};
    else
        return true;
    return false;
}

void PhoneServer::route(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString path = request.url().path();
    if (request.body().size() > maxBody)
        return refuse(request, socket, Status::PayloadTooLarge, QStringLiteral("gövde çok büyük"));
    if (path == QLatin1String("/pair") && isRead(request))
        return pair(request, socket);
    const std::optional<QByteArray> session = sessionOf(request.value("cookie"));
    if (!session)
        return refuse(request, socket, Status::Unauthorized, QStringLiteral("oturum yok"));
    if (path == QLatin1String("/api/close")) {
        if (request.method() != QHttpServerRequest::Method::Post)
            return refuse(request, socket, Status::MethodNotAllowed,
                          QStringLiteral("yöntem yanlış"));
        return close(request, socket, *session);
    }
    if (assetAt(path) && isRead(request))
        return serveAsset(request, socket, path);
    refuse(request, socket, Status::NotFound, QStringLiteral("böyle bir yol yok"));
}

void PhoneServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    if (upgradeRefusal_) {
        const auto [status, why] = *std::exchange(upgradeRefusal_, std::nullopt);
        return refuse(request, socket, status, QStringLiteral("WebSocket ") + why);
    }
    refuse(request, socket, Status::NotFound, QStringLiteral("böyle bir yol yok"));
}

void PhoneServer::pair(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString code = request.query().queryItemValue(QStringLiteral("code"));
    const PhoneAccess::Pairing pairing = access_.pair(code, peerOf(request.remoteAddress()));
    if (pairing.refusal == PhoneAccess::Refusal::TooMany)
        return refuse(request, socket, Status::TooManyRequests,
                      QStringLiteral("bir dakikada çok fazla yanlış eşleştirme"));
    if (pairing.refusal)
        return refuse(request, socket, Status::Unauthorized,
                      QStringLiteral("eşleştirme kodu yanlış"));
    QByteArray cookie = QByteArray(cookieName) + '=' + pairing.session +
                        "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" +
                        QByteArray::number(qint64(PhoneAccess::sessionDays) * 24 * 3600);
    if (secure_)
        cookie += "; Secure";
    consolelog::line(QStringLiteral("Telefon eşleştirildi: ") + peerOf(request.remoteAddress()));
    send(request, socket, Status::SeeOther, "text/plain; charset=utf-8", {},
         {{"Location", "/"}, {"Set-Cookie", cookie}});
}

void PhoneServer::serveAsset(const QHttpServerRequest& request, QTcpSocket* socket,
                             const QString& path) {
    const Asset* asset = assetAt(path);
    QFile file(QLatin1String(asset->resource));
    if (!file.open(QIODevice::ReadOnly))
        return refuse(request, socket, Status::NotFound, QStringLiteral("kaynak yok"));
    send(request, socket, Status::Ok, asset->type, file.readAll());
}

void PhoneServer::close(const QHttpServerRequest& request, QTcpSocket* socket,
                        const QByteArray& session) {
    if (!access_.checkCloseToken(session, request.value("x-close-token")))
        return refuse(request, socket, Status::Forbidden, QStringLiteral("kapatma anahtarı yok"));
    QJsonParseError error{};
    const QJsonDocument body = QJsonDocument::fromJson(request.body(), &error);
    const QString id = body.object().value(QStringLiteral("id")).toString();
    if (error.error != QJsonParseError::NoError || !body.isObject() || id.isEmpty())
        return refuse(request, socket, Status::BadRequest, QStringLiteral("bozuk JSON"));
    switch (handlers_.close(id)) {
    case PhoneClose::Closed:
        consolelog::line(QStringLiteral("Telefondan kapatıldı: %1 (%2)")
                             .arg(id.left(64), peerOf(request.remoteAddress())));
        return send(request, socket, Status::Ok, "application/json", "{\"closed\":true}");
    case PhoneClose::Sent:
        consolelog::line(QStringLiteral("Telefondan kapatma isteği gönderildi: %1 (%2)")
                             .arg(id.left(64), peerOf(request.remoteAddress())));
        return send(request, socket, Status::Accepted, "application/json", "{\"sent\":true}");
    case PhoneClose::Kept:
        return send(request, socket, Status::Accepted, "application/json", "{\"kept\":true}");
    case PhoneClose::Refused:
        return refuse(request, socket, Status::Forbidden, QStringLiteral("bu ekran kapatmaz"));
    case PhoneClose::Unknown:
        return refuse(request, socket, Status::NotFound, QStringLiteral("çağrı yok"));
    case PhoneClose::AlreadyClosed:
        return refuse(request, socket, Status::Conflict, QStringLiteral("çağrı zaten kapalı"));
    case PhoneClose::Failed:
        break;
    }
    send(request, socket, Status::InternalServerError, "application/json", jsonError("not stored"));
}

void PhoneServer::refuse(const QHttpServerRequest& request, QTcpSocket* socket, Status status,
                         const QString& why) {
    // The path only: the query may hold a pairing code.
    consolelog::line(QStringLiteral("Telefon isteği reddedildi (%1, %2): %3 %4: %5")
                         .arg(int(status))
                         .arg(peerOf(request.remoteAddress()), methodName(request),
                              request.url().path().left(120), why));
    const bool page = isRead(request) && !request.url().path().startsWith(QLatin1String("/api/"));
    if (status == Status::Unauthorized && page)
        return send(request, socket, status, "text/html; charset=utf-8", handlers_.hint());
    send(request, socket, status, "application/json", jsonError("refused"));
}

void PhoneServer::send(const QHttpServerRequest& request, QTcpSocket* socket, Status status,
                       const QByteArray& type, const QByteArray& body, const Headers& extra) {
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", type);
    responder.writeHeader("Content-Security-Policy", contentPolicy);
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("X-Frame-Options", "DENY");
    responder.writeHeader("Referrer-Policy", "no-referrer");
    responder.writeHeader("Cache-Control", "no-store");
    for (const auto& [name, value] : extra)
        responder.writeHeader(name, value);
    const bool head = request.method() == QHttpServerRequest::Method::Head;
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    responder.writeBody(head ? QByteArray() : body);
}

std::optional<QByteArray> PhoneServer::sessionOf(const QByteArray& cookieHeader) const {
    return access_.session(cookieValue(cookieHeader, cookieName));
}

void PhoneServer::acceptSockets() {
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> ws = nextPendingWebSocketConnection();
        if (!ws)
            continue;
        // Checked before the upgrade was answered; a session ended since then is refused here.
        const std::optional<QByteArray> session = sessionOf(ws->request().rawHeader("Cookie"));
        if (!session) {
            ws->close(QWebSocketProtocol::CloseCode(4401), QStringLiteral("unpaired"));
            ws.release()->deleteLater();
            continue;
        }
        handlers_.socket(std::move(ws), *session);
    }
}
