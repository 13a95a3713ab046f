// SPDX-License-Identifier: MIT
#include "app/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("CallConsole"));
    QApplication::setApplicationName(QStringLiteral("CallConsole"));
    Startup startup;
    if (!startup.run())
        return 1;
    return QApplication::exec();
}
