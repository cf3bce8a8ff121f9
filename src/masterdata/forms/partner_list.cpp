/*
 * Shows the partner register as a code list, where editing a row opens the partner's detail form
 * and printing first opens a form for the range, the layout and the order. The conditions live in
 * locals of that form, which the print action captures by reference, so each printing reads them
 * as they then stand.
 */
#include "masterdata/forms/partner_list.h"

#include "framework/ui/code_list.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "masterdata/forms/partner_forms.h"
#include "masterdata/rules/partners.h"

namespace obrix::masterdata {

using namespace ui;

namespace {

constexpr QColor inactiveTint{255, 192, 192};

/// The conditions of the printed list of partners.
void t0afm(Books& books)
{
    qint64 from = 0, to = lastPartnerNumber;
    bool abridged = false, byName = false;
    const auto print = [&] {
        const auto partners = books.afm.where(between(Afm::Fcis, from, to));
        const auto sorted = byName ? partners.orderBy(Afm::Fna1) : partners.orderBy(Afm::Fcis);
        tiskw(books, abridged ? "r1afmw" : "r0afmw", Dataset::of(sorted.rows()));
    };

    Form form(books, "Podmínky pro tisk adresáře partnerů");
    // Each box, when left, pulls the other along, so that the range stays in order: with 1 to 300
    // shown, typing 500 in the first gives 500 to 500, and then 200 in the second gives 200 to
    // 200.
    form.row("Číslo partnera:", number(from, 10).onLeave([&] { to = std::max(from, to); }), "-",
             number(to, 10).onLeave([&] { from = std::min(from, to); }));
    form.row("Sestava:", options(abridged, {"Vše", "Zkrácená"}));
    form.row("Třídit:", options(byName, {"Čísla", "Názvy"}));
    form.buttons(button("tisk", print).tip("Tisk sestavy"), cancelButton("Konec"));
    form.run();
}

} // namespace

void showPartners(Books& books)
{
    CodeList list(books, "Oprava adresáře partnerů", books.afm);
    list.column("Č.partnera", Afm::Fcis);
    list.column("Název partnera", Afm::Fna1).chars(30);
    list.column("Sídlo partnera", Afm::Fobe).chars(20);
    list.column("IČO", Afm::Fico);
    list.background([](const Afm& partner) { return partner.neakt ? inactiveTint : QColor(); });
    list.onEdit([&](Afm& partner) { pafmp(books, partner); });
    list.onPrint([&] { t0afm(books); });
    list.run();
}

} // namespace obrix::masterdata
