// SPDX-License-Identifier: MIT
#include "receiver/received_press.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

/** A JSON value as text: a string as it is, anything else as its compact JSON. */
std::optional<QString> textOf(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.isString())
        return value.toString();
    // QJsonDocument holds only an array or an object at its top level, so the value is wrapped in
    // an array and the two brackets are cut off again: 12 is written as "[12]" and comes back as
    // "12".
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

ReceivedPress press(std::optional<QString> code, QString tus) {
    return {ReceivedPress::Kind::Press, std::move(code), std::move(tus), QString()};
}

} // namespace

ReceivedPress ReceivedPress::fromSignal(const DecodedSignal& signal) {
    // An empty signal is still a Press, just without a code, the same result fromText() gives for
    // "null".
    if (signal.isEmpty())
        return press(std::nullopt, QString());
    return press(QString::number(signal.decimal), signal.tus);
}

ReceivedPress ReceivedPress::linkLost() {
    // The text has the form fromText() builds, the parser's message and then the offset in
    // brackets, so the two must stay in step.
    return {Kind::Unreadable, std::nullopt, QString(), QStringLiteral("illegal value (offset 1)")};
}

ReceivedPress ReceivedPress::fromText(const QString& text) {
    if (text.isEmpty())
        return {};
    // This must come before the parser, which accepts only an object or an array at the top level
    // and would make a bare null Unreadable.
    if (text.trimmed() == QLatin1String("null"))
        return press(std::nullopt, QString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return {Kind::Unreadable, std::nullopt, QString(),
                error.errorString() + QStringLiteral(" (offset ") + QString::number(error.offset) +
                    QLatin1Char(')')};
    // An array such as [1] parses without an error and is turned away only here.
    if (!document.isObject())
        return {Kind::Unreadable, std::nullopt, QString(), QStringLiteral("not an object")};
    const QJsonObject object = document.object();
    // A missing key reads as undefined, so {"decimal":12} gives the code "12" and an empty tus.
    return press(textOf(object.value(QLatin1String("decimal"))),
                 textOf(object.value(QLatin1String("tus"))).value_or(QString()));
}
