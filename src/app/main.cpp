// SPDX-License-Identifier: MIT
#include "app/command_line.h"
#include "app/file_limit.h"
#include "app/startup.h"
#include "core/assets.h"
#include "storage/database_helper.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

namespace {

// Before the application object exists: help and version need no display.
QStringList rawArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int answerWithoutWindow(const CommandLine& commandLine) {
    const bool refused = commandLine.action == CommandLine::Action::Refuse;
    std::FILE* out = refused ? stderr : stdout;
    std::fputs(commandLine.text.toLocal8Bit().constData(), out);
    std::fflush(out);
    return refused ? 2 : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationVersion(consoleVersion());
    if (const CommandLine early = CommandLine::parse(rawArguments(argc, argv));
        early.action != CommandLine::Action::Run)
        return answerWithoutWindow(early);

    // Before anything opens a file, so that every descriptor the console needs finds room.
    raiseOpenFileLimit();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("CallConsole"));
    QApplication::setApplicationName(QStringLiteral("CallConsole"));
    // The desktop entry's name, so that a Wayland dock shows the entry's icon for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("call-console"));
    QApplication::setWindowIcon(QIcon(assetPath(QStringLiteral("icons/call-console.svg"))));
    // Parsed again from Qt's own reading of the arguments, which keeps every letter of a
    // folder's name on Windows too.
    const CommandLine commandLine = CommandLine::parse(QApplication::arguments());
    DatabaseHelper::instance().setDocumentsDir(commandLine.documentsDir);
    Startup startup(commandLine);
    if (!startup.run())
        return 1;
    return QApplication::exec();
}
