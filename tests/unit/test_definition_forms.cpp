// SPDX-License-Identifier: MIT
// The learning forms of the two definition pages, without a window: each row of a table is a
// short script of presses and actions, and the form, the banners and the stored rows after it.
#include "calls/call_controller.h"
#include "forms/bulk_cancel_form.h"
#include "forms/button_add_form.h"
#include "forms/button_edit_form.h"
#include "forms/button_names.h"
#include "receiver/port_manager_controller.h"
#include "storage/database_helper.h"
#include "support/engine_fixture.h"
#include "support/translators.h"

#include <QTest>

#include <memory>

namespace {

/** 10 KB of characters of every kind, none of them a JSON document. */
QString garbage() {
    // A linear congruential generator with a fixed seed, so each run builds the same text and a
    // failing row can be repeated. The first character comes out as U+0FD0, which cannot begin a
    // JSON value.
    QString text;
    std::uint32_t state = 99;
    while (text.size() < 10240) {
        // Unsigned 32-bit arithmetic wraps by definition, so the sequence is the same on each
        // platform.
        state = state * 1103515245u + 12345u;
        // The upper half of the state picks a character from U+0020 to U+201F. The range stays
        // below the surrogates at U+D800, so the string is valid UTF-16 throughout.
        text += QChar(char16_t(0x20 + (state >> 16) % 0x2000));
    }
    return text;
}

/**
 * One step of a script. "press <code> <keys>" is a press as the serial link publishes it;
 * "data <text>" is any text put into receivedData; "reopen" leaves the page and opens it again;
 * "button <code>" and "bulk <code> <keys>" store a definition as another page would.
 */
struct Script {
    EngineFixture& engine;
    // Filled in from `engine`, which must therefore stay declared before it; a test writes only
    // `Script{*engine}`.
    PortManagerController& port = engine.graph().ports;

