/*
 * Keeps a grid of one kind's settings, the buttons and the form's boxes in step through one shared
 * row, current_. A row change, an addition and a removal each reload it from the grid, and it
 * becomes an empty Nastimp when the grid has no current row, which hasRow() tells by recno.
 */
#include "masterdata/forms/bank_file_list.h"

#include "framework/ui/forms.h"
#include "framework/values/paths.h"

namespace obrix::masterdata {

using namespace ui;

// The filter reads fresh_, because the parameter has been moved from by then; so fresh_ must stay
// declared before grid_ in the class.
BankFileList::BankFileList(Books& books, Form& form, Nastimp fresh)
    : books_(books), form_(form), fresh_(std::move(fresh)), grid_(books.nastimp.where(Nastimp::Typimp == fresh_.typimp))
{}

void BankFileList::show(const QString& head, int lines, std::function<void()> added, std::function<void()> next)
{
    added_ = std::move(added);
    grid_.editable().lines(lines).onRowChange([this] { current_ = grid_.current().value_or(Nastimp{}); });
    // Each name is written through at once: letters typed past its width must not go on into the next row's name.
    const auto names = grid_.column(head, Nastimp::Nazev).movesOnWhenFull(false);
    if (next)
        names.onKey(Qt::Key_Return, [next = std::move(next)](Nastimp&) { next(); });
    form_.writeThrough(books_.nastimp, current_);
    form_.beside([this] {
        form_.row(grid_);
        form_.buttonColumn(button("vlož", [this] { add(true); }), button("přidej", [this] { add(false); }),
                           button("vymaž", [this] { remove(); }));
    });
}

void BankFileList::chooseFolder()
{
    if (!hasRow())
        return;
    // Cancelling the folder picker leaves the old path as it was.
    if (auto folder = pickFolder(books_, "Nastavte cestu pro hledání", current_.soubvf))
        current_.soubvf = withFinalSeparator(*folder);
}

void BankFileList::add(bool before)
{
    // On an empty list "vlož" adds as "přidej" does.
    before&& hasRow() ? grid_.insertBefore(fresh_) : grid_.append(fresh_);
    current_ = grid_.current().value_or(Nastimp{});
    added_ ? added_() : grid_.focus();
}

void BankFileList::remove()
{
    // The row is tested first, so that an empty list asks no question.
    if (!hasRow() || !jistota(books_, "Vymazat nastavený import ?"))
        return;
    grid_.remove();
    current_ = grid_.current().value_or(Nastimp{});
}

} // namespace obrix::masterdata
