/*
 * Shows two editable code lists, one of tax-document kinds and one of supply kinds, each as a
 * table with a detail form and a printed report. Control starts in showKinds or showSupplyKinds,
 * which give the CodeList an edit callback and a print callback and then run it. The edit callback
 * opens a form that writes through to the matching table of Books. In the form for document kinds,
 * the direction and the flags of the kind decide which boxes are enabled.
 */
#include "vat/forms/code_lists.h"

#include "framework/ui/code_list.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"

namespace obrix::vat {

using namespace ui;

namespace {

// Returns the group as one Part, so that a caller can put a single enabledIf on all three boxes.
Part lineBoxes(Form& form, const QString& heading, int& exempt, int& reduced, int& standard)
{
    return form.group(heading, [&] {
        form.row("Bez DPH:", number(exempt, 2), "Snížená sazba:", number(reduced, 2),
                 "Základní sazba:", number(standard, 2));
    });
}

/// The detail form of a tax-document kind.
void pdandp(Books& books, Dandok& kind)
{
    // Both tests read kind each time they are called, so the boxes below follow edits made in the
    // open form. A kind with nepriznat set is neither a sale nor a purchase, whatever smedd holds.
    const auto isSale = [&] { return !kind.nepriznat && kind.smedd == "P"; };
    const auto isPurchase = [&] { return !kind.nepriznat && kind.smedd == "N"; };

    Form form(books, "Nastavení druhu daňových dokladů");
    form.writeThrough(books.dandok, kind);
    // A sale cannot keep vyp_dph: its box is enabled for direction N alone, so after a switch from
    // N to P the user could not untick it.
    form.derive([&] { kind.vyp_dph = kind.vyp_dph && !isSale(); });
    form.row("Daň. doklad:", text(kind.drudd).readOnly(), text(kind.nazdd));
    form.row("Směr (N-nákup / P-prodej):", list(kind.smedd, {"N", "P"}));
    form.row(check(kind.vyp_dph, "DPH počítáno nad cenu plnění").enabledIf([&] { return kind.smedd == "N"; }));
    form.row(check(kind.nepriznat, "Neuvádět na daňové přiznání DPH (zdaňováno v jiném státě EU)"));

    form.row(label("Čísla řádků daňového přiznání:", TextStyle::Bold));
    // For a purchase these lines open only with vyp_dph ticked: smedd N without it leaves just the
    // deduction boxes enabled, while smedd P enables both groups.
    lineBoxes(form, "Přiznání daně (ř.1 - 26, 50, 51):", kind.r9_pr0, kind.r9_pr1, kind.r9_pr2).enabledIf([&] {
        return isSale() || (isPurchase() && kind.vyp_dph);
    });
    lineBoxes(form, "Odpočet daně (ř.40 - 45)", kind.r9_od0, kind.r9_od1, kind.r9_od2).enabledIf([&] {
        return isSale() || isPurchase();
    });
    form.row(check(kind.kratit, "Krátit nárok").enabledIf(isPurchase),
             check(kind.r9_od48, "Řádek 47 (poříz.maj.)").tip("Započítat na ř. 48 (poř. majetek)"),
             check(kind.r9_pr51nar, "Ř. 51 - a nárokem na odp.")
                 .tip("Pro řádek 51 - do sloupce s nárokem na odpočet (jinak bez nároku...)"));
    // nepriznat has to be named here because isSale() is false as soon as it is set.
    form.row(check(kind.shlaseni, "Uvádět na souhrné hlášení").enabledIf([&] { return kind.nepriznat || isSale(); }));
    form.row(check(kind.pdp_ano, "Režim přenesení daňové povinnosti (záznamní povinnost)"));
    form.group("Při zadávání dokladů skočit automaticky na:", [&] {
        form.row(options(kind.skocit, {"Částku bez DPH", "Základ snížené sazby DPH", "Základ základní sazby DPH"}));
    });
    form.buttons(closeButton());
    form.run();
}

/// The detail form of a supply kind.
void pdp_cis1(Books& books, PdpCis& supply)
{
    Form form(books, "Druh plnění v režimu přenesení daňové povinnosti");
    form.writeThrough(books.pdp_cis, supply);
    form.row("Předmět plnění:", number(supply.id_pln).readOnly());
    form.row("Kód předmětu plnění:", text(supply.kod_pln));
    form.row("Název:", text(supply.nazev));
    form.row("Jednotka:", list(supply.jednotka, {"", "kus", "gram", "kilogram"}));
    form.group("Pro rok 2012:", [&] {
        // These lines are hints alone; the form does not check the chosen unit against the code.
        for (const char* help :
             {"Kód 1 - zlato - jednotka - gram", "Kód 2 - povolenky - jednotka - kus",
              "Kód 4 - stavební a montážní práce - bez jednotky", "Kód 5 - zboží podle přílohy 5 - jednotka - kg"})
            form.row(label(help, TextStyle::Hint));
    });
    form.buttons(closeButton());
    form.run();
}

} // namespace

void showKinds(Books& books)
{
    // Read once as the list opens, so the column heads and the printed report show the same rates.
    const int reduced = books.station.cfsd1, standard = books.station.cfsd2;
    // With a rate of 21 the side "Př." becomes "Př.(21%)".
    const auto head = [](const char* side, int rate) { return QString("%1(%2%)").arg(side).arg(rate); };

    CodeList list(books, "Oprava seznamu daňových dokladů", books.dandok);
    list.columns({{"DD", Dandok::Drudd, "!!"},
                  {"Druh daňových dokladů", Dandok::Nazdd},
                  {"N/P", Dandok::Smedd, "!"},
                  {"Př.(0%)", Dandok::R9Pr0},
                  {head("Př.", reduced), Dandok::R9Pr1},
                  {head("Př.", standard), Dandok::R9Pr2},
                  {"Odp.(0%)", Dandok::R9Od0},
                  {head("Odp.", reduced), Dandok::R9Od1},
                  {head("Odp.", standard), Dandok::R9Od2}});
    list.onEdit([&](Dandok& kind) { pdandp(books, kind); });
    // The rows are taken when the user prints, not when the list opens, and the rates go along as
    // separate values.
    list.onPrint([&] { tiskw(books, "r0dand", Dataset::of(list.rows()), {{"cfsd1", reduced}, {"cfsd2", standard}}); });
    list.run();
}

void showSupplyKinds(Books& books)
{
    CodeList list(books, "Režim přenesení daňové povinnosti", books.pdp_cis);
    list.columns({{"CIS", PdpCis::IdPln},
                  {"Kód plnění", PdpCis::KodPln},
                  {"Název plnění", PdpCis::Nazev},
                  {"Jednotka", PdpCis::Jednotka}});
    list.onEdit([&](PdpCis& supply) { pdp_cis1(books, supply); });
    list.onPrint([&] { tiskw(books, "r0pdp_cis", Dataset::of(list.rows())); });
    list.run();
}

} // namespace obrix::vat
