// SPDX-License-Identifier: MIT
#include "ui/widgets/read_only_notice.h"

#include "i18n/translator.h"
#include "storage/database_helper.h"

#include <QAccessible>

// Shows or hides a warning strip as the database's read-only state changes, and rewrites its text
// on a change of language. Both subscriptions are members, kept as long as the label.
ReadOnlyNotice::ReadOnlyNotice(DatabaseHelper& database, Translator& translator, QWidget* parent)
    : QLabel(parent)
    , translator_(translator) {
    setObjectName(QStringLiteral("ReadOnlyNotice"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    retranslate();
    setVisible(database.isReadOnly());
    readOnlySubscription_ = database.isReadOnly.subscribe([this](bool readOnly) {
        setVisible(readOnly);
        if (readOnly) {
            // Sent after setVisible(), so that the strip is already on screen when assistive tools
            // hear the alert.
            QAccessibleEvent shown(this, QAccessible::Alert);
            QAccessible::updateAccessibility(&shown);
        }
    });
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
}

void ReadOnlyNotice::retranslate() {
    setText(translator_.text(QStringLiteral("database_read_only")));
    setAccessibleName(text());
}
