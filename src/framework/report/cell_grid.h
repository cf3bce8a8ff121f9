#pragma once

#include "framework/report/box.h"

namespace obrix::report {

/// Boxes as a table of rows and columns, for formats that cannot place anything freely.
struct CellGrid {
    struct Cell {
        /// Without a text where the page is blank. Its frame includes those drawn around it.
        Box box;
        int column = 0;
        int columns = 1;
        int rows = 1;
        /// The lower part of a cell that starts in a row above.
        bool continues = false;
    };
    struct Row {
        double height = 0;
        bool isHeads = false;
        /// From edge to edge.
        std::vector<Cell> cells;
    };

    /// The edges of the columns, from the left margin.
    std::vector<double> edges;
    double spaceAbove = 0;
    std::vector<Row> rows;
};

/// One grid for each list on the sheet, and one for each other band.
std::vector<CellGrid> gridsOf(const Sheet& sheet);

} // namespace obrix::report
