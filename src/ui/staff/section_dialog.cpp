// SPDX-License-Identifier: MIT
#include "ui/staff/section_dialog.h"

#include "i18n/translator.h"
#include "staff/staff_rules.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Makes a checkable list entry that shows `text` and carries `value` under Qt::UserRole, where
// ticked() and edited() look for it. The flags leave out Qt::ItemIsEditable, so a name can be
// ticked but not retyped in the list. The item has no owner until a model takes it through
// appendRow().
QStandardItem* tickable(const QString& text, const QString& value, bool ticked) {
    auto* item = new QStandardItem(text);
    item->setData(value, Qt::UserRole);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

// The tables and staff are read once, by fill(), and not kept, so changes to them while the dialog
// is open don't show in it. build() must come first as it makes the models and the box that fill()
// writes to, and retranslate() must come after fill(), since it names the backup box's first
// entry, which has to exist by then. The caller collects the result with edited().
SectionDialog::SectionDialog(Translator& translator, std::vector<Table> tables,
                             std::vector<StaffMember> staff, std::optional<Section> editing,
                             QWidget* parent)
    : QDialog(parent)
    , translator_(translator)
    , editing_(std::move(editing)) {
    setObjectName(QStringLiteral("SectionDialog"));
    setModal(true);
    build();
    fill(tables, staff);
    if (editing_)
        name_->setText(editing_->name);
    const auto check = [this] {
        answers_->button(QDialogButtonBox::Ok)->setEnabled(staffrules::isRowName(name_->text()));
    };
    connect(name_, &QLineEdit::textChanged, this, check);
    connect(answers_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(answers_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The name was set before the signal was connected, and retranslate() doesn't check here, so
    // the OK button needs this call for its first state.
    check();
    locale_ = translator_.locale.subscribe([this](const QString&) { retranslate(); });
    retranslate();
    name_->setFocus();
}

void SectionDialog::build() {
    name_ = new QLineEdit(this);
    name_->setMaxLength(staffrules::maxNameLength);
    // A view doesn't own the model set on it; the dialog as parent frees both models.
    tables_ = new QStandardItemModel(this);
    cover_ = new QStandardItemModel(this);
    tablesView_ = new QListView(this);
    tablesView_->setModel(tables_);
    coverView_ = new QListView(this);
    coverView_->setModel(cover_);
    backup_ = new QComboBox(this);
    answers_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    nameLabel_ = new QLabel(this);
    tablesLabel_ = new QLabel(this);
    coverLabel_ = new QLabel(this);
    backupLabel_ = new QLabel(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    // The name spans both columns; below it the tables stand on the left, the cover list and the
    // backup box on the right.
    grid->addWidget(nameLabel_, 0, 0, 1, 2);
    grid->addWidget(name_, 1, 0, 1, 2);
    grid->addWidget(tablesLabel_, 2, 0);
    grid->addWidget(coverLabel_, 2, 1);
    grid->addWidget(tablesView_, 3, 0);
    grid->addWidget(coverView_, 3, 1);
    grid->addWidget(backupLabel_, 4, 1);
    grid->addWidget(backup_, 5, 1);
    nameLabel_->setBuddy(name_);
    tablesLabel_->setBuddy(tablesView_);
    coverLabel_->setBuddy(coverView_);
    backupLabel_->setBuddy(backup_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    column->addLayout(grid);
    column->addWidget(answers_);
    setMinimumWidth(520);
}

void SectionDialog::fill(const std::vector<Table>& tables, const std::vector<StaffMember>& staff) {
    const QStringList tablesHeld = editing_ ? editing_->tables : QStringList();
    const QStringList coverHeld = editing_ ? editing_->cover : QStringList();
    // A table unpacks as code, then name, while tickable() takes the shown text first.
    for (const auto& [code, name] : tables)
        tables_->appendRow(tickable(name, code, tablesHeld.contains(code)));
    // Must be added before the members: retranslate() names row 0 as the choice of no backup, and
    // the selection below falls back to it.
    backup_->addItem(QString(), QString());
    for (const StaffMember& member : staff) {
        cover_->appendRow(tickable(member.name, member.uid, coverHeld.contains(member.uid)));
        backup_->addItem(member.name, member.uid);
    }
    // findData() returns -1 for a uid without an entry, and max() turns that into row 0, so the
    // box doesn't end up with nothing selected.
    if (editing_)
        backup_->setCurrentIndex(std::max(0, backup_->findData(editing_->backupUid)));
}

// Collects the stored values, not the shown texts, in the order of the rows; with nothing ticked
// the list is empty.
QStringList SectionDialog::ticked(const QStandardItemModel& model) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.item(row)->checkState() == Qt::Checked)
            values << model.item(row)->data(Qt::UserRole).toString();
    return values;
}

std::optional<Section> SectionDialog::edited() const {
    if (!answers_->button(QDialogButtonBox::Ok)->isEnabled())
        return std::nullopt;
    // For an existing section this is a copy, so fields the dialog doesn't touch pass through
    // unchanged.
    Section section = editing_.value_or(Section{});
    section.name = name_->text().trimmed();
    // What the lists no longer show (a button deleted, a member removed) is kept as it was.
    QStringList tables = ticked(*tables_);
    // Tells a table the user unticked, which is in the model and is dropped, from one that is not
    // listed and so could not be unticked. If the section held 3 and 7, the list shows 3 and 4,
    // and only 4 is ticked, the result is 4, 7. One hit settles the question, hence the limit of
    // 1.
    for (const QString& code : section.tables)
        if (tables_->match(tables_->index(0, 0), Qt::UserRole, code, 1, Qt::MatchExactly).isEmpty())
            tables << code;
    // Assigned only after the loop, which still reads the old codes from section.tables.
    section.tables = tables;
    section.cover = ticked(*cover_);
    section.backupUid = backup_->currentData().toString();
    return section;
}

// Runs at construction and at each change of locale. The names of tables and members are data and
// stay as they are; only row 0 of the backup box has a translated text.
void SectionDialog::retranslate() {
    setWindowTitle(translator_.text(QStringLiteral("staff_section_title")));
    // The same text serves as label and accessible name, so the two can't drift apart when the
    // language changes.
    const auto label = [this](QLabel* shown, QWidget* field, const char* key) {
        const QString text = translator_.text(QLatin1String(key));
        shown->setText(text);
        field->setAccessibleName(text);
    };
    label(nameLabel_, name_, "staff_name");
    label(tablesLabel_, tablesView_, "staff_tables");
    label(coverLabel_, coverView_, "staff_cover");
    label(backupLabel_, backup_, "staff_backup");
    backup_->setItemText(0, translator_.text(QStringLiteral("staff_no_backup")));
    answers_->button(QDialogButtonBox::Ok)->setText(translator_.text(QStringLiteral("edit_save")));
    answers_->button(QDialogButtonBox::Cancel)
        ->setText(translator_.text(QStringLiteral("edit_cancel")));
}
