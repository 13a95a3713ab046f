// SPDX-License-Identifier: MIT
// SettingsPage: the export and import buttons, their progress and what follows them.
#include "ui/pages/settings_page.h"

#include "calls/call_controller.h"
#include "i18n/translator.h"
#include "settings/settings_controller.h"
#include "ui/pages/transfer_progress_dialog.h"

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
    TransferProgress(QWidget* window, QString text)
        : window_(window)
        , text_(std::move(text)) {}
    ~TransferProgress() { finish(); }

    void report(qint64 done, qint64 total) {
        if (!dialog_ && window_)
            dialog_ = new TransferProgressDialog(window_, text_);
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
    QString text_;
    QPointer<TransferProgressDialog> dialog_;
};

Banner databaseBanner(const Translator& translator, const char* key) {
    return Banner{QStringLiteral("Veritabanı"), translator.text(QString::fromLatin1(key)),
                  BannerKind::Success, BannerPlace::TopRight, false};
}

} // namespace

void SettingsPage::exportDatabase() {
    auto progress = std::make_shared<TransferProgress>(
        window(), translator_.text(QStringLiteral("database_export_progress")));
    settings_.exportdb({
        .done =
            [progress, page = page_, &translator = translator_](bool exported) {
                progress->finish();
                if (exported)
                    page.show(databaseBanner(translator, "database_export_success"));
            },
        .progress = [progress](qint64 done, qint64 total) { progress->report(done, total); },
    });
}

void SettingsPage::importDatabase() {
    auto progress = std::make_shared<TransferProgress>(
        window(), translator_.text(QStringLiteral("database_import_progress")));
    settings_.importdb({
        .done =
            [progress, page = page_, &translator = translator_,
             &calls = callController_](bool imported) {
                progress->finish();
                if (!imported)
                    return;
                // The engine's lists follow the new file whether or not this page is still shown.
                calls.loadCallList();
                calls.loadCallHistroy();
                calls.loadButtonList();
                page.show(databaseBanner(translator, "database_import_success"));
            },
        .progress = [progress](qint64 done, qint64 total) { progress->report(done, total); },
    });
}
