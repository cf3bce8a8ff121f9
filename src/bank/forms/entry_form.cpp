/*
 * Takes bank statement items from the user one after another and stores each as a plain item or as
 * the payment of an invoice. The boxes write straight into entry_.item, and the derive hook
 * converts the amount and renews the pre-posting lines on show. A plain item carries its lines in
 * entry_.doklad, an invoice payment has its invoice in invoice_, and changing the kind drops
 * whichever no longer applies. Saving checks the entry, remembers the statement, stores the item
 * and puts the next entry in its place while the form stays open.
 */
#include "bank/forms/entry_form.h"

#include "bank/rules/entry_check.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "posting/forms/card.h"
#include "posting/forms/invoice_picker.h"
#include "posting/forms/pairing.h"
#include "posting/forms/posting_editor.h"
#include "posting/forms/unit_choice.h"
#include "posting/forms/vat_control.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/numbering.h"

namespace obrix::bank {

using namespace ui;
using namespace posting;

namespace {

/// The account's items, starting at the last one stored.
void poslpl(Books& books, const QString& account)
{
    const Grid grid(books.platby.where(Platby::Banpl == account));
    grid.column("BA", Platby::Banpl);
    grid.column("Výpis", [](const Platby& item) { return statementLineText(item.cvupl); }).chars(7);
    grid.column("Datum", Platby::Datpl);
    // A foreign item shows the amount in its own currency, matching the currency column that
    // follows.
    grid.column("Částka", [](const Platby& item) { return item.cizmpl ? item.casplm : item.caspl; });
    grid.columns({{"Měna", Platby::Menapl}, {"Popis", Platby::Adrpl}, {"Var.s.", Platby::Cispl}});
    grid.last();

    Form form(books, "Poslední pohyby v bance");
    form.row(grid.lines(12));
    form.buttons(closeButton());
    form.run();
}

Choices kindChoices(const Station& station)
{
    // For a station without cfdph the choice stays in the list as a ruled line that cannot be
    // picked.
    Choice taxDocument(station.cfdph ? "Daňový doklad" : "──────────", "D");
    taxDocument.enabledIf = [&station] { return station.cfdph; };
    return {{"Faktura-úhrada", "F"}, taxDocument, {"Univerz. doklad", "U"}};
}

class EntryForm {
public:
    EntryForm(Books& books, BankEntry entry) : books_(books), entry_(std::move(entry)) {}

    void run()
    {
        form_.bind(item_);
        // The conversion comes first because the proposal is made from the converted entry. With
        // an invoice the lines are proposed on its account and centre; otherwise those reviewed in
        // post() are shown.
        form_.derive([this] {
            entry_.convert(books_);
            shownLines_ = invoice_
                              ? entry_.proposal(books_, Allocation{invoice_->invoice.anufa, invoice_->invoice.strfa})
                              : entry_.doklad;
        });
        headRows();
        form_.beside([this] {
            form_.group("Položka:", [this] { itemRows(); });
            form_.group("Daňový doklad:", [this] { vatRow(); });
        });
        form_.row(prePostingCaption(), prePostingGrid(books_, shownLines_));
        const Button lastItems = iconButton("clock-history", "Poslední pohyby v bance", [this] {
            poslpl(books_, item_.banpl);
            date_.focus();
        });
        // Reviewing lines is closed to "F" items, whose lines come from the chosen invoice.
        form_.buttons(lastItems.tabStop(false), gap(),
                      button("účtovat", [this] { post(); }).enabledIf([this] { return item_.typpl != "F"; }), save_,
                      cancelButton("konec", [this] { confirmCancel(); }));
        zvetsi("AVBANKW", form_);
        form_.run();
    }

private:
    void headRows()
    {
        // This only warns: with the period 2024/05 a date of 3 June brings the message, and the
        // date stays as typed.
        const auto checkDate = [this] {
            if (obdobi(item_.datpl) != item_.obdpl)
                oznam(books_, "Datum platby neodpovídá aktuálnímu období!");
        };
        form_.section([&] {
            form_.row("B.účet:", shown(item_.banpl), shown(entry_.account.nazuc).like(Uctyb::Nazuc),
                      "Na počátku:", cardAmount([this] { return entry_.balanceBefore(); }), item_.menapl,
                      "Na konci:", cardAmount([this] { return entry_.balanceAfter(); }), item_.menapl);
        });
        form_.section([&] {
            form_.row("Výpis číslo:", number(entry_.statement, 3).range(0, 999), "Ze dne:", date_.onLeave(checkDate),
                      "Typ položky:",
                      list(item_.typpl, kindChoices(books_.station)).onChange([this](Key key) { changeKind(key); }));
        });
    }

    void itemRows()
    {
        // The picker opens only when the box is left forwards, by Enter or by filling it, so
        // moving back with Up does not bring it up.
        form_.row("Var.s.:", symbol_.onLeave([this](Key key) {
            if (item_.typpl == "F" && (key == Key::Enter || key == Key::Full))
                chooseInvoice();
        }));
        // The user types casplm, the amount in the account's currency. The crowns below are shown
        // only, since convert works them out.
        form_.row("Částka:", number(item_.casplm, 13, 2).chars(15), item_.menapl);
        form_.row("Kurs:", rate_.enabledIf(item_.cizmpl));
        form_.row("Částka:", shown(item_.caspl).chars(15), "Kč");
        form_.row("Popis:", text(item_.adrpl));
        form_.row("Bank.účet:", text(item_.uctpl));
    }

