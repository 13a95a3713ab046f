// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

/**
 * TempHome: points HOME and the XDG folders at a fresh temporary directory for the life of
 * the object, so the documents folder, app_data.db and the preferences store are the test's.
 */
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return dir_.path(); }
    QString documentsPath() const;

private:
    QTemporaryDir dir_;
    QByteArray oldHome_;
};
