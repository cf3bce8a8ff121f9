/*
 * Lists unsettled invoices and writes the selected one off against a counter account, whole or in
 * part. Each write-off starts from the grid row, finds the invoice again in the store, locks it,
 * checks that it is still unsettled and then branches: an advance invoice is retired after a
 * question, any other goes through the posting editor. The filter boxes, the counter account and
 * the grid are locals of the window function, shared by its handlers through references. The
 * counter account last used is kept in the company row when the window closes.
 */
#include "saldo/forms/write_off.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "masterdata/forms/boxes.h"
#include "posting/forms/cards.h"
#include "posting/forms/partial_amount_form.h"
#include "posting/forms/posting_editor.h"
#include "saldo/forms/bulk_write_off.h"
#include "saldo/rules/write_off.h"

namespace obrix::saldo {

using namespace ui;

namespace {

/// What the filter boxes of the window choose.
struct ListFilter {
    QString side = "Vše";
    bool byName = false, byJob = false;
    QString name, job;

    // Name and job are alternatives: once a ticked name box holds text, the job is not looked at.
    // A ticked box with blank text narrows nothing. The name matches anywhere and in any case, so
    // "stav" finds "Stavby"; the job must match whole, so "A1" does not find "A12".
    bool operator()(const Faktury& invoice) const
    {
        if (invoice.zrufa)
            return false;
        if (const QString text = name.trimmed().toUpper(); byName && !text.isEmpty()) {
            if (!invoice.ad1fa.toUpper().contains(text))
                return false;
        } else if (const QString code = job.trimmed().toUpper(); byJob && !code.isEmpty()) {
            if (invoice.zakfa.trimmed() != code)
                return false;
        }
        return side == "Vše" || invoice.smefa == side;
    }

