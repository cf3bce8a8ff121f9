/*
 * Inserts, removes and renumbers rows by moving whole runs of consecutive numbers. Insertion and
 * renumbering find the run with endOfRun and check for room before they change anything. The
 * moving is left to shift, which treats row numbers and references alike, so that links follow the
 * rows they point to.
 */
#include "statements/rules/layout_editing.h"

#include "framework/values/errors.h"

namespace obrix::statements {

namespace {

/// The cash-flow columns of an account hold three digits.
constexpr int lastRowOfRun = 999;

// With rows 5, 6, 7 and 9 the run from 5 ends at 7: the gap at 8 stops it, and row 9 stays out of
// the move.
int endOfRun(const Table<Vykazy>& layout, int first)
{
    int last = first;
    while (layout.find(Vykazy::Radek == last + 1))
        ++last;
    return last;
}

void changeReferences(Vykazy& row, const std::function<void(int&)>& change)
{
    if (row.r0 != 0)
        change(row.r0);
    for (const SumLink& link : sumLevels)
        if (row.*link.target != 0)
            change(row.*link.target);
}

void shift(Table<Vykazy>& layout, int first, int last, int by)
{
    // Each number is tested once, on its old value, so one that lands inside the range is not
    // moved again.
    const auto move = [&](int& number) { number += first <= number && number <= last ? by : 0; };
    layout.all().edit([&](Vykazy& row) {
        move(row.radek);
        changeReferences(row, move);
    });
}

Vykazy insertRow(Table<Vykazy>& layout, int current, int number)
{
    const int last = endOfRun(layout, current);
    if (last == lastRowOfRun)
        throw Refusal("Řádek by překročil číslo 999. Nelze vložit !");
    Vykazy added;
    layout.transaction([&] {
        // Inserting before row 5 of the run 5 to 7 turns it into 6 to 8 and frees 5. Inserting
        // after row 7 gives an empty range, and nothing moves.
        shift(layout, number, last, 1);
        added = layout.append({.radek = number});
    });
    return added;
}

bool canMove(const Table<Vykazy>& layout, int first, int last, int by)
{
    // A run moving to lower numbers must not reach the row before it. With row 6 before a run that
    // starts at 10, -3 passes (7) and -4 does not (6).
    if (by < 0) {
        const auto above = layout.where(Vykazy::Radek < first).max(Vykazy::Radek);
        return above && *above < first + by;
    }
    // Only the target numbers have to be free, and the run's own rows are no obstacle. The run 5
    // to 7 before row 10 can move by 2, to 7 to 9, but not by 3.
    return last < lastRowOfRun && Vykazy::Radek.field().fits(last + by) &&
           !layout.find(Vykazy::Radek > last && between(Vykazy::Radek, first + by, last + by));
}

} // namespace

Vykazy insertRowBefore(Table<Vykazy>& layout, int current)
{
    return insertRow(layout, current, current);
}

Vykazy insertRowAfter(Table<Vykazy>& layout, int current)
{
    return insertRow(layout, current, current + 1);
}

std::optional<Vykazy> removeRow(Table<Vykazy>& layout, const Vykazy& row)
{
    const auto next = layout.where(Vykazy::Radek > row.radek).orderBy(Vykazy::Radek).first();
    layout.transaction([&] {
        layout.remove(row);
        // Must come before the shift: the next row may take over the removed number and would
        // inherit these references.
        layout.all().edit([&](Vykazy& other) {
            changeReferences(other, [&](int& number) { number = number == row.radek ? 0 : number; });
        });
        // Row 1 stays where it is: as row 0 it would drop out of the statement and lose its references.
        if (next && next->radek > 1)
            shift(layout, next->radek, endOfRun(layout, next->radek), -1);
    });
    // Read again by record number, because the shift may have changed the row number.
    return next ? std::optional(layout.read(next->recno)) : std::nullopt;
}

void renumberRow(Table<Vykazy>& layout, int current, int number)
{
    if (number <= 0 || number == current)
        return;
    const int last = endOfRun(layout, current);
    if (!canMove(layout, current, last, number - current))
        throw Refusal("Nelze přečíslovat !");
    shift(layout, current, last, number - current);
}

} // namespace obrix::statements
