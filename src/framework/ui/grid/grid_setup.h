#pragma once

#include "framework/ui/grid/column_setup.h"
#include "framework/ui/grid/row_list.h"

namespace obrix::ui {

/// All that a grid is told before its form opens. Grid fills it in.
struct GridSetup {
    std::vector<std::shared_ptr<ColumnSetup>> columns;
    bool editable = false;
    bool sortable = false;
    bool heads = true;
    bool headMenu = false;
    /// Whether a head that cannot sort says why, for a moment: the list is empty, or `sorts` fails.
    bool tellsUnsorted = false;
    Predicate sorts;
    /// The height asked for, in rows.
    int lines = 14;
    RowTest lockedIf;
    RowColour background, textColour;
    /// Set when moving past the last row appends one.
    std::optional<RowChange> prepareNew;
    std::optional<Hook> onChoose;
    std::vector<Hook> onRowChange;

    /// Where the user's column layout is kept.
    struct Memory {
        Books& books;
        QString section, key;
        /// Whether saved widths wait for the company's setting, as in the document browsers, or always win.
        bool widthsBySetting = true;
    };
    std::optional<Memory> memory;
};

/// The part of a Grid that does not depend on the kind of row.
class AnyGrid {
public:
    static std::shared_ptr<Control> makeControl(std::shared_ptr<RowList> list);
    explicit AnyGrid(Control& control);

    GridSetup& setup() const;
    RowList& list() const;
    void addColumn(std::shared_ptr<ColumnSetup> column) const;
    void sortBy(const ColumnSetup* column, bool descending) const;
    void bringCurrentToTop() const;
    void exportToFile() const;
    Item item() const;

private:
    GridControl* control_;
};

} // namespace obrix::ui
