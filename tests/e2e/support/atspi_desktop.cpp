// SPDX-License-Identifier: MIT
#include "atspi_desktop.h"

#include "child_process.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {

// Runs a private X server and session bus, then walks another program's accessibility tree over
// D-Bus. start() goes in a fixed order: the display, the session bus, then the accessibility bus,
// whose address comes from a call on the session bus. The queries go through call() on bus_, so
// they need a start() that returned an empty string. A failed query comes back as an empty value,
// and the tree walks simply pass over it. AtspiObject values are plain names, so the object behind
// one may be gone by the next call.
const QString xServer = QStringLiteral("/usr/bin/Xvfb");
const QString busDaemon = QStringLiteral("/usr/bin/dbus-daemon");
const QString busLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const AtspiObject registryRoot{QStringLiteral("org.a11y.atspi.Registry"),
                               QStringLiteral("/org/a11y/atspi/accessible/root")};
constexpr int nodesSearched = 5000; // a runaway tree must not hang the test

/** An a(so) of AT-SPI: references to objects. */
std::vector<AtspiObject> objectsOf(const QDBusArgument& argument) {
    std::vector<AtspiObject> objects;
    // Reading moves the cursor of the argument itself, so this works both on a whole reply and on
    // an array nested in a structure, as related() uses it. On return the cursor stands just
    // behind the array.
    argument.beginArray();
    while (!argument.atEnd()) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        objects.push_back({service, path.path()});
    }
    argument.endArray();
    return objects;
}

// Qt keeps its connections by name and hands back the existing one for a name it knows, so the
// role keeps the session and accessibility connections apart.
QString connectionName(const char* role) {
    return QStringLiteral("callconsole-atspi-%1-%2").arg(QLatin1String(role)).arg(quintptr(&role));
}

} // namespace

AtspiDesktop::~AtspiDesktop() {
    // Empty when start() never got as far as the accessibility bus. Qt holds the named connection
    // in a list of its own, so destroying bus_ alone would not close it.
    if (bus_)
        QDBusConnection::disconnectFromBus(bus_->name());
    // The session bus first: the bus launcher it started leaves with it, and its own bus too.
    endProcess(sessionBus_);
    endProcess(x_);
}

// The files are checked first, so that a missing package is reported by name and not as a process
// that failed to start. The first step that fails ends the start; what already runs is left to the
// destructor.
QString AtspiDesktop::start() {
    for (const auto& [file, package] :
         {std::pair{xServer, "xvfb"}, std::pair{busDaemon, "dbus-daemon"},
          std::pair{busLauncher, "at-spi2-core"}})
        if (!QFile::exists(file))
            return file + QStringLiteral(" is missing (package ") + QLatin1String(package) + ')';
    if (QString failed = startX(); !failed.isEmpty())
        return failed;
    if (QString failed = startSessionBus(); !failed.isEmpty())
        return failed;
    return connectToAccessibilityBus() ? QString()
                                       : QStringLiteral("the accessibility bus did not start");
}