    /** Handles the steps every script knows; false for a step of the form's own. */
    bool common(const QString& verb, const QString& rest) {
        // The caller tries this function first and looks at its own verbs only when the answer is
        // false, so a form's verb must not reuse a name handled here.
        if (verb == QLatin1String("press")) {
            const QStringList parts = rest.split(QLatin1Char(' '));
            // Builds the number a receiver would send: the code sits above the five lowest bits
            // and the key pattern, read as binary, fills the lowest four. "press 5 1000" gives 5
            // << 5 = 160, or-ed with 8, which is 168.
            const qint64 number = (parts[0].toLongLong() << 5) | parts[1].toLongLong(nullptr, 2);
            // Going through decode() gives the form the same fields that a number read from the
            // serial line would give it.
            port.publishSignal(PortManagerController::decode(number));
        } else if (verb == QLatin1String("data")) {
            // Skips decode(), so a row can hand the form text that no press produces. The long
            // garbage text is named by a placeholder to keep the rows readable.
            port.receivedData.set(rest == QLatin1String("<garbage>") ? garbage() : rest);
        } else if (verb == QLatin1String("button")) {
            // Only the first key gets a meaning here; the other three show up as "-" in the stored
            // rows.
            engine.addButton(rest, QStringLiteral("Masa"), QStringLiteral("Servis"));
            // The final comparison reads the engine's list, so the list has to be loaded again
            // after a row is added behind its back.
            engine.engine().loadButtonList();
        } else if (verb == QLatin1String("bulk")) {
            // The first part is the code and the second the key pattern, so a bulk step needs
            // both; the name is the same for all such buttons.
            const QStringList parts = rest.split(QLatin1Char(' '));
            engine.addBulkCancelButton(parts[0], QStringLiteral("Kasa"), parts[1]);
            engine.engine().loadBulkCancelButtonList();
        } else {
            // Nothing has been done at this point, so the caller may still handle the step itself.
            return false;
        }
        return true;
    }
};

// In Turkish: the texts stay exactly as they always were.
QStringList bannerMessages(const EngineFixture& engine) {
    return engine.banners.messages(*translatorFor("tr-TR"));
}

// Fields follow the order of `columns`, and empty ones keep their separator. A button with a code,
// a name and four empty keys reads "5|Masa 5||||", which tells an empty key from one stored as
// "-".
QStringList rowsOf(const std::vector<Row>& rows, const QStringList& columns) {
    QStringList texts;
    for (const Row& row : rows) {
        QStringList fields;
        for (const QString& column : columns)
            fields << row.value(column).toString();
        texts << fields.join(QLatin1Char('|'));
    }
    return texts;
}

// Gives the letters of the keys for which `has` is true, index 0 being A. With the first and
// second key unlocked the result is "AB". The parameter is a plain function pointer, so the
// lambdas passed in must not capture anything.
QString keyLetters(const ButtonAddForm& form, bool (*has)(const ButtonAddForm::Key&)) {
    QString letters;
    for (std::size_t i = 0; i < form.keys.size(); ++i)
        if (has(form.keys[i]))
            letters += QChar(char16_t(u'A' + i));
    return letters;
}

/** The form as one line: code, name, unlocked keys, custom keys and the four values. */
QString describe(const ButtonAddForm& form) {
    QStringList values;
    for (const ButtonAddForm::Key& key : form.keys)
        values << key.value.value();
    // The overload of arg() taking all values at once replaces the markers in a single pass, so a
    // typed value that itself contains "%1" is not substituted again.
    return QStringLiteral("code=%1 name=%2 unlocked=%3 custom=%4 values=%5")
        .arg(form.buttonCode.value(), form.buttonName.value(),
             keyLetters(form, [](const ButtonAddForm::Key& k) { return k.tusActive.value(); }),
             keyLetters(form, [](const ButtonAddForm::Key& k) { return k.isCustom.value(); }),
             values.join(QLatin1Char('|')));
}

QString describe(const BulkCancelForm& form) {
    return QStringLiteral("name=%1 code=%2 key=%3")
        .arg(form.buttonName.value(), form.buttonId.value(), form.keyId.value());
}

/** Whose key the press in a bulk-cancel form already is: "call <name>", "bulk <name>" or "". */
QString knownText(const BulkCancelForm& form) {
    // Asks the form itself, so the answer belongs to the code and key it holds at that moment;
    // after an add that emptied them it is "" again.
    const std::optional<BulkCancelForm::KnownKey> known = form.knownAs();
    if (!known)
        return {};
    const bool call = known->kind == BulkCancelForm::KnownKey::Kind::CallButton;
    return (call ? QStringLiteral("call ") : QStringLiteral("bulk ")) + known->name;
}

/** The edit form as one line: name, each key's choice and the four values. */
QString describe(const ButtonEditForm& form) {
    QStringList chosen;
    QStringList values;
    for (const KeyMeanings::Key& key : form.keys) {
        // A locked key is marked in the text, so an expected line without "(locked)" also proves
        // that all four keys are usable.
        chosen << key.selected.value() + (key.tusActive.value() ? "" : "(locked)");
        values << key.value.value();
    }
    return QStringLiteral("name=%1 chosen=%2 values=%3")
        .arg(form.buttonName.value(), chosen.join(QLatin1Char('|')), values.join(QLatin1Char('|')));
}

// The add form as it stands before it has learnt anything: three separators between four empty
// values.
const QString blankBoth = QStringLiteral("code= name= unlocked= custom= values=|||");

} // namespace

class TestDefinitionForms : public QObject {
    Q_OBJECT

    std::unique_ptr<EngineFixture> engine;

    // Stands for opening a page. The form gets the same ports object that Script publishes to,
    // which is how a press reaches it, and the fixture's banner recorder, which the test reads
    // afterwards. It needs init() to have run, and the form must be gone before the fixture is.
    template <typename Form> std::unique_ptr<Form> open() {
        return std::make_unique<Form>(engine->graph().ports, engine->engine(),
                                      DatabaseHelper::instance(), engine->banners.ref());
    }

private slots:
    // QtTest calls this before each row, not once per table, so rows share no stored buttons,
    // banners or console lines and may be run singly or in another order.
    void init() {
        engine = std::make_unique<EngineFixture>();
        engine->start();
        // Events posted while the engine started are delivered now, before the row's first step.
        QCoreApplication::processEvents();
    }
    // Runs after the test function has returned, when its local form is already destroyed, so no
    // form outlives the engine it refers to.
    void cleanup() { engine.reset(); }

