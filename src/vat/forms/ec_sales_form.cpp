/*
 * Shows the EC sales list for a period, lets the user correct its rows and its header, and files
 * or prints it. hlas_eu computes the rows, loads the stored header and sets the period in it; one
 * page shows the rows in a grid and the other the header. Filing turns both into XML for
 * saveFiling, and printing passes them to a report as a dataset and named values. The header has a
 * save button of its own.
 */
#include "vat/forms/ec_sales_form.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"
#include "vat/forms/save_filing.h"
#include "vat/rules/ec_sales_list.h"

namespace obrix::vat {

using namespace ui;

namespace {

void describeHeader(Form& form, EcSalesHeader& header, const Box& taxOffice)
{
    // The key must already exist in header.texts, since at() does not add one. The displayed size
    // is capped at 24, so width 120 gives chars(24) and width 5 gives chars(5).
    const auto box = [&](const char* name, int width) {
        return text(header.texts.at(name), width).chars(std::min(width, 24));
    };
    // The mask repeats the digit 9, so width 4 gives "9999".
    const auto digits = [&](const char* name, int width) { return box(name, width).mask(QString(width, u'9')); };
    const auto choice = [&](const char* name, const Choices& choices) { return list(header.texts.at(name), choices); };

    form.section([&] {
        form.row("Rok:", digits("rok", 4), "Měsíc:", digits("mesic", 2), "Čtvrt.:", digits("ctvrt", 1),
                 "Hlášení (N=následné):", choice("shvies_forma", {"R", "N"}), "D.vypln.:", date(header.d_poddp));
    });
    form.row(separator());
    form.row("Typ plátce (P=právnická os, F=fyzická os.):", choice("typ_ds", {"P", "F"}));
    form.row("PO - název, zkratka:", box("zkrobchjm", 120), box("dodobchjm", 120));
    form.row("FO - příjmení, jméno, titul:", box("prijmeni", 36), box("jmeno", 20), box("titul", 10));
    form.row("Číslo finančního úřadu:", taxOffice, "DIČ: CZ", box("dic", 10));
    form.row("PSČ, název obce:", box("psc", 5), box("naz_obce", 48));
    form.row("Ulice:", box("ulice", 38), "Č.popisné:", box("c_pop", 6), "Č.orientační:", box("c_orient", 4));
    form.row("Oprávněná osoba - příjm., jméno:", box("opr_prijmeni", 36), box("opr_jmeno", 20),
             "postavení:", box("opr_postaveni", 40));
    form.row("Přiznání sestavil - příjm., jméno:", box("sest_prijmeni", 36), box("sest_jmeno", 20),
             "telefon:", box("sest_telef", 40));
    form.row(separator());
    form.row("Typ zástupce (P=právnická os, F=fyzická os.):", choice("zast_typ", {"-", "P", "F"}));
    form.row("Kód (1 / 2 / 4 / 4a / 4b / 4c):", box("zast_kod", 36), "Evid.číslo:", box("zast_ev_cislo", 36));
    form.row("Zástupce - PO - název:", box("zast_nazev", 36), "IČO:", box("zast_ic", 36));
    form.row("Zástupce - FO - příjm., jméno:", box("zast_prijmeni", 36), box("zast_jmeno", 20),
             "Dat. narození:", date(header.zast_dat_nar));
}

void print(Books& books, const TaxPeriod& range, const EcSalesHeader& header, const std::vector<Souhrn>& rows)
{
    // A month or a quarter makes the period regular, and it prints as numbers: March 2012 gives
    // napm 3, napq 0, napr 2012 and an empty napo. Any other range sends zeros and spells out its
    // first and last day in napo.
    const bool isRegular = range.month() != 0 || range.quarter() != 0;
    // poc_stran is the page of the last row, so rows must not be empty and has to be in page
    // order.
    report::Values values{
        {"napm", range.month()},
        {"napq", range.quarter()},
        {"napr", isRegular ? range.from.year() : 0},
        {"napo", isRegular ? QString() : "za období: " + range.from.toString() + " - " + range.to.toString()},
        {"dp_sestavil", books.station.uz_jmeno},
        {"dp_telefon", books.dod.row().dtlf},
        {"vlastni_dic", header.texts.at("dic")},
        {"poc_stran", rows.back().strana},
        {"d_poddp", header.d_poddp}};
    // Adds the header texts under their own keys, so the layout can use them by the names that
    // describeHeader edits.
    values.insert(header.texts.begin(), header.texts.end());
    tiskw(books, "r5danew", Dataset::of(rows), values);
}

} // namespace

void hlas_eu(Books& books, const TaxPeriod& range)
{
    // The one list behind the grid, the XML and the printout.
    std::vector<Souhrn> rows = hlaseni_eu(books, range);
    EcSalesHeader header = EcSalesHeader::load(books);
    // Has to follow load, which replaces the whole header and would discard the period.
    header.takePeriod(range);

    const Grid grid(rows);
    grid.editable();
    grid.column("Strana", Souhrn::Strana).readOnly();
    grid.column("Řádek", Souhrn::Radek).readOnly();
    grid.columns({{"Země", Souhrn::Zeme, "!!"},
                  {"DIČ", Souhrn::Dic},
                  {"Kód pl.", Souhrn::KodPlneni, "!"},
                  {"Počet", Souhrn::Pocet, "9999"},
                  {"Částka v Kč", Souhrn::Castka, "99 999 999 999"},
                  {"Storno(A)", Souhrn::Storno, "!"}});
    // Made here and not in describeHeader, because filing needs the same box to put the focus on
    // it.
    const Box taxOffice = text(header.texts.at("c_ufo"), 3).mask("999");
    const auto file = [&] {
        if (!header.namesTaxOffice())
            taxOffice.focus();
        saveFiling(books, "DPHSHV", generuj_xml(header, rows));
    };

    Form form(books, "Souhrnné hlášení");
    form.page("Položky", [&] { form.row(grid); });
    form.page("Hlavička", [&] {
        describeHeader(form, header, taxOffice);
        form.buttons(iconButton("save", "Uloží zadané hodnoty", [&] { header.save(books); }));
    });
    form.row(filingButton(file), gap(), cnt_tisk([&] {
                 print(books, range, header, rows);
                 grid.first();
                 grid.focus();
             }));
    form.run();
}

} // namespace obrix::vat
