// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

/** One HTTP exchange as a phone (or an intruder) would make it, on 127.0.0.1. */
struct HttpAnswer {
    int status = 0; // 0: no answer
    QByteArray head;
    QByteArray body;

    /** A header's value (the first of that name, case-insensitive); empty when absent. */
    QByteArray header(const QByteArray& name) const;
};

/** Sends `request` as it is (a whole HTTP/1.1 request) and reads one answer. */
HttpAnswer httpExchange(quint16 port, const QByteArray& request, int timeoutMs = 5000);
/** A request with the usual headers, a cookie when given, a body when given. */
QByteArray httpRequest(const QByteArray& method, const QByteArray& path, quint16 port,
                       const QByteArray& cookie = {}, const QByteArray& body = {},
                       const QByteArray& extraHeaders = {});
/** The address a console's pairing QR holds: its phones' page on 127.0.0.1:`port`, `code`. */
QString pairingAddress(quint16 port, const QString& code);
/** Pairs with `code` and gives the session cookie's value; empty when refused. */
QByteArray pairPhone(quint16 port, const QString& code);

/** A free TCP port on 127.0.0.1, for a console to listen on. */
quint16 freePort();
/**
 * Turns the phones' page on in the station file of a console's documents folder: on 127.0.0.1
 * only, on `port`, with `code` as its pairing code. "" or why not.
 */
QString enablePhones(const QString& documents, quint16 port, const QString& code);
