// SPDX-License-Identifier: MIT
#include "ui/widgets/labelled_combo_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QStylePainter>

namespace {

#ifdef Q_OS_UNIX
constexpr bool nameIsShownText = true;
#else
constexpr bool nameIsShownText = false;
#endif

/**
 * What accessibility tools meet: a combo box whose value is the text it draws (not the
 * current item's), with its popup list as its one child. Its name is what Qt's own combo box
 * gives: on Linux (AT-SPI) the text it shows, the title that is its buddy reaching it as its
 * label by relation; elsewhere that title.
 */
class LabelledComboAccessible : public QAccessibleWidget {
public:
    explicit LabelledComboAccessible(LabelledComboBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value || (kind == QAccessible::Name && nameIsShownText))
            return list()->shownText();
        return QAccessibleWidget::text(kind);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == list()->view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (list()->popupOpen())
            list()->hidePopup();
        else
            list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    LabelledComboBox* list() const { return static_cast<LabelledComboBox*>(widget()); }
};

QAccessibleInterface* labelledComboAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("LabelledComboBox") || !object)
        return nullptr;
    return new LabelledComboAccessible(static_cast<LabelledComboBox*>(object));
}

} // namespace

LabelledComboBox::LabelledComboBox(QWidget* parent)
    : WheelSafeComboBox(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(labelledComboAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

void LabelledComboBox::setShownText(const QString& text) {
    if (text == shown_)
        return;
    shown_ = text;
    update();
    QAccessibleValueChangeEvent changed(this, text);
    QAccessible::updateAccessibility(&changed);
}

void LabelledComboBox::hidePopup() {
    WheelSafeComboBox::hidePopup();
    emit popupHidden();
}

void LabelledComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = shown_;
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
