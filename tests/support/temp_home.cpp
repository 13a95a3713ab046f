// SPDX-License-Identifier: MIT
#include "temp_home.h"

#include <QDir>
#include <QStandardPaths>

// Redirects the home and XDG variables through set(), which notes each earlier value for the
// destructor to put back. The environment belongs to the whole process, so nested homes must end
// in reverse order.
TempHome::TempHome() {
    set("HOME", dir_.path());
    set("XDG_CONFIG_HOME", dir_.path() + "/.config");
    set("XDG_DATA_HOME", dir_.path() + "/.local/share");
    set("XDG_CACHE_HOME", dir_.path() + "/.cache");
    // Without a user-dirs.dirs file Qt answers $HOME/Documents for the documents location.
    set("XDG_DOCUMENTS_DIR", std::nullopt);
}

TempHome::~TempHome() {
    for (const auto& [name, before] : saved_) {
        if (before)
            qputenv(name, *before);
        else
            qunsetenv(name);
    }
}

void TempHome::set(const char* name, std::optional<QString> value) {
    // Saved before the change; nullopt keeps an unset variable apart from an empty one. Only the
    // name's pointer is stored, so it must outlive this object, as literals do.
    saved_.emplace_back(name, qEnvironmentVariableIsSet(name)
                                  ? std::optional<QByteArray>(qgetenv(name))
                                  : std::nullopt);
    if (value)
        qputenv(name, QFile::encodeName(*value));
    else
        qunsetenv(name);
}

QString TempHome::documentsPath() const {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
