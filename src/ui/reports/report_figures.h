// SPDX-License-Identifier: MIT
#pragma once

#include "reports/call_report.h"

#include <QWidget>

#include <vector>

class QLabel;
class Translator;

/** ReportFigures: a report's headline figures as tiles, each a value over its name. */
class ReportFigures : public QWidget {
    Q_OBJECT
public:
    explicit ReportFigures(const Translator& translator, QWidget* parent = nullptr);

    void show(const CallReport& report);
    void retranslate();
    /** The tile's value by its translation key, for tests and the accessible names. */
    QString value(const QString& key) const;

private:
    struct Tile {
        const char* key;
        QLabel* value;
        QLabel* name;
    };
    void setValue(const char* key, const QString& value);

    const Translator& translator_;
    std::vector<Tile> tiles_;
};
