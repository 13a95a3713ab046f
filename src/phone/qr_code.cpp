// SPDX-License-Identifier: MIT
#include "phone/qr_code.h"

#include <qrencode.h>

#include <memory>

// Encodes the text as UTF-8 bytes and lets libqrencode pick the smallest symbol that holds them at
// error correction level M; a null answer returns size 0 and no modules.
QrCode QrCode::encode(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), QRcode_free);
    QrCode result;
    if (!code)
        return result;
    result.size = code->width;
    result.dark.resize(std::size_t(code->width) * std::size_t(code->width));
    for (std::size_t i = 0; i < result.dark.size(); ++i)
        result.dark[i] = (code->data[i] & 1) != 0; // the lowest bit is the module's colour
    return result;
}
