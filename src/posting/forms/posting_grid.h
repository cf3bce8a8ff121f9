#pragma once

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "masterdata/forms/columns.h"
#include "posting/rules/pre_posting.h"

namespace obrix::posting {

/// The sums of the two sides of a posting.
struct Totals {
    Decimal md, dal;

    Decimal difference() const { return md - dal; }
};

/// The totals and their difference, to stand under the columns "Má dáti" and "Dal" of a posting grid.
ui::Part totalsRow(std::function<Totals()> totals, const ui::Item& grid,
                   const QString& caption = "Celkem:", const QString& differenceCaption = "Rozdíl:");

/// Lays out a window that has just come up again at once, before it is first painted, so that what its opening changed
/// does not widen it in front of the user; where it grew, it stays centred on where it stood.
void settleOpenedWindow(QWidget& window);

/// What a cell of a posting does when it is left with that key; each may open its picker.
void leaveAccountCell(Books& books, int& account, ui::Key key);
void leaveCentreCell(Books& books, int& centre, int account, ui::Key key);
void leaveJobCell(Books& books, QString& job, int account);

/// The grid into which a posting is typed: the columns "Účet", "Stř.", "Má dáti", "Dal" and "Zakázka" with their
/// pickers, and the amount that balances the posting offered on an empty line. A row has the members `ucet`, `str`,
/// `md`, `dal` and `zak`. Further columns, locked rows and appending are set on `grid`.
template <class Row>
class PostingGrid {
public:
    struct Options {
        /// Where the balancing amount goes when the Down arrow reaches an empty line; without a side, nowhere.
        std::optional<Side> fillsOnDown;
        /// The centre is checked whatever key leaves it, and cleared for an account that takes none.
        bool strictCentre = false;
        /// The five columns only show: they open no picker and offer no amount.
        bool readOnly = false;
        /// Columns to the left of the account.
        typename ui::Grid<Row>::Columns leading;
    };

    /// The vector must outlive the form.
    PostingGrid(Books& books, std::vector<Row>& rows, const Options& options = {})
        : PostingGrid(books, ui::Grid<Row>(rows), options, [&rows] {
              Totals sums;
              for (const Row& row : rows)
                  sums = {sums.md + row.md, sums.dal + row.dal};
              return sums;
          })
    {}
    /// Every change is stored as its cell is left.
    PostingGrid(Books& books, const Table<Row>& table, const Options& options = {})
        : PostingGrid(books, ui::Grid<Row>(table), options, [table] {
              return Totals{table.all().sum(Row::Md), table.all().sum(Row::Dal)};
          })
    {}

    /// Sends the focus to the cell of the current row that a check found wrong.
    void focus(AllocationFault::Part part) const
    {
        using enum AllocationFault::Part;
        (part == Account ? account : part == Centre ? centre : job).focus();
    }

    const ui::Grid<Row> grid;
    const std::function<Totals()> totals;
    const ui::GridColumn<Row> account, centre, md, dal, job;
    /// Room for the largest a line keeps, 9 999 999 999 999,99.
    static constexpr int amountChars = 20;

private:
    PostingGrid(Books& books, const ui::Grid<Row>& rows, const Options& options, std::function<Totals()> sums)
        : grid(rows), totals(std::move(sums)), account(masterdata::accountColumn(books, &Row::ucet)),
          centre(masterdata::centreColumn(books, &Row::str)), md("Má dáti", &Row::md), dal("Dal", &Row::dal),
          job(masterdata::jobColumn(books, &Row::zak))
    {
        grid.editable().columns(options.leading).columns({account, centre, md, dal, job});
        if (const auto side = options.fillsOnDown; side && !options.readOnly)
            grid.onRowChange([rows, side, totals = totals](ui::Key key) {
                if (key == ui::Key::Down)
                    rows.edit([&](Row& row) { balance(row, *side, totals); });
            });
        md.chars(amountChars).blankZero().onEnter([totals = totals](Row& row) { balance(row, Side::Md, totals); });
        dal.chars(amountChars).blankZero().onEnter([totals = totals](Row& row) { balance(row, Side::Dal, totals); });

        account.blankZero().onLeave([&books](Row& row, ui::Key key) { leaveAccountCell(books, row.ucet, key); });
        centre.blankZero().editableIf([&books](const Row&) { return books.station.cfstr; });
        centre.onLeave([&books, strict = options.strictCentre](Row& row, ui::Key key) {
            if (strict)
                masterdata::checkCentre(books, row.str, row.ucet);
            else
                leaveCentreCell(books, row.str, row.ucet, key);
        });
        job.editableIf([&books](const Row&) { return books.station.cfzak; });
        job.onLeave([&books](Row& row) { leaveJobCell(books, row.zak, row.ucet); });
        if (options.readOnly)
            for (const auto& column : {account, centre, md, dal, job})
                column.editableIf([](const Row&) { return false; });
    }

    static void balance(Row& row, Side side, const std::function<Totals()>& totals)
    {
        if (!row.md.isZero() || !row.dal.isZero())
            return;
        if (side == Side::Md)
            row.md = -totals().difference();
        else
            row.dal = totals().difference();
    }
};

} // namespace obrix::posting
