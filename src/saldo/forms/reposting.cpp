/*
 * Moves unsettled invoices from one analytic account to another in two windows. The first collects
 * the old account, a range of dates and the new account; the second lists the invoices that meet
 * them and re-posts the selected one at each press of the button. The conditions travel between
 * the windows in one RepostingConditions value.
 */
#include "saldo/forms/reposting.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/ranges.h"
#include "masterdata/rules/accounts.h"
#include "posting/rules/allocation.h"
#include "saldo/rules/reposting.h"

namespace obrix::saldo {

using namespace ui;

namespace {

bool askConditions(Books& books, RepostingConditions& chosen)
{
    const int digits = masterdata::accountDigits(books.station);
    Form form(books, "Přeúčtování pohledávek a závazků");
    form.row("Zadejte číslo analytického účtu:", number(chosen.from, digits).zeroFilled());
    form.row("Datum:", dateRange(chosen.firstDue, chosen.lastDue));
    form.row("Číslo nového analytického účtu:", number(chosen.to, digits).zeroFilled());
    // The new account is checked on confirmation, not while it is being typed; cancelling runs no
    // check.
    form.buttons(okButton("zaúčtovat", [&] { checkNewAccount(books, chosen.to); }), cancelButton("zpět"));
    return form.run();
}

// With cfstr set, the account is followed by a slash and a three-place number: strfa 7 gives
// "/007", while 0 gives a slash and three blanks, so the text keeps its width.
QString kontoOf(const Station& station, const Faktury& invoice)
{
    QString konto = posting::accountText(station, invoice.anufa);
    if (station.cfstr)
        konto += "/" + (invoice.strfa == 0 ? QString(3, ' ') : QString::number(invoice.strfa).rightJustified(3, '0'));
    return konto;
}

void showList(Books& books, RepostingConditions chosen)
{
    const int digits = masterdata::accountDigits(books.station);
    const Grid grid(books.faktury.where(repostable(chosen)));
    grid.column("FA", Faktury::Drufa);
    grid.column("Sb.č.", Faktury::Sbofa);
    grid.column("Datum", Faktury::Datfa);
    grid.column("Částka", Faktury::Zbyfa, "999 999 999.99");
    grid.column("Partner", Faktury::Ad1fa);
    grid.column("Popis", Faktury::Ad2fa);
    grid.column("Var.s.", Faktury::Cisfa);
    grid.column("Konto", [&books](const Faktury& invoice) { return kontoOf(books.station, invoice); });

    const auto repost = [&] {
        const auto invoice = grid.current();
        if (!invoice)
            return;
        // The posting locks must be held before the invoice is re-posted, and they last until the
        // handler ends, past the reload that drops rows no longer meeting the conditions.
        const auto locks = posting::zamkni_hkf(books, "F");
        repostInvoice(books, *invoice, chosen.to, locks);
        grid.reload();
    };

    Form form(books, "Přeúčtování faktur v saldokontech");
    form.row("Přeúčtování pohl. a závazků z účtu:", number(chosen.from, digits).zeroFilled().readOnly(),
             "Datum:", shown(chosen.firstDue), "-", shown(chosen.lastDue),
             "Na účet:", number(chosen.to, digits).zeroFilled().readOnly());
    form.row(grid.lines(15));
    form.buttons(button("účtovat", repost).returnsFocus(), closeButton("konec"));
    form.run();
}

} // namespace

void repostReceivablesAndPayables(Books& books)
{
    // This asks only whether any unsettled invoice exists, before the conditions are known, so the
    // list can still come up empty.
    if (!books.faktury.where(!Faktury::Zrufa).exists())
        return oznam(books, "Nejsou žádné faktury k zaúčtování !");
    RepostingConditions chosen;
    if (askConditions(books, chosen))
        showList(books, chosen);
}

} // namespace obrix::saldo
