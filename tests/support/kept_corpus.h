// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

/**
 * Replays every kept input of the fuzz target `name` (fuzz/corpus/<name> in the source tree)
 * through `check`, the target's own rules, which answers what an input broke or "". The first
 * fault, named by the input's file: "" when the folder is there, holds inputs, and each keeps
 * the rules.
 */
template <typename Check> QString keptCorpusFault(const char* name, Check check) {
    const QDir corpus(qEnvironmentVariable("CALLCONSOLE_SOURCE_DIR") + "/fuzz/corpus/" +
                      QLatin1String(name));
    if (!corpus.exists())
        return QStringLiteral("no such folder: ") + corpus.path();
    const QStringList files = corpus.entryList(QDir::Files);
    if (files.isEmpty())
        return QStringLiteral("no kept inputs in ") + corpus.path();
    for (const QString& file : files) {
        QFile input(corpus.filePath(file));
        if (!input.open(QIODevice::ReadOnly))
            return file + QStringLiteral(": cannot be read");
        if (const QString broken = check(input.readAll()); !broken.isEmpty())
            return file + QStringLiteral(": ") + broken;
    }
    return {};
}
