/*
 * Runs the list of invoice types, the detail form of one type, and a picker of the types of one
 * side. Opening the list first aligns the types' periods with both books and keeps the latest
 * period of each side; closing it runs followTypePeriods for both books. An edit goes to pdrufp,
 * whose helpers bind their boxes directly to the fields of one Drufakt record. The kept periods
 * travel along to the detail form, where they limit how far a type's period may be stepped back.
 */
#include "invoices/forms/type_list.h"

#include "framework/ui/code_list.h"
#include "framework/ui/forms.h"
#include "framework/ui/pick_list.h"
#include "framework/ui/printing.h"
#include "invoices/rules/invoice_types.h"
#include "masterdata/forms/boxes.h"
#include "posting/forms/vat_boxes.h"

namespace obrix::invoices {

using namespace ui;
using masterdata::aucet;
using posting::Book;
using posting::percentText;

namespace {

/// The latest period among the types of each side, as it was when the list opened.
struct LatestPeriods {
    // Compared by stepBack with the period of the type being edited, `xmaxd` for side D and
    // `xmaxo` for any other.
    Period xmaxd, xmaxo;
};

// The boxes and their callbacks hold `type` by reference, so the record must outlive form.run().
// The company row and the latest periods are copies, fixed while the form is open.
void headRows(Books& books, Form& form, Drufakt& type, LatestPeriods latest)
{
    const Dod company = books.dod.row();
    const auto hasOwnPeriod = [&type, company] {
        return (type.smefa == "D" && company.dobdjd) || (type.smefa == "O" && company.dobdjo);
    };
    // A type never goes back from the first month of a fiscal year into the year before.
    const auto stepBack = [&type, latest, firstMonth = books.station.urok1.month()] {
        // One step is all a type gets: with the latest period at May, a type in May goes to April,
        // and another press does nothing because April no longer equals the latest. A period that
        // is not a calendar month stays as it is.
        if (type.obdjf == (type.smefa == "D" ? latest.xmaxd : latest.xmaxo) && type.obdjf.isCalendarMonth() &&
            type.obdjf.month() != firstMonth)
            type.obdjf = type.obdjf.previous();
    };
    // Whatever is left in the box becomes D unless it is O, so an empty box or an X ends as D and
    // the side tests of the other rows meet one of the two letters.
    const auto settleSide = [&type] { type.smefa = type.smefa == "O" ? "O" : "D"; };
    form.row("Druh faktur:", text(type.drufa).readOnly(), text(type.nazfa), check(type.zrusena, "Zrušena"));
    form.row("Směr (D/O):", text(type.smefa).upper().onLeave(settleSide), check(type.zalohova, "Zálohová faktura"));
    form.row("Měna:", text(type.menafa).upper().enabledIf([&type] { return type.cizmfa; }),
             check(type.cizmfa, "V cizí měně"));
    form.row("Období:", shown(type.obdjf).enabledIf(hasOwnPeriod), button("-", stepBack).enabledIf(hasOwnPeriod));
    form.row("", check(type.imp_ano, "Povolit import faktur z jiné instalace účetnictví"));
}

void accountRows(Books& books, Form& form, Drufakt& type)
{
    // Asks for "not O" rather than for D, so a side still blank counts as received, just as
    // settleSide would turn it.
    const auto isReceived = [&type] { return type.smefa != "O"; };
    const QString reduced = percentText(books.station.cfsd1), standard = percentText(books.station.cfsd2);
    form.row("Účet pohledávek / závazků:", aucet(books, type.uctfa));
    form.row("DPH", aucet(books, type.ud1fa), reduced, aucet(books, type.ud2fa), standard);
    form.row("Přiznání DPH při dovozu:", aucet(books, type.ud1fap).enabledIf(isReceived), reduced,
             aucet(books, type.ud2fap).enabledIf(isReceived), standard + "  (strana DAL):");
    form.row("Proti:", aucet(books, type.prefa));
    form.row("Konst.s.:", number(type.konfa));
    form.section(
        [&] { form.row(check(type.vl_rada, "Číslovat vlastní řadou - násl. sb. číslo:"), number(type.cisfa)); });
}

// One check, `cendfa`, switches the whole table between two ways of calculation. The captions and
// the visible boxes ask for it through callbacks, so they change while the form is open.
void sellingPriceRows(Books& books, Form& form, Drufakt& type)
{
    const auto isByBases = [&type] { return !type.cendfa; };
    const auto either = [&type](const QString& byBases, const QString& fromGross) {
        return label([=, &type] { return type.cendfa ? fromGross : byBases; });
    };
    // `share` is kept by reference and read again while the form is open, so pass a field of
    // `type`, not a temporary. An account opens once its coefficient is other than zero.
    const auto account = [&](int& code, const Decimal& share) {
        return aucet(books, code).enabledIf([&books, &share] { return books.station.cfdph && !share.isZero(); });
    };
    // With the tax included, the last account takes the packaging and goes with the one coefficient.
    const Box last = aucet(books, type.zby2fa).enabledIf([&books, &type] {
        return books.station.cfdph && !(type.cendfa ? type.zak1fa : type.zak2fa).isZero();
    });
    form.row("Účtování na prodejní ceny:",
             check(type.cendfa, "z nákupu s daní").enabledIf([&type] { return type.smefa == "D"; }));
    form.row(either("koef 1.xx / účet", "koef.(sDPH) / účet"));
    form.table([&] {
        form.row(either(percentText(books.station.cfsd1), ""), number(type.zak1fa, 4, 2),
                 account(type.pre1fa, type.zak1fa), either("zbytek", "-DPH"), account(type.zby1fa, type.zak1fa));
        form.row(either(percentText(books.station.cfsd2), ""), number(type.zak2fa, 4, 2).visibleIf(isByBases),
                 account(type.pre2fa, type.zak2fa).visibleIf(isByBases), either("zbytek", "částka vratných obalů:"),
                 last);
    });
}

/// The detail form of an invoice type.
void pdrufp(Books& books, Drufakt& type, LatestPeriods latest)
{
    // Runs from the closing button. A type left without a period gets the open one of its side's
    // book; without a side there is no book to ask, so the period stays empty.
    const auto givePeriod = [&] {
        if (type.obdjf.isEmpty() && !type.smefa.isEmpty())
            type.obdjf = posting::openPeriodOf(posting::bookOfSide(type.smefa))(books.dod.row());
    };
    Form form(books, "Nastavení druhu faktur");
    form.writeThrough(books.drufakt, type,
                      [&](const Drufakt& stored, const Drufakt& changed) { checkTypeChange(books, stored, changed); });
    // The check can be ticked for side D alone. Clearing it here keeps a type that was switched to
    // O from holding a tick that its disabled box could no longer remove.
    form.derive([&] { type.cendfa = type.cendfa && type.smefa == "D"; });
    headRows(books, form, type, latest);
    form.page("Základní nastavení", [&] { accountRows(books, form, type); });
    form.page("Proúčtování prodejních cen", [&] { sellingPriceRows(books, form, type); });
    form.buttons(closeButton("konec", givePeriod));
    form.run();
}

} // namespace

void showInvoiceTypes(Books& books)
{
    // The order of the two calls matters: the first fills `xmaxd`, the second `xmaxo`. Swapped,
    // stepBack would compare a type with the latest period of the other side.
    const LatestPeriods latest{alignTypePeriods(books, Book::Suppliers), alignTypePeriods(books, Book::Customers)};
    const Dod company = books.dod.row();
    CodeList list(books, "Oprava seznamu druhů faktur", books.drufakt);
    list.column("OZN", Drufakt::Drufa).upper();
    list.column("Druh faktur", Drufakt::Nazfa).chars(26);
    list.column("Účet", Drufakt::Uctfa, books.station.cfpic).zeroFilled();
    list.column("Zál.f.", [](const Drufakt& type) { return QString(type.zalohova ? "Zál.f." : ""); }).chars(6);
    list.column("Zrušena", [](const Drufakt& type) { return QString(type.zrusena ? "Zruš." : ""); }).chars(8);
    // Shown as soon as one side keeps periods by type, whereas the detail form decides by the side
    // of the type it edits.
    list.column("Akt.obd.", Drufakt::Obdjf).visibleIf(company.dobdjd || company.dobdjo);
    list.onEdit([&](Drufakt& type) { pdrufp(books, type, latest); });
    list.onPrint([&] { tiskw(books, "r0cdrufw", Dataset::of(list.rows())); });
    list.run();
    followTypePeriods(books, Book::Suppliers);
    followTypePeriods(books, Book::Customers);
}

// Offers only the types of the book that the side maps to, ordered by the code in the first
// column.
std::optional<Drufakt> hleddf(Books& books, const QString& side)
{
    const auto types = typesOf(books, posting::bookOfSide(side)).orderBy(Drufakt::Drufa);
    return pick(books, "Druhy faktur", Grid(types, {{"FA", Drufakt::Drufa}, {"Popis", Drufakt::Nazfa}}));
}

} // namespace obrix::invoices
