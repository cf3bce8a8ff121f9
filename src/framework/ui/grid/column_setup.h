#pragma once

#include "framework/ui/boxes.h"
#include "framework/ui/context.h"
#include "framework/ui/grid/row_source.h"

#include <QColor>

namespace obrix::ui {

class GridControl;

using CellHook = std::function<void(void*, Key)>;
using RowColour = std::function<QColor(const void*)>;

/// The box for a value of that field. `picture` narrows it: for a text one sign a character ("!!", "XXXX"), for a
/// number its digits ("999", "999 999.99", "9999/99").
Box pictureBox(Field field, const QString& picture, Value& value);

/// What find by condition looks for in a column.
struct FindRequest {
    QString caption;
    QString picture;
    RowField source;
};

/// All that a grid knows of one column. GridColumn fills it in.
struct ColumnSetup {
    ColumnSetup(QString head, RowField source, QString picture);
    ColumnSetup(const ColumnSetup&) = delete;

    /// The field as the picture and the format have narrowed it.
    Field field() const { return box.box().field(); }
    bool isCheck() const { return source.field.type == FieldType::Logical; }
    /// What a cell shows.
    QString text(const void* row) const;
    /// Sends the focus to this column's cell of the current row.
    void focus();

    QString head;
    RowField source;
    QString picture;
    /// The value in the cell that is being edited.
    Value typed;
    /// Formats the cells, and edits the current one.
    Box box;

    /// No value: as the grid says.
    std::optional<bool> editable;
    RowTest editableIf;
    bool visible = true;
    /// Shown over the column's head, before the keys.
    QString tip;
    std::optional<RowField> order;
    /// The first click on the head sorts from the largest.
    bool descendingFirst = false;
    /// A second click on the head turns the order round.
    bool turnsRound = true;
    std::optional<FindRequest> find;
    RowColour background, textColour;
    std::vector<CellHook> onEnter, onLeave, onChange, onType, onClick, onDoubleClick, onRightClick, onShiftClick;
    /// A double click on the column's head.
    std::function<void()> onHeadDoubleClick;
    std::vector<std::pair<QKeyCombination, CellHook>> onKey;
    GridControl* grid = nullptr;
};

} // namespace obrix::ui
