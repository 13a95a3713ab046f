// SPDX-License-Identifier: MIT
#include "ui/widgets/platform_file_dialogs.h"

#include "i18n/translator.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString startFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Qt's dialogs return an empty path when cancelled; this turns it into no value, so callers need
// not test for an empty string.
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

// Unlike the other two dialogs, this one opens at the suggested path and not in the documents
// folder.
std::optional<QString> PlatformFileDialogs::chooseSaveFile(const QString& title,
                                                           const QString& suggestedPath) {
    // The filter comes from the suggested name: "report.csv" gives "CSV (*.csv)". Only the part
    // after the last dot counts, and a name without a suffix leaves the filter empty, which
    // restricts nothing.
    const QString suffix = QFileInfo(suggestedPath).suffix();
    const QString filter =
        suffix.isEmpty() ? QString() : QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix);
    return chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                               translator_.text(title), suggestedPath, filter));
}
