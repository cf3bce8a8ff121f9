#pragma once

#include "framework/report/document.h"
#include "framework/report/expression.h"
#include "framework/report/layout_files.h"
#include "framework/report/style.h"

#include <QMarginsF>
#include <QSizeF>

class QImage;

// A layout as read for one document. docs/reports.md describes the language.
namespace obrix::report {

/// The style keys of a block, a column or a list.
struct Styling {
    std::vector<std::function<void(Style&, const Scope&)>> changes;
    /// Some change depends on the row.
    bool varies = false;

    Style applied(Style style, const Scope& scope) const
    {
        for (const auto& change : changes)
            change(style, scope);
        return style;
    }
};

/// Neither set means a share of the room that is left.
struct Width {
    double millimetres = 0;
    double percent = 0;

    double within(double whole) const { return millimetres + percent * whole / 100; }
};

struct List;

struct Block {
    enum class Kind { Space, Fill, Rule, PageBreak, Text, Picture, Row, Stack, List };

    Kind kind = Kind::Space;
    Expression condition;
    Styling styling;
    Expression text;
    std::shared_ptr<const QImage> picture;
    std::shared_ptr<const List> list;
    /// The cells of a row, or the blocks of a stack.
    std::vector<Block> children;
    /// For the cells of this row, or of the rows in this stack.
    std::vector<Width> widths;
    Width width;
    int span = 1;
    double height = 0;
    double gap = 0;
    /// A stack stays on one page; a text keeps its line when its fields are blank.
    bool keep = false;
};

using Blocks = std::vector<Block>;

struct ListColumn {
    /// How the `cells` of a group's line name it.
    QString name;
    Expression value;
    /// What totals show; none for a column without a sum.
    Expression total;
    QString head;
    QString over;
    Styling styling;
    Width width;
    bool repeats = true;
    /// Its place: which line of a row, and from which of the first line's columns over how many.
    int line = 0;
    int slot = 0;
    int span = 1;

    /// Shows the sum of `value` so far, from `start` at the top of each group of the level `per` (0 is the whole list).
    bool running = false;
    Expression start;
    int per = 0;
};

/// A heading or a total across the columns.
struct GroupLine {
    Expression condition;
    Expression text;
    Styling styling;
    /// By the position of the column.
    std::map<int, Expression> cells;
    bool sums = false;
};

struct Group {
    enum class Paging { Flowing, NewPage, OwnNumbers };

    std::vector<Expression> by;
    Paging paging = Paging::Flowing;
    Blocks before;
    std::vector<GroupLine> heads;
    std::vector<GroupLine> totals;
    Blocks after;
};

struct List {
    int source = 0;
    Expression where;
    std::vector<Expression> sort;
    std::vector<ListColumn> columns;
    int slotCount = 0;
    int lineCount = 0;
    /// The whole list, then its groups from the outermost.
    std::vector<Group> levels;
    Styling rowStyling;
    bool showsHeads = true;
    Expression showsRow;
    /// Printed for each row, below its columns.
    Blocks detail;
    Expression emptyText;
};

struct Layout {
    QString title;
    QSizeF paper{210, 297};
    QMarginsF margins{14, 12, 12, 10};
    Style style;
    Blocks header;
    Blocks body;
    Blocks footer;
    int copies = 1;
    /// Two copies share a sheet when each fits on a half.
    bool twice = false;
    Scope start;
};

/// Without a document, unknown fields pass. Throws LayoutError.
Layout readLayout(const QString& name, const Document* document, const Environment& environment);

} // namespace obrix::report
