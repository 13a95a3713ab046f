// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"

#include <QLabel>

class DatabaseHelper;
class Translator;

/**
 * ReadOnlyNotice: the strip under the caption that stays while the open database is a newer
 * console's and nothing is saved (DatabaseHelper::isReadOnly); hidden otherwise. Its text
 * follows the language on screen and is read out when it appears.
 */
class ReadOnlyNotice : public QLabel {
    Q_OBJECT
public:
    ReadOnlyNotice(DatabaseHelper& database, Translator& translator, QWidget* parent = nullptr);

private:
    void retranslate();

    Translator& translator_;
    Subscription readOnlySubscription_;
    Subscription localeSubscription_;
};
