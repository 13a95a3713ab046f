// SPDX-License-Identifier: MIT
#include "ui/reports/reports_page.h"

#include "core/console_log.h"
#include "core/file_dialogs.h"
#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "reports/report_csv.h"
#include "reports/report_runner.h"
#include "settings/settings_controller.h"
#include "ui/reports/call_group_model.h"
#include "ui/reports/report_chart.h"
#include "ui/reports/report_figures.h"
#include "ui/table/table_pane.h"
#include "ui/table/table_view.h"
#include "ui/widgets/last_heard_text.h"
#include "ui/widgets/page_header.h"
#include "ui/widgets/page_scroll.h"
#include "ui/widgets/period_choice.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Runs the reports screen: refresh() sends the chosen period and the settings to a ReportRunner,
// whose signals bring back progress, a report or a failure. showReport() spreads the result over
// tiles, notes, charts, tables and the silent list, and serves again when the language changes.
// Call exports have a runner of their own, while a report export is written directly; both end in
// finishExport(), which takes the chosen file from pendingPath_ and moves it to savedPath_ only on
// success.
constexpr int defaultChoice = 2; // the last seven days: a week says more than a day
constexpr int tableRowsShown = 8;

QLabel* sectionTitle(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("ReportSection"));
    return label;
}

} // namespace

ReportsPage::ReportsPage(const Context& context, QWidget* parent)
    : QWidget(parent)
    , translator_(context.translator)
    , page_(context.page)
    , clock_(context.clock)
    , databasePath_(context.databasePath)
    , dialogs_(context.dialogs)
    , title_(makePageHeader(this))
    , settings_(context.settings)
    , reportRunner_(std::make_unique<ReportRunner>(databasePath_))
    , exportRunner_(std::make_unique<ReportRunner>(databasePath_)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(pageHeaderMargins());
    column->setSpacing(12);
    column->addWidget(title_);
    column->addWidget(buildControls());
    column->addWidget(buildSavedRow());
    column->addWidget(makePageScroll(QStringLiteral("ReportScroll"), buildResults(), this), 1);

    // The share is a fraction of one: 0.25 sets the bar, whose range is 0 to 100, to 25.
    connect(reportRunner_.get(), &ReportRunner::progressed, this,
            [this](double share) { progress_->setValue(int(share * 100)); });
    connect(reportRunner_.get(), &ReportRunner::reportReady, this, &ReportsPage::showReport);
    connect(reportRunner_.get(), &ReportRunner::failed, this, &ReportsPage::showFailure);
    // Success is passed on as an empty error text, the only thing by which finishExport() tells
    // the two outcomes apart.
    connect(exportRunner_.get(), &ReportRunner::exportFinished, this, [this] { finishExport({}); });
    connect(exportRunner_.get(), &ReportRunner::failed, this, &ReportsPage::finishExport);
    // Comes after the build methods, because it sets texts on widgets made by each of them and
    // finds the scroll area by its object name.
    retranslate();
    localeSubscription_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    // The report shown follows the owner's choices made meanwhile on the settings page.
    staffFiguresSubscription_ =
        settings_.of(&Settings::staffFigures).subscribe([this](bool) { refresh(); });
    silentDaysSubscription_ =
        settings_.of(&Settings::silentDays).subscribe([this](qint64) { refresh(); });
    periodChoice_->choose(defaultChoice);
    // Starts the first reading whether or not choose() has emitted a change.
    refresh();
}

ReportsPage::~ReportsPage() = default;

QWidget* ReportsPage::buildControls() {
    auto* controls = new QWidget(this);
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    periodChoice_ =
        new PeriodChoice(translator_, clock_, trKey("report_period"), nullptr, controls);
    exportReport_ = new QPushButton(controls);
    exportCalls_ = new QPushButton(controls);
    connect(periodChoice_, &PeriodChoice::changed, this, &ReportsPage::refresh);
    connect(exportReport_, &QPushButton::clicked, this, &ReportsPage::exportReport);
    connect(exportCalls_, &QPushButton::clicked, this, &ReportsPage::exportCalls);
    row->addWidget(periodChoice_);
    row->addStretch(1);
    row->addWidget(exportReport_);
    row->addWidget(exportCalls_);
    return controls;
}

