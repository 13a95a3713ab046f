// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "records/staff_rows.h"

#include <QDialog>

#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListView;
class QStandardItemModel;
class Translator;

/**
 * SectionDialog: a section's name, its tables (ticked in the list of call buttons, by name),
 * who covers it now (ticked among the live staff, one or more) and its backup (one member, or
 * none). OK stays off while the name is blank. A table or member of the section that is no
 * longer listed stays in the section as it was.
 */
class SectionDialog : public QDialog {
    Q_OBJECT
public:
    /** A call button: its code and the name it is listed by. */
    using Table = std::pair<QString, QString>;

    SectionDialog(Translator& translator, std::vector<Table> tables, std::vector<StaffMember> staff,
                  std::optional<Section> editing, QWidget* parent);

    /** The section as the fields say; none while the name is blank. */
    std::optional<Section> edited() const;

    QLineEdit* nameField() const { return name_; }
    QListView* tablesList() const { return tablesView_; }
    QListView* coverList() const { return coverView_; }
    QComboBox* backupBox() const { return backup_; }
    QDialogButtonBox* answers() const { return answers_; }

private:
    void build();
    void fill(const std::vector<Table>& tables, const std::vector<StaffMember>& staff);
    void retranslate();
    static QStringList ticked(const QStandardItemModel& model);

    Translator& translator_;
    std::optional<Section> editing_;
    QLineEdit* name_ = nullptr;
    QStandardItemModel* tables_ = nullptr;
    QStandardItemModel* cover_ = nullptr;
    QListView* tablesView_ = nullptr;
    QListView* coverView_ = nullptr;
    QComboBox* backup_ = nullptr;
    QDialogButtonBox* answers_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* tablesLabel_ = nullptr;
    QLabel* coverLabel_ = nullptr;
    QLabel* backupLabel_ = nullptr;
    Subscription locale_;
};
