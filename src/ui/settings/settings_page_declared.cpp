// SPDX-License-Identifier: MIT
// SettingsPage: the sections it builds from the declarations of the settings row.
#include "ui/settings/settings_page.h"

#include "core/audio_player.h"
#include "i18n/translator.h"
#include "settings/settings_controller.h"
#include "ui/page/console_services.h"
#include "ui/widgets/toggle_switch.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstring>
#include <type_traits>

// Turns the setting declarations into titled lists and switches, and keeps them in step with the
// stored values and the language. buildDeclaredSections records each control in built_ together
// with functions that read its value and name its items. showDeclared, retranslateDeclared and the
// two lookups walk built_ without knowing the value types, so they find nothing until the sections
// are built. A value travels as text between control and Codec in both directions.
void SettingsPage::buildDeclaredSections(QVBoxLayout* column) {
    forEachSetting(settingsRow(), [this, column](const auto& declaration) {
        using Declaration = std::decay_t<decltype(declaration)>;
        using Value = typename Declaration::Value;
        using Codec = typename Declaration::Codec;
        const SettingShown& shown = declaration.shown;
        if (!shown.built())
            return;
        // Held by reference in shownValue and in the click handlers, which run long after this
        // call, so settings_ must outlive the controls.
        Observable<Value>& setting = settings_.of(declaration.field);
        BuiltSetting built;
        built.column = declaration.name;
        built.titleKey = shown.titleKey;
        built.shownValue = [&setting] { return Codec::text(setting()); };
        built.itemKey = shown.itemKey;
        // Each choice is read once, here, as it is chosen, and stored as it takes effect.
        const auto choose = [this, &setting](const QString& text) {
            // Text the codec cannot read gives an empty value, and the stored setting stays as it
            // was.
            const std::optional<Value> value = Codec::fromText(text);
            if (value)
                showStored(settings_.choose(setting, *value));
        };
        if (shown.kind == SettingShown::Kind::Choice) {
            built.list = addChoiceSection(column, shown.titleKey, shown.values);
            QComboBox* list = built.list;
            // The operator hears the sound chosen at once.
            const bool preview = std::strcmp(declaration.name, "sound") == 0;
            // activated comes only from the operator's own choice, so selecting an item from code
            // in showDeclared does not store it again.
            connect(list, &QComboBox::activated, this, [this, list, choose, preview](int index) {
                const QString value = list->itemData(index).toString();
                choose(value);
                if (preview)
                    playAlertSound(services_.soundPreview, value);
            });
        } else if constexpr (std::is_same_v<Value, bool>) {
            QLabel* title = addTitle(column, shown.titleKey);
            built.toggle = new ToggleSwitch(column->parentWidget());
            column->addWidget(built.toggle);
            title->setBuddy(built.toggle);
            connect(built.toggle, &QAbstractButton::clicked, this,
                    [choose](bool on) { choose(Codec::text(on)); });
        } else {
            // Leaving before the push_back keeps built_ to entries that have either a list or a
            // switch; showDeclared takes an entry without a list to have a toggle.
            return; // a switch shows an on/off setting only
        }
        if (shown.explanationKey)
            addExplanation(column, shown.explanationKey);
        built_.push_back(std::move(built));
    });
}

void SettingsPage::showDeclared() {
    for (const BuiltSetting& built : built_) {
        const QString value = built.shownValue();
        if (built.list) {
            showChoice(built.list, value);
            continue;
        }
        // setChecked emits toggled when the state changes; blocked, a refresh from the stored
        // value stays silent.
        const QSignalBlocker blocker(built.toggle);
        // Relies on the codec writing "1" for on; with another text the switch shows off.
        built.toggle->setChecked(value == u"1");
    }
}

void SettingsPage::retranslateDeclared() {
    // Each item shows its text in the language on screen and carries its stored value.
    for (const BuiltSetting& built : built_) {
        if (built.toggle) {
            built.toggle->setAccessibleName(translator_.text(QLatin1String(built.titleKey)));
            continue;
        }
        for (int i = 0; i < built.list->count(); ++i) {
            // The key is derived from the item's stored value, not from its present text, so the
            // language can change any number of times.
            const QString key = built.itemKey(built.list->itemData(i).toString());
            // An empty key leaves the item blank instead of looking up a translation. Only the
            // text changes, so the selection and the stored values remain.
            built.list->setItemText(i, key.isEmpty() ? QString() : translator_.text(key));
        }
    }
}

// Null when the column was not built, and also when it was built as a switch; builtSwitch mirrors
// this for lists.
QComboBox* SettingsPage::builtList(const char* column) const {
    for (const BuiltSetting& built : built_)
        if (std::strcmp(built.column, column) == 0)
            return built.list;
    return nullptr;
}

ToggleSwitch* SettingsPage::builtSwitch(const char* column) const {
    for (const BuiltSetting& built : built_)
        if (std::strcmp(built.column, column) == 0)
            return built.toggle;
    return nullptr;
}
