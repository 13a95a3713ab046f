// SPDX-License-Identifier: MIT
#include "temp_home.h"

#include <QDir>
#include <QStandardPaths>

namespace {
void setPathVariable(const char* name, const QString& value) {
    qputenv(name, QFile::encodeName(value));
}
} // namespace

TempHome::TempHome()
    : oldHome_(qgetenv("HOME")) {
    setPathVariable("HOME", dir_.path());
    setPathVariable("XDG_CONFIG_HOME", dir_.path() + "/.config");
    setPathVariable("XDG_DATA_HOME", dir_.path() + "/.local/share");
    setPathVariable("XDG_CACHE_HOME", dir_.path() + "/.cache");
    // Without a user-dirs.dirs file Qt answers $HOME/Documents for the documents location.
    qunsetenv("XDG_DOCUMENTS_DIR");
}

TempHome::~TempHome() {
    qputenv("HOME", oldHome_);
}

QString TempHome::documentsPath() const {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
