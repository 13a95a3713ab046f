// SPDX-License-Identifier: MIT
#include "records/decoded_signal.h"

namespace {

// One set of key names serves toMap(), fromMap() and toJson(), so the map and the JSON text cannot
// drift apart.
const QString btntamKey = QStringLiteral("btntam");
const QString bBinaryKey = QStringLiteral("b_binary");
const QString decimalKey = QStringLiteral("decimal");
const QString tusKey = QStringLiteral("tus");

/**
 * Appends `text` as a JSON string, escaped by hand: a JSON document per member cost more than
 * all the rest of a press's handling.
 */
void appendJsonString(QString& out, QStringView text) {
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\b':
            out += QLatin1String("\\b");
            break;
        case u'\f':
            out += QLatin1String("\\f");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
}

// With `quoted` false the value goes out unescaped, so the caller must pass text that is already a
// valid JSON token, such as a number.
void appendMember(QString& out, QStringView key, QStringView value, bool quoted) {
    appendJsonString(out, key);
    out += QLatin1Char(':');
    if (quoted)
        appendJsonString(out, value);
    else
        out += value;
}

// Int is accepted beside LongLong because a map filled from an int literal holds that type;
// toLongLong() reads both.
bool isInteger(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::LongLong || type == QMetaType::Int;
}

} // namespace

QVariantMap DecodedSignal::toMap() const {
    if (isEmpty())
        return {};
    return {{btntamKey, btntam}, {bBinaryKey, bBinary}, {decimalKey, decimal}, {tusKey, tus}};
}

DecodedSignal DecodedSignal::fromMap(const QVariantMap& map) {
    const QVariant decimal = map.value(decimalKey);
    // A missing key yields an invalid QVariant, so this one type check covers absent and wrongly
    // typed values alike.
    for (const QString& key : {btntamKey, bBinaryKey, tusKey})
        if (map.value(key).typeId() != QMetaType::QString)
            return {};
    if (!isInteger(decimal))
        return {};
    return {map.value(btntamKey).toString(), map.value(bBinaryKey).toString(), decimal.toLongLong(),
            map.value(tusKey).toString()};
}

QString DecodedSignal::toJson() const {
    if (isEmpty())
        return QStringLiteral("{}");
    // One string grown in place: this runs for every press.
    QString out;
    // Keys and punctuation take 47 characters, which leaves 17 of the 64 for the number. Doubling
    // the text lengths allows for a two-character escape of each character; anything longer just
    // makes the string grow.
    out.reserve(64 + 2 * (btntam.size() + bBinary.size() + tus.size()));
    out += QLatin1Char('{');
    appendMember(out, btntamKey, btntam, true);
    out += QLatin1Char(',');
    appendMember(out, bBinaryKey, bBinary, true);
    out += QLatin1Char(',');
    appendMember(out, decimalKey, QString::number(decimal), false);
    out += QLatin1Char(',');
    appendMember(out, tusKey, tus, true);
    out += QLatin1Char('}');
    return out;
}