    /// The same choice in the store's terms, while no name or job narrows it, so that the list reads its rows as
    /// far as it is looked at.
    std::optional<Condition> inStore() const
    {
        // This test has to agree with the call operator on when name and job count. With side "O"
        // and both boxes blank the store gets the full condition; with a name typed in there is no
        // store condition, and the call operator alone decides.
        if ((byName && !name.trimmed().isEmpty()) || (byJob && !job.trimmed().isEmpty()))
            return std::nullopt;
        if (side == "Vše")
            return (!Faktury::Zrufa).condition;
        return (!Faktury::Zrufa && Faktury::Smefa == side).condition;
    }
};

void addColumns(Books& books, const Grid<Faktury>& grid)
{
    // A negative remainder means more was paid than invoiced.
    const auto overpaid = [](const Faktury& invoice) { return invoice.zbyfa < 0 ? marks::red : QColor(); };
    // Picks between two amounts row by row: an invoice with cizmfa set shows the amount in its
    // currency, any other the amount in own currency.
    const auto shownAs = [](const Decimal Faktury::*own, const Decimal Faktury::*inCurrency) {
        return
            [own, inCurrency](const Faktury& invoice) { return invoice.cizmfa ? invoice.*inCurrency : invoice.*own; };
    };
    const QString amount = "999 999 999.99";
    grid.column("Období", Faktury::Obdfa).sortsByRecordNumber();
    grid.column("DR", Faktury::Drufa).sortable();
    // The number is padded to six places because the key is compared as text: "000009" sorts
    // before "000010", whereas a plain "9" would come after "10".
    grid.column("Sb.č.", Faktury::Sbofa).sortsBy([](const Faktury& invoice) {
        return invoice.smefa + invoice.drufa + QString::number(invoice.sbofa).rightJustified(6, '0');
    });
    grid.column("Dat.př.", Faktury::Prifa);
    grid.column("K úhradě", shownAs(&Faktury::zbyfa, &Faktury::zbyfam), amount).textColour(overpaid);
    grid.column("Původně", shownAs(&Faktury::casfa, &Faktury::casmfa), amount);
    grid.column("Měna", Faktury::Menafa).textColour(overpaid);
    grid.column("Var.symbol", Faktury::Cisfa).sortable().textColour(overpaid);
    grid.column("Č.partnera", Faktury::Cfmfa).sortable();
    grid.column("Název partnera", Faktury::Ad1fa).sortable().textColour(overpaid);
    grid.column("Popis", Faktury::Ad2fa);
    grid.column("Zakázka", Faktury::Zakfa);
    grid.column("Var.s.2", Faktury::Vars2).textColour(overpaid);
    grid.column("Konto", [&books](const Faktury& invoice) { return saldoAccountText(books.station, invoice); });
}

/// The invoice of a row, record-locked; no value when it is gone.
std::optional<Faktury> storedInvoice(Books& books, const Faktury& row)
{
    const auto invoice = books.faktury.find(Faktury::Id == row.id);
    if (!invoice)
        oznam(books, "Faktura nebyla v seznamu faktur nalezena.");
    return invoice;
}

/// How much to write off: the whole remainder, or what the dialog gives.
std::optional<posting::PartialAmount> amountOf(Books& books, const Faktury& invoice, bool partial)
{
    posting::PartialAmount part = posting::PartialAmount::of(invoice);
    // A whole write-off needs no dialog. The currency amount is the currency remainder for a
    // foreign invoice and simply repeats the own amount for a domestic one.
    if (!partial) {
        part.currencyAmount = invoice.cizmfa ? invoice.zbyfam : part.amount;
        return part;
    }
    const QString title = invoice.cizmfa ? "Částečné zaúčtování faktury v cizí měně v saldokontu"
                                         : "Částečné zaúčtování faktury v saldokontu";
    auto asked = posting::askPartialAmount(books, title, part);
    // A cancelled dialog and a zero amount end alike, with no value, and the caller then posts
    // nothing.
    if (!asked || asked->amount.isZero())
        return std::nullopt;
    return asked;
}

/// `zauctf`: the write-off of one invoice through the posting editor.
void writeOffInvoice(Books& books, const Faktury& invoice, int counterAccount, bool partial)
{
    const auto part = amountOf(books, invoice, partial);
    if (!part)
        return;
    // The same lines go first to the editor and then to writeOff, so what is stored follows what
    // the editor left in them. Without locks returned from the editor, nothing is written.
    posting::PrePosting lines = writeOffLines(books, invoice, part->amount, counterAccount);
    if (const auto locks = posting::vstuct(books, lines, "F"))
        writeOff(books, invoice, part->amount, part->currencyAmount, lines, *locks);
}

void takeOutAdvance(Books& books, const Faktury& invoice, bool partial)
{
    // The refusal comes before the question and leaves by exception, so the caller's reload is
    // skipped and its invoice lock is released on the way out.
    if (partial)
        throw Refusal("Zálohovou fakturu nelze částěčně odúčtovávat !");
    if (jistota(books, "Vyřadit z neuhrazených zálohovou fakturu ?"))
        retireAdvance(books, invoice, posting::zamkni_hkf(books, "F"));
}

} // namespace

void showWriteOffs(Books& books)
{
    const auto unsettled = books.faktury.where(!Faktury::Zrufa);
    if (!unsettled.exists())
        return oznam(books, "Nejsou žádné neuhrazené faktury.");
    int counterAccount = books.dod.row().uct_fas;
    ListFilter chosen;

    const Grid grid(unsettled);
    addColumns(books, grid);
    grid.remembersLayout(books, "uctfas").alwaysRestoresWidths();
    // The grid receives a copy of the choices, so text being typed changes nothing until this runs
    // again. Both forms of the filter are made from the same state and must be set together.
    const auto applyFilter = [&] {
        grid.filter([chosen](const Faktury& invoice) { return chosen(invoice); }, chosen.inStore());
    };
    applyFilter();

    const auto write = [&](bool partial) {
        const auto row = grid.current();
        if (!row)
            return;
        // The grid row may be out of date, so the invoice is looked up again by its id before
        // anything is decided from it.
        auto invoice = storedInvoice(books, *row);
        if (!invoice)
            return;
        {
            // The block ends the lock before the grid is reloaded. The unsettled check stands
            // inside it, so that it and the write-off run under one lock.
            const Lock held = books.faktury.lock(*invoice);
            requireUnsettled(*invoice);
            if (invoice->zalohova)
                takeOutAdvance(books, *invoice, partial);
            else
                writeOffInvoice(books, *invoice, counterAccount, partial);
        }
        // Selected again under the same filter, a settled invoice leaves its place to the one after it.
        grid.reload();
    };
    const auto card = [&] {
        if (const auto row = grid.current())
            if (const auto invoice = storedInvoice(books, *row))
                posting::infofa(books, *invoice);
    };
    grid.onChoose(card);
    // Kept outside the menu handler so that its value lasts from one opening of the menu to the
    // next.
    QString pairingMark;
    const auto refresh = [&] {
        applyFilter();
        grid.first();
    };

    Form form(books, "Odúčtování faktur ze saldokont");
    form.fillScreen();
    form.row(grid);
    form.row("Protiúčet:", masterdata::aucet(books, counterAccount),
             "Filtr:", list(chosen.side, {"Vše", "O", "D"}).named("Filtr").onChange(applyFilter),
             check(chosen.byName, "Název:").tabStop().onChange([&] {
                 // Ticking one box clears the other before the filter is applied, which keeps at
                 // most one of the two searches active.
                 if (chosen.byName)
                     chosen.byJob = false;
                 applyFilter();
             }),
             text(chosen.name, 20).named("Hledaný název").onLeave(applyFilter),
             check(chosen.byJob, "Zakázka:").tabStop().onChange([&] {
                 if (chosen.byJob)
                     chosen.byName = false;
                 applyFilter();
             }),
             text(chosen.job, 10).upper().named("Hledaná zakázka").onLeave(applyFilter));
    form.buttons(button("účtovat", [&] { write(false); }).returnsFocus(),
                 button("částečně", [&] { write(true); }).returnsFocus(),
                 button("info", card).tip("Zobrazit detailní informace o faktuře").returnsFocus(),
                 menuButton("imp", [&] { return bulkWriteOffMenu(books, pairingMark, refresh); })
                     .tip("Odúčtovat podle seznamu v souboru")
                     .returnsFocus(),
                 gap(), closeButton("konec"));
    form.run();

    // A zero account is not stored, so emptying the field leaves the earlier default for the next
    // opening.
    if (counterAccount != 0)
        books.dod.edit([&](Dod& company) { company.uct_fas = counterAccount; });
}

} // namespace obrix::saldo
