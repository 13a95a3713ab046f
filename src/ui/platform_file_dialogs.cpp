// SPDX-License-Identifier: MIT
#include "ui/platform_file_dialogs.h"

#include "i18n/translator.h"

#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

// Asks for a folder or a file through Qt's dialogs, which open in the documents folder over the
// active window, with the title given as a translation key. QFileDialog answers a cancel with an
// empty string; chosen() turns that into no value, so a caller tests the optional and not the
// path.
QString startFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

std::optional<QString> chosen(const QString& path) {
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

} // namespace

std::optional<QString> PlatformFileDialogs::chooseFolder(const QString& title) {
    return chosen(QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                                    translator_.text(title), startFolder()));
}

std::optional<QString> PlatformFileDialogs::chooseFile(const QString& title) {
    return chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                               translator_.text(title), startFolder()));
}
