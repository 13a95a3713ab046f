// SPDX-License-Identifier: MIT
#pragma once

#include "core/setting_declaration.h"
#include "ui/settings/section_form.h"
#include "ui/widgets/toggle_switch.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

/**
 * DeclaredFields<S>: the fields a network section builds from the station file's
 * declarations of `S` that carry a label, under those it places itself: a line for text, a
 * number box, a switch. show() puts values into them and read() takes them back, so a new
 * setting of the section needs its declaration and its texts only.
 */
template <typename S> class DeclaredFields {
public:
    template <typename Keys> void build(SectionForm& form, QWidget* owner, const Keys& keys) {
        forEachSetting(keys, [&](const auto& key) {
            if (key.label)
                add(form, owner, key.label, key.field);
        });
    }
    void show(const S& settings) const {
        for (const auto& put : show_)
            put(settings);
    }
    void read(S& settings) const {
        for (const auto& take : read_)
            take(settings);
    }
    void setEnabled(bool on) const {
        for (QWidget* field : fields_)
            field->setEnabled(on);
    }

private:
    void add(SectionForm& form, QWidget*, const char* label, QString S::*field) {
        QLineEdit* line = form.addField(label);
        fields_.push_back(line);
        show_.push_back([line, field](const S& s) { line->setText(s.*field); });
        read_.push_back([line, field](S& s) { s.*field = line->text().trimmed(); });
    }
    void add(SectionForm& form, QWidget* owner, const char* label, int S::*field) {
        auto* box = new QSpinBox(owner);
        box->setRange(0, std::numeric_limits<int>::max());
        box->setMaximumWidth(SectionForm::fieldWidth / 3);
        form.addLabelled(label, box);
        fields_.push_back(box);
        show_.push_back([box, field](const S& s) { box->setValue(s.*field); });
        read_.push_back([box, field](S& s) { s.*field = box->value(); });
    }
    void add(SectionForm& form, QWidget* owner, const char* label, bool S::*field) {
        auto* toggle = new ToggleSwitch(owner);
        form.addLabelled(label, toggle);
        fields_.push_back(toggle);
        show_.push_back([toggle, field](const S& s) { toggle->setChecked(s.*field); });
        read_.push_back([toggle, field](S& s) { s.*field = toggle->isChecked(); });
    }

    std::vector<QWidget*> fields_;
    std::vector<std::function<void(const S&)>> show_;
    std::vector<std::function<void(S&)>> read_;
};
