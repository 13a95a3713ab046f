// SPDX-License-Identifier: MIT
#include "mosquitto_broker.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <unistd.h>

namespace {

// Searches PATH first, then the two system folders: an ordinary user's PATH often lacks /usr/sbin,
// where Debian puts mosquitto. Empty when neither search finds it, which the callers turn into an
// error text.
QString findTool(const QString& name) {
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin"});
    return found;
}

// Listening on port 0 makes the system pick an unused port, which is read back here. The probe
// closes on return, which is what lets the broker bind that number later. 0 means listening
// failed.
int freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

/** Runs a tool to its end; "" or what it said when it failed. */
QString run(const QString& program, const QStringList& arguments, const QString& workDir) {
    QProcess process;
    process.setWorkingDirectory(workDir);
    // The tools report errors on stderr; merging the channels puts that text into readAll() below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // waitForFinished() is also false when the program could not start, so that case ends here
    // too. The exit code counts only after a normal exit, hence the order of the tests.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QStringLiteral("%1 %2 failed: %3")
            .arg(program, arguments.join(' '), QString::fromLocal8Bit(process.readAll()));
    return {};
}

bool write(const QString& path, const QByteArray& content) {
    QFile file(path);
    // Stops at the first step that fails. Passwords go through here, so only the owner may read or
    // write the file.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size() &&
           file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

MosquittoBroker::MosquittoBroker() = default;

MosquittoBroker::~MosquittoBroker() {
    // Runs before the members are destroyed, so the broker is ended before dir_ deletes the folder
    // it works in.
    stop();
}

QString MosquittoBroker::caFile() const {
    return dir_.filePath("ca.crt");
}

QString MosquittoBroker::writeFile(const QString& name, const QString& text) const {
    const QString path = dir_.filePath(name);
    write(path, text.toUtf8() + '\n');
    return path;
}

// Call it after start(): port_ is 0 until then. `name` serves as broker user, console name and
// file name, so "bar" writes its password to bar.password in the broker's folder, again at each
// call. The port is the plain listener's, not the TLS one.
QStringList MosquittoBroker::consoleArguments(const QString& name, const QString& password) const {
    return {QStringLiteral("--broker"),
            QStringLiteral("127.0.0.1:%1").arg(port_),
            QStringLiteral("--broker-user"),
            name,
            QStringLiteral("--broker-password-file"),
            writeFile(name + QStringLiteral(".password"), password),
            QStringLiteral("--venue"),
            QString::fromLatin1(venue),
            QStringLiteral("--console-name"),
            name};
}

VenueSettings MosquittoBroker::linkSettings(const QString& name, const QString& password) const {
    VenueSettings settings;
    settings.enabled = true;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = port_;
    settings.user = name;
    settings.password = password;
    settings.venue = QString::fromLatin1(venue);
    settings.consoleName = name;
    return settings;
}

// Launches append to one file, so this holds the output of every run since start(). Empty when the
// file cannot be opened, as before the first launch.
QString MosquittoBroker::log() const {
    QFile file(dir_.filePath("mosquitto.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

// The order matters: the configuration names the ports and the certificate files, and launch()
// reads the finished configuration. The first step that fails ends the start with its text.
QString MosquittoBroker::start(const QHash<QString, QString>& users) {
    if (!dir_.isValid())
        return QStringLiteral("no temporary folder for the broker");
    port_ = freePort();
    tlsPort_ = freePort();
    // The first probe is closed before the second opens, so the system may give the same number
    // twice; two listeners cannot share it.
    if (port_ == 0 || tlsPort_ == 0 || port_ == tlsPort_)
        return QStringLiteral("no free port on 127.0.0.1");
    if (QString error = makeCertificates(); !error.isEmpty())
        return error;
    if (QString error = writeConfiguration(users); !error.isEmpty())
        return error;
    return launch();
}

// Three openssl runs: a self-signed CA, the broker's key and signing request, then the CA's
// signature on that request. The third reads files the first two wrote, so the order is fixed. The
// bare file names resolve because run() works in dir_.
QString MosquittoBroker::makeCertificates() {
    const QString openssl = findTool("openssl");
    if (openssl.isEmpty())
        return QStringLiteral("openssl is not installed (scripts/install-deps)");
    const QString ec = "ec_paramgen_curve:prime256v1";
    if (!write(dir_.filePath("san.ext"), "subjectAltName=DNS:localhost,IP:127.0.0.1\n"))
        return QStringLiteral("cannot write the certificate's extensions");
    for (const QStringList& step : {
             // -nodes leaves the keys unencrypted, so nothing stops to ask for a passphrase.
             QStringList{"req", "-x509", "-newkey", "ec", "-pkeyopt", ec, "-nodes", "-keyout",
                         "ca.key", "-out", "ca.crt", "-days", "2", "-subj", "/CN=Test venue CA"},
             QStringList{"req", "-newkey", "ec", "-pkeyopt", ec, "-nodes", "-keyout", "broker.key",
                         "-out", "broker.csr", "-subj", "/CN=localhost"},
             QStringList{"x509", "-req", "-in", "broker.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                         "-CAcreateserial", "-out", "broker.crt", "-days", "2", "-extfile",
                         "san.ext"},
         }) {
        if (QString error = run(openssl, step, dir_.path()); !error.isEmpty())
            return error;
    }
    return {};
}

QString MosquittoBroker::writeConfiguration(const QHash<QString, QString>& users) {
    const QString passwd = findTool("mosquitto_passwd");
    if (passwd.isEmpty())
        return QStringLiteral("mosquitto_passwd is not installed (the mosquitto package)");
    const QString passwordFile = dir_.filePath("passwd");
    bool first = true;
    for (auto it = users.constBegin(); it != users.constEnd(); ++it, first = false) {
        QStringList arguments{"-b", passwordFile, it.key(), it.value()};
        // -c creates the password file afresh. Given for every user it would leave only the last
        // one, so with users a and b the runs are "-c -b passwd a ..." and "-b passwd b ...".
        if (first)
            arguments.prepend("-c");
        if (QString error = run(passwd, arguments, dir_.path()); !error.isEmpty())
            return error;
    }
    // With the variable unset, the path is taken relative to the current directory.
    QFile acl(QDir(qEnvironmentVariable("CALLCONSOLE_SOURCE_DIR")).filePath("docs/mosquitto/acl"));
    if (!acl.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the README's ACL %1 (CALLCONSOLE_SOURCE_DIR)")
            .arg(acl.fileName());
    if (!write(dir_.filePath("acl"), acl.readAll()))
        return QStringLiteral("cannot write the ACL");
    // The persistence folder must exist before mosquitto saves into it. restart() deletes
    // data/mosquitto.db, the default file name, from here.
    QDir(dir_.path()).mkpath("data");
    // The arg() calls fill the lowest free numbers in turn: %1 to %3, the ports as %4 and %5, then
    // %6 to %8. The certificate lines belong to the listener above them, so they must stay after
    // the second one: that makes it the TLS port and leaves the first plain. The password file and
    // the ACL hold for both, as per_listener_settings is false.
    QString conf = QStringLiteral("per_listener_settings false\n"
                                  "allow_anonymous false\n"
                                  "password_file %1\n"
                                  "acl_file %2\n"
                                  "persistence true\n"
                                  "persistence_location %3/\n"
                                  "persistent_client_expiration 1d\n"
                                  "max_queued_messages 10000\n"
                                  "max_packet_size 131072\n"
                                  "log_dest stderr\n"
                                  "listener %4 127.0.0.1\n"
                                  "listener %5 127.0.0.1\n"
                                  "cafile %6\ncertfile %7\nkeyfile %8\n")
                       .arg(passwordFile, dir_.filePath("acl"), dir_.filePath("data"))
                       .arg(port_)
                       .arg(tlsPort_)
                       .arg(caFile(), dir_.filePath("broker.crt"), dir_.filePath("broker.key"));
    // Started as root, mosquitto would become the "mosquitto" user, who cannot read our folder.
    if (geteuid() == 0)
        conf += QStringLiteral("user root\n");
    return write(dir_.filePath("mosquitto.conf"), conf.toUtf8())
               ? QString()
               : QStringLiteral("cannot write mosquitto.conf");
}

QString MosquittoBroker::launch() {
    const QString mosquitto = findTool("mosquitto");
    if (mosquitto.isEmpty())
        return QStringLiteral("mosquitto is not installed (scripts/install-deps)");
    process_ = std::make_unique<QProcess>();
    // Append keeps the output of earlier runs across a restart.
    process_->setStandardOutputFile(dir_.filePath("mosquitto.log"), QIODevice::Append);
    process_->setStandardErrorFile(dir_.filePath("mosquitto.log"), QIODevice::Append);
    process_->start(mosquitto, {"-c", dir_.filePath("mosquitto.conf")});
    if (!process_->waitForStarted(5000))
        return QStringLiteral("mosquitto did not start: ") + process_->errorString();
    // A started process is not yet a listening one, so the plain port is tried until a connection
    // succeeds, with 50 ms between attempts of at most 200 ms, for about 10 seconds in all.
    for (const QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(50)) {
        if (process_->state() != QProcess::Running)
            break;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(port_));
        if (probe.waitForConnected(200))
            return {};
    }
    return QStringLiteral("mosquitto did not listen on %1: %2").arg(port_).arg(log());
}

void MosquittoBroker::stop() {
    if (!process_ || process_->state() == QProcess::NotRunning)
        return;
    // SIGTERM lets mosquitto write its persistence file before it exits; only after 5 seconds is
    // it killed.
    process_->terminate();
    if (!process_->waitForFinished(5000)) {
        process_->kill();
        process_->waitForFinished(3000);
    }
}

void MosquittoBroker::kill() {
    if (!process_ || process_->state() == QProcess::NotRunning)
        return;
    process_->kill();
    // Waits for the end, so that a restart() after it finds the ports released.
    process_->waitForFinished(3000);
}

QString MosquittoBroker::restart(bool keepState) {
    stop();
    // Must follow stop(): mosquitto saves its state as it shuts down, so a file removed earlier
    // would be written again.
    if (!keepState)
        QFile::remove(dir_.filePath("data/mosquitto.db"));
    // Only the process is new: ports, users, ACL and certificates stay those start() made, so
    // clients can reconnect unchanged.
    return launch();
}

qint64 MosquittoBroker::pid() const {
    return isRunning() ? process_->processId() : 0;
}

bool MosquittoBroker::isRunning() const {
    // False before the first launch, when process_ is still null.
    return process_ && process_->state() == QProcess::Running;
}
