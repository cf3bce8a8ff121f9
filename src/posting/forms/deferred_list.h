#pragma once

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "posting/forms/pairing.h"
#include "posting/forms/vat_dialogs.h"
#include "posting/rules/deferred_posting.h"

// What the deferred postings of the cash desks and of the bank accounts share.
namespace obrix::posting {

enum class Extent { Whole, Partial };
/// What a button does when another station holds the payment: say so, or do nothing without a word.
enum class WhenHeld { Tell, StaySilent };

/// The whole remainder, or the part of it that the user gives. No value when he gives none.
std::optional<PartialAmount> partToPost(Books& books, const Payment& payment, Extent extent);
/// Lets the user edit the pre-posting of that part, and posts it. True when he saved.
bool postInEditor(Books& books, const Payment& payment, PrePosting lines, const PartialAmount& part);

/// A list of unposted cash documents or bank items. It holds copies, read again after each action, so that another
/// station's work never slips a different payment under the button that the user is pressing.
template <class Row>
class DeferredList {
    std::vector<Row> rows_;

public:
    using Test = std::function<bool(const Row&)>;
    using Action = std::function<void(const Row&)>;

    /// `missing` tells of a listed payment that is no longer stored; empty for no word.
    DeferredList(Books& books, const Query<Row>& listed, QString missing = {})
        : rows_(listed.rows()), books_(books), listed_(listed), missing_(std::move(missing))
    {}
    DeferredList(const DeferredList&) = delete;

    const ui::Grid<Row> grid{rows_};

    const Query<Row>& listed() const { return listed_; }
    /// Lists other payments, from the first.
    void show(const Query<Row>& listed)
    {
        listed_ = listed;
        reload();
        grid.first();
    }

    /// A column to type into, whose `store` writes the typed value and reads the row back. It opens no card, and
    /// finishing the cell keeps the row, so that the next button works on the payment just edited.
    ui::GridColumn<Row> typedColumn(const ui::GridColumn<Row>& column, ui::RowHook<Row> store) const
    {
        grid.columns({column});
        return column.editable()
            .onChange(store)
            .onKey(Qt::Key_Return, [](Row&) {})
            .onDoubleClick([](Row&) {})
            .onLeave([column](Row&, ui::Key key) {
                if (key == ui::Key::Full)
                    column.focus();
            });
    }
    /// The same for a field that takes any value.
    template <class T>
    void typedColumn(const QString& head, Column<Row, T> field) const
    {
        typedColumn({head, field}, [table = listed_.table(), member = field.member](Row& row) {
            row = Table(table).editExisting(row, [&](Row& stored) { stored.*member = row.*member; });
        });
    }

    /// A button for the payments that pass `allowed`. `action` gets the payment as it is stored, and holds its lock.
    ui::Button button(const QString& caption, const QString& tip, Test allowed, Action action,
                      WhenHeld whenHeld = WhenHeld::Tell)
    {
        const auto press = [this, allowed, action, whenHeld] {
            books_.zq.attempt([&] { act(allowed, action, whenHeld); });
            reload();
        };
        return ui::button(caption, press).tip(tip).returnsFocus().enabledIf([this, allowed] {
            const auto row = grid.current();
            return row && allowed(*row);
        });
    }
    ui::Button wholeButton(const QString& caption, Test allowed, Action action, WhenHeld whenHeld = WhenHeld::Tell)
    {
        return button(caption, "Zaúčtovat celou částku na účet", allowed, action, whenHeld);
    }
    ui::Button partButton(const QString& caption, Test allowed, Action action)
    {
        return button(caption, "Zaúčtovat část platby na účet", allowed, action);
    }
    ui::Button pairingButton(Test allowed)
    {
        return button("faktury", "Zobrazit seznam faktur a vybrat fakturu k úhradě", allowed,
                      [this](const Row& row) { pairByHand(books_, Payment::of(row)); });
    }
    ui::Button vatButton(Test allowed)
    {
        return button("oprava", "Opravit náležitosti daňového dokladu", allowed,
                      [this](const Row& row) { correctVat(books_, row); });
    }
    /// Choosing a row presses it too.
    ui::Button cardButton(void (*card)(Books&, const ui::Position<Row>&))
    {
        const auto vyber = [this, card] {
            card(books_, grid);
            reload();
        };
        grid.onChoose(vyber);
        return ui::button("info", vyber).tip("Zobrazit podrobné informace o aktuálním dokladu").returnsFocus();
    }

private:
    void act(const Test& allowed, const Action& action, WhenHeld whenHeld)
    {
        Table<Row> table = listed_.table();
        auto row = table.find(Row::Id == grid.current().value().id);
        if (!row)
            throw Refusal(missing_, missing_.isEmpty() ? Refusal::Style::Silent : Refusal::Style::Stop);
        Lock lock;
        try {
            lock = table.lock(*row);
        } catch (const Refusal&) {
            if (whenHeld == WhenHeld::StaySilent)
                return;
            throw;
        }
        if (!Payment::of(*row).state.isPosted && allowed(*row))
            action(*row);
    }

    /// The current payment stays current; when it is gone, the one that took its place is.
    void reload()
    {
        const QString id = grid.current().value_or(Row{}).id;
        rows_ = listed_.rows();
        grid.find(Row::Id == id);
    }

    Books& books_;
    Query<Row> listed_;
    QString missing_;
};

/// The conditions of the print of unposted payments. `print` gets the place of the layout chosen, from 1.
void askUnpostedPrint(Books& books, const QString& title, const QString& heading, const ui::Choices& layouts,
                      const std::function<void(int)>& print);

} // namespace obrix::posting
