/*
 * Runs the dialogs that turn waiting draft lines into a stored document or an opening balance, and
 * supplies the pieces that other document forms reuse. A store starts with a test that some line
 * has an amount, goes on to the dialog for the header, and calls the storing rules from the
 * dialog's confirm button. The header is a local that the boxes edit directly, so the store hook
 * sees what the user entered. After a normal document is stored, its lines are read back for an
 * optional print.
 */
#include "ledger/forms/document_dialogs.h"

#include "framework/ui/printing.h"
#include "framework/ui/signature.h"
#include "ledger/rules/document_prints.h"
#include "ledger/rules/document_store.h"
#include "posting/forms/report_conditions.h"

#include <algorithm>

namespace obrix::ledger {

using namespace ui;

namespace {

void fiscalYearRow(Books& books, Form& form)
{
    const Dod company = books.dod.row();
    // The hooks keep their own copies of the two dates, because `company` is gone by the time the
    // form runs.
    form.row("Nastavený hospodářský rok:", shown([first = company.dobdu1] { return first; }), "-",
             shown([last = company.dobdu2] { return last; }));
}

/// The dialog that stores a new document. Gives the stored header.
std::optional<Idoklady> ulozd1(Books& books, WorkTables& work, bool offBalance)
{
    // An off-balance draft is offered the kinds marked podrozv and no others; any other draft is
    // offered all kinds.
    const Query<Drudokl> kinds = offBalance ? books.drudokl.where(Drudokl::Podrozv) : books.drudokl.all();
    const PeriodBounds months = posting::fiscalMonths(books.station);
    Idoklady header = proposedHeader(books.station);
    // The last used kind may be missing from the narrowed list, so it is checked against it before
    // it is proposed.
    header.druh = kindAmong(kinds, lastKind(books, work.mode));
    header.obdobi = months.clamped(books.dod.row().dobdu);
    // Must run once before the form and again on every change of kind, since the number depends on
    // the kind. The number box is read-only.
    const auto showNumber = [&] { header.doklad = nasl_idoklad(books, header.druh); };
    showNumber();

    Form form(books, posting::withFiscalYear(books.station, "Uložení účetního dokladu"));
    form.row("Druh dokladu:", list(header.druh, kindChoices(kinds)).onChange(showNumber), label("Číslo:"),
             number(header.doklad, 5).readOnly());
    form.row("Uložení dokladu do období:", period(header.obdobi, months));
    form.row("Specifikace dokladu:", text(header.pozn, 40));
    form.row("Datum vyhotovení účetního dokladu:", date(header.dat));
    form.row("Datum uskutečnění účetního případu::", date(header.datuskut));
    fiscalYearRow(books, form);
    signatureRows(books, form, header);
    storeButtons(form, [&] {
        // The check comes before the store, so a refused header leaves the draft unstored and the
        // dialog open for a correction.
        requireStorableHeader(books.station, header);
        // The returned header replaces the local one. The caller therefore prints by what was
        // stored, not by the number proposed while the dialog was open.
        header = storeDraft(books, work, header);
    });
    return form.run() ? std::optional(header) : std::nullopt;
}

/// The dialog that stores the opening balance. True when it did.
bool ulozdz(Books& books, WorkTables& work)
{
    Idoklady header = proposedHeader(books.station);
    Form form(books, "Uložení ručně zadané počáteční rozvahy");
    form.row("Uložení počátku roku:", shown([&] { return books.station.urokp.year(); }).chars(4));
    form.row("Dne:", date(header.dat));
    fiscalYearRow(books, form);
    signatureRows(books, form, header);
    storeButtons(form, [&] {
        // There is no kind or number to choose here, so the check before storing covers the two
        // signatures.
        requireSignatures(header);
        storeOpeningBalance(books, work, header);
    });
    return form.run();
}

bool hasItemsOrSaySo(Books& books, const WorkTables& work)
{
    // One line with an amount is enough. Blank lines, such as the empty row an entry grid keeps,
    // do not count.
    const bool hasItems = std::ranges::any_of(work.lines.rows(), hasAmount);
    if (!hasItems)
        oznam(books, noItems);
    return hasItems;
}

} // namespace

Choices kindChoices(const Query<Drudokl>& kinds)
{
    Choices choices;
    // The value is the bare code and the caption adds the name, so the bound field receives the
    // code alone.
    for (const Drudokl& kind : kinds.orderBy(Drudokl::Druh).rows())
        choices.emplace_back(kind.druh + " - " + kind.nazev, kind.druh);
    return choices;
}

QString kindAmong(const Query<Drudokl>& kinds, const QString& wanted)
{
    // "First" is the lowest code: with OD and PO available, a wanted XX gives OD. Without any
    // kinds the result is an empty string.
    return kinds.where(Drudokl::Druh == wanted).exists() ? wanted : kinds.min(Drudokl::Druh).value_or(QString());
}

Idoklady proposedHeader(const Station& station)
{
    // The kind, number and period stay at their defaults, and a caller that needs them sets them
    // afterwards.
    return {.dat = station.datum, .datuskut = station.datum, .zauct = station.uz_cislo, .odpoved = station.uz_cislo};
}

void signatureRows(Books& books, Form& form, Idoklady& header)
{
    // The boxes are bound to fields of `header`, which must therefore outlive the form.
    form.row("Osoba odp. za zaúčtování:", osoba(books, header.zauct));
    form.row("Osoba odp. za účetní případ:", osoba(books, header.odpoved));
}

void storeButtons(Form& form, Hook store)
{
    form.buttons(
        label("Ctrl+ENTER ->ULOŽIT", TextStyle::Hint), gap(),
        okButton("uložit", std::move(store)).tip("Uložení dokladu do hlavní knihy").key(Qt::CTRL | Qt::Key_Return),
        cancelButton().tip("Neuložit doklad"));
}

void ulozdok(Books& books, WorkTables& work, bool offBalance)
{
    if (!hasItemsOrSaySo(books, work))
        return;
    // An empty result means the dialog was not confirmed. The offer to print follows a successful
    // store alone.
    const auto stored = ulozd1(books, work, offBalance);
    if (!stored)
        oznam(books, "Doklad nebyl uložen !");
    else if (jistota(books, "Přejete si tento doklad vytisknout ?", true))
        printCopies(books, linesOf(books, *stored).rows());
}

void ulozpoc(Books& books, WorkTables& work)
{
    // The message belongs to a dialog that was left without storing. Without any items the &&
    // stops earlier, and hasItemsOrSaySo has already told the user.
    if (hasItemsOrSaySo(books, work) && !ulozdz(books, work))
        oznam(books, "Počáteční rozvaha nebyla uložena !");
}

void printCopies(Books& books, std::vector<Kniha> lines)
{
    // A layout named opis_od takes precedence where it exists; otherwise the standard one is used.
    tiskw(books, layoutExists(books, "opis_od") ? "opis_od" : "r0opisw", copiesOf(books, std::move(lines)));
}

} // namespace obrix::ledger
