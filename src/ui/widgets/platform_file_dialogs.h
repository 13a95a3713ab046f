// SPDX-License-Identifier: MIT
#pragma once

#include "core/file_dialogs.h"

class Translator;

/**
 * PlatformFileDialogs: the platform's own file dialogs, over the active window. A dialog's
 * title is the translation of the key the core names it by ("export_db", "report_export").
 */
class PlatformFileDialogs : public FileDialogs {
public:
    explicit PlatformFileDialogs(const Translator& translator)
        : translator_(translator) {}

    std::optional<QString> chooseFolder(const QString& title) override;
    std::optional<QString> chooseFile(const QString& title) override;
    std::optional<QString> chooseSaveFile(const QString& title,
                                          const QString& suggestedPath) override;

private:
    const Translator& translator_;
};
