// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "ui/nav_items.h"

#include <QWidget>

class QLabel;
class Translator;

/** PlaceholderPage: a page not built yet; shows only its title. */
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    PlaceholderPage(Translator& translator, NavPosition position, QWidget* parent = nullptr);

    QString title() const;

private:
    void retranslate();

    Translator& translator_;
    NavPosition position_;
    QLabel* title_;
    Subscription localeSubscription_;
};
