// SPDX-License-Identifier: MIT
#include "i18n/translator.h"

#include "core/assets.h"

#include <QDebug>
#include <QLocale>
#include <QSettings>

namespace {

const QString kLocaleSetting = QStringLiteral("locale");

// QSettings can be neither copied nor moved, so the temporary has to be returned directly; putting
// it in a named variable first would not compile.
QSettings preferences() {
    return QSettings(QStringLiteral("CallConsole"), QStringLiteral("CallConsole"));
}

struct LocaleParts {
    QString language;
    QString country;
};

// "tr_TR", "tr-tr", "sr_Latn_RS" and "tr" all split into a language and a (maybe empty)
// country; a script between them does not take part in the choice.
LocaleParts splitLocale(const QString& name) {
    QString normalised = name.trimmed();
    normalised.replace(QLatin1Char('_'), QLatin1Char('-'));
    const QStringList parts = normalised.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    // Blank text or lone separators leave no parts. The empty language then matches no supported
    // locale, and chooseLocale() ends at its fallback.
    if (parts.isEmpty())
        return {};
    return {parts.first().toLower(), parts.size() > 1 ? parts.last().toUpper() : QString()};
}

// The preferences store keeps the underscore form, as it always has.
QString storedForm(const QString& locale) {
    return QString(locale).replace(QLatin1Char('-'), QLatin1Char('_'));
}

// Replaces each "{name}" whose name is an argument in a single pass, so a value that itself
// holds braces (a table called "{x}") is never expanded a second time.
QString fillArguments(const QString& text, const QHash<QString, QString>& args) {
    QString filled;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open + 1);
        // Without a closing brace there is nothing more to replace; the rest is appended unchanged
        // after the loop.
        if (close < 0)
            break;
        const QString name = text.sliced(open + 1, close - open - 1);
        const auto arg = args.constFind(name);
        // For an unknown name only the opening brace is copied, and the search resumes right
        // behind it. In "{a {x}" the first name read is "a {x"; stepping past one brace lets {x}
        // still be found.
        if (arg == args.constEnd()) {
            filled += text.sliced(from, open + 1 - from);
            from = open + 1;
            continue;
        }
        filled += text.sliced(from, open - from) + *arg;
        from = close + 1;
    }
    return filled + text.sliced(from);
}

} // namespace

const QStringList& Translator::supportedLocales() {
    static const QStringList locales{QStringLiteral("en-US"), QStringLiteral("tr-TR")};
    return locales;
}

QString Translator::chooseLocale(const QString& stored, const QString& system) {
    const LocaleParts wanted = splitLocale(stored.trimmed().isEmpty() ? system : stored);
    // An exact match goes first. "tr" has no country, so it fails here and finds tr-TR in the
    // second pass; "de-DE" fails both and gets the first supported locale.
    for (const QString& supported : supportedLocales()) {
        const LocaleParts parts = splitLocale(supported);
        if (parts.language == wanted.language && parts.country == wanted.country)
            return supported;
    }
    for (const QString& supported : supportedLocales()) {
        if (splitLocale(supported).language == wanted.language)
            return supported;
    }
    return supportedLocales().first();
}

bool Translator::initialise() {
    const QString stored = preferences().value(kLocaleSetting).toString();
    return load(chooseLocale(stored, QLocale::system().name()));
}

bool Translator::load(const QString& locale) {
    auto table = readTranslationFile(assetPath(QStringLiteral("lang/%1.json").arg(locale)));
    if (!table.ok()) {
        qWarning().noquote() << "Cannot load the language file:" << table.error();
        return false;
    }
    // Reached only after a successful read, so a failure leaves the old language in place.
    texts_ = std::move(table).value();
    // The new table may lack other keys, so each missing one may warn again.
    warnedKeys_.clear();
    // The texts must be in place before this notifies, because views look their keys up again when
    // they redraw.
    this->locale.set(locale);
    return true;
}

void Translator::changeLocale(const QString& locale) {
    if (locale == currentLocale())
        return;
    if (!supportedLocales().contains(locale)) {
        qWarning().noquote() << "Unsupported locale ignored:" << locale;
        return;
    }
    // The choice is stored only after the file has loaded, so a language that cannot be read is
    // not remembered.
    if (!load(locale))
        return;
    QSettings settings = preferences();
    settings.setValue(kLocaleSetting, storedForm(locale));
    // Writes at once, so that the status checked next covers this write too.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qWarning().noquote() << "Cannot remember the language" << locale;
}

QString Translator::text(const QString& key, const QHash<QString, QString>& args) const {
    const auto found = texts_.constFind(key);
    if (found == texts_.constEnd()) {
        if (!warnedKeys_.contains(key)) {
            warnedKeys_.insert(key);
            qWarning().noquote() << "Missing translation key:" << key;
        }
        return key;
    }
    // Without arguments the text is returned as it stands, braces included.
    return args.isEmpty() ? *found : fillArguments(*found, args);
}
