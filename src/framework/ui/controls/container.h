#pragma once

#include "framework/ui/item.h"

class QBoxLayout;
class QGridLayout;
class QLayout;

namespace obrix::ui {

/// Holds rows of controls and lays them out.
class Container : public Control {
public:
    enum class Kind { Rows, Group, Page, Table, Beside, ButtonRow, ButtonColumn };
    using Row = std::vector<Item>;

    explicit Container(Kind kind, QString title = {}) : kind(kind), title_(std::move(title)) {}

    const Kind kind;
    std::vector<Row> rows;
    /// The description of a block, until it is placed.
    std::function<void(Form&)> describe;

    QString text() const override;
    bool expands() const override;

protected:
    QWidget* createWidget() override;

private:
    struct Cell;

    static std::vector<Cell> cellsOf(const Row& row);
    bool standsAlone() const;
    QWidget* adopt(const Item& item);
    QGridLayout* newGrid() const;
    QLayout* layRows();
    void layCell(QGridLayout& grid, int line, int column, int lastColumn, const Cell& cell);
    QLayout* layTable();
    QLayout* layBeside();
    QLayout* layButtons();

    QString title_;
};

/// A row of tabs over its pages.
class Pages : public Container {
public:
    Pages() : Container(Kind::Rows) { traits.wide = true; }

    void reveal(Control& page) override;
    void refresh() override;

protected:
    QWidget* createWidget() override;

private:
    void turn(int step);
};

/// The page of a set of pages that holds the control, the innermost one; null outside pages.
const Control* pageOf(const Control& control);

} // namespace obrix::ui
