/*
 * Gives the main form its five blocks of buttons, each with a heading, an icon name and a Menu
 * made of the same bars and popups as the menu bar. quickLaunch() puts the blocks together from
 * one function for each book. Its two flags reach only the ledger block, and there only
 * costsAndRevenues().
 */
#include "shell/rules/quick_launch.h"

namespace obrix::shell {
namespace {

Menu cashButtons()
{
    return {
        bar("Pořízení", "vstpokl").hint("Pořízení pokladních dokladů"),
        bar("Prohlížení", "hledpo").hint("Prohlížení pokladních dokladů"),
        bar("Pokl.kniha", "t0pokl").hint("Tisk pokladní knihy"),
        bar("Odlož.účt.", "uctpo").hint("Odložené účtování pokladny"),
        bar("Deník", "t0denik('P')").hint("Tisky z účetního deníku pokladny"),
    };
}

Menu bankButtons()
{
    return {
        bar("Pořízení", "vstbank").hint("Pořízení výpisů z banky"),
        bar("Nahrání", "vstb").hint("Nahrání banky ze souboru"),
        bar("Prohlížení", "hledpl").hint("Prohlížení bankovních výpisů"),
        bar("Sb.banky", "t0bank").hint("Tisk sborníku banky"),
        bar("Odlož.účt.", "uctbank").hint("Odložené účtování banky"),
        bar("Deník", "t0denik('B')").hint("Tisky z účetního deníku banky"),
    };
}

Menu supplierButtons()
{
    // The quoted letter in a key picks the book: 'D' for suppliers here, 'O' for customers in
    // customerButtons(), with otherwise equal commands.
    return {
        bar("Pořízení", "vstfakt(false, 'D')").hint("Pořízení dodavatelských faktur"),
        bar("Prohlížení", "hledfa('D')").hint("Prohlížení sborníku dodavatelských faktur"),
        bar("Sb.faktur", "t0fakt('D')").hint("Tisk sborníku faktur"),
        bar("Neuhraz.", "t1fakt('D', 1)").hint("Neuhrazené faktury"),
        bar("Deník", "t0denik('D')").hint("Tisky z účetního deníku dodavatelských faktur"),
    };
}

Menu customerButtons()
{
    return {
        bar("Pořízení", "vstfakt(false, 'O')").hint("Pořízení odběratelských faktur"),
        popup("Fakturace", {bar("Tisk faktury", "tifakt"), bar("Opisy, opravy", "tifakto")})
            .hint("Tisk odběratelských faktur (fakturace)"),
        bar("Prohlížení", "hledfa('O')").hint("Prohlížení sborníku odběratelských faktur"),
        bar("Sb.faktur", "t0fakt('O')").hint("Tisk sborníku faktur"),
        bar("Neuhraz.", "t1fakt('O', 1)").hint("Neuhrazené faktury"),
        bar("Deník", "t0denik('O')").hint("Tisky z účetního deníku odběratelských faktur"),
    };
}

// Chooses the form of the button while building it, instead of marking items with offered(), so
// the blocks have to be built again when the use of centres or jobs changes.
MenuItem costsAndRevenues(bool centres, bool jobs)
{
    // With a single report to offer, the button starts it directly and needs no popup.
    if (!centres && !jobs)
        return bar("Nákl./výnosy", "t0hosp");

    // The total always comes first. With centres alone the popup holds t0hosp and t1hosp; with
    // both flags t0zak follows as the third.
    MenuItem button = popup("Nákl./výnosy", {bar("Celkové", "t0hosp")});
    if (centres)
        button.items.push_back(bar("Po střediscích", "t1hosp"));
    if (jobs)
        button.items.push_back(bar("Po zakázkách", "t0zak"));
    return button;
}

Menu ledgerButtons(bool centres, bool jobs)
{
    // The tool tip of the last button is added here, so it is the same whether costsAndRevenues()
    // returns a bar or a popup.
    return {
        bar("Pořízení OD", "poriz(1)").hint("Pořízení ostatních dokladů"),
        bar("Ost.doklady", "prehled").hint("Prohlížení ostatních dokladů"),
        bar("Hlavní kniha", "t0hkniha").hint("Tisk hlavní knihy"),
        bar("Pohyby", "pohyby_uct").hint("Pohyby na účtech / párování na účtu"),
        popup("Výkazy", {bar("Výsledovka", "vysled"), bar("Rozvaha", "rozvah"), bar("Cash Flow", "cflow")})
            .hint("Výsledovky / Rozvahy / Cash Flow"),
        costsAndRevenues(centres, jobs).hint("Náklady a výnosy"),
    };
}

} // namespace

std::vector<QuickBlock> quickLaunch(bool centres, bool jobs)
{
    return {
        {" POKLADNA", "cash-stack", cashButtons()},
        {" BANK. ÚČTY", "bank", bankButtons()},
        {" DOD. FAKTURY", "box-arrow-in-down", supplierButtons()},
        {" ODB. FAKTURY", "box-arrow-up", customerButtons()},
        {" HL. KNIHA ", "journal-text", ledgerButtons(centres, jobs)},
    };
}

} // namespace obrix::shell
