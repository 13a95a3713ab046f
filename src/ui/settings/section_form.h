// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <utility>
#include <vector>

class QGridLayout;
class QString;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
class ToggleSwitch;
class Translator;

/**
 * SectionForm: the frame the settings page's network sections share. From the top: a title, an
 * explanation, the on/off switch, a grid of labelled fields, Apply with "not applied yet" and
 * the reason it refused beside it, and a status line. Every label it made follows the language
 * on `retranslate()`. A network section restarts a server or a link, so its fields take effect
 * only at Apply: while they differ from what runs, the form says so, and the page asks before
 * it is left (hasUnappliedChanges()).
 */
class SectionForm {
public:
    SectionForm(QWidget& owner, const Translator& translator, const char* titleKey,
                const char* explanationKey);

    /** A field in a new row of the grid, under its label. */
    QLineEdit* addField(const char* labelKey);
    /** `field` in a new row of the grid, under its label; the row's index. */
    int addLabelled(const char* labelKey, QWidget* field);
    /** A wrapping text at the end of the column. */
    QLabel* addText(const char* objectName, const char* key);
    /** Closes the grid (the columns from `stretchColumn` take the spare width) and adds Apply,
     *  its problem text and the status line under it. */
    void finishFields(int stretchColumn);

    /**
     * Follows every field, box and switch of the section: after each change, and at
     * recheck(), "not applied yet" shows while `unapplied` says the fields differ from the
     * settings in effect. Called once the fields exist.
     */
    void watchChanges(std::function<bool()> unapplied);
    void recheck();
    bool hasUnappliedChanges() const;
    /** The section's title in the language on screen. */
    QString title() const;

    /** The status line's text and look ("good", "bad", "quiet", ...), restyled at once. */
    void showStatus(const QString& text, const char* look);
    void retranslate() const;

    ToggleSwitch* enabled() const { return enabled_; }
    QGridLayout* grid() const { return grid_; }
    QVBoxLayout* column() const { return column_; }
    QPushButton* apply() const { return apply_; }
    QLabel* problem() const { return problem_; }
    QLabel* pending() const { return pending_; }
    QLabel* status() const { return status_; }

    static constexpr int fieldWidth = 420;

private:
    QWidget& owner_;
    const Translator& translator_;
    const char* titleKey_;
    std::function<bool()> unapplied_;
    std::vector<std::pair<QLabel*, const char*>> labels_;
    QVBoxLayout* column_ = nullptr;
    QGridLayout* grid_ = nullptr;
    ToggleSwitch* enabled_ = nullptr;
    QPushButton* apply_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* pending_ = nullptr;
    QLabel* status_ = nullptr;
};
