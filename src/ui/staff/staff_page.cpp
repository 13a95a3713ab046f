// SPDX-License-Identifier: MIT
#include "ui/staff/staff_page.h"

#include "calls/call_controller.h"
#include "core/console_log.h"
#include "i18n/translator.h"
#include "staff/staff_directory.h"
#include "ui/page/nav_items.h"
#include "ui/staff/member_dialog.h"
#include "ui/staff/section_dialog.h"
#include "ui/staff/staff_models.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/page_header.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Shows the members and sections tables and turns button presses into dialogs and directory calls.
// An action takes the uid of the selected row, opens a dialog or a question, and on acceptance
// calls the directory. The page does not touch the tables afterwards: the directory's change
// signal makes the models reload, and their reset brings the buttons up to date through
// followSelection(). The models are built before the views that show them, and the buttons exist
// only once makeButtons() has run. Both texts and enabled states are set by one call each at the
// end of the constructor.
StaffPage::StaffPage(const PageContext& context, StaffDirectory& staff, QWidget* parent)
    : QWidget(parent)
    , translator_(context.services.translator)
    , calls_(context.services.calls)
    , staff_(staff)
    , title_(makePageHeader(this))
    , explanation_(new QLabel(this))
    , membersTitle_(new QLabel(this))
    , sectionsTitle_(new QLabel(this))
    , problem_(new QLabel(this))
    , members_(new StaffMembersModel(staff, translator_, this))
    , sections_(new SectionsModel(
          staff, translator_, [this](const QString& code) { return tableName(code); }, this))
    , membersView_(makeTable(members_))
    , sectionsView_(makeTable(sections_)) {
    setObjectName(QStringLiteral("StaffPage"));
    explanation_->setObjectName(QStringLiteral("SecondaryText"));
    explanation_->setWordWrap(true);
    problem_->setObjectName(QStringLiteral("ProblemText"));
    problem_->hide();
    for (QLabel* heading : {membersTitle_, sectionsTitle_})
        heading->setObjectName(QStringLiteral("SectionTitle"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(pageHeaderMargins());
    column->setSpacing(10);
    column->addWidget(title_);
    column->addWidget(explanation_);
    column->addWidget(problem_);
    column->addWidget(membersTitle_);
    column->addWidget(membersView_, 1);
    // makeButtons() fills in the three pointers it is given, so both calls must come before the
    // connects below, which would otherwise get null senders.
    column->addWidget(makeButtons(addMember_, editMember_, removeMember_));
    column->addSpacing(12);
    column->addWidget(sectionsTitle_);
    column->addWidget(sectionsView_, 1);
    column->addWidget(makeButtons(addSection_, editSection_, removeSection_));
    connect(addMember_, &QPushButton::clicked, this, &StaffPage::addMember);
    connect(editMember_, &QPushButton::clicked, this, &StaffPage::editMember);
    connect(removeMember_, &QPushButton::clicked, this, &StaffPage::removeMember);
    connect(addSection_, &QPushButton::clicked, this, &StaffPage::addSection);
    connect(editSection_, &QPushButton::clicked, this, &StaffPage::editSection);
    connect(removeSection_, &QPushButton::clicked, this, &StaffPage::removeSection);
    connect(membersView_, &QTableView::activated, this, &StaffPage::editMember);
    connect(sectionsView_, &QTableView::activated, this, &StaffPage::editSection);
    // The selection model exists because makeTable() has already set the view's model; setting
    // another model later would replace it and lose this connection.
    for (QTableView* view : {membersView_, sectionsView_}) {
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &StaffPage::followSelection);
        // A reset clears the selection without a selectionChanged signal. Without this connection
        // Edit and Remove would stay enabled with no row selected. The view connected to the model
        // first, so its selection is already cleared when followSelection() runs.
        connect(view->model(), &QAbstractItemModel::modelReset, this, &StaffPage::followSelection);
    }
    // The Tables column shows names from the button list, which can change without any change in
    // the directory, so only the sections are read again.
    buttons_ = calls_.buttonList.subscribe([this] { sections_->reload(); });
    locale_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    // The labels and buttons were made without text, and Edit and Remove start enabled; these two
    // calls give the page its first proper state.
    retranslate();
    followSelection();
}

QTableView* StaffPage::makeTable(QAbstractItemModel* model) {
    auto* view = new QTableView(this);
    view->setModel(model);
    // Whole rows and one at a time: selectedUid() relies on this, as it asks for complete rows and
    // takes the first.
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next widget instead of walking through the cells, so the buttons below
    // can be reached by keyboard.
    view->setTabKeyNavigation(false);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return view;
}

// The pointers are passed by reference so that one method can set up the members' row and the
// sections' row alike. The buttons belong to the returned widget, which the page owns.
QWidget* StaffPage::makeButtons(QPushButton*& add, QPushButton*& edit, QPushButton*& remove) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    add = new QPushButton(row);
    add->setObjectName(QStringLiteral("FilledButton"));
    edit = new QPushButton(row);
    remove = new QPushButton(row);
    layout->addWidget(add);
    layout->addWidget(edit);
    layout->addWidget(remove);
    layout->addStretch(1);
    return row;
}

