// SPDX-License-Identifier: MIT
#pragma once

#include "core/save_file_chooser.h"

class QWidget;

/** The platform's save dialog for CSV files, over `parent`. */
class DialogSaveFileChooser : public SaveFileChooser {
public:
    explicit DialogSaveFileChooser(QWidget* parent)
        : parent_(parent) {}
    QString chooseSaveFile(const QString& title, const QString& suggestedPath) override;

private:
    QWidget* parent_;
};
