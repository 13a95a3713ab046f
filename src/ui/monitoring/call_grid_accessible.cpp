// SPDX-License-Identifier: MIT
#include "ui/monitoring/call_grid_accessible.h"

#include "ui/monitoring/call_grid.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

namespace {

/** One card: an item of the grid's list, found by its place in the grid. */
class CallCardAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CallCardAccessible(CallGrid* grid, int index)
        : grid_(grid)
        , index_(index) {}

    // False once the grid is destroyed or the list has become shorter than this place. The item
    // itself stays, and is valid again when the list grows back past its index.
    bool isValid() const override { return grid_ && index_ < int(grid_->cards().size()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(grid_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid() || kind != QAccessible::Name)
            return {};
        // The card is looked up at each request, so after a change the item names whichever call
        // now stands at its place.
        return accessibleText(grid_->cards()[std::size_t(index_)]);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect card = grid_->cardRect(index_);
        return {grid_->mapToGlobal(card.topLeft()), card.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.selectable = true;
        if (isValid()) {
            const bool current = grid_->currentIndex() == index_;
            // The current card stays selected while the keyboard focus is elsewhere; it counts as
            // focused only while the grid has the focus too.
            state.focused = current && grid_->hasFocus();
            state.selected = current;
            // The visible region is already clipped by the parents, so a card scrolled out of view
            // does not meet it.
            state.offscreen = !grid_->visibleRegion().intersects(grid_->cardRect(index_));
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast is needed because the action interface is a second base, at another address
        // than the object itself; a plain `this` would give the caller a wrong pointer.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid())
            grid_->activate(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<CallGrid> grid_;
    int index_;
};

/** The grid: a list whose items are the cards, made on first request and kept. */
class CallGridAccessible : public QAccessibleWidget {
public:
    explicit CallGridAccessible(CallGrid* grid)
        : QAccessibleWidget(grid, QAccessible::List) {}
    ~CallGridAccessible() override {
        // Registered interfaces stay in Qt's table until they are deleted by id, so the list takes
        // its items with it.
        for (QAccessible::Id id : cards_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(grid()->cards().size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Items are made in order up to the one asked for, so that an id's position equals its
        // card's index: a first request for card 3 makes 0, 1, 2 and 3.
        while (int(cards_.size()) <= index)
            cards_.push_back(QAccessible::registerAccessibleInterface(
                new CallCardAccessible(grid(), int(cards_.size()))));
        return QAccessible::accessibleInterface(cards_[std::size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Searches only items already made, and stops at the present card count, since `cards_`
        // keeps its ids when the list shrinks.
        for (std::size_t i = 0; i < cards_.size() && int(i) < childCount(); ++i)
            if (QAccessible::accessibleInterface(cards_[i]) == child)
                return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        return child(grid()->cardAt(grid()->mapFromGlobal(QPoint(x, y))));
    }
    QAccessibleInterface* focusChild() const override {
        // Without a current card the index is -1, which child() turns into null.
        return grid()->hasFocus() ? child(grid()->currentIndex()) : nullptr;
    }

private:
    CallGrid* grid() const { return static_cast<CallGrid*>(widget()); }

    // Mutable because child() is const and yet fills it on demand.
    mutable std::vector<QAccessible::Id> cards_;
};

QAccessibleInterface* callGridFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("CallGrid") && object && object->isWidgetType())
        return new CallGridAccessible(static_cast<CallGrid*>(object));
    // Null tells Qt to go on asking other factories.
    return nullptr;
}

} // namespace

void installCallGridAccessibility() {
    // The initialiser of a static local runs once, so a second call does not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(callGridFactory);
        return true;
    }();
    (void)installed;
}