QString AtspiDesktop::startX() {
    // The server picks a free display and writes its number: tests running at once never meet.
    x_.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard output must carry nothing but the display number, so the server's warnings are kept
    // out of it.
    x_.setStandardErrorFile(QProcess::nullDevice());
    x_.start(xServer, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    if (!x_.waitForStarted(5000) || !x_.waitForReadyRead(10000))
        return QStringLiteral("Xvfb did not start: ") + x_.errorString();
    // The number comes as a line of its own: "99" and a newline become ":99".
    display_ = QLatin1Char(':') + QString::fromLatin1(x_.readLine()).trimmed();
    return {};
}

QString AtspiDesktop::startSessionBus() {
    // Without --nofork the daemon would move to a process that sessionBus_ does not know, and
    // endProcess() could not end it. The address is printed to standard output, where the wait
    // below picks it up.
    sessionBus_.start(busDaemon, {"--session", "--nofork", "--print-address=1"});
    if (!sessionBus_.waitForStarted(5000) || !sessionBus_.waitForReadyRead(5000))
        return QStringLiteral("dbus-daemon did not start: ") + sessionBus_.errorString();
    // The line end has to go, because environment() passes the address on as it is.
    sessionAddress_ = QString::fromUtf8(sessionBus_.readLine()).trimmed();
    return {};
}

bool AtspiDesktop::connectToAccessibilityBus() {
    // The session bus starts the launcher on this call, as on a desktop; the launcher needs
    // the display.
    qputenv("DISPLAY", display_.toLatin1());
    QDBusConnection session =
        QDBusConnection::connectToBus(sessionAddress_, connectionName("session"));
    const QDBusMessage reply =
        session.call(QDBusMessage::createMethodCall(
                         QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                         QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                     QDBus::Block, 10000);
    // Done before the reply is judged, so that neither way out leaves the session connection open.
    // The reply is a message of its own and stays readable.
    QDBusConnection::disconnectFromBus(session.name());
    // value(0) of an empty list is an invalid QVariant, so a reply without arguments gives an
    // empty address and not an access out of range.
    const QString address = reply.arguments().value(0).toString();
    if (reply.type() != QDBusMessage::ReplyMessage || address.isEmpty()) {
        qWarning("org.a11y.Bus: %s", qPrintable(reply.errorMessage()));
        return false;
    }
    // bus_ is set even when the connection fails; the return value tells, and the destructor still
    // removes the name.
    bus_ = QDBusConnection::connectToBus(address, connectionName("a11y"));
    return bus_->isConnected();
}

QStringList AtspiDesktop::environment() const {
    return {QStringLiteral("DISPLAY=") + display_,
            QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + sessionAddress_,
            QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")};
}

void AtspiDesktop::exportEnvironment() const {
    for (const QString& variable : environment()) {
        // Only the first '=' separates, since a bus address has its own:
        // "DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/x" splits at 24 into the name and
        // "unix:path=/tmp/x".
        const auto split = variable.indexOf('=');
        qputenv(variable.left(split).toLatin1(), variable.mid(split + 1).toUtf8());
    }
}

// Blocks up to 5 s for one answer and returns its first argument. An error reply or a timeout
// gives nullopt; a method that answers without arguments gives an invalid QVariant, which still
// counts as an answer.
std::optional<QVariant> AtspiDesktop::call(const AtspiObject& object, const QString& interface,
                                           const QString& method, const QVariantList& args) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(object.service, object.path, interface, method);
    message.setArguments(args);
    const QDBusMessage reply = bus_->call(message, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply.arguments().value(0);
}

std::optional<AtspiObject> AtspiDesktop::application(qint64 pid, int timeoutMs) {
    const auto ownedBy = [&](const QString& service) {
        // The bus itself knows the process behind a connection. A service that has left in the
        // meantime gives an invalid reply and so does not match.
        const QDBusReply<uint> owner = bus_->interface()->servicePid(service);
        return owner.isValid() && qint64(owner.value()) == pid;
    };
    const QDeadlineTimer deadline(timeoutMs);
    // The test stands at the end, so even a timeout of 0 makes one full pass. A pass may overrun
    // the deadline, as each query in it can block.
    do {
        for (const AtspiObject& app : children(registryRoot))
            if (ownedBy(app.service))
                return app;
        // An application whose bridge came up before the registry did is on the bus all the
        // same, its tree at the usual root, but not among the registry's children.
        const QStringList services = bus_->interface()->registeredServiceNames();
        for (const QString& service : services) {
            const AtspiObject root{service, registryRoot.path};
            // Only unique names (":1.7") are tried, as a well-known name would be the same
            // connection again. The role is asked last, because it costs a round trip to the
            // program; an empty one means that no tree answers there yet.
            if (service.startsWith(':') && ownedBy(service) && !roleName(root).isEmpty())
                return root;
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

QString AtspiDesktop::name(const AtspiObject& object) {
    const auto value =
        call(object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name")});
    // Get wraps the property in a variant, hence the second unwrapping. An object without a name
    // and a failed call both give an empty string.
    return value ? value->value<QDBusVariant>().variant().toString() : QString();
}

QString AtspiDesktop::roleName(const AtspiObject& object) {
    const auto value =
        call(object, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRoleName"));
    return value ? value->toString() : QString();
}

std::vector<AtspiObject> AtspiDesktop::children(const AtspiObject& object) {
    const auto value =
        call(object, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
    return value ? objectsOf(value->value<QDBusArgument>()) : std::vector<AtspiObject>{};
}

// The reply is an array of pairs, a relation type and its targets. For (2, [a, b]) and (5, [c]),
// type 2 gives a and b.
std::vector<AtspiObject> AtspiDesktop::related(const AtspiObject& object, uint type) {
    const auto value =
        call(object, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRelationSet"));
    std::vector<AtspiObject> found;
    if (!value)
        return found;
    const QDBusArgument relations = value->value<QDBusArgument>();
    relations.beginArray();
    while (!relations.atEnd()) {
        uint kind = 0;
        relations.beginStructure();
        relations >> kind;
        // Read for other types too: the cursor must pass the targets before the structure can be
        // left.
        std::vector<AtspiObject> targets = objectsOf(relations);
        relations.endStructure();
        if (kind == type)
            found.insert(found.end(), targets.begin(), targets.end());
    }
    relations.endArray();
    return found;
}

QStringList AtspiDesktop::actions(const AtspiObject& object) {
    const auto value =
        call(object, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions"));
    QStringList names;
    if (!value)
        return names;
    const QDBusArgument listed = value->value<QDBusArgument>();
    listed.beginArray();
    while (!listed.atEnd()) {
        QString name;
        // Not used, but the fields are read by position, so all three must be taken before the
        // structure ends.
        QString description;
        QString keys;
        listed.beginStructure();
        listed >> name >> description >> keys;
        listed.endStructure();
        names << name;
    }
    listed.endArray();
    return names;
}

bool AtspiDesktop::act(const AtspiObject& object, const QString& action) {
    // DoAction takes a position, not a name, so the order actions() keeps is what counts: in
    // "Press", "Toggle" the second is 1. Of two actions with the same name the first is run.
    const qsizetype index = actions(object).indexOf(action);
    if (index < 0)
        return false;
    // The cast sets the D-Bus type: the method expects a 32-bit integer, and a qsizetype would
    // travel as a 64-bit one.
    const auto done = call(object, QStringLiteral("org.a11y.atspi.Action"),
                           QStringLiteral("DoAction"), {int(index)});
    return done && done->toBool();
}

bool AtspiDesktop::setText(const AtspiObject& object, const QString& text) {
    // Replaces the whole contents of the field; nothing is appended.
    const auto done = call(object, QStringLiteral("org.a11y.atspi.EditableText"),
                           QStringLiteral("SetTextContents"), {text});
    return done && done->toBool();
}

std::vector<AtspiObject> AtspiDesktop::findAll(const AtspiObject& root, const QString& role) {
    std::vector<AtspiObject> found;
    std::vector<AtspiObject> waiting{root};
    // Each node costs two blocking calls. When the limit is reached, the objects found so far are
    // returned without a sign that the search was cut short.
    for (int searched = 0; !waiting.empty() && searched < nodesSearched; ++searched) {
        const AtspiObject next = waiting.front();
        waiting.erase(waiting.begin());
        if (roleName(next) == role)
            found.push_back(next);
        const std::vector<AtspiObject> below = children(next);
        // With root over a and b, and c below a, the list goes from root to a, b, then c, b, then
        // b, so the visit order is root, a, c, b.
        waiting.insert(waiting.begin(), below.begin(), below.end()); // depth first: tree order
    }
    return found;
}