    // Columns are fetched by name in buttonDefinition(), so a renamed column has to be renamed
    // there as well.
    void buttonDefinition_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("banners");
        QTest::addColumn<QStringList>("stored"); // the engine's reloaded button list
        QTest::addColumn<bool>("jsonError");     // "JSON çözümleme hatası: " was logged
        // The defaults mean no banner, no stored button and no logged JSON error. They are
        // compared like given values, so a short row still proves that none of these happened.
        const auto row = [](const char* name, QStringList steps, const char* form,
                            QStringList banners = {}, QStringList stored = {},
                            bool jsonError = false) {
            // The expected form holds Turkish letters, so it is decoded as UTF-8 explicitly.
            QTest::newRow(name) << steps << QString::fromUtf8(form) << banners << stored
                                << jsonError;
        };
        // The press goes to a first form, which "reopen" then replaces. The new form starts blank
        // although the press is still the latest received data; the bulk-cancel form behaves the
        // other way round.
        row("a press before the page was opened is not learnt", {"press 5 1000", "reopen"},
            "code= name= unlocked= custom= values=|||");
        row("1000 fills the code and unlocks A only", {"press 5 1000"},
            "code=5 name= unlocked=A custom= values=|||");
        row("1111 unlocks D", {"press 5 1111"}, "code=5 name= unlocked=D custom= values=|||");
        row("0001 unlocks D as 1111 does: the engine reads both as D", {"press 5 0001"},
            "code=5 name= unlocked=D custom= values=|||");
        row("0110 is no key and unlocks nothing", {"press 5 0110"},
            "code=5 name= unlocked= custom= values=|||");
        // Written as data because a decoded press carries four digits, so "press" could not
        // deliver this pattern.
        row("a pattern not four long unlocks nothing", {R"(data {"decimal":5,"tus":"10000"})"},
            "code=5 name= unlocked= custom= values=|||");
        // The JSON value is the number one thousand; its text "1000" is what selects key A.
        row("a non-text pattern is read as its text", {R"(data {"decimal":5,"tus":1000})"},
            "code=5 name= unlocked=A custom= values=|||");
        // An object without a code is still valid JSON, so it changes the code field and logs no
        // error, unlike the rows with unreadable text below.
        row("{} shows Boş", {"data {}"}, "code=Boş name= unlocked= custom= values=|||");
        row("null shows Boş", {"data null"}, "code=Boş name= unlocked= custom= values=|||");
        // The code is 2^58 - 1. A double holds 53 significant bits and would round it to
        // 288230376151711744, so a conversion through double would show here.
        row("a code beyond a double's precision stays exact",
            {R"(data {"decimal":288230376151711743,"tus":"1111"})"},
            "code=288230376151711743 name= unlocked=D custom= values=|||");
        // Unlocking adds up: the second press replaces the code, while A stays open beside B.
        row("keys pressed earlier stay unlocked for another transmitter",
            {"press 5 1000", "press 6 0100"}, "code=6 name= unlocked=AB custom= values=|||");
        // The text is not JSON, so the code and key learnt from the press before it must survive
        // the failed parse.
        row("the disconnection text is logged and learns nothing",
            {"press 5 1000", "data Bağlantı koptu"}, "code=5 name= unlocked=A custom= values=|||",
            {}, {}, true);
        row("10 KB of garbage is logged and learns nothing", {"press 5 0100", "data <garbage>"},
            "code=5 name= unlocked=B custom= values=|||", {}, {}, true);
        // The temporary byte array lives until the end of this statement, and row() has copied the
        // text by then, so passing its constData() is sound.
        row("a JSON array is not an object", {"data [5]"}, blankBoth.toUtf8().constData(), {}, {},
            true);
        // Choosing "custom" drops the "Servis" chosen before it, and the typed text takes its
        // place. What is stored is the typed text, not the word "custom", and the three other keys
        // are stored as empty fields.
        row("custom empties the value, what is typed is stored, untouched keys store nothing",
            {"press 5 1000", "name Masa 5", "choose A Servis", "choose A custom",
             "type A Özel İstek", "add"},
            "code=5 name=Masa 5 unlocked=A custom=A values=Özel İstek|||",
            {"Buton Başarıyla Eklendi"}, {"5|Masa 5|Özel İstek|||"});
        // A fixed meaning chosen after "custom" overwrites the typed text and takes B out of the
        // custom keys.
        row("custom then bill shows Hesap and locks the value again",
            {"press 5 0100", "choose B custom", "type B x", "choose B Hesap"},
            "code=5 name= unlocked=B custom= values=|Hesap||");
        // The press unlocks only A, yet meanings chosen for B, C and D are taken and stored:
        // choose() does not depend on the lock.
        row("every meaning is stored as its fixed value",
            {"press 5 1000", "name T", "choose A Servis", "choose B Hesap", "choose C Çağrı",
             "choose D cancel", "add"},
            "code=5 name=T unlocked=A custom= values=Servis|Hesap|Çağrı|cancel",
            {"Buton Başarıyla Eklendi"}, {"5|T|Servis|Hesap|Çağrı|cancel"});
        // The code survives clear(), so the same transmitter can be defined afresh, but A is
        // locked again and needs another press.
        row("clear empties name and rows and locks them, and keeps the code",
            {"press 5 1000", "name M", "choose A custom", "type A x", "clear"},
            "code=5 name= unlocked= custom= values=|||");
        // The step ends in three blanks; the first separates the verb, so the name is two blanks.
        // It is refused as blank but stays in the field as typed.
        row("a blank name is refused and nothing stored", {"press 5 1000", "name   ", "add"},
            "code=5 name=   unlocked=A custom= values=|||",
            {"Buton Kodu ve Buton Adı boş olamaz."});
        // A successful add does not empty the form, so the second add sends the same code again
        // and meets the row just stored.
        row("adding twice stores once and keeps the form",
            {"press 5 1000", "name M", "choose A Servis", "add", "add"},
            "code=5 name=M unlocked=A custom= values=Servis|||",
            {"Buton Başarıyla Eklendi", "Bu Buton ID ile zaten bir Çağrı Butonu kaydı mevcut."},
            {"5|M|Servis|||"});
        // The refusal depends on the code alone: the stored key is 0100 and the pressed one 1000.
        row("the code of a bulk-cancel button is refused",
            {"bulk 5 0100", "press 5 1000", "name M", "add"},
            "code=5 name=M unlocked=A custom= values=|||",
            {"Bu Buton ID bir Toplu İptal Butonu olarak kayıtlı."});
        // Only the name is emptied. The chosen "Servis" stays, so the next button can be added
        // with the same meanings.
        row("another transmitter's press empties the name the one just added has",
            {"press 5 1000", "name Masa 5", "choose A Servis", "add", "press 6 1000"},
            "code=6 name= unlocked=A custom= values=Servis|||", {"Buton Başarıyla Eklendi"},
            {"5|Masa 5|Servis|||"});
        row("the same transmitter pressed again keeps its name",
            {"press 5 1000", "name Masa 5", "add", "press 5 0100"},
            "code=5 name=Masa 5 unlocked=AB custom= values=|||", {"Buton Başarıyla Eklendi"},
            {"5|Masa 5||||"});
        // The typed name equals a stored one, but this form did not add that button, so the press
        // leaves the name alone. Compare the row where the form's own add comes first.
        row("a stored name typed before the first press is kept, to be asked about at add",
            {"button 5", "name Masa", "press 6 1000"},
            "code=6 name=Masa unlocked=A custom= values=|||", {}, {"5|Masa|Servis|-|-|-"});
        row("a new name typed before another press is kept",
            {"press 5 1000", "name Yeni", "press 6 0100"},
            "code=6 name=Yeni unlocked=AB custom= values=|||");
        // "Boş" is not blank, so it passes the check for an empty code and is stored as the
        // button's code.
        row("Boş is a code like any other", {"data {}", "name M", "add"},
            "code=Boş name=M unlocked= custom= values=|||", {"Buton Başarıyla Eklendi"},
            {"Boş|M||||"});
    }
    // Plays one row's steps on a freshly opened form and compares the state only at the end, so a
    // row tells nothing about the states in between.
    void buttonDefinition() {
        QFETCH(QStringList, steps);
        auto form = open<ButtonAddForm>();
        Script script{*engine};
        for (const QString& step : steps) {
            // The verb ends at the first blank and the rest keeps all further blanks, which names
            // and custom texts need.
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const QString rest = step.section(QLatin1Char(' '), 1);
            // Worked out for each step but used only by "choose" and "type", where the rest starts
            // with a key letter: "B Hesap" gives 1, and the text begins at index 2. An empty rest
            // is caught first because it has no character to read.
            const std::size_t key = std::size_t(rest.isEmpty() ? 0 : rest[0].unicode() - u'A');
            if (script.common(verb, rest))
                continue;
            // The comma expression destroys the old form before the new one is built. A plain
            // assignment would build the new one first, and for a moment two forms would exist
            // side by side.
            if (verb == QLatin1String("reopen"))
                form = (form.reset(), open<ButtonAddForm>());
            else if (verb == QLatin1String("name"))
                form->buttonName.set(rest);
            else if (verb == QLatin1String("choose"))
                form->choose(key, rest.mid(2));
            else if (verb == QLatin1String("type"))
                form->keys[key].value.set(rest.mid(2));
            else if (verb == QLatin1String("add"))
                form->_addButton();
            else if (verb == QLatin1String("clear"))
                form->clear();
            else
                QFAIL(qPrintable("unknown step " + step));
        }
        QTEST(describe(*form), "form");
        QTEST(bannerMessages(*engine), "banners");
        // Reads the engine's list rather than the database, so a row passes only if adding a
        // button also brought that list up to date.
        QTEST(rowsOf(engine->engine().buttonList.value(),
                     {"btncode", "btnadi", "button_a", "button_b", "button_c", "button_d"}),
              "stored");
        // Looks for the message's fixed beginning only, since what follows depends on the parser.
        // The whole console of this row is searched, including the engine's start.
        const bool logged =
            !engine->console.lines.filter(QStringLiteral("JSON çözümleme hatası: ")).isEmpty();
        QTEST(logged, "jsonError");
    }

    void bulkCancelDefinition_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("banners");
        QTest::addColumn<QStringList>("stored"); // the engine's reloaded bulk-cancel list
        QTest::addColumn<QString>("known");      // whose key the press in the form already is
        // As in the other table, what is left out is expected to be empty; for `known` this means
        // the press belongs to nobody.
        const auto row = [](const char* name, QStringList steps, const char* form,
                            QStringList banners = {}, QStringList stored = {},
                            const char* known = "") {
            QTest::newRow(name) << steps << QString::fromUtf8(form) << banners << stored
                                << QString::fromUtf8(known);
        };
        // The new form takes over the press that was received before it existed, so the operator
        // need not press again.
        row("a press before the page was opened is copied at once", {"press 5 1000", "reopen"},
            "name= code=5 key=1000");
        // 0001 is kept as 0001; this form stores the pattern itself and does not turn it into a
        // key letter.
        row("a press replaces code and key and keeps the name",
            {"press 5 1000", "name Kasa", "press 6 0001"}, "name=Kasa code=6 key=0001");
        row("the pattern is copied unchanged, whatever it is", {R"(data {"decimal":5,"tus":"10"})"},
            "name= code=5 key=10");
        row("a non-text pattern is copied as its text", {R"(data {"decimal":5,"tus":1000})"},
            "name= code=5 key=1000");
        row("the disconnection text changes nothing", {"press 5 1000", "data Bağlantı koptu"},
            "name= code=5 key=1000");
        // The form must also stay silent here, which the console check at the end of
        // bulkCancelDefinition() holds it to.
        row("10 KB of garbage changes nothing", {"press 5 1000", "data <garbage>"},
            "name= code=5 key=1000");
        // Missing fields become empty text here, where the add form would show "Boş".
        row("{} empties code and key", {"press 5 1000", "data {}"}, "name= code= key=");
        // No press has come, so the code is blank. Unlike the add form, this one empties its
        // fields even when the add is refused.
        row("a blank code is refused and the typed name emptied too", {"name Kasa", "add"},
            "name= code= key=", {"Buton ID ve Buton Adı boş olamaz."});
        // A call button claims its code for all keys, so the pressed key plays no part in the
        // refusal.
        row("the code of a call button is refused", {"button 5", "press 5 1000", "name K", "add"},
            "name= code= key=", {"Bu Buton ID zaten bir Çağrı Butonu olarak kayıtlı."});
        // A bulk-cancel button is identified by code and key together: 5 with 1000 and 5 with 0100
        // are two buttons, while the third add repeats the first pair under another name and is
        // refused.
        row("one code with two keys gives two rows, the same key twice is refused",
            {"press 5 1000", "name K1", "add", "press 5 0100", "name K2", "add", "press 5 1000",
             "name K3", "add"},
            "name= code= key=",
            {"Toplu İptal Butonu Başarıyla Eklendi", "Toplu İptal Butonu Başarıyla Eklendi",
             "Bu Buton ID ve Tuş ID ile zaten bir kayıt mevcut."},
            {"5|K1|1000", "5|K2|0100"});
        // The JSON has no pattern, so the key is empty. Only code and name are required, and the
        // stored row ends in an empty field.
        row("an empty key is stored", {R"(data {"decimal":7})", "name K", "add"},
            "name= code= key=", {"Toplu İptal Butonu Başarıyla Eklendi"}, {"7|K|"});
        // The code is enough to recognise a call button: the stored button has a meaning for its
        // first key only, yet a press of 1111 is known too.
        row("a call button's press says whose it is before add", {"button 5", "press 5 1111"},
            "name= code=5 key=1111", {}, {}, "call Masa");
        row("a bulk-cancel key already stored says so", {"bulk 9 0100", "press 9 0100"},
            "name= code=9 key=0100", {}, {"9|Kasa|0100"}, "bulk Kasa");
        // For bulk-cancel buttons code and key must both match, so 1000 is still free while 0100
        // is taken.
        row("another key of a bulk-cancel transmitter is nobody's yet",
            {"bulk 9 0100", "press 9 1000"}, "name= code=9 key=1000", {}, {"9|Kasa|0100"});
    }
    void bulkCancelDefinition() {
        QFETCH(QStringList, steps);
        // Marks the console's length before the form opens, so lines written while the engine
        // started do not count against the form.
        const qsizetype quietFrom = engine->console.lines.size();
        auto form = open<BulkCancelForm>();
        Script script{*engine};
        for (const QString& step : steps) {
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const QString rest = step.section(QLatin1Char(' '), 1);
            if (script.common(verb, rest))
                continue;
            if (verb == QLatin1String("reopen"))
                form = (form.reset(), open<BulkCancelForm>());
            else if (verb == QLatin1String("name"))
                form->buttonName.set(rest);
            else if (verb == QLatin1String("add"))
                form->add();
            else
                QFAIL(qPrintable("unknown step " + step));
        }
        QTEST(describe(*form), "form");
        QTEST(bannerMessages(*engine), "banners");
        // The key pattern is part of the row because two rows may share a code and differ only in
        // it.
        QTEST(
            rowsOf(engine->engine().bulkCancelButtonList.value(), {"btncode", "btnadi", "tus_id"}),
            "stored");
        // Asked after the last step. A form emptied by an add holds no code, so the rows ending in
        // one expect "".
        QTEST(knownText(*form), "known");
        // Whatever it was given, this form writes nothing to the console.
        QCOMPARE(engine->console.lines.mid(quietFrom), QStringList{});
    }

    // String literals become QString in these columns, and an empty QString equals a null one, so
    // "" matches the value used for nobody.
    void sameNamesAreFoundAsAWaiterReadsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("takenBy"); // "" for nobody
        QTest::newRow("another transmitter's name") << "Masa 5"
                                                    << "6"
                                                    << "5";
        QTest::newRow("letter case and blanks aside") << "  masa 5 "
                                                      << "6"
                                                      << "5";
        // The button being named is left out by its code, otherwise saving it unchanged would find
        // itself.
        QTest::newRow("its own name") << "Masa 5"
                                      << "5"
                                      << "";
        // The whole name is compared, so a stored name that is merely the beginning of the new one
        // does not count.
        QTest::newRow("a longer name") << "Masa 55"
                                       << "6"
                                       << "";
        QTest::newRow("a blank name") << "   "
                                      << "6"
                                      << "";
    }
    void sameNamesAreFoundAsAWaiterReadsThem() {
        QFETCH(QString, name);
        QFETCH(QString, code);
        const std::vector<Row> buttons{{{"btncode", "5"}, {"btnadi", "Masa 5"}},
                                       {{"btncode", "7"}, {"btnadi", "Bar"}}};
        // codeNamed() gives the code of the button holding the name, or no value; the latter is
        // turned into an empty string to fit the column.
        QTEST(codeNamed(buttons, name, code).value_or(QString()), "takenBy");
    }

    void buttonEditing_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("banners");
        QTest::addColumn<QStringList>("stored");
        // The state before any step, used again where nothing may change. "Özel İstek" is none of
        // the fixed meanings, so its choice reads "custom" with the text as value; the stored "-"
        // of key C shows as no choice and no value.
        const QString opened =
            "name=Masa 5 chosen=Servis|custom||cancel values=Servis|Özel İstek||cancel";
        // Opening alone must not write: the stored "-" is still there although the form shows that
        // key as empty.
        QTest::newRow("opens on the stored meanings, every key usable")
            << QStringList{} << opened << QStringList{}
            << QStringList{"5|Masa 5|Servis|Özel İstek|-|cancel"};
        QTest::newRow("saves name and meanings in place, the code kept")
            << QStringList{"name Bahçe 5", "choose C Çağrı", "choose B Hesap", "save"}
            << "name=Bahçe 5 chosen=Servis|Hesap|Çağrı|cancel values=Servis|Hesap|Çağrı|cancel"
            << QStringList{"Buton başarıyla kaydedildi"}
            << QStringList{"5|Bahçe 5|Servis|Hesap|Çağrı|cancel"};
        // One blank separates the verb and the other is the name, so the expected text has two
        // blanks before "chosen". The stored name is unchanged.
        QTest::newRow("a blank name is refused")
            << QStringList{"name  ", "save"}
            << "name=  chosen=Servis|custom||cancel values=Servis|Özel İstek||cancel"
            << QStringList{"Buton Kodu ve Buton Adı boş olamaz."}
            << QStringList{"5|Masa 5|Servis|Özel İstek|-|cancel"};
        // The form still holds the button it was opened with, so save() is what discovers that the
        // row is gone. The banner carries the reason, and no new row appears in place of the
        // deleted one.
        QTest::newRow("a button deleted meanwhile is told, not stored")
            << QStringList{"delete", "save"} << opened
            << QStringList{"Buton kaydedilemedi: no button with id 1"} << QStringList{};
    }
    void buttonEditing() {
        QFETCH(QStringList, steps);
        // The first button in a fresh fixture gets id 1, which the "delete" step below relies on.
        engine->addButton("5", "Masa 5", "Servis", "Özel İstek", "-", "cancel");
        // Must come before the form is built, since the form is given the first entry of this
        // list.
        engine->engine().loadButtonList();
        // No press is needed for editing: the form is built from a stored row and not from the
        // ports.
        ButtonEditForm form(engine->engine().buttonList().at(0), engine->engine(),
                            DatabaseHelper::instance(), engine->banners.ref());
        for (const QString& step : steps) {
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const QString rest = step.section(QLatin1Char(' '), 1);
            if (verb == QLatin1String("name"))
                form.buttonName.set(rest);
            else if (verb == QLatin1String("choose"))
                form.choose(std::size_t(rest[0].unicode() - u'A'), rest.mid(2));
            else if (verb == QLatin1String("delete"))
                QVERIFY(DatabaseHelper::instance().deleteButton(1).ok());
            else if (verb == QLatin1String("save"))
                form.save();
        }
        QTEST(describe(form), "form");
        QTEST(bannerMessages(*engine), "banners");
        QTEST(rowsOf(engine->engine().buttonList.value(),
                     {"btncode", "btnadi", "button_a", "button_b", "button_c", "button_d"}),
              "stored");
    }

    void aFailedWriteIsToldNotSilent() {
        auto form = open<ButtonAddForm>();
        // Name and code are set directly, without a press; both have to be filled or the add would
        // be refused before any statement reached the database.
        form->buttonName.set(QStringLiteral("M"));
        form->buttonCode.set(QStringLiteral("5"));
        // A returned text makes the statement fail with that reason, and no value lets it run.
        // Only INSERT is hit, so the lookups made before the insert still work and the failure
        // comes from the write itself.
        DatabaseHelper::instance().setFailureHook([](const QString& sql) {
            return sql.startsWith(QLatin1String("INSERT"))
                       ? std::optional<QString>(QStringLiteral("disk I/O error"))
                       : std::nullopt;
        });
        form->_addButton();
        // One console line and one banner: a failure told twice would fail the test just as a
        // silent one would.
        QCOMPARE(engine->console.lines.filter(QStringLiteral("Buton eklenemedi: ")).size(), 1);
        QCOMPARE(engine->banners.banners.size(), 1u);
        QCOMPARE(engine->banners.banners[0].kind, BannerKind::Error);
    }
};

// Creates a QCoreApplication, so the tests run without a display. The .moc file has to be included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDefinitionForms)
#include "test_definition_forms.moc"
