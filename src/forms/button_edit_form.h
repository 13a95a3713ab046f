// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"
#include "forms/key_meanings.h"
#include "records/row.h"

#include <QString>

#include <optional>

class CallController;
class DatabaseHelper;

/**
 * ButtonEditForm: a stored call button opened for a change of its name and key meanings, in
 * place, without deleting and learning it again. Its code is what it is: the transmitter sends
 * it. Every key's list can be used at once; a key shows the meaning stored for it. save() writes
 * through DatabaseHelper::updateButton, shows the outcome on `page` and reloads the button list.
 */
class ButtonEditForm final : public KeyMeanings {
public:
    ButtonEditForm(const Row& button, CallController& callController,
                   DatabaseHelper& databaseHelper, PageRef page);
    ButtonEditForm(const ButtonEditForm&) = delete;
    ButtonEditForm& operator=(const ButtonEditForm&) = delete;

    const QString code;
    Observable<QString> buttonName;

    /** The code of another stored transmitter that has the name in the form, if any. */
    std::optional<QString> codeWithSameName() const;
    /** Stores the form; true when it was stored. */
    bool save();

private:
    qint64 id_;
    CallController& callController_;
    DatabaseHelper& databaseHelper_;
    PageRef page_;
};
