// SPDX-License-Identifier: MIT
#pragma once

#include "phone/request_reader.h"

#include <QByteArray>
#include <QString>

/** One file of the phones' page, served from the program's own resources. */
struct PhoneAsset {
    const char* path;
    const char* resource;
    const char* type;
};

/** The method as a request line names it; "?" for any the server does not serve. */
const char* methodName(HttpRequest::Method method);
/** The page's file at exactly that path (as sent, never decoded); none for any other. */
const PhoneAsset* phoneAsset(const QByteArray& path);
/** Whether the path is one of the server's own: a file of the page, pairing, closing, `/ws`. */
bool isPhoneRoute(const QByteArray& path);
/**
 * What a console line may say of a request: its method and, only when it is one of the
 * server's own, its path. Any other path may hold a code, encoded or not, and is never written.
 */
QString requestSummary(const HttpRequest& request);
