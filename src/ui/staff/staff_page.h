// SPDX-License-Identifier: MIT
#pragma once

#include "core/observable.h"
#include "ui/page/page_context.h"

#include <QWidget>

class QAbstractItemModel;
class QLabel;
class QPushButton;
class QTableView;
class SectionsModel;
class StaffDirectory;
class StaffMembersModel;
class Translator;
class CallController;

/**
 * StaffPage: the venue's staff members and its sections, each a table with Add, Edit and
 * Remove below it (Edit and Remove act on the row selected; Enter or a double click edits).
 * Edits go through MemberDialog and SectionDialog to the staff directory, which stores them
 * and shares them with the venue's other consoles; a removal asks first. The tables follow
 * every change, wherever it was made. A failure to store says so on the page.
 */
class StaffPage : public QWidget {
    Q_OBJECT
public:
    StaffPage(const PageContext& context, StaffDirectory& staff, QWidget* parent = nullptr);

    QTableView* membersView() const { return membersView_; }
    QTableView* sectionsView() const { return sectionsView_; }
    QPushButton* addMemberButton() const { return addMember_; }
    QPushButton* addSectionButton() const { return addSection_; }

    void addMember();
    void editMember();
    void removeMember();
    void addSection();
    void editSection();
    void removeSection();

private:
    QTableView* makeTable(QAbstractItemModel* model);
    QWidget* makeButtons(QPushButton*& add, QPushButton*& edit, QPushButton*& remove);
    void openMember(std::optional<QString> uid);
    void openSection(std::optional<QString> uid);
    void showFailure(const QString& what, const QString& error);
    QString selectedUid(QTableView* view) const;
    QString tableName(const QString& code) const;
    void followSelection();
    void retranslate();

    Translator& translator_;
    CallController& calls_;
    StaffDirectory& staff_;
    QLabel* title_;
    QLabel* explanation_;
    QLabel* membersTitle_;
    QLabel* sectionsTitle_;
    QLabel* problem_;
    StaffMembersModel* members_;
    SectionsModel* sections_;
    QTableView* membersView_;
    QTableView* sectionsView_;
    QPushButton* addMember_ = nullptr;
    QPushButton* editMember_ = nullptr;
    QPushButton* removeMember_ = nullptr;
    QPushButton* addSection_ = nullptr;
    QPushButton* editSection_ = nullptr;
    QPushButton* removeSection_ = nullptr;
    Subscription locale_;
    Subscription buttons_;
};
