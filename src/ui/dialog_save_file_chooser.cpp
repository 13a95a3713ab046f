// SPDX-License-Identifier: MIT
#include "ui/dialog_save_file_chooser.h"

#include <QFileDialog>

// Blocks until the user picks a path or cancels, which returns an empty string; writes nothing
// itself.
QString DialogSaveFileChooser::chooseSaveFile(const QString& title, const QString& suggestedPath) {
    return QFileDialog::getSaveFileName(parent_, title, suggestedPath,
                                        QStringLiteral("CSV (*.csv)"));
}
