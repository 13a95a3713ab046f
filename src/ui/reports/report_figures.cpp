// SPDX-License-Identifier: MIT
#include "ui/reports/report_figures.h"

#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "ui/reports/call_group_model.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Shows a report's headline figures as a grid of tiles, one for each key in tileKeys. The
// translation key is also the tile's identity: show() writes a figure by it through setValue(),
// value() reads by it, and retranslate() looks up the name with it. A new figure therefore needs
// an entry here and a matching setValue() call in show().
const char* const tileKeys[] = {
    trKey("report_calls"),
    trKey("report_closed_by_staff"),
    trKey("report_completed_automatically"),
    trKey("report_cancelled"),
    trKey("report_bulk_cancelled"),
    trKey("report_median_wait"),
    trKey("report_p90_wait"),
    trKey("report_longest_wait"),
    trKey("report_taken"),
    trKey("report_median_take"),
    trKey("report_p90_take"),
};
constexpr int tilesPerRow = 4;

} // namespace

ReportFigures::ReportFigures(const Translator& translator, QWidget* parent)
    : QWidget(parent)
    , translator_(translator) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    int index = 0;
    for (const char* key : tileKeys) {
        auto* tile = new QWidget(this);
        tile->setObjectName(QStringLiteral("ReportTile"));
        tile->setAttribute(Qt::WA_StyledBackground);
        auto* column = new QVBoxLayout(tile);
        column->setContentsMargins(12, 8, 12, 8);
        auto* value = new QLabel(tile);
        value->setObjectName(QStringLiteral("ReportTileValue"));
        auto* name = new QLabel(tile);
        name->setObjectName(QStringLiteral("ReportTileName"));
        name->setWordWrap(true);
        column->addWidget(value);
        column->addWidget(name);
        // Integer division gives the row and the remainder the column: index 5 lands in row 1,
        // column 1. The eleven tiles fill two rows and three places of a third.
        grid->addWidget(tile, index / tilesPerRow, index % tilesPerRow);
        tiles_.push_back({key, value, name});
        ++index;
    }
    // The name labels are still empty here; they must have their text before setValue() builds an
    // accessible name from it.
    retranslate();
}

void ReportFigures::setValue(const char* key, const QString& value) {
    for (Tile& tile : tiles_) {
        // Compares the characters, since a literal in show() need not share its address with the
        // one in tileKeys. A key without a tile changes nothing.
        if (qstrcmp(tile.key, key) == 0) {
            tile.value->setText(value);
            // A screen reader gets the name and the figure together, as in "Calls: 12", instead of
            // a bare number.
            tile.value->setAccessibleName(tile.name->text() + QStringLiteral(": ") + value);
        }
    }
}

void ReportFigures::show(const CallReport& report) {
    setValue("report_calls", QString::number(report.calls));
    setValue("report_closed_by_staff", QString::number(report.closedByStaff));
    setValue("report_completed_automatically", QString::number(report.completedAutomatically));
    setValue("report_cancelled", QString::number(report.cancelled));
    setValue("report_bulk_cancelled", QString::number(report.bulkCancelled));
    setValue("report_median_wait", waitText(translator_, report.wait.median));
    setValue("report_p90_wait", waitText(translator_, report.wait.p90));
    // The longest wait is converted to the optional double that waitText() takes; an absent one
    // stays absent and shows as a dash.
    setValue("report_longest_wait",
             waitText(translator_, report.wait.longest
                                       ? std::optional<double>(double(*report.wait.longest))
                                       : std::nullopt));
    setValue("report_taken", QString::number(report.take.timedCalls));
    setValue("report_median_take", waitText(translator_, report.take.median));
    setValue("report_p90_take", waitText(translator_, report.take.p90));
}

void ReportFigures::retranslate() {
    for (Tile& tile : tiles_)
        tile.name->setText(translator_.text(QString::fromLatin1(tile.key)));
}

QString ReportFigures::value(const QString& key) const {
    for (const Tile& tile : tiles_) {
        if (QLatin1String(tile.key) == key)
            return tile.value->text();
    }
    // An unknown key gives the same empty text as a tile that show() has not filled yet.
    return {};
}
