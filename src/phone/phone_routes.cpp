// SPDX-License-Identifier: MIT
#include "phone/phone_routes.h"

namespace {

// Maps request paths to the page's resource files and tells the server's own paths from all
// others. phoneAsset() searches this table, isPhoneRoute() adds the routes without a file, and
// requestSummary() relies on that answer to decide whether a path may be written. Whole paths are
// compared, so "/app.js/" matches nothing.
constexpr PhoneAsset assets[] = {
    {"/", ":/phone/index.html", "text/html; charset=utf-8"},
    {"/app.js", ":/phone/app.js", "text/javascript; charset=utf-8"},
    {"/app.css", ":/phone/app.css", "text/css; charset=utf-8"},
    {"/icon.svg", ":/phone/icon.svg", "image/svg+xml"},
};
// Paths with no file behind them. One left out here would lose its path in requestSummary().
constexpr const char* otherRoutes[] = {"/pair",       "/api/close",   "/api/take",
                                       "/api/signin", "/api/signout", "/ws"};

} // namespace

const char* methodName(HttpRequest::Method method) {
    switch (method) {
    case HttpRequest::Method::Get:
        return "GET";
    case HttpRequest::Method::Head:
        return "HEAD";
    case HttpRequest::Method::Post:
        return "POST";
    case HttpRequest::Method::Other:
        break;
    }
    return "?";
}

const PhoneAsset* phoneAsset(const QByteArray& path) {
    for (const PhoneAsset& asset : assets)
        if (path == asset.path)
            return &asset;
    return nullptr;
}

bool isPhoneRoute(const QByteArray& path) {
    if (phoneAsset(path))
        return true;
    for (const char* route : otherRoutes)
        if (path == route)
            return true;
    return false;
}

QString requestSummary(const HttpRequest& request) {
    const QString method = QLatin1String(methodName(request.method));
    // For GET, "/app.js" gives "GET /app.js", while an unknown path gives "GET (başka bir yol)".
    if (!isPhoneRoute(request.path))
        return method + QStringLiteral(" (başka bir yol)");
    return method + QLatin1Char(' ') + QString::fromLatin1(request.path);
}
