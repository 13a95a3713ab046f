// SPDX-License-Identifier: MIT
#include "app/broker_options.h"

#include <QDir>
#include <QFile>

namespace {

// A password is one short line; a larger file is not one.
constexpr qint64 maxPasswordFileBytes = 4096;

// An unreadable file or one over 4096 bytes is a failure that names the path; exactly 4096 bytes
// still pass. An empty file is no failure and gives an empty password.
Result<QString> readPassword(const QString& path) {
    QFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QString>::failure(
            QStringLiteral("%1 okunamadı: %2").arg(shown, file.errorString()));
    if (file.size() > maxPasswordFileBytes)
        return Result<QString>::failure(QStringLiteral("%1 bir parola için çok büyük").arg(shown));
    QByteArray line = file.readLine(maxPasswordFileBytes);
    // Both line endings go, so "abc\r\n" gives "abc"; spaces stay, as part of the password.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

} // namespace

Result<VenueSettings> withCommandLine(VenueSettings stored, const CommandLine::Broker& given) {
    stored.enabled = true;
    if (given.host)
        stored.host = *given.host;
    if (given.port)
        stored.port = *given.port;
    if (given.user)
        stored.user = *given.user;
    if (given.venue)
        stored.venue = *given.venue;
    if (given.consoleName)
        stored.consoleName = *given.consoleName;
    // Without this option the stored tls and caFile stay as they are.
    if (given.caFile) {
        stored.tls = true;
        stored.caFile = *given.caFile;
    }
    // The settings were passed by value, so a failure here leaves the caller's own untouched,
    // though fields above were already replaced.
    if (given.passwordFile) {
        Result<QString> password = readPassword(*given.passwordFile);
        if (!password.ok())
            return Result<VenueSettings>::failure(password.error());
        stored.password = std::move(password).value();
    }
    return stored;
}
