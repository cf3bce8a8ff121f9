#pragma once

#include "framework/ui/grid/column_layout.h"
#include "framework/ui/grid/grid_model.h"

#include <QHash>
#include <QTableView>
#include <QTextLayout>
#include <optional>

namespace obrix::ui {

/// The widget of a grid: paints the current row and cell, and keeps the columns wide enough. It moves nothing by
/// itself; keys and clicks are GridControl's business.
class GridView : public QTableView {
public:
    GridView(const GridSetup& setup, RowList& list, QStringList heads);

    GridModel& rows() const { return *model_; }
    /// The columns that can be seen, from left to right.
    std::vector<int> shownColumns() const;
    /// The same with those that the user has hidden.
    std::vector<int> offeredColumns() const;
    int rowsPerPage() const;

    /// Marks the current cell, and scrolls to it when it is another one.
    void setCursorCell(int row, int column, bool active);
    /// Makes a box fit for lying over a cell.
    void adoptEditor(QWidget& editor);
    /// Lays an adopted widget over the current cell; null takes it away.
    void setEditor(QWidget* editor);
    /// Where a menu asked for by a key opens on the screen: under the current cell, or under the head of `column`.
    QRect cellMenuPlace() const;
    QRect headMenuPlace(int column) const;
    /// Widens the columns that would clip a row on the screen, unless the user has set their width.
    void fitColumns();

    ColumnLayout columnLayout() const;
    void setColumnLayout(const ColumnLayout& layout, bool withWidths);

    std::function<void(int row, int column, const QMouseEvent& event)> cellPressed;
    /// Whether a press with Shift on the editor of a cell of the column means what it means on the cell.
    std::function<bool(int column)> takesShiftClick;
    std::function<bool(int column)> takesClick;
    std::function<void()> hidden;
    std::function<void(int column)> headClicked, headRightClicked, headDoubleClicked;

    QSize sizeHint() const override;
    /// The height of sizeHint(), which needs no widths.
    int heightHint() const;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    void keyPressEvent(QKeyEvent*) override {}
    void focusInEvent(QFocusEvent*) override {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    class CellPainter;

    void setUpHeads();
    void fitRowHeight();
    void keepTopRowWhole();
    void measure();
    int widthForField(int column) const;
    /// Whether no text of the column can be wider than widthForField().
    bool fieldHoldsWidest(int column) const;
    int widthForText(const QString& text) const;
    /// A text as the grid's font lays it out on one line: measuring it shapes it, and painting it uses that shape.
    struct ShapedText {
        int advance = 0;
        /// None for a text that Qt has to prepare before it lays it out.
        std::shared_ptr<const QTextLayout> layout;
    };
    using Shapes = QHash<QString, ShapedText>;
    const ShapedText& shaped(const QString& text) const;
    /// Those of all grids in a font, as a device of that resolution has it.
    static std::shared_ptr<Shapes> shapesIn(const QFont& font, int dpi);
    /// The advance of a text in the grid's font, which a grid asks of the same texts over and over.
    int advanceOf(const QString& text) const { return shaped(text).advance; }
    void forgetShapes() const
    {
        shapes_.reset();
        shapingFont_.reset();
        numberFont_.reset();
    }
    void widenFor(int firstRow, int rowCount);
    struct MeasuredRows;
    /// Widens the columns of fields, or the computed ones, for the rows from `firstRow` up to `end` that `known`
    /// does not allow for yet.
    void widenFor(MeasuredRows& known, int generation, bool computed, int firstRow, int end);
    void measureFirstRows();
    /// Lets the rows be measured again.
    void forgetMeasuredRows() { measuredFields_ = measuredComputed_ = {}; }
    void applyWidths();
    void placeEditor();
    /// A part of a region to paint, and the visual places of its first and last column and row.
    struct Span {
        QRect dirty;
        int first, last, firstRow, lastRow;
    };
    std::optional<Span> spanOf(QRect dirty) const;
    void paintCells(const QRegion& region);
    void paintGrid(const QRegion& region);

    const GridSetup& setup_;
    RowList& list_;
    GridModel* model_;
    CellPainter* cells_ = nullptr;
    /// Before the spare room is given out.
    std::vector<int> widths_;
    std::vector<bool> setByUser_;
    bool applyingWidths_ = false;
    /// The rows whose texts the widths allow for, as they were at that generation of the model's texts: those of the
    /// fields, and those of the computed columns, which a refresh may change in rows that stay.
    struct MeasuredRows {
        int first = 0, end = 0, generation = -1;
    } measuredFields_, measuredComputed_;
    /// The first rows are still to be measured.
    bool firstRowsPending_ = false;
    /// The grid has been painted since it was made.
    bool painted_ = false;
    int row_ = -1, column_ = -1;
    bool active_ = false;
    QWidget* editor_ = nullptr;
    /// Shaping a text takes long, and the same texts are measured and painted again whenever the rows scroll or the
    /// size changes, and in each list that shows them, each time it opens. Null until the font is known.
    mutable std::shared_ptr<Shapes> shapes_;
    /// The grid's font as the viewport has it, which finding the viewport's screen for each text would take long.
    mutable std::optional<QFont> shapingFont_;
    /// The same for numbers, which it lays out without shaping them.
    mutable std::optional<QFont> numberFont_;
};

} // namespace obrix::ui