// Searches the list from the start and takes the first button with this code. A code that is not
// listed is returned itself, so the section still shows something for it.
QString StaffPage::tableName(const QString& code) const {
    for (const Row& button : calls_.buttonList())
        if (button.value(QStringLiteral("btncode")).toString() == code)
            return button.value(QStringLiteral("btnadi")).toString();
    return code;
}

// An empty string means that no row is selected. The row's index is in the first column, and both
// models answer Qt::UserRole with the uid there.
QString StaffPage::selectedUid(QTableView* view) const {
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : rows.front().data(Qt::UserRole).toString();
}

// Reads both tables whichever one changed, so it can serve every selection and reset signal
// without knowing the sender.
void StaffPage::followSelection() {
    const bool member = !selectedUid(membersView_).isEmpty();
    const bool section = !selectedUid(sectionsView_).isEmpty();
    editMember_->setEnabled(member);
    removeMember_->setEnabled(member);
    editSection_->setEnabled(section);
    removeSection_->setEnabled(section);
}

void StaffPage::addMember() {
    openMember(std::nullopt);
}

void StaffPage::editMember() {
    // The buttons are disabled without a selection, but this method is public and can be called
    // directly, so it checks for itself.
    if (const QString uid = selectedUid(membersView_); !uid.isEmpty())
        openMember(uid);
}

// No uid means a new member: the dialog then starts without one to edit.
void StaffPage::openMember(std::optional<QString> uid) {
    auto* dialog = new MemberDialog(translator_, uid ? staff_.member(*uid) : std::nullopt, this);
    // open() returns at once, so the dialog must outlive this method; it is made on the heap and
    // deletes itself after closing. The deletion is deferred to the event loop, so the accepted
    // handler can still read its fields.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        // Nothing is stored when the dialog yields no member. A successful put needs no step here,
        // since the table follows the directory.
        if (const std::optional<StaffMember> member = dialog->edited())
            if (const Result<QString> put = staff_.putMember(*member); !put.ok())
                showFailure(QStringLiteral("Çalışan kaydedilemedi: "), put.error());
    });
    dialog->open();
}

void StaffPage::addSection() {
    openSection(std::nullopt);
}

void StaffPage::editSection() {
    if (const QString uid = selectedUid(sectionsView_); !uid.isEmpty())
        openSection(uid);
}

