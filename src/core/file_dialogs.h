// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

/**
 * FileDialogs: the platform's file choosers, as the core asks for them. Each call waits for
 * the operator and gives the chosen path, or none when the dialog was cancelled. The window
 * supplies the real dialogs; tests answer with paths of their own.
 */
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    /** A folder to write into. */
    virtual std::optional<QString> chooseFolder(const QString& title) = 0;
    /** One existing file of any type. */
    virtual std::optional<QString> chooseFile(const QString& title) = 0;
    /** A file to write, proposed as `suggestedPath`, offering files of that name's type. */
    virtual std::optional<QString> chooseSaveFile(const QString& title,
                                                  const QString& suggestedPath) = 0;
};

/** Answers every dialog as cancelled: a console built without a window's dialogs. */
class NoFileDialogs : public FileDialogs {
public:
    std::optional<QString> chooseFolder(const QString&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const QString&) override { return std::nullopt; }
    std::optional<QString> chooseSaveFile(const QString&, const QString&) override {
        return std::nullopt;
    }
};
