#pragma once

#include "support/ui/user.h"

#include <QColor>

namespace obrix::ui {
class GridControl;
}

namespace obrix::test {

/// The scripted user's eyes and hands for a grid of the front form; keys go through the User as usual. Rows count from
/// 0, and a column is named by its head: `{"Popis", 1}` is the second of that name.
class GridUser {
public:
    /// `index` counts the grids that can be seen on whichever form is in front at each step.
    explicit GridUser(User& user, int index = 0) : user_(user), index_(index) {}

    /// The heads as shown, with the sort mark.
    QStringList heads() const;
    /// Each row as its cells between bars: "100|Správa". A check box is "ANO" or "NE".
    QStringList rows() const;
    QStringList column(const Target& head) const;
    QString cell(int row, const Target& head) const;
    /// Invalid for a cell that is not marked.
    QColor background(int row, const Target& head) const;
    QColor textColour(int row, const Target& head) const;
    int count() const;

    /// -1 when no row is current.
    int currentRow() const;
    /// The head of the current cell, and what that cell of the current row shows.
    QString currentHead() const;
    QString current(const Target& head) const { return cell(currentRow(), head); }
    /// What the box over the current cell holds; no value when the cell is not being edited.
    std::optional<QString> typed() const;
    bool hasFocus() const;

    /// Without a head, in the first column.
    User& click(int row, const Target& head = "") const;
    User& doubleClick(int row, const Target& head = "") const;
    User& rightClick(int row, const Target& head = "") const;
    /// A press of the left button with Shift held.
    User& shiftClick(int row, const Target& head = "") const;
    /// Clicks into the first row whose cell shows `text`.
    User& select(const Target& head, const QString& text) const;
    /// Clicks into a cell, types over it and leaves it with Enter, unless it has moved on by being full.
    User& fill(int row, const Target& head, const QString& text) const;
    User& clickHead(const Target& head) const;
    User& rightClickHead(const Target& head) const;

    ui::GridControl& control() const;

private:
    int columnOf(const Target& head) const;
    QVariant data(int row, int column, int role) const;
    QString text(int row, int column) const;
    User& mouse(int row, const Target& head, Qt::MouseButton button, bool twice,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    QPoint headPoint(const Target& head) const;

    User& user_;
    int index_;
};

} // namespace obrix::test
