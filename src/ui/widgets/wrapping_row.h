// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QBoxLayout;

/**
 * WrappingRow: lays its widgets side by side, sharing the width, while the row is wide enough
 * for each to show its whole text; on a narrower row it puts them one under another. It never
 * asks for more width than it is given, so a narrow window cuts nothing off.
 */
class WrappingRow : public QWidget {
public:
    explicit WrappingRow(QWidget* parent = nullptr);

    void addWidget(QWidget* widget);
    bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void followWidth(int width);

    QBoxLayout* layout_;
};
