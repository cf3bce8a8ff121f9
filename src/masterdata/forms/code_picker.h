#pragma once

#include "framework/data/books.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "masterdata/forms/chosen_row.h"
#include "masterdata/rules/codes.h"

namespace obrix::masterdata {

/// What the pickers of accounts, centres and jobs share: a grid of codes, the box that finds or inserts one, and the
/// button that renames it.
template <class Row>
class CodePicker : public ui::Grid<Row> {
public:
    CodePicker(Books& books, const QString& title, const Query<Row>& codes)
        : ui::Grid<Row>(codes), books_(books), codes_(codes), table_(codes.table()), form_(books, title)
    {}

    /// Buttons "0" to `last`, also pressed by Alt and their digit. Each goes to the first code that is at least its
    /// digit times `step`.
    void jumpButtons(Column<Row, int> code, int last, int step)
    {
        for (int digit = 0; digit <= last; ++digit) {
            const auto jump = [this, from = code >= digit * step] {
                this->seek(from);
                this->bringCurrentToTop();
            };
            jumps_.push_back(ui::button(QString::number(digit), thenToList(jump))
                                 .tabStop(false)
                                 .key(Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + digit)));
        }
    }

    /// Goes to a code. It offers to insert a missing one as `fresh`, and to restore one that is not listed, which
    /// `reopen` changes further.
    void findOrInsert(const Where<Row>& code, const Row& fresh, const QString& insertQuestion,
                      const QString& restoreQuestion, const std::function<void(Row&)>& reopen = {})
    {
        const auto found = findEvenDeleted(table_, code);
        if (!found) {
            if (ui::jistota(books_, insertQuestion, true))
                this->goTo(insertCode(table_, code, fresh).recno);
        } else if (!this->goTo(found->recno) && ui::jistota(books_, restoreQuestion, true)) {
            table_.edit(*found, [&](Row& row) {
                row.deleted = false;
                if (reopen)
                    reopen(row);
            });
            this->goTo(found->recno);
        }
    }

    /// Shows the picker. `find` runs when `findBox` is left.
    std::optional<Row> run(const ui::Box& findBox, std::function<void()> find, void rename(Books&, const Row&),
                           const QString& chooseTip = {})
    {
        const auto renameCurrent = [&] {
            if (const auto row = this->current())
                rename(books_, *row);
        };
        ChosenRow<Row> chosen(*this, form_);
        form_.row(this->lines(18));
        if (!jumps_.empty())
            form_.addRow(jumps_);
        form_.row("Najít / vložit:", findBox.onLeave(thenToList(std::move(find))));
        form_.buttons(
            ui::button("název", thenToList(renameCurrent)).icon("pencil").tip("Zadat nebo opravit název účtu"),
            ui::gap(), ui::okButton("vyber", [&] { chosen.take(); }).tip(chooseTip), ui::cancelButton());
        if (!form_.run() || !chosen.row())
            return std::nullopt;
        // Read again: another station may have deleted the code, or closed the job, since the list was shown.
        return codes_.where(Where<Row>(Condition::recordNumber(Condition::Test::Equal, chosen.row()->recno))).first();
    }

private:
    ui::Hook thenToList(std::function<void()> action)
    {
        return [this, action = std::move(action)] {
            action();
            this->focus();
        };
    }

    Books& books_;
    Query<Row> codes_;
    Table<Row> table_;
    ui::Form form_;
    std::vector<ui::Item> jumps_;
};

} // namespace obrix::masterdata
