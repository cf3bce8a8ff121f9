#pragma once

#include "framework/ui/grid/grid_setup.h"

namespace obrix::ui {

/// The part of a CodeList or a pick list that does not depend on the kind of row. The grid's first column is the key.
struct CodeTable {
    /// Shows the code-list editor.
    void edit(Context context, const QString& caption);
    /// Shows the pick list, and gives true when its current row was chosen.
    bool pick(Context context);

    AnyGrid grid;
    AnyTable table;
    Selection selection;
    const Structure& structure;
    RowType type;
    std::function<void(void*)> detailForm;
    std::function<void()> print;
};

/// Shows a grid with "vyber" and "konec", and gives true when its current row was chosen.
bool pickFrom(Context context, const QString& title, const AnyGrid& grid);

} // namespace obrix::ui
