// SPDX-License-Identifier: MIT
#pragma once

#include "ui/widgets/wheel_safe_combo_box.h"

/**
 * LabelledComboBox: a drop-down list whose closed face shows a text of its own while the open
 * list shows the items' texts: the port list, which names a chosen port that is not listed (or
 * none). Accessibility tools read the shown text as its value and, as Qt's own combo box does
 * on Linux, as its name; the title it is the buddy of is its label by relation.
 */
class LabelledComboBox : public WheelSafeComboBox {
    Q_OBJECT
public:
    explicit LabelledComboBox(QWidget* parent = nullptr);

    void setShownText(const QString& text);
    const QString& shownText() const { return shown_; }
    void hidePopup() override;

signals:
    /** The open list closed: items held back while it was open may now be put in. */
    void popupHidden();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString shown_;
};
