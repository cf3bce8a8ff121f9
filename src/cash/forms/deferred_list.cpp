/*
 * Lists the unposted cash documents and sends the chosen one to the editor that fits its type.
 * Edits in the type and symbol columns go through the rules, and the row that comes back replaces
 * the one in the grid. The type letter and the heading flag decide which buttons a row allows and
 * whether whole posting opens the split form or the posting editor.
 */
#include "cash/forms/deferred_list.h"

#include "cash/forms/split_form.h"
#include "cash/rules/deferred_documents.h"
#include "framework/ui/printing.h"
#include "posting/forms/cards.h"
#include "posting/forms/deferred_list.h"

namespace obrix::cash {

using namespace ui;
using posting::Extent;
using posting::Payment;

namespace {

using List = posting::DeferredList<Pokladna>;

/// Posts the remainder of a document, or a part of it, through the posting editor.
void zauctp(Books& books, const Pokladna& document, Extent extent)
{
    // The amount is settled before the editor opens: partToPost yields the part to post, and the
    // proposal is built from that amount. When it yields nothing, nothing is posted.
    const Payment payment = Payment::of(document);
    if (const auto part = partToPost(books, payment, extent))
        postInEditor(books, payment, prePostPayment(books, payment, part->amount), *part);
}

/// The print of the unposted documents.
void t1pokl(Books& books)
{
    // The choice counts from 1, so choice 2 prints "r1pokl2w" with UnpostedLayout(2). The layouts,
    // the captions and the enumeration must therefore keep the same order.
    const QStringList layouts{"r1poklw", "r1pokl2w", "r1pokl3w", "r1pokl4w"};
    posting::askUnpostedPrint(books, "Pokladny", "Zadejte způsob tisku nezaúčtovaných plateb",
                              {"Podle období", "Podle partnerů", "Podle účtů", "Podle valut"}, [&](int volba) {
                                  tiskw(books, layouts[volba - 1], unpostedReport(books, UnpostedLayout(volba)),
                                        {{"napis", "Přehled nezaúčtovaných plateb v pokladnách"}});
                              });
}

void addColumns(Books& books, const List& list)
{
    const auto isTaxDocument = Pokladna::Typpo == "D";
    // The remainder comes from zbypom on a row marked cizmpo and from zbypo on the others.
    const auto zbytek = [](const Pokladna& row) { return row.cizmpo ? row.zbypom : row.zbypo; };
    const auto rozdil = [](const Pokladna& row) { return Payment::of(row).currencyAmount; };
    // The whole row is replaced by what retype returns, so other fields that it changes show in
    // the grid too.
    const auto storeType = [&books](Pokladna& row) { row = retype(books, row, row.typpo); };

    const Grid<Pokladna>& grid = list.grid;
    grid.columns({{"Období", Pokladna::Obdpo}, {"PO", Pokladna::Oznpo}, {"Datum", Pokladna::Datpo}});
    grid.column("Řádek", Pokladna::Cvupo, "999999").markIf([](const Pokladna& row) {
        return row.hlav || row.cvupo == row.cvupoh;
    });
    grid.column("Poř.", Pokladna::Dpor).blankZero().markIf(Pokladna::Idh != "").visibleIf(books.dod.row().pd_roz);
    // A heading row is put through retype with its present type as soon as the cell is entered,
    // without waiting for a change.
    grid.column("Typ", Pokladna::Typpo, "!")
        .editable()
        .markIf(isTaxDocument)
        .onChange(storeType)
        .onEnter([storeType](Pokladna& row) {
            if (row.hlav)
                storeType(row);
        });
    grid.column("K zaúčtování", zbytek, "999 999 999.99").markIf(isTaxDocument);
    grid.column("Měna", Pokladna::Menapo);
    grid.column("Popis platby", Pokladna::Nazpo).chars(20);
    list.typedColumn({"Var.symbol", Pokladna::Cispo},
                     [&books](Pokladna& row) { row = resymbol(books, row, row.cispo); });
    grid.column("Partner", Pokladna::Cfmpo);
    grid.column("Pův. částka", rozdil, "999 999 999.99").textColour([rozdil](const Pokladna& row) {
        return rozdil(row) < 0 ? marks::red : QColor();
    });
    grid.column("Konto", [&books](const Pokladna& row) { return listedKonto(books.station, Payment::of(row)); })
        .chars(posting::listedKontoChars(books.station));
}

} // namespace

void showUnpostedDocuments(Books& books)
{
    List list(books, unpostedDocuments(books), "Vybraný doklad jsem nenašel v pokladní knize !");
    if (list.grid.count() == 0)
        return oznam(books, "V pokladně nejsou žádné platby k zaúčtování.");

    // Headings and type "R" go to the split form by their id; the other types are posted in full
    // by zauctp.
    const auto postWhole = [&](const Pokladna& document) {
        if (document.hlav || document.typpo == "R")
            zadej_r(books, document.id);
        else
            zauctp(books, document, Extent::Whole);
    };
    const auto postPart = [&](const Pokladna& document) { zauctp(books, document, Extent::Partial); };
    const auto print = [&] {
        // Printing covers the whole list, yet it is refused while no row is current.
        if (!list.grid.current())
            throw Refusal("Není zadána žádná položka");
        t1pokl(books);
    };
    addColumns(books, list);

    Form form(books, "Odložená účtování v pokladně");
    form.fillScreen();
    form.row(list.grid);
    // The conditions divide the work by type: "F" allows pairing but neither whole nor partial
    // posting, "D" allows whole posting and the VAT button but no part, and "R" allows whole
    // posting only. Partial posting is closed to headings of whatever type.
    form.buttons(list.wholeButton("zaúčtovat", Pokladna::Typpo != "F", postWhole, posting::WhenHeld::StaySilent),
                 list.partButton("částečně", !oneOf(Pokladna::Typpo, {"R", "F", "D"}) && !Pokladna::Hlav, postPart),
                 list.pairingButton(Pokladna::Typpo == "F"), list.vatButton(Pokladna::Typpo == "D"), gap(),
                 button("tisk", print).tip("Opis seznamu").returnsFocus(), list.cardButton(posting::infopo),
                 closeButton().tip("Návrat do hlavní nabídky"));
    form.run();
}

} // namespace obrix::cash
