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

/// Posts one stored invoice through the posting editor.
void zauctf(Books& books, Faktury invoice)
{
    const Lock lock = books.faktury.lock(invoice);
    requireUnposted(invoice);
    PrePosting lines = prePostStoredInvoice(books, invoice);
    if (const auto locks = vstuct(books, lines, "F"))
        postInvoice(books, invoice, lines, *locks);
}

void addColumns(const Station& station, const Grid<Faktury>& grid)
{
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
    const Grid grid(unpostedInvoices(books, side));
    addColumns(books.station, grid);
    const auto post = [&] {
        if (const auto invoice = grid.current())
            zauctf(books, *invoice);
    };
    const auto correct = [&] {
        if (const auto invoice = grid.current())
            correctVat(books, *invoice, ReverseChargeRecords::Untouched);
    };
    const auto print = [&] {
        if (!books.faktury.all().exists())
            throw Refusal("Není zadána žádná položka");
        const QString title =
            received ? "Přehled nezaúčtovaných dodavatelských faktur" : "Přehled nezaúčtovaných odběratelských faktur";
        tiskw(books, "r1faktw", Dataset::of(grid.rows()), {{"nadpis", title}, {"qpdnu", false}});
    };

    Form form(books, received ? "Odložená účtování dodavatelských faktur" : "Odložená účtování odběratelských faktur");
    form.fillScreen();
    form.row(grid.onChoose(post));
    form.buttons(
        button("zaúčtovat", post).tip("Zaúčtovat fakturu").returnsFocus(),
        button("info", [&] { infofa(books, grid); }).tip("Zobrazit detailní informace o faktuře").returnsFocus(),
        button("oprava", correct).tip("Opravit údajě na daňovém dokladu").returnsFocus(),
        button("tisk", print).tip("Opsat seznam").returnsFocus(), closeButton().tip("Zpět do základní nabídky"));
    form.run();
}

} // namespace obrix::invoices
