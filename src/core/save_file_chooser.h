// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

/** SaveFileChooser: asks the operator where to save a file. The window asks; tests answer. */
class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;
    /** The chosen path, or empty when the operator turned the question down. */
    virtual QString chooseSaveFile(const QString& title, const QString& suggestedPath) = 0;
};
