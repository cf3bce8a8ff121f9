/*
 * Composes a penalty invoice in a form and builds its print. The form edits the caller's document
 * directly: choosing a customer fills the head, picking one of his invoices fills a row, and
 * leaving the amount, a date that counts or the rate recounts the penalty. Days and penalties are
 * counted against the station's date. The form itself stores nothing; it returns an answer for the
 * caller to act on.
 */
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/pick_list.h"
#include "framework/ui/printing.h"
#include "issuing/forms/documents_forms.h"
#include "issuing/forms/goods_invoice_form.h"
#include "issuing/rules/goods_invoice.h"
#include "issuing/rules/issued_parts.h"
#include "masterdata/forms/boxes.h"

namespace obrix::issuing {

using namespace ui;

report::Document penaltyPrint(Books& books, const PenaltyDocument& document)
{
    // The head's values come first and the penalty's own are set over them, so these win where a
    // name is the same.
    auto values = headValues(books, document.head);
    values["celkem"] = penaltyTotal(document);
    values["zaokrouhleni"] = penaltyRounding(document);
    values["llpen"] = document.rate;
    // Copied into the column's function, so that it depends on no local variable even if the rows
    // are read after this function has returned.
    const QDate today = books.station.datum;
    return {"tifaktpw",
            Dataset::of(penaltyPrintRows(books, document),
                        {{"dnu", [today](const PenaltyRow& row) { return penaltyDays(row, today); }}}),
            values,
            {}};
}

namespace {

/// "Přehled faktur odběratele": the invoice picked, if any.
std::optional<Faktury> hlefp(Books& books, qint64 partner)
{
    std::vector<Faktury> invoices = penaltyCandidates(books, partner);
    const Grid grid(invoices, {{"DR", Faktury::Drufa},
                               {"Var.symb.", Faktury::Cisfa},
                               {"Částka", Faktury::Casfa},
                               {"Dodavatel / Odběratel", Faktury::Ad1fa},
                               {"Splatná", Faktury::Datfa},
                               {"Uhrazená", Faktury::Zplfa}});
    Form form(books, "Přehled faktur odběratele");
    // Choosing a row in the grid confirms the form, so it ends at the same read of the current row
    // as the OK button.
    grid.onChoose([&form] { form.confirm(); });
    form.row(grid);
    form.buttons(okButton("OK"), cancelButton("Zrušit"));
    if (!form.run())
        return std::nullopt;
    // Nothing as well when no row is current, as with an empty list, so confirming alone does not
    // promise an invoice.
    return grid.current();
}

// Runs one form over a document that the caller owns and that must outlive it. The boxes and the
// grid write straight into that document, so leaving without storing does not undo what was typed.
class PenaltyForm {
public:
    PenaltyForm(Books& books, PenaltyDocument& document) : books_(books), document_(document) {}

    DocumentAnswer run()
    {
        IssuedDocument& head = document_.head;
        form_.row("Tisk penalizační faktury číslo:", shown(head.fakp), "Datum vystavení:", date(head.datvy),
                  "Odeslání:", date(head.datod));
        form_.row("Hlavička:", memo(head.pdfa1).lines(2).wide());
        form_.page("Hlavní", [&] { mainPage(); });
        form_.page("Další", [&] { registeredRows(form_, head); });
        rows();
        form_.buttons(
            button("uložit", [this] { store(); }).key(Qt::Key_F2).tip("Uložit penalizační fakturu"),
            button("tisk", [this] { print(); }).tip("Vytisknout penalizační fakturu").returnsFocus(),
            button("vložit", [this] { rows_.insertBefore(); }).tip("Vložit řádek před aktuální").returnsFocus(),
            button("vymazat", [this] { rows_.remove(); }).tip("Vymyzat řádek z tabulky").returnsFocus(),
            cancelButton("konec", [this] { leave(); }).tip("Konec bez uložení"));
        form_.run();
        return answer_;
    }

private:
    void mainPage()
    {
        IssuedDocument& head = document_.head;
        customerRows(form_, books_, head, [this](const Afm& found) { takeCustomer(document_.head, found); });
        form_.row("Splatnost:", number(head.llspl, 2), "dnů",
                  "Pelále:", number(document_.rate, 6, 3).blankZero().onLeave([this] {
                      applyHeaderRate(document_, books_.station.datum);
                  }));
    }

