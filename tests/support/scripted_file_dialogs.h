// SPDX-License-Identifier: MIT
#pragma once

#include "core/file_dialogs.h"

#include <QStringList>

#include <memory>

/** What the file dialogs answer (none: cancelled), and the titles they were asked with. */
struct DialogAnswers {
    std::optional<QString> folder;
    std::optional<QString> file;
    std::optional<QString> saveFile;
    QStringList asked;
};

/**
 * ScriptedFileDialogs: file dialogs that answer at once from a DialogAnswers the test keeps a
 * handle on, so it can change the answers after handing the dialogs to a controller.
 */
class ScriptedFileDialogs : public FileDialogs {
public:
    explicit ScriptedFileDialogs(std::shared_ptr<DialogAnswers> answers)
        : answers_(std::move(answers)) {}

    std::optional<QString> chooseFolder(const QString& title) override {
        answers_->asked << title;
        return answers_->folder;
    }
    std::optional<QString> chooseFile(const QString& title) override {
        answers_->asked << title;
        return answers_->file;
    }
    std::optional<QString> chooseSaveFile(const QString& title, const QString&) override {
        answers_->asked << title;
        return answers_->saveFile;
    }

private:
    std::shared_ptr<DialogAnswers> answers_;
};
