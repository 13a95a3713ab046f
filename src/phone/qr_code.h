// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <vector>

/** QrCode: the modules of a QR code, row by row; empty when the text cannot be encoded. */
struct QrCode {
    int size = 0;
    std::vector<bool> dark;

    bool at(int x, int y) const {
        return dark[std::size_t(y) * std::size_t(size) + std::size_t(x)];
    }
    static QrCode encode(const QString& text);
};
