// SPDX-License-Identifier: MIT
#pragma once

#include "ui/page/page_context.h"

#include "core/banner.h"
#include "core/observable.h"
#include "forms/button_add_form.h"
#include "ui/widgets/sizing.h"

#include <QWidget>

#include <array>

class KeyRowWidget;
class LabelledField;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class Translator;

/**
 * ButtonAddPage: defines a call button by learning its transmitter: a press fills the code and
 * unlocks the row of its key, the operator names it and gives each key a meaning, then adds it.
 * Wide (from 600 pixels of the page's own width) it puts "add" and "clear" at the end of the
 * first line and the key rows two by two; narrow, everything one below the other. The rules are
 * ButtonAddForm's.
 */
class ButtonAddPage : public QWidget {
    Q_OBJECT
public:
    explicit ButtonAddPage(const PageContext& context, QWidget* parent = nullptr);

    ButtonAddForm& form() { return form_; }
    ScreenSize arrangement() const { return arrangement_; }
    LabelledField* nameField() const { return name_; }
    LabelledField* codeField() const { return code_; }
    KeyRowWidget* keyRow(std::size_t index) const { return rows_.at(index); }
    /** The "add" and "clear" of the arrangement on screen. */
    QPushButton* addButton() const;
    QPushButton* clearButton() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Actions {
        QWidget* box = nullptr;
        QPushButton* add = nullptr;
        QPushButton* clear = nullptr;
    };
    QWidget* buildContent();
    Actions buildActions(QWidget* parent, bool wide);
    /** "add": asks first when another transmitter has the name. */
    void add();
    void arrange(ScreenSize size);
    void retranslate();

    Translator& translator_;
    ButtonAddForm form_;
    ScreenSize arrangement_ = ScreenSize::large;
    bool arranged_ = false;
    QLabel* title_;
    LabelledField* name_ = nullptr;
    LabelledField* code_ = nullptr;
    std::array<KeyRowWidget*, 4> rows_{};
    QGridLayout* rowGrid_ = nullptr;
    QLabel* instruction_ = nullptr;
    Actions wideActions_;
    Actions narrowActions_;
    Subscription localeSubscription_;
};
