// SPDX-License-Identifier: MIT
// SettingsPage: the export and import buttons, their progress and what follows them.
#include "ui/settings/settings_page.h"

#include "calls/call_controller.h"
#include "i18n/translation_keys.h"
#include "i18n/translator.h"
#include "settings/settings_controller.h"
#include "storage/database_helper.h"
#include "ui/page/console_services.h"
#include "ui/settings/transfer_progress_dialog.h"

#include <QPointer>

#include <memory>

namespace {

/**
 * The progress dialog of one export or import. It is made when the copy starts (not while the
 * file dialog is open) over the window, so it outlives a page left meanwhile; the outcome is
 * told through the page's PageRef, which drops banners for a page no longer on screen.
 */
class TransferProgress {
public:
    TransferProgress(QWidget* window, QString title, QString text)
        : window_(window)
        , title_(std::move(title))
        , text_(std::move(text)) {}
    ~TransferProgress() { finish(); }

    void report(qint64 done, qint64 total) {
        if (!dialog_ && window_)
            dialog_ = new TransferProgressDialog(window_, title_, text_);
        if (dialog_)
            dialog_->report(done, total);
    }
    /** The copy is over: the dialog goes, and later reports open none. */
    void finish() {
        delete dialog_.data();
        window_.clear();
    }

private:
    QPointer<QWidget> window_;
    QString title_;
    QString text_;
    QPointer<TransferProgressDialog> dialog_;
};

Banner databaseBanner(BannerText message, BannerKind kind = BannerKind::Success) {
    return Banner{
        {trKey("banner_database")}, std::move(message), kind, BannerPlace::TopRight, false};
}

using TransferFailure = DatabaseHelper::TransferFailure;

BannerText failureText(const TransferFailure& failure) {
    const QHash<QString, QString> reason{{QStringLiteral("reason"), failure.reason}};
    switch (failure.kind) {
    case TransferFailure::Kind::ExportFailed:
        return {trKey("banner_export_failed"), reason};
    case TransferFailure::Kind::ImportFailed:
        return {trKey("banner_import_failed"), reason};
    case TransferFailure::Kind::NotADatabase:
        return {trKey("banner_import_not_db")};
    case TransferFailure::Kind::FromNewerConsole:
        return {trKey("banner_import_newer")};
    case TransferFailure::Kind::AlreadyRunning:
        break;
    }
    return {trKey("banner_transfer_running")};
}

// A refused or failed transfer is told on screen: a venue never reads the console.
std::function<void(const TransferFailure&)> showFailure(PageRef page) {
    return [page](const TransferFailure& failure) {
        page.show(databaseBanner(failureText(failure), BannerKind::Error));
    };
}

} // namespace

void SettingsPage::exportDatabase() {
    auto progress = std::make_shared<TransferProgress>(
        window(), translator_.text(QStringLiteral("database_operations")),
        translator_.text(QStringLiteral("database_export_progress")));
    services_.database.exportDatabase(
        services_.dialogs,
        {
            .done =
                [progress, page = page_](bool exported) {
                    progress->finish();
                    if (exported)
                        page.show(databaseBanner({trKey("database_export_success")}));
                },
            .progress = [progress](qint64 done, qint64 total) { progress->report(done, total); },
            .failed = showFailure(page_),
        });
}

void SettingsPage::importDatabase() {
    auto progress = std::make_shared<TransferProgress>(
        window(), translator_.text(QStringLiteral("database_operations")),
        translator_.text(QStringLiteral("database_import_progress")));
    services_.database.importDatabaseFromPath(
        services_.dialogs,
        {
            .done =
                [progress, page = page_, &calls = callController_,
                 &settings = settings_](bool imported) {
                    progress->finish();
                    if (!imported)
                        return;
                    // Everything follows the new file, whether or not this page is still shown: a
                    // list left from the old file would delete by the wrong row id, and settings
                    // left in memory would be saved over the imported ones.
                    calls.reloadAllLists();
                    settings.reloadSettings();
                    page.show(databaseBanner({trKey("database_import_success")}));
                },
            .progress = [progress](qint64 done, qint64 total) { progress->report(done, total); },
            .failed = showFailure(page_),
        });
}
