// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHttpServerResponder>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PhoneAccess;
class QWebSocket;

/** What a close asked from a phone came to. */
/**
 * What became of a phone's close: closed here; sent to the console that holds the call; kept
 * until that console can be reached; refused (a screen that only shows calls); not known or
 * closed already; failed (storage).
 */
enum class PhoneClose { Closed, Sent, Kept, Refused, Unknown, AlreadyClosed, Failed };

/**
 * PhoneServer: the phones' HTTP side. Everything it serves comes from the program's own
 * resources (no file is ever read on a request's behalf). Without a live session every
 * request gets 401 and the pairing hint; `/pair?code=` trades the code for an HttpOnly,
 * SameSite=Strict cookie and sends the phone on to `/`, so the code leaves the address bar.
 * Closing is `POST /api/close` with the call's id as JSON and the session's closing token in
 * `X-Close-Token`. The WebSocket upgrade (`/ws`) is answered only with a live session and an
 * Origin that is the page's own; others get 401 or 403 instead. Each refusal writes one
 * console line, never with a code, cookie or token in it.
 */
class PhoneServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    static constexpr qsizetype maxBody = 16 * 1024;
    static constexpr const char* cookieName = "cc_session";

    struct Handlers {
        std::function<PhoneClose(const QString& id)> close;
        std::function<void(std::unique_ptr<QWebSocket>, const QByteArray& session)> socket;
        /** The pairing hint, in the console's language, as a whole HTML page. */
        std::function<QByteArray()> hint;
    };

    PhoneServer(PhoneAccess& access, Handlers handlers, bool secure, QObject* parent = nullptr);
    ~PhoneServer() override;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    using Status = QHttpServerResponder::StatusCode;
    using Headers = std::vector<std::pair<QByteArray, QByteArray>>;

    void route(const QHttpServerRequest& request, QTcpSocket* socket);
    bool mayUpgrade(const QHttpServerRequest& request);
    void pair(const QHttpServerRequest& request, QTcpSocket* socket);
    void serveAsset(const QHttpServerRequest& request, QTcpSocket* socket, const QString& path);
    void close(const QHttpServerRequest& request, QTcpSocket* socket, const QByteArray& session);
    void refuse(const QHttpServerRequest& request, QTcpSocket* socket, Status status,
                const QString& why);
    void send(const QHttpServerRequest& request, QTcpSocket* socket, Status status,
              const QByteArray& type, const QByteArray& body, const Headers& extra = {});
    std::optional<QByteArray> sessionOf(const QByteArray& cookieHeader) const;
    void acceptSockets();

    PhoneAccess& access_;
    Handlers handlers_;
    bool secure_;
    struct Refusal {
        Status status;
        QString why;
    };
    std::optional<Refusal> upgradeRefusal_; // from mayUpgrade() to missingHandler()
};

/** The value of cookie `name` in a Cookie header; empty when absent. */
QByteArray cookieValue(const QByteArray& header, const QByteArray& name);
