// SPDX-License-Identifier: MIT
#include "records/decoded_signal.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString btntamKey = QStringLiteral("btntam");
const QString bBinaryKey = QStringLiteral("b_binary");
const QString decimalKey = QStringLiteral("decimal");
const QString tusKey = QStringLiteral("tus");

QString jsonString(const QString& text) {
    // Let Qt do the escaping, then strip the array brackets around the one string.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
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
