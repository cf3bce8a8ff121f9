/*
 * Lists one side's unposted invoices and lets the user post them, correct their VAT, open their
 * card or print the list. The grid shows a copy held in `rows`; posting, correcting and the card
 * are each followed by `reload`, which reads the copy again and returns to the same invoice by its
 * id. Because a listed row may be out of date, `zauctf` reads and locks the stored invoice before
 * it posts.
 */
#include "invoices/forms/deferred_list.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"
#include "invoices/rules/deferred_posting.h"
#include "posting/forms/cards.h"
#include "posting/forms/posting_editor.h"
#include "posting/forms/vat_dialogs.h"

namespace obrix::invoices {

using namespace ui;
using namespace posting;

namespace {

/// Posts the invoice that the list shows through the posting editor, as it is stored now.
void zauctf(Books& books, const Faktury& listed)
{
    Faktury invoice = rereadUnposted(books, listed);
    const Lock lock = books.faktury.lock(invoice);
    // Tested under the lock, against the row the user saw, so that no change can slip in between
    // this test and the posting.
    requireUnposted(listed, invoice);
    PrePosting lines = prePostStoredInvoice(books, invoice);
    // `vstuct` hands back the locks only when the editing is to be posted; without them the
    // invoice stays unposted. They are held until `postInvoice` is done.
    if (const auto locks = vstuct(books, lines, "F"))
        postInvoice(books, invoice, lines, *locks);
}

void addColumns(const Station& station, const Grid<Faktury>& grid)
{
    // With `cfstr` on, the centre follows a slash: centre 12 ends in "/12", and centre 0 leaves
    // just the slash. With it off, the account stands alone.
    const auto konto = [&station](const Faktury& invoice) {
        const QString centre = invoice.strfa == 0 ? QString() : QString::number(invoice.strfa);
        return accountText(station, invoice.anufa) + (station.cfstr ? "/" + centre : QString());
    };
    grid.columns({{"Období", Faktury::Obdfa},
                  {"DR", Faktury::Drufa},
                  {"Sb.č.", Faktury::Sbofa},
                  {"Dat.př.", Faktury::Prifa},
                  {"Částka v Kč", Faktury::Casfa, "999 999 999.99"},
                  {"Var.symbol", Faktury::Cisfa},
                  {"Název partnera", Faktury::Ad1fa},
                  {"Č.partnera", Faktury::Cfmfa},
                  {"Popis", Faktury::Ad2fa}});
    grid.column("Částka v CM", Faktury::Casmfa, "999 999 999.99").blankZero();
    grid.column("Měna", Faktury::Menafa);
    grid.column("Konto", konto).chars(10);
}

} // namespace

void showUnpostedInvoices(Books& books, const QString& side)
{
    if (!unpostedInvoices(books, side).exists())
        throw Refusal("Nejsou žádné faktury k zaúčtování !");
    const bool received = side == "D";
    // A copy, read again after each button: a list read again at any key would put the neighbour of an invoice that
    // another station posted or deleted in its place, under the very key that acts on it.
    std::vector<Faktury> rows = unpostedInvoices(books, side).rows();
    const Grid grid(rows);
    addColumns(books.station, grid);
    const auto reload = [&] {
        // Remembered before the rows are replaced. With no current row the id is that of a
        // default-built invoice.
        const QString id = grid.current().value_or(Faktury{}).id;
        rows = unpostedInvoices(books, side).rows();
        grid.find(Faktury::Id == id);
    };
    // Wraps an action for a button: it runs on the current invoice, if there is one, and the list
    // is read again whether or not there was one.
    const auto acting = [&](const std::function<void(const Faktury&)>& action) {
        return [&books, &grid, reload, action] {
            if (const auto invoice = grid.current())
                books.zq.attempt([&] { action(*invoice); });
            reload();
        };
    };
    const auto post = acting([&](const Faktury& invoice) { zauctf(books, invoice); });
    const auto correct =
        acting([&](const Faktury& invoice) { correctVat(books, invoice, ReverseChargeRecords::Untouched); });
    // The card may change the invoice.
    const auto card = [&] {
        infofa(books, grid);
        reload();
    };
    const auto print = [&] {
        if (!books.faktury.all().exists())
            throw Refusal("Není zadána žádná položka");
        const QString title =
            received ? "Přehled nezaúčtovaných dodavatelských faktur" : "Přehled nezaúčtovaných odběratelských faktur";
        // Prints the rows as the grid holds them, without reading them again.
        tiskw(books, "r1faktw", Dataset::of(grid.rows()), {{"nadpis", title}, {"qpdnu", false}});
    };

    Form form(books, received ? "Odložená účtování dodavatelských faktur" : "Odložená účtování odběratelských faktur");
    form.fillScreen();
    form.row(grid.onChoose(post));
    form.buttons(button("zaúčtovat", post).tip("Zaúčtovat fakturu").returnsFocus(),
                 button("info", card).tip("Zobrazit detailní informace o faktuře").returnsFocus(),
                 button("oprava", correct).tip("Opravit údajě na daňovém dokladu").returnsFocus(),
                 button("tisk", print).tip("Opsat seznam").returnsFocus(),
                 closeButton().tip("Zpět do základní nabídky"));
    form.run();
}

} // namespace obrix::invoices
