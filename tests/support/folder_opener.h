// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

/**
 * Stands in for the desktop's file manager while it lives: records the folders (file URLs) it
 * was asked to open.
 */
class FolderOpener : public QObject {
    Q_OBJECT
public:
    FolderOpener();
    ~FolderOpener() override;
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url);
};
