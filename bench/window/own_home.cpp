// SPDX-License-Identifier: MIT
#include "own_home.h"

#include <QFile>

// Changes the process environment, so it must run before the console looks up its folders.
void useOwnHome(const QString& home) {
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    qunsetenv("XDG_DOCUMENTS_DIR");
}
