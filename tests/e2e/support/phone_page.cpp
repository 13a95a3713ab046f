// SPDX-License-Identifier: MIT
#include "phone_page.h"

#include "support/phone_client.h"

#include <QDir>
#include <QFile>
#include <QTest>

const QString pageShowsItsCalls = QStringLiteral("document.querySelectorAll('.card').length > 0 || "
                                                 "!document.querySelector('#empty').hidden");

bool openPairedPage(HeadlessBrowser& browser, quint16 port, const QString& code,
                    const QString& shown) {
    return browser.open(pairingAddress(port, code)) &&
           browser.waitFor("location.pathname === '/' && (" + shown + ")", 8000);
}

void shootPage(HeadlessBrowser& browser, const char* name) {
    const QString folder = qEnvironmentVariable("CALLCONSOLE_PHONE_SHOTS");
    if (folder.isEmpty())
        return;
    QFile file(QDir(folder).filePath(QLatin1String(name)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(browser.screenshot());
}