    void vatRow()
    {
        // The VAT control works with a positive total and takes the sign as a direction: -1210.00
        // gives 1210.00 and "N", 1210.00 gives "P". Zero counts as "N".
        form_.row(fmdane(books_, item_.vat(),
                         {.total = [this] { return item_.caspl.abs(); },
                          .direction = [this] { return item_.caspl > 0 ? "P" : "N"; },
                          .enabled = [this] { return item_.typpl == "D"; }}));
    }

    void changeKind(Key key)
    {
        // Lines reviewed for a plain item must not follow it into an invoice payment, nor a chosen
        // invoice into a plain item.
        if (item_.typpl == "F")
            entry_.doklad.clear();
        else
            invoice_.reset();
        // Up and Down only step through the kinds, so the cursor stays in the list.
        if (key != Key::Up && key != Key::Down)
            symbol_.focus();
    }

    void chooseInvoice()
    {
        // Forgotten first, so that a cancelled picker or a refused period does not leave the item
        // tied to the invoice chosen before.
        invoice_.reset();
        auto chosen = hlefakt(books_, item_.cispl);
        if (!chosen)
            return;
        entry_.takeOver(books_, chosen->invoice);
        if (!periodsAllowPairing(books_, Book::Bank, chosen->invoice))
            return;
        // A symbol already typed is kept; only an empty one, 0, takes the invoice's number.
        if (item_.cispl == 0)
            item_.cispl = chosen->invoice.cisfa;
        // Set last, once the period check has passed, because a filled invoice_ makes save() pair
        // the item.
        invoice_ = std::move(chosen);
    }

    void post()
    {
        // Lines that no longer fit the entry are dropped before the review, which also gets a
        // fresh proposal. A zero amount has nothing to review, and the cursor goes to the save
        // button either way.
        if (!entry_.prePostingFits())
            entry_.doklad.clear();
        if (!item_.caspl.isZero())
            reviewPrePosting(books_, entry_.doklad, entry_.proposal(books_));
        save_.focus();
    }

    void save()
    {
        const auto fault = checkItem(books_, entry_);
        // A silent fault is held back until the statement is remembered and then ends the save
        // without a message. Any other is thrown here, after the cursor has been put into the rate
        // if that is at fault.
        if (fault && fault->refusal.style() != Refusal::Style::Silent) {
            if (fault->box == ItemBox::Rate)
                rate_.focus();
            throw fault->refusal;
        }
        // The statement number is kept even when there is nothing to store.
        rememberStatement(books_, entry_);
        if (fault)
            return;
        bool stored = true;
        posting::retakingUnits(
            [&] {
                // The settlement and its locks come from the same decision. Without a decision
                // nothing is stored, and the item and its invoice stay on the form.
                if (!invoice_)
                    vstbanku(books_, entry_, zamkni_hkf(books_, "B"));
                else if (const auto decision = decidePairing(books_, Payment::of(item_), invoice_->invoice))
                    vstbankf(books_, entry_, invoice_->invoice, decision->settlement, decision->locks);
                else
                    stored = false;
            },
            [&] { entry_.takeUnits(books_); });
        if (!stored)
            return;
        // The invoice belongs to the item just stored; if kept, the next one would be proposed and
        // paired with it.
        invoice_.reset();
        entry_ = entry_.next(books_);
        // Statement, date and kind seldom change from one item to the next.
        symbol_.focus();
    }

    void confirmCancel()
    {
        // An item with no amount yet is abandoned without asking; otherwise a "no" keeps the form
        // open.
        if (!item_.caspl.isZero() && !jistota(books_, "Zrušit tento pohyb ?"))
            stay();
    }

    Books& books_;
    BankEntry entry_;
    // Refers into entry_, so it must be declared after it, and the boxes below after both.
    // Assigning a new entry to entry_ leaves the reference and the bound boxes valid; a copy of
    // the whole form object would still point at the old one.
    Platby& item_ = entry_.item;
    std::optional<ChosenInvoice> invoice_;
    // For display only: the derive hook overwrites it, and storing works from entry_ and invoice_.
    PrePosting shownLines_;
    const Box date_ = date(item_.datpl);
    const Box symbol_ = number(item_.cispl);
    const Box rate_ = number(item_.kurspl);
    const Button save_ = button("uložit", [this] { save(); }).icon("check-lg").key(Qt::CTRL | Qt::Key_Return);
    Form form_{books_, "BANKA - Zadání bankovního výpisu"};
};

} // namespace

std::optional<Uctyb> vyberb(Books& books)
{
    return chooseUnit(books, "Výběr bankovního účtu", "Bankovní účet:", books.uctyb, Uctyb::Druuc, Uctyb::Nazuc);
}

void avbankw(Books& books, BankEntry entry)
{
    EntryForm(books, std::move(entry)).run();
}

} // namespace obrix::bank
