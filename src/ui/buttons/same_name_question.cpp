// SPDX-License-Identifier: MIT
#include "ui/buttons/same_name_question.h"

#include "i18n/translator.h"
#include "ui/widgets/confirm_dialog.h"

// Runs `proceed` directly when the name is free, and otherwise hands it to the "yes" button of a
// dialog.
void proceedUnlessNameTaken(QWidget& over, const Translator& translator, const QString& name,
                            const std::optional<QString>& takenBy, std::function<void()> proceed) {
    if (!takenBy) {
        proceed();
        return;
    }
    auto* dialog =
        new ConfirmDialog(&over, translator.text(QStringLiteral("same_name_title")),
                          translator.text(QStringLiteral("same_name_question"),
                                          {{QStringLiteral("name"), name.trimmed()},
                                           {QStringLiteral("code"), *takenBy}}),
                          {{translator.text(QStringLiteral("yes")), true, std::move(proceed)},
                           {translator.text(QStringLiteral("no")), false, {}, true}});
    // `open` returns without waiting for the answer, so `proceed` may run after this function has
    // returned: whatever it captures must still be alive then.
    dialog->open();
}
