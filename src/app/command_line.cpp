// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QDir>

QString consoleVersion() {
    return QStringLiteral(CALLCONSOLE_VERSION);
}

CommandLine CommandLine::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Call Console: the desktop console of a wireless call-button system."));
    // Not addHelpOption(): its --help-all lists Qt's window options, which are not taken here.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption documents(
        QStringLiteral("documents"),
        QStringLiteral("Keep app_data.db and its backups in <dir> instead of the documents "
                       "folder (for example on a shared drive)."),
        QStringLiteral("dir"));
    parser.addOption(documents);

    // The first parse runs before the application object exists, and Qt then names no program.
    const QString usage = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                    QStringLiteral("call-console"));
    CommandLine result;
    if (!parser.parse(arguments)) {
        result.action = Action::Refuse;
        result.text = parser.errorText() + QLatin1Char('\n') + usage;
    } else if (!parser.positionalArguments().isEmpty()) {
        result.action = Action::Refuse;
        result.text = QStringLiteral("Unexpected argument '%1'.\n")
                          .arg(parser.positionalArguments().constFirst()) +
                      usage;
    } else if (parser.isSet(help)) {
        result.action = Action::Help;
        result.text = usage;
    } else if (parser.isSet(version)) {
        result.action = Action::Version;
        result.text = QStringLiteral("call-console %1\n").arg(consoleVersion());
    } else if (parser.isSet(documents)) {
        const QString dir = parser.value(documents);
        if (dir.isEmpty()) {
            result.action = Action::Refuse;
            result.text = QStringLiteral("--documents needs a folder.\n") + usage;
        } else {
            result.documentsDir = QDir::cleanPath(QDir(dir).absolutePath());
        }
    }
    return result;
}
