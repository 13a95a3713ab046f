// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"
#include "core/clock.h"
#include "core/observable.h"
#include "reports/report_period.h"
#include "ui/table/table_column.h"

#include <QWidget>

#include <memory>
#include <vector>

class CallGroupModel;
class FileDialogs;
class PeriodChoice;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class ReportChart;
class ReportFigures;
class QGridLayout;
class ReportRunner;
class SettingsController;
class Translator;
struct CallReport;

/**
 * ReportsPage: how long guests waited, when and where, for a chosen period: the headline
 * figures, calls and median wait by hour and by day, the tables and requests by their median
 * wait, the times to take and to close by hour and by section (and by staff member, where the
 * owner switched that on), and the transmitters not heard for long. The report is read on a worker
 * (ReportRunner); leaving the page drops it. Both the report's tables and the period's calls can be
 * exported as CSV.
 */
class ReportsPage : public QWidget {
    Q_OBJECT
public:
    struct Context {
        Translator& translator;
        PageRef page;
        const Clock& clock;
        QString databasePath;
        FileDialogs& dialogs;
        const SettingsController& settings; // staff figures, the days a transmitter is silent
    };
    explicit ReportsPage(const Context& context, QWidget* parent = nullptr);
    ~ReportsPage() override;

    /** The period choices, in the order of the list: today, yesterday, 7 days, 30 days, range. */
    void choosePeriod(int choice);
    void chooseRange(QDate from, QDate to);
    ReportPeriod period() const;
    bool isReading() const;
    const ReportFigures& figures() const { return *figures_; }
    QString notes() const;
    bool showsNoCallsText() const;

    void exportReport();
    void exportCalls();
    /** The file the last export saved, shown with "Open folder" below the controls; empty
     *  before one. */
    QString savedFile() const { return savedPath_; }
    void openSavedFolder();

signals:
    /** A report was shown, or could not be read. */
    void reportShown();
    void exportDone(bool ok);

private:
    QWidget* buildControls();
    QWidget* buildSavedRow();
    QWidget* buildResults();
    /** A titled table of groups in `grid`'s next place. */
    CallGroupModel* addGroupTable(QGridLayout* grid, QWidget* parent, const char* titleKey,
                                  const char* nameKey, ColumnKind names,
                                  const char* emptyNameKey = nullptr);
    void showGroups(const CallReport& report);
    void showSilent(const CallReport& report);
    void refresh();
    void showReport();
    void showFailure(const QString& error);
    void finishExport(const QString& error);
    void showSavedFile();
    void setReading(bool reading);
    void retranslate();
    QString suggestedPath(const char* kind) const;

    Translator& translator_;
    PageRef page_;
    const Clock& clock_;
    QString databasePath_;
    FileDialogs& dialogs_;

    QLabel* title_;
    PeriodChoice* periodChoice_;
    QPushButton* exportReport_;
    QPushButton* exportCalls_;
    QWidget* savedRow_;
    QLabel* savedText_;
    QPushButton* openFolder_;
    QString pendingPath_; // the file an export under way writes
    QString savedPath_;
    QProgressBar* progress_;
    QLabel* status_;
    ReportFigures* figures_;
    QLabel* notes_;
    QStackedWidget* body_;
    QLabel* noCalls_;
    ReportChart* hourChart_;
    ReportChart* dayChart_;
    const SettingsController& settings_;
    struct GroupTable {
        const char* titleKey;
        QWidget* box;
        QLabel* title;
        CallGroupModel* model;
    };
    std::vector<GroupTable> groupTables_; // tables, requests, hours, sections, staff
    QLabel* silentTitle_;
    QLabel* silentList_;
    bool shown_ = false;
    Subscription localeSubscription_;
    Subscription staffFiguresSubscription_;
    Subscription silentDaysSubscription_;
    // Last, so they end first: a job under way is dropped before the widgets it reports to.
    std::unique_ptr<ReportRunner> reportRunner_;
    std::unique_ptr<ReportRunner> exportRunner_;
};
