// SPDX-License-Identifier: MIT
#pragma once

#include "core/banner.h"
#include "core/clock.h"
#include "core/observable.h"
#include "reports/report_period.h"

#include <QWidget>

#include <memory>

class CallGroupModel;
class FileDialogs;
class PeriodChoice;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class ReportChart;
class ReportFigures;
class ReportRunner;
class Translator;

/**
 * ReportsPage: how long guests waited, when and where, for a chosen period: the headline
 * figures, calls and median wait by hour and by day, and the tables and requests by their
 * median wait. The report is read on a worker (ReportRunner); leaving the page drops it. Both
 * the report's tables and the period's calls can be exported as CSV.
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
    QLabel* tablesTitle_;
    QLabel* requestsTitle_;
    CallGroupModel* tables_;
    CallGroupModel* requests_;
    bool shown_ = false;
    Subscription localeSubscription_;
    // Last, so they end first: a job under way is dropped before the widgets it reports to.
    std::unique_ptr<ReportRunner> reportRunner_;
    std::unique_ptr<ReportRunner> exportRunner_;
};
