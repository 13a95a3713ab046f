// SPDX-License-Identifier: MIT
#include "records/decoded_signal.h"

namespace {

const QString btntamKey = QStringLiteral("btntam");
const QString bBinaryKey = QStringLiteral("b_binary");
const QString decimalKey = QStringLiteral("decimal");
const QString tusKey = QStringLiteral("tus");

/**
 * `text` as a JSON string, escaped by hand: a JSON document per member cost more than all the
 * rest of a press's handling.
 */
QString jsonString(QStringView text) {
    QString out;
    out.reserve(text.size() + 2);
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
    return out;
}

QString member(const QString& key, const QString& value) {
    return jsonString(key) + QLatin1Char(':') + value;
}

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
    return QLatin1Char('{') + member(btntamKey, jsonString(btntam)) + QLatin1Char(',') +
           member(bBinaryKey, jsonString(bBinary)) + QLatin1Char(',') +
           member(decimalKey, QString::number(decimal)) + QLatin1Char(',') +
           member(tusKey, jsonString(tus)) + QLatin1Char('}');
}
