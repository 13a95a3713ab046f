// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/**
 * CommandLine: what the arguments ask for. Help and version are answered without a window (and
 * so without a display); anything the console does not know is refused with the usage, which a
 * caller ends with exit status 2. Qt's own window options are not taken: their environment
 * variables (QT_QPA_PLATFORM, QT_SCALE_FACTOR, ...) do the same.
 */
struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };

    Action action = Action::Run;
    /** --documents DIR as an absolute path; empty: the user's documents folder. */
    QString documentsDir;
    /** What Help, Version and Refuse print. */
    QString text;
    /** --wall: only the monitoring screen, full screen, no navigation and no closing of calls. */
    bool wall = false;

    /**
     * The options for the venue's broker that were given; each wins over the stored setting
     * for this run, and giving any turns the link on. The password is read from a file, never
     * taken on the command line.
     */
    struct Broker {
        std::optional<QString> host;
        std::optional<int> port;
        std::optional<QString> user;
        std::optional<QString> passwordFile;
        std::optional<QString> venue;
        std::optional<QString> consoleName;
        std::optional<QString> caFile;
    };
    std::optional<Broker> broker;

    static CommandLine parse(const QStringList& arguments);
};

/** The version the build was given (the project's version). */
QString consoleVersion();
