#pragma once

#include "framework/data/books.h"
#include "framework/ui/grid.h"

namespace obrix::ui {
class Form;
} // namespace obrix::ui

namespace obrix::masterdata {

/// The named settings of one kind of bank file, the `nastimp` rows of one `typimp`, on the form that edits them: the
/// list of their names with "vlož", "přidej" and "vymaž". The form's boxes show the current row and write through to
/// the table.
class BankFileList {
public:
    /// What "vlož" and "přidej" add; its `typimp` is the kind listed.
    BankFileList(Books& books, ui::Form& form, Nastimp fresh);

    /// Lays out the list, headed `head`, and its buttons. After an addition `added` runs, or else the list takes the
    /// focus. Enter on a name runs `next`, if given, which leads on to the form's boxes below the list rather than to
    /// its buttons.
    void show(const QString& head, int lines, std::function<void()> added = {}, std::function<void()> next = {});

    Nastimp& current() { return current_; }
    bool hasRow() const { return current_.recno != 0; }
    /// "Nastavte cestu pro hledání": the folder of the current row, kept with its final separator.
    void chooseFolder();

private:
    void add(bool before);
    void remove();

    Books& books_;
    ui::Form& form_;
    const Nastimp fresh_;
    const ui::Grid<Nastimp> grid_;
    Nastimp current_;
    std::function<void()> added_;
};

} // namespace obrix::masterdata
