// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include "venue/venue_settings.h"

#include <QCommandLineParser>
#include <QDir>

namespace {

// Turns an argument list into a CommandLine that says whether to run, print help or the version,
// or refuse. parse() registers the options, builds the usage text from them and lets Qt split the
// arguments; it goes on to the run options only when neither help nor version was asked for. The
// broker's are read through this struct, so that registering and reading use the same option
// objects. One error text passes through these steps, and the first fault written to it stays.
struct BrokerOptions {
    QCommandLineOption broker{QStringLiteral("broker"),
                              QStringLiteral("Share calls with the venue's other consoles through "
                                             "the MQTT broker at <host:port>."),
                              QStringLiteral("host:port")};
    QCommandLineOption user{QStringLiteral("broker-user"),
                            QStringLiteral("The broker user <name> (the console's name with the "
                                           "README's configuration)."),
                            QStringLiteral("name")};
    QCommandLineOption passwordFile{
        QStringLiteral("broker-password-file"),
        QStringLiteral("Read the broker password from the first line of <file>."),
        QStringLiteral("file")};
    QCommandLineOption venue{QStringLiteral("venue"),
                             QStringLiteral("The venue's <name>: the root of its topics."),
                             QStringLiteral("name")};
    QCommandLineOption consoleName{QStringLiteral("console-name"),
                                   QStringLiteral("This console's <name> among the venue's."),
                                   QStringLiteral("name")};
    QCommandLineOption ca{QStringLiteral("broker-ca"),
                          QStringLiteral("Talk to the broker over TLS, trusting the CA "
                                         "certificate in <file>."),
                          QStringLiteral("file")};

    void addTo(QCommandLineParser& parser) const {
        parser.addOptions({broker, user, passwordFile, venue, consoleName, ca});
    }

    /** The given options; a text saying what is wrong with one of them. */
    std::optional<CommandLine::Broker> read(const QCommandLineParser& parser,
                                            QString& error) const {
        CommandLine::Broker given;
        bool any = false;
        // Copies one option's value and marks that a broker option was given. An absent option
        // leaves its field unset, while an empty value still sets it and is reported, unless an
        // earlier fault is already in error.
        const auto text = [&](const QCommandLineOption& option, std::optional<QString>& into) {
            if (!parser.isSet(option))
                return;
            any = true;
            into = parser.value(option);
            if (into->isEmpty() && error.isEmpty())
                error = QStringLiteral("--%1 needs a value.").arg(option.names().constFirst());
        };
        text(user, given.user);
        text(passwordFile, given.passwordFile);
        text(venue, given.venue);
        text(consoleName, given.consoleName);
        text(ca, given.caFile);
        // Read after the CA option, because its presence picks the port passed on as the default:
        // tlsPort with --broker-ca, plainPort without. If the value does not parse, host and port
        // both stay unset.
        if (parser.isSet(broker)) {
            any = true;
            const int defaultPort =
                given.caFile ? VenueSettings::tlsPort : VenueSettings::plainPort;
            if (const auto hostPort = parseHostPort(parser.value(broker), defaultPort)) {
                given.host = hostPort->first;
                given.port = hostPort->second;
            } else if (error.isEmpty()) {
                error =
                    QStringLiteral("--broker needs HOST:PORT, not '%1'.").arg(parser.value(broker));
            }
        }
        // An empty name is skipped here, since text() has already reported it. Venue comes first,
        // so with both names wrong the message is about --venue.
        for (const auto& [name, value] :
             {std::pair{"venue", given.venue}, std::pair{"console-name", given.consoleName}}) {
            if (value && !value->isEmpty() && !isTopicName(*value) && error.isEmpty())
                error = QStringLiteral("--%1 takes letters, digits, '-', '_' and '.' "
                                       "(at most 64).")
                            .arg(QLatin1String(name));
        }
        // Without any broker option the result is nullopt, and the caller then leaves the stored
        // settings alone instead of laying a Broker over them.
        return any ? std::optional(given) : std::nullopt;
    }
};

/** The options of a run into `result`; the first fault found, or "". */
QString readRunOptions(const QCommandLineParser& parser, const QCommandLineOption& documents,
                       const QCommandLineOption& wall, const BrokerOptions& brokerOptions,
                       CommandLine& result) {
    QString error;
    // A relative folder is resolved against the current directory and its dots are folded:
    // "data/../shop" started in /srv gives /srv/shop. An empty value is refused, because an empty
    // documentsDir means the default folder.
    if (parser.isSet(documents)) {
        const QString dir = parser.value(documents);
        if (dir.isEmpty())
            error = QStringLiteral("--documents needs a folder.");
        else
            result.documentsDir = QDir::cleanPath(QDir(dir).absolutePath());
    }
    result.wall = parser.isSet(wall);
    // read() writes only into an empty error, so a --documents fault found above is the one
    // reported.
    result.broker = brokerOptions.read(parser, error);
    return error;
}

} // namespace

QString consoleVersion() {
    return QStringLiteral(CALLCONSOLE_VERSION);
}

// Must work without an application object, since main() calls it once before creating one. It
// prints nothing and does not exit; the caller acts on action and text.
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
    const QCommandLineOption wall(QStringLiteral("wall"),
                                  QStringLiteral("Show only the monitoring screen, full screen, "
                                                 "without navigation and without closing calls "
                                                 "(a display above the pass)."));
    parser.addOption(wall);
    // Added before helpText() is called below, so that the usage lists them too.
    const BrokerOptions brokerOptions;
    brokerOptions.addTo(parser);

    // The first parse runs before the application object exists, and Qt then names no program.
    const QString usage = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                    QStringLiteral("call-console"));
    CommandLine result;
    // Qt skips the first argument as the program's name. The order of the branches settles mixed
    // input: an unknown option or a stray argument is refused even beside --help, help wins over
    // version, and either one hides faults in the run options, so --help --documents= prints the
    // help.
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
    } else if (const QString error = readRunOptions(parser, documents, wall, brokerOptions, result);
               !error.isEmpty()) {
        result.action = Action::Refuse;
        result.text = error + QLatin1Char('\n') + usage;
    }
    return result;
}
