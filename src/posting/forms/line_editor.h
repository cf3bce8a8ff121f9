#pragma once

#include "posting/forms/posting_grid.h"

namespace obrix::posting {

/// What the posting editor and the correction share: a posting grid with pairing marks, notes and locked rows, its
/// buttons and its check. A row has `sparzn`, `pozn` and `zamk` besides.
template <class Row>
class LineEditor : public PostingGrid<Row> {
public:
    LineEditor(Books& books, std::vector<Row>& rows, const QString& noteHead,
               const typename PostingGrid<Row>::Options& options)
        : PostingGrid<Row>(books, rows, options), books_(books), rows_(rows)
    {
        const Dod company = books.dod.row();
        this->grid.lockedIf(&Row::zamk).lines(12);
        this->grid.column("Spár.znak", Row::Sparzn).visibleIf(company.dsparzn);
        // Ctrl+Enter stores from every cell but the note's.
        this->grid.column(noteHead, Row::Pozn)
            .chars(30)
            .visibleIf(company.ed_pozn)
            .onKey(Qt::CTRL | Qt::Key_Return, [](Row&) {});
    }

    static bool hasAmount(const Row& row) { return !row.md.isZero() || !row.dal.isZero(); }
    bool isOnLockedRow() const { return this->grid.current().value_or(Row{}).zamk; }

    /// Makes the row of that place in the vector current.
    void goTo(std::ptrdiff_t place, AllocationFault::Part cell = AllocationFault::Part::Account) const
    {
        this->grid.goTo(place + 1);
        this->focus(cell);
    }

    ui::Button insertButton(std::function<Row()> blank = [] { return Row{}; }) const
    {
        return ui::iconButton("plus-lg", "Vložit řádek před aktuální", [this, blank] {
            this->grid.insertBefore(blank());
            this->account.focus();
        });
    }
    ui::Button deleteButton() const
    {
        const auto remove = [this] {
            this->grid.remove();
            this->account.focus();
        };
        return ui::iconButton("dash-lg", "Vymazat aktuální řádek", remove).enabledIf([this] {
            return !isOnLockedRow();
        });
    }
    static ui::Button saving(const ui::Button& button)
    {
        return button.tip("Uložit předkontaci").key(Qt::CTRL | Qt::Key_Return);
    }
    static ui::Button leaveButton() { return ui::cancelButton().tip("Ukončit zadávání bez uložení změn"); }
    static ui::Part hint() { return ui::label("Ctrl+ENTER ->ULOŽIT", ui::TextStyle::Hint); }

    /// Checks and completes the rows that have an amount. Goes to the first wrong cell and tells what is wrong with it.
    std::optional<QString> firstFault() const
    {
        for (Row& row : rows_) {
            if (!hasAmount(row))
                continue;
            if (const auto fault = checkPostingLine(books_, {row.ucet, row.str, row.zak})) {
                goTo(&row - rows_.data(), fault->part);
                return fault->message;
            }
            const Allocation where = completed(books_, {row.ucet, row.str, row.zak});
            row.str = where.centre;
            row.zak = where.job;
        }
        return std::nullopt;
    }

private:
    Books& books_;
    std::vector<Row>& rows_;
};

} // namespace obrix::posting
