// SPDX-License-Identifier: MIT
#pragma once

#include "calls/call_board.h"
#include "phone/request_reader.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QWebSocketServer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PhoneAccess;
class PhoneConnection;
class PhoneListener;
class RefusalLog;
class QSslCertificate;
class QSslKey;
class QTcpSocket;
class QWebSocket;

/** What a close asked from a phone came to. */
/**
 * What became of a phone's close: closed here; sent to the console that holds the call; kept
 * until that console can be reached; refused (a screen that only shows calls); not known or
 * closed already; failed (storage).
 */
enum class PhoneClose { Closed, Sent, Kept, Refused, Unknown, AlreadyClosed, Failed };

/** What a phone's "I'm on it" came to: the board's answer, or a call it never knew. */
struct PhoneTake {
    std::optional<TakeOutcome> outcome; // none: no such call was ever shown
    QString by;                         // who holds it, when it was already taken
};

/** What became of a phone's sign-in: signed in; a wrong PIN; too many wrong; nobody of that id. */
enum class PhoneSignIn { SignedIn, WrongPin, TooMany, Unknown };

/**
 * PhoneServer: the phones' HTTP side, HTTP/1.1 of its own on the GUI thread's event loop, so
 * that every limit holds while a request is read (PhoneListener caps the connections,
 * PhoneConnection reads each in slices against time limits, RequestReader bounds what it
 * reads). Everything it serves comes from the program's own resources (no file is ever read
 * on a request's behalf). Without a live session every request gets 401 and the pairing
 * hint; `/pair?code=` trades the code for an HttpOnly, SameSite=Strict cookie and sends the
 * phone on to `/`, so the code leaves the address bar. Closing is `POST /api/close` with the
 * call's id as JSON and the session's closing token in `X-Close-Token`; "I'm on it" is
 * `POST /api/take`, alike. The WebSocket upgrade
 * (`/ws`) goes to the WebSocket side only with a live session and an Origin that is the
 * page's own; others get 401 or 403 instead. Signing in is `POST /api/signin` with the
 * member's uid and PIN as JSON and the closing token (401 for a wrong PIN, 429 past the
 * budget), signing out `POST /api/signout`. Refusals reach the console through RefusalLog,
 * never with a code, cookie, token, PIN or query in them.
 */
class PhoneServer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxBody = RequestReader::maxBody;
    static constexpr const char* cookieName = "cc_session";
    /** A page with more than this waiting to be sent to it is dropped when it sends again. */
    static constexpr qint64 maxPageUnsent = 512 * 1024;

    struct Handlers {
        std::function<PhoneClose(const QString& id, const QByteArray& session)> close;
        std::function<PhoneTake(const QString& id, const QByteArray& session)> take;
        std::function<void(std::unique_ptr<QWebSocket>, const QByteArray& session)> socket;
        /** The pairing hint, in the console's language, as a whole HTML page. */
        std::function<QByteArray()> hint;
        /** A phone paired: a session may have been ended to make room for it. */
        std::function<void()> paired;
        /** A member signs in on a session; `peer` is the address the guesses are counted for. */
        std::function<PhoneSignIn(const QByteArray& session, const QString& uid, const QString& pin,
                                  const QString& peer)>
            signIn = {};
        std::function<void(const QByteArray& session)> signOut = {};
    };

    PhoneServer(PhoneAccess& access, Handlers handlers, bool secure, QObject* parent = nullptr);
    ~PhoneServer() override;

    /** Must come before listen() when the server is secure. */
    void sslSetup(const QSslCertificate& certificate, const QSslKey& key);
    /** The port listened on; 0 when it could not listen. */
    quint16 listen(const QHostAddress& address, quint16 port);
    QList<quint16> serverPorts() const;

private:
    using Headers = std::vector<std::pair<QByteArray, QByteArray>>;

    void accept(QTcpSocket& socket, const QString& peer);
    void route(PhoneConnection& connection, const HttpRequest& request);
    void upgrade(PhoneConnection& connection, const HttpRequest& request);
    void pair(PhoneConnection& connection, const HttpRequest& request);
    void serveAsset(PhoneConnection& connection, const HttpRequest& request);
    void close(PhoneConnection& connection, const HttpRequest& request, const QByteArray& session);
    void take(PhoneConnection& connection, const HttpRequest& request, const QByteArray& session);
    /** The call's id of a phone's close or take, checked with its token; empty: refused. */
    QString askedId(PhoneConnection& connection, const HttpRequest& request,
                    const QByteArray& session);
    void signIn(PhoneConnection& connection, const HttpRequest& request, const QByteArray& session);
    void signOut(PhoneConnection& connection, const HttpRequest& request,
                 const QByteArray& session);
    /** `error`: the JSON answer's word for the page, when a page tells refusals apart. */
    void refuse(PhoneConnection& connection, const HttpRequest& request, int status,
                const QString& why, const char* error = "refused");
    void refuseUnread(PhoneConnection& connection, int status);
    void send(PhoneConnection& connection, const HttpRequest& request, int status,
              const QByteArray& type, const QByteArray& body, const Headers& extra = {});
    std::optional<QByteArray> sessionOf(const QByteArray& cookieHeader) const;
    void acceptSockets();

    PhoneAccess& access_;
    Handlers handlers_;
    bool secure_;
    std::optional<QSslConfiguration> tls_;
    PhoneListener* listener_ = nullptr; // a child
    RefusalLog* refusals_ = nullptr;    // a child
    QWebSocketServer webSockets_;
};
