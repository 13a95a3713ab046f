// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "i18n/translation_file.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

/**
 * Translator: the two languages of the console. Loads assets/lang/<locale>.json, looks keys
 * up at draw time (a missing key shows as itself and warns on the debug log), and remembers
 * the chosen locale in the preferences store under "locale" (en_US, tr_TR).
 * `locale` notifies on every change of language so that views redraw.
 */
class Translator {
public:
    /** Supported locales, in order; the first is the fallback. */
    static const QStringList& supportedLocales(); // {"en-US", "tr-TR"}

    /**
     * The locale to start in: the stored one when given, else the system's; the first
     * supported locale with the same language and country, else the same language, else en-US.
     * Both arguments may use "-" or "_" ("tr_TR", "de-DE", "tr").
     */
    static QString chooseLocale(const QString& stored, const QString& system);

    /** Reads the stored locale and the system's, and loads the chosen file. */
    bool initialise();
    /**
     * Loads a locale's file from the assets folder and makes it the current language (`locale`
     * follows); false, with the texts and `locale` unchanged, when it cannot be read.
     */
    bool load(const QString& locale);
    /** Switches language, stores it under "locale" and notifies; same locale does nothing. */
    void changeLocale(const QString& locale);

    QString text(const QString& key, const QHash<QString, QString>& args = {}) const;
    QString currentLocale() const { return locale.value(); }

    Observable<QString> locale{QStringLiteral("en-US")};

private:
    TranslationTable texts_;
    // A view redraws every second; one warning per missing key keeps the debug log readable.
    mutable QSet<QString> warnedKeys_;
};