// After an export: which file it wrote, and a way to its folder (a spreadsheet opens it there).
QWidget* ReportsPage::buildSavedRow() {
    savedRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(savedRow_);
    row->setContentsMargins(0, 0, 0, 0);
    savedText_ = new QLabel(savedRow_);
    savedText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    openFolder_ = new QPushButton(savedRow_);
    connect(openFolder_, &QPushButton::clicked, this, &ReportsPage::openSavedFolder);
    row->addWidget(savedText_);
    row->addWidget(openFolder_);
    row->addStretch(1);
    // Stays hidden until showSavedFile() finds a path in savedPath_, so until an export has
    // succeeded.
    savedRow_->hide();
    return savedRow_;
}

void ReportsPage::openSavedFolder() {
    const QString folder = QFileInfo(savedPath_).absolutePath();
    // openUrl() is tried only when there is a saved path, and its success ends the method; what
    // follows handles a folder that did not open.
    if (savedPath_.isEmpty() || QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        return;
    consolelog::line(QStringLiteral("Klasör açılamadı: ") + folder);
    page_.show({{trKey("report_export_done")},
                {trKey("report_export_folder_failed"), {{QStringLiteral("folder"), folder}}},
                BannerKind::Error});
}

QWidget* ReportsPage::buildResults() {
    auto* results = new QWidget;
    auto* column = new QVBoxLayout(results);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(12);
    auto* progressRow = new QHBoxLayout;
    status_ = new QLabel(results);
    status_->setObjectName(QStringLiteral("QuietText"));
    progress_ = new QProgressBar(results);
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(6);
    progressRow->addWidget(status_);
    progressRow->addWidget(progress_, 1);
    column->addLayout(progressRow);
    figures_ = new ReportFigures(translator_, results);
    column->addWidget(figures_);
    notes_ = new QLabel(results);
    notes_->setObjectName(QStringLiteral("ReportNotes"));
    notes_->setWordWrap(true);
    column->addWidget(notes_);

    body_ = new QStackedWidget(results);
    noCalls_ = new QLabel(body_);
    noCalls_->setObjectName(QStringLiteral("QuietText"));
    noCalls_->setAlignment(Qt::AlignCenter);
    auto* details = new QWidget(body_);
    auto* detailColumn = new QVBoxLayout(details);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(12);
    auto* charts = new QHBoxLayout;
    hourChart_ = new ReportChart(details);
    dayChart_ = new ReportChart(details);
    charts->addWidget(hourChart_, 1);
    charts->addWidget(dayChart_, 1);
    detailColumn->addLayout(charts);
    auto* tables = new QGridLayout;
    tables->setHorizontalSpacing(16);
    tables->setVerticalSpacing(12);
    // The order of these five calls is a contract with showGroups(), which fills the tables by
    // position and shows or hides numbers 3 and 4, sections and staff, by index. A table added or
    // moved here has to be added or moved there too.
    addGroupTable(tables, details, trKey("report_by_table"), trKey("report_table"),
                  ColumnKind::Text);
    addGroupTable(tables, details, trKey("report_by_request"), trKey("report_request"),
                  ColumnKind::StoredMeaning);
    addGroupTable(tables, details, trKey("report_by_hour_table"), trKey("report_hour"),
                  ColumnKind::Text);
    // The last argument names the group of calls that have no section, whose name cell would
    // otherwise be blank.
    addGroupTable(tables, details, trKey("report_by_section"), trKey("report_section"),
                  ColumnKind::Text, trKey("report_no_section"));
    addGroupTable(tables, details, trKey("report_by_staff"), trKey("report_staff"),
                  ColumnKind::Text);
    detailColumn->addLayout(tables);
    silentTitle_ = sectionTitle(details);
    silentList_ = new QLabel(details);
    silentList_->setObjectName(QStringLiteral("SilentTransmitters"));
    silentList_->setWordWrap(true);
    silentList_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    silentTitle_->setBuddy(silentList_);
    detailColumn->addWidget(silentTitle_);
    detailColumn->addWidget(silentList_);
    // The order of the pages matters: showReport() reaches the details as widget 1.
    body_->addWidget(noCalls_);
    body_->addWidget(details);
    column->addWidget(body_, 1);
    return results;
}

CallGroupModel* ReportsPage::addGroupTable(QGridLayout* grid, QWidget* parent, const char* titleKey,
                                           const char* nameKey, ColumnKind names,
                                           const char* emptyNameKey) {
    auto* model = new CallGroupModel(translator_, nameKey, names, this, emptyNameKey);
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel* title = sectionTitle(box);
    auto* pane = new TablePane(translator_, trKey("report_no_calls"), *model, box);
    // Room for the header and eight rows: with rows of 30 pixels that is 240 pixels below the
    // header.
    pane->setMinimumHeight(tableHeaderHeight +
                           tableRowsShown * pane->view()->verticalHeader()->defaultSectionSize());
    // retranslate() reaches the view through this buddy to give it the title as its accessible
    // name, so each group table needs one.
    title->setBuddy(pane->view());
    column->addWidget(title);
    column->addWidget(pane);
    // Taken before the table is stored, so the first has place 0. Two tables share a row: place 3
    // is row 1, column 1, and the fifth table, place 4, starts row 2.
    const int place = int(groupTables_.size());
    grid->addWidget(box, place / 2, place % 2);
    // The box is kept so that the title and the table can be hidden together.
    groupTables_.push_back({titleKey, box, title, model});
    return model;
}

ReportPeriod ReportsPage::period() const {
    return *periodChoice_->period(); // the list has no row for every day
}

void ReportsPage::choosePeriod(int choice) {
    periodChoice_->choose(choice);
}

void ReportsPage::chooseRange(QDate from, QDate to) {
    periodChoice_->chooseRange(from, to);
}

bool ReportsPage::isReading() const {
    return reportRunner_->isRunning();
}

QString ReportsPage::notes() const {
    // isHidden() asks for the label's own state. isVisible() would also be false while the page
    // itself is not on screen, and the notes would seem to be missing.
    return notes_->isHidden() ? QString() : notes_->text();
}

bool ReportsPage::showsNoCallsText() const {
    return body_->currentWidget() == noCalls_;
}

// Starts a reading with the period, the settings and the time as they are at this moment. It
// returns at once to a page that still shows the previous report, since nothing here clears it;
// showReport() or showFailure() ends the reading state later.
void ReportsPage::refresh() {
    setReading(true);
    const Settings settings = settings_.current();
    reportRunner_->startReport(period(),
                               {settings.staffFigures, clock_.now(), settings.silentDays});
}

void ReportsPage::setReading(bool reading) {
    // Reset at both ends of a reading, so the bar does not reappear at the share where the last
    // one stopped.
    progress_->setValue(0);
    progress_->setVisible(reading);
    status_->setVisible(reading);
    // The report export writes what the runner holds, so its button waits for a first report and
    // is off during a reading. The call export needs no report and is left alone.
    exportReport_->setEnabled(!reading && shown_);
}

// Also called by retranslate() for the report already held, so it rebuilds each part from the
// runner's report and starts no reading. reportShown is emitted on those calls too.
void ReportsPage::showReport() {
    const CallReport& report = reportRunner_->report();
    // Must be set before setReading(), which enables the export button only when a report has been
    // shown.
    shown_ = true;
    setReading(false);
    figures_->show(report);
    QStringList notes;
    // Each note appears only for a count above zero: 3 unreadable entries and zeros elsewhere give
    // a single line, and three zeros hide the label.
    if (report.unreadable > 0)
        notes << translator_.text(QStringLiteral("report_unreadable"),
                                  {{QStringLiteral("count"), QString::number(report.unreadable)}});
    if (report.otherOutcome > 0)
        notes << translator_.text(
            QStringLiteral("report_other_outcome"),
            {{QStringLiteral("count"), QString::number(report.otherOutcome)}});
    if (report.hearings.notHeardYet > 0)
        notes << translator_.text(
            QStringLiteral("report_not_heard_yet"),
            {{QStringLiteral("count"), QString::number(report.hearings.notHeardYet)}});
    notes_->setText(notes.join(QLatin1Char('\n')));
    notes_->setVisible(!notes.isEmpty());
    body_->setCurrentWidget(report.calls == 0 ? static_cast<QWidget*>(noCalls_) : body_->widget(1));
    const ReportChart::Texts hours{translator_.text(QStringLiteral("report_by_hour")),
                                   translator_.text(QStringLiteral("report_calls")),
                                   translator_.text(QStringLiteral("report_median_wait_seconds")),
                                   translator_.text(QStringLiteral("report_wait_seconds"))};
    // The hour chart gets all 24 hours and trims the quiet ones at both ends itself.
    hourChart_->showHours(report.byHour, hours);
    dayChart_->setVisible(report.byDay.size() > 1);
    // One day would be a lone point on the date axis, so the day chart needs two or more; while it
    // is hidden the hour chart has the row to itself. The period's first day is the date given to
    // byDay's first entry, and only the title differs from the hour chart's texts.
    if (report.byDay.size() > 1)
        dayChart_->showDays(report.byDay, report.period.first,
                            {translator_.text(QStringLiteral("report_by_day")), hours.calls,
                             hours.medianWait, hours.waitAxis});
    showGroups(report);
    showSilent(report);
    emit reportShown();
}

void ReportsPage::showGroups(const CallReport& report) {
    // The table leaves out every hour without calls, unlike the chart, which drops them only at
    // the ends: calls at 9 and 11 give two rows here but three places there.
    std::vector<CallGroup> hours;
    for (const CallGroup& hour : report.byHour)
        if (hour.calls > 0)
            hours.push_back(hour);
    // Listed in the order of the addGroupTable() calls. `hours` is local, but setGroups() takes
    // its vector by value, so the models keep their own copies.
    const std::vector<CallGroup>* shown[] = {&report.byTable, &report.byRequest, &hours,
                                             &report.bySection, &report.byStaff};
    for (std::size_t i = 0; i < groupTables_.size(); ++i)
        groupTables_[i].model->setGroups(*shown[i]);
    // A venue without sections, or an owner who keeps to the team's figures, sees no such table.
    groupTables_[3].box->setVisible(!report.bySection.empty());
    groupTables_[4].box->setVisible(report.staffFigures);
}

// Shown whatever the period: a transmitter's silence is now, not a figure of the past.
void ReportsPage::showSilent(const CallReport& report) {
    QStringList lines;
    for (const SilentTransmitter& silent : report.hearings.silent) {
        // The title asks the question; each line says when the transmitter was last heard.
        Hearing heard = silent.hearing;
        // Only the local copy is changed; the runner's report keeps the state it came with.
        heard.state = Hearing::State::Heard;
        // The arg() call with three values fills the markers in one pass, so a "%3" inside a
        // transmitter's name stays as it is. Chained calls would replace it.
        lines << QStringLiteral("%1 (%2): %3")
                     .arg(silent.name, silent.code, lastHeardText(translator_, heard));
    }
    silentList_->setText(lines.join(QLatin1Char('\n')));
    silentList_->setAccessibleName(silentTitle_->text());
    silentTitle_->setVisible(!lines.isEmpty());
    silentList_->setVisible(!lines.isEmpty());
}

// The tiles, charts and tables keep the previous report; only the notes are replaced, by a general
// text, while the error itself goes to the log. reportShown is emitted here as well, so a listener
// learns that the reading is over in either case.
void ReportsPage::showFailure(const QString& error) {
    setReading(false);
    consolelog::line(QStringLiteral("Rapor okunamadı: ") + error);
    notes_->setText(translator_.text(QStringLiteral("report_failed")));
    notes_->setVisible(true);
    emit reportShown();
}

QString ReportsPage::suggestedPath(const char* kind) const {
    const ReportPeriod p = period();
    // The name joins the kind and the first and last day, as in "report-", the first day, "_" and
    // the last day. ISO dates have no slashes or colons, which file names may not allow, and they
    // sort in time order.
    const QString name =
        QStringLiteral("%1-%2_%3.csv")
            .arg(QLatin1String(kind), p.first.toString(Qt::ISODate), p.last.toString(Qt::ISODate));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(name);
}

void ReportsPage::exportReport() {
    // Before the first report the runner has nothing to write.
    if (!shown_)
        return;
    const std::optional<QString> path =
        dialogs_.chooseSaveFile(QStringLiteral("report_export"), suggestedPath("report"));
    // No path means the dialog was cancelled: pendingPath_ and the saved row stay as they were,
    // and exportDone is not emitted.
    if (!path)
        return;
    // finishExport() is told only the error, so the path waits here for it.
    pendingPath_ = *path;
    // The leading :: picks the free function; without it the name would mean this method. The file
    // is written before the call returns, so the outcome goes straight to finishExport().
    const Status written =
        ::exportReport(reportRunner_->report(), ReportCsvTexts::from(translator_), *path);
    finishExport(written.ok() ? QString() : written.error());
}

void ReportsPage::exportCalls() {
    const std::optional<QString> path =
        dialogs_.chooseSaveFile(QStringLiteral("report_export_calls"), suggestedPath("calls"));
    if (!path)
        return;
    // finishExport() switches the button on again, after a success and after a failure.
    exportCalls_->setEnabled(false);
    pendingPath_ = *path;
    // The period is the one chosen now, not that of the report on screen. The staff setting is
    // read now as well and shapes the texts passed along.
    exportRunner_->startCallExport(
        period(), *path, CallCsvTexts::from(translator_, settings_.current().staffFigures));
}

void ReportsPage::finishExport(const QString& error) {
    exportCalls_->setEnabled(true);
    if (error.isEmpty()) {
        // Changed only on success, so after a failed export the row still names the last file that
        // was written and its button opens that folder.
        savedPath_ = pendingPath_;
        showSavedFile();
        // The banner gives the bare file name; the saved row carries the full path.
        page_.show({{trKey("report_export_done")},
                    {trKey("report_export_saved"),
                     {{QStringLiteral("file"), QFileInfo(savedPath_).fileName()}}},
                    BannerKind::Success});
    } else {
        consolelog::line(QStringLiteral("CSV yazılamadı: ") + error);
        page_.show({{trKey("report_export_failed")},
                    {trKey("banner_detail"), {{QStringLiteral("reason"), error}}},
                    BannerKind::Error});
    }
    emit exportDone(error.isEmpty());
}

// Runs after an export and on each change of language, so it has to cope with an empty savedPath_,
// for which it hides the row.
void ReportsPage::showSavedFile() {
    savedRow_->setVisible(!savedPath_.isEmpty());
    savedText_->setText(
        translator_.text(QStringLiteral("report_export_saved"),
                         {{QStringLiteral("file"), QDir::toNativeSeparators(savedPath_)}}));
    // The folder is added for screen readers, since the button's own text does not say which one
    // it opens.
    openFolder_->setAccessibleName(openFolder_->text() + QStringLiteral(": ") +
                                   QDir::toNativeSeparators(QFileInfo(savedPath_).absolutePath()));
}

void ReportsPage::retranslate() {
    title_->setText(translator_.text(QStringLiteral("reports")));
    // The results scroll by keyboard too; a screen reader names them after the page.
    findChild<QScrollArea*>(QStringLiteral("ReportScroll"))->setAccessibleName(title_->text());
    exportReport_->setText(translator_.text(QStringLiteral("report_export")));
    exportCalls_->setText(translator_.text(QStringLiteral("report_export_calls")));
    openFolder_->setText(translator_.text(QStringLiteral("report_export_open_folder")));
    // Follows the button's setText(), because the accessible name is built from that text.
    showSavedFile();
    status_->setText(translator_.text(QStringLiteral("report_reading")));
    noCalls_->setText(translator_.text(QStringLiteral("report_no_calls")));
    for (const GroupTable& table : groupTables_) {
        table.title->setText(translator_.text(QString::fromLatin1(table.titleKey)));
        table.title->buddy()->setAccessibleName(table.title->text());
    }
    silentTitle_->setText(translator_.text(QStringLiteral("report_silent")));
    // Has to come before showReport(), which joins the tiles' names into their accessible names.
    figures_->retranslate();
    // Notes, chart titles and silent lines are stored as finished text, so the report is shown
    // again to make them in the new language. During a reading this is left out: the report that
    // arrives will be shown in that language anyway.
    if (shown_ && !isReading())
        showReport();
}