void StaffPage::openSection(std::optional<QString> uid) {
    // The dialog gets its own list of codes and names, taken now; a button list that changes while
    // it is open does not alter the choices in it.
    std::vector<SectionDialog::Table> tables;
    for (const Row& button : calls_.buttonList())
        tables.emplace_back(button.value(QStringLiteral("btncode")).toString(),
                            button.value(QStringLiteral("btnadi")).toString());
    auto* dialog = new SectionDialog(translator_, std::move(tables), staff_.members(),
                                     uid ? staff_.section(*uid) : std::nullopt, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        // edited() gives none while the name is blank, and then the directory is not called.
        if (const std::optional<Section> section = dialog->edited())
            if (const Result<QString> put = staff_.putSection(*section); !put.ok())
                showFailure(QStringLiteral("Bölüm kaydedilemedi: "), put.error());
    });
    dialog->open();
}

void StaffPage::removeMember() {
    const QString uid = selectedUid(membersView_);
    // The question needs the member's name, so the member is looked up first; if it is not found,
    // nothing is asked.
    const std::optional<StaffMember> member = staff_.member(uid);
    if (!member)
        return;
    auto* question = new ConfirmDialog(
        window(), translator_.text(QStringLiteral("staff_remove")),
        translator_.text(QStringLiteral("staff_remove_confirm"),
                         {{QStringLiteral("name"), member->name}}),
        {DialogChoice::no(translator_.text(QStringLiteral("no")), {}, true),
         DialogChoice::yes(translator_.text(QStringLiteral("yes")), [this, uid] {
             // The uid was copied when the question was opened. A change of selection or a table
             // reset in the meantime does not turn the removal on another member.
             if (Status removed = staff_.removeMember(uid); !removed.ok())
                 showFailure(QStringLiteral("Çalışan kaldırılamadı: "), removed.error());
         })});
    question->open();
}

void StaffPage::removeSection() {
    const QString uid = selectedUid(sectionsView_);
    const std::optional<Section> section = staff_.section(uid);
    if (!section)
        return;
    // The same question text serves members and sections; only the name put into it differs.
    auto* question = new ConfirmDialog(
        window(), translator_.text(QStringLiteral("staff_remove")),
        translator_.text(QStringLiteral("staff_remove_confirm"),
                         {{QStringLiteral("name"), section->name}}),
        {DialogChoice::no(translator_.text(QStringLiteral("no")), {}, true),
         DialogChoice::yes(translator_.text(QStringLiteral("yes")), [this, uid] {
             // As for members, the captured uid decides what is removed, not the selection at the
             // time of the answer.
             if (Status removed = staff_.removeSection(uid); !removed.ok())
                 showFailure(QStringLiteral("Bölüm kaldırılamadı: "), removed.error());
         })});
    question->open();
}

// The detail, `what` and the error, goes to the console log only; the page shows a general message
// in the current language.
void StaffPage::showFailure(const QString& what, const QString& error) {
    consolelog::line(what + error);
    problem_->setText(translator_.text(QStringLiteral("staff_not_saved")));
    problem_->show();
}

void StaffPage::retranslate() {
    title_->setText(pageTitle(translator_, StaffPosition));
    explanation_->setText(translator_.text(QStringLiteral("staff_explanation")));
    membersTitle_->setText(translator_.text(QStringLiteral("staff_members")));
    sectionsTitle_->setText(translator_.text(QStringLiteral("staff_sections")));
    // The accessible names are read back from the headings, so the headings must have been
    // translated first.
    membersView_->setAccessibleName(membersTitle_->text());
    sectionsView_->setAccessibleName(sectionsTitle_->text());
    addMember_->setText(translator_.text(QStringLiteral("staff_add_member")));
    addSection_->setText(translator_.text(QStringLiteral("staff_add_section")));
    for (QPushButton* edit : {editMember_, editSection_})
        edit->setText(translator_.text(QStringLiteral("edit")));
    for (QPushButton* remove : {removeMember_, removeSection_})
        remove->setText(translator_.text(QStringLiteral("staff_remove")));
    // The message is written by showFailure() in the language of that moment, so one that is on
    // screen has to be set again.
    if (problem_->isVisible())
        problem_->setText(translator_.text(QStringLiteral("staff_not_saved")));
}