    void rows()
    {
        // The invoice's amount is typed up to 999 999 999,99; a penalty counted over years at a high rate may reach
        // the largest its row keeps, 9 999 999 999 999,99, and the total shows it too before storing refuses it.
        constexpr int amountChars = 14, penaltyChars = 20;
        const QDate today = books_.station.datum;
        // Reads the header's rate at each call, so a row recounted after the rate has changed uses
        // the new one.
        const auto recount = [this](PenaltyRow& row) { recomputePenalty(row, document_.rate, books_.station.datum); };
        // Leaving the list without a choice keeps the row as it was.
        const auto pickInvoice = [this](PenaltyRow& row) {
            if (const auto invoice = hlefp(books_, document_.head.llcfm))
                takeInvoice(row, *invoice, document_.rate, books_.station.datum);
        };
        rows_.editable().appendable();
        rows_.column("Č.faktury", PenaltyRow::Zvars)
            .blankZero()
            .onDoubleClick(pickInvoice)
            .onKey(Qt::CTRL | Qt::Key_Return, pickInvoice);
        rows_.column("Vystav.", PenaltyRow::Zdatv);
        // The amounts have room for the largest that the copy keeps, 999 999 999,99, from the start: a column widened
        // for them later would push the last one out of the form.
        rows_.column("Částka FA", PenaltyRow::Zcast, "999999999.99").blankZero().chars(amountChars).onLeave(recount);
        rows_.column("Splatná", PenaltyRow::Zdats).onLeave(recount);
        rows_.column("Zaplac.", PenaltyRow::Zdatz).onLeave(recount);
        // Without a valid due date there is nothing to count from: the result is 0, which the
        // column shows as blank.
        rows_
            .column("Dnů", [today](const PenaltyRow& row) { return row.zdats.isValid() ? penaltyDays(row, today) : 0; })
            .blankZero()
            .chars(3);
        // Open only while the header's rate is 0, when each row may have a rate of its own; with
        // 0.05 in the header, for example, the column is closed.
        rows_.column("%pen.", PenaltyRow::Zcen, "99.999")
            .blankZero()
            .editableIf([this](const PenaltyRow&) { return document_.rate.isZero(); })
            .onLeave(recount);
        // Computed, not typed. The 20 characters are the 13 digits, four group spaces, comma and
        // two decimals of 9 999 999 999 999,99.
        rows_.column("Částka penále", PenaltyRow::Zpcen).blankZero().chars(penaltyChars).readOnly();
        form_.row(rows_);
        // Given as a function rather than a value, so the total follows the rows as they are
        // edited.
        form_.row("Celkem:",
                  shown([this] { return penaltyTotal(document_); }).like(Opisy::Ocastka).chars(penaltyChars));
    }

    // Prints the rows as typed so far, without the sending check that storing makes.
    void print() { tiskw(books_, {penaltyPrint(books_, document_)}); }

    void store()
    {
        // Comes first, so that if the check throws, the answer is not yet Store and the form is
        // not closed.
        checkSending(document_.head);
        answer_ = DocumentAnswer::Store;
        form_.close();
    }

    void leave()
    {
        // The answer changes only once this returns, so a leaving that is stopped here does not
        // count as End.
        confirmDrop(books_);
        answer_ = DocumentAnswer::End;
    }

    Books& books_;
    PenaltyDocument& document_;
    // Members are built in the order declared: the form and the grid take the two references
    // above, which must stay ahead of them.
    Form form_{books_, "Tisk penalizační faktury"};
    Grid<PenaltyRow> rows_{document_.rows};
    DocumentAnswer answer_ = DocumentAnswer::Next;
};

} // namespace

DocumentAnswer tifaktpw(Books& books, PenaltyDocument& document)
{
    return PenaltyForm(books, document).run();
}

} // namespace obrix::issuing
