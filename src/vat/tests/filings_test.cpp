/*
 * Checks the VAT filings in print and as XML: the taxpayer's sentence, the EC sales list and the
 * reverse-charge statement. The tests put partners and invoices into the fixture's books, then
 * either call a rule directly or drive the VAT dialog as a user would and compare the printout and
 * the saved bytes. The dialog stays open between steps, so a later step relies on the grid edits,
 * filter and header fields that earlier ones left. Expected XML is matched literally, with its
 * spacing and order of attributes.
 */
#include "posting/rules/reverse_charge.h"
#include "vat/rules/ec_sales_list.h"
#include "vat/rules/filing.h"
#include "vat/tests/fixture.h"

namespace obrix::vat {
namespace {

using test::HasText;
using testing::AllOf;
using testing::ElementsAre;
using testing::Not;

using Filings = VatTest;

TEST_F(Filings, TheTaxpayerSentenceNamesANaturalPersonAndTheRepresentativeOfEitherKind)
{
    books.dodn.edit([](Dodn& names) {
        names.dphtyp = "F";
        names.dphfoj = "Jan";
        names.dphfop = "Novák";
        names.dphfot = "Ing.";
        names.dphz_kod = "1";
        names.dphz_naz = "Daně s.r.o.";
        names.dphz_ico = "12345678";
        names.dphz_pri = "Dvořák";
        names.dphz_jme = "Petr";
        names.dphz_nar = QDate(1970, 2, 1);
        names.dphz_cis = "123";
    });
    // Only the representative's type changes between calls, while the fields of both kinds stay
    // filled. The matches run unbroken to the closing bracket, so they also prove that type F
    // leaves out the company's name and number, and type P the person's name and birth date.
    const auto sentence = [&](const char* representative) {
        books.dodn.edit([&](Dodn& names) { names.dphz_typ = representative; });
        return taxpayerSentence(books, {"Malá", "Eva", "555"}).text().toStdString();
    };
    using testing::HasSubstr;
    const std::string person = sentence("F");
    EXPECT_THAT(person, HasSubstr(R"(typ_ds="F" jmeno="Jan" prijmeni="Novák" titul="Ing." email=)"));
    EXPECT_THAT(person, Not(HasSubstr("zkrobchjm")));
    EXPECT_THAT(person, HasSubstr(R"(sest_jmeno="Eva" sest_prijmeni="Malá" sest_telef="555" zast_typ="F" zast_kod="1" )"
                                  R"(zast_prijmeni="Dvořák" zast_jmeno="Petr" zast_dat_nar="01.02.1970" )"
                                  R"(zast_ev_cislo="123" />)"));
    EXPECT_THAT(sentence("P"),
                HasSubstr(R"(zast_typ="P" zast_kod="1" zast_nazev="Daně s.r.o." zast_ic="12345678" />)"));
    EXPECT_THAT(sentence("-"), Not(HasSubstr("zast_")));
}

TEST_F(Filings, TheEcSalesListSumsByCustomerAndNeedsTheTaxOffice)
{
    books.afm.append({.fcis = 1, .fdic = "DE123456789"});
    books.afm.append({.fcis = 2, .fdic = "atU12345678"});
    books.afm.append({.fcis = 3, .fdic = "CZ87654321"});
    // Partner 1 comes to 30 000.30 + 20 000.30 - 1 000 = 49 000.60, listed as 49 001: rounding
    // each invoice first would give 49 000. Partner 3 has a Czech number and gets no line.
    for (const auto& [partner, base] : {std::pair{1, 30000.30_d}, {1, 20000.30_d}, {1, -1000_d}, {2, 7000_d}, {3, 5_d}})
        addInvoice({"B1", base}, {.cfmfa = partner});
    // A B6 invoice to the same partner must change neither the sum nor the count of 3.
    addInvoice({"B6", 0, 0, 1000, 0, 200}, {.cfmfa = 1});

    output("Souhrnné hlášení");
    const test::GridUser grid(user);
    EXPECT_EQ(grid.count(), 40);
    EXPECT_THAT(grid.rows().first(2), ElementsAre("1|1|AT|U12345678|0|1|7 000|", "1|2|DE|123456789|0|3|49 001|"));
    // Rows count from zero, so this is the German line. The small letter must reach the print and
    // the file as a capital A.
    grid.fill(1, "Storno(A)", "a");
    EXPECT_THAT(user.click("tisk").printed(), HasText("2 | DE | 123456789 | 0 | 3 | 49 001"));

    // Without a tax office number nothing is saved yet: the message comes first and the cursor
    // lands in the field, where the next step types 288.
    user.click("vytvořit soubor XML").ok("Doplňte si číslo finančního úřadu.");
    EXPECT_TRUE(user.isAt("Číslo finančního úřadu"));
    user.shot("header").enter("288").fill("Měsíc", "0").fill("Čtvrt.", "1").choose("Hlášení (N=následné)", "N");
    EXPECT_THAT(
        filed(),
        AllOf(
            Holds(
                R"(<VetaD k_uladis="DPH" dokument="SHV" rok="2012" ctvrt="1" shvies_forma="N" d_poddp="15.03.2012" />)"),
            Holds(R"(c_ufo="288" dic="12345678" naz_obce="Brno" psc="60200")"),
            Holds(R"(<VetaR c_vat= "U12345678" k_stat= "AT" k_pln_eu= "0" pln_hodnota= "7000" pln_pocet= "1" />)"
                  "\n"
                  R"(<VetaR c_vat= "123456789" k_stat= "DE" k_pln_eu= "0" pln_hodnota= "49001" pln_pocet= "3" )"
                  "k_storno= \"A\" />\n</DPHSHV>")));

    // The stored header separates name and value by '#', so a '#' inside a value has to survive
    // saving and loading.
    user.fill("Ulice", "Nová #1").click("Uloží zadané hodnoty");
    const auto saved = EcSalesHeader::load(books).texts;
    EXPECT_THAT((QStringList{saved.at("c_ufo"), saved.at("ulice"), saved.at("mesic")}),
                ElementsAre("288", "Nová #1", "1"));
}

/// Each invoice of the range alone, by its own period: what enters the list and what stays out.
TEST_F(Filings, TheEcSalesListTakesTheIssuedInvoicesOfTheRangeToMemberStates)
{
    books.afm.append({.fcis = 1, .fdic = " de 111"});
    // Greek VAT numbers start with EL, not GR.
    books.afm.append({.fcis = 2, .fdic = "GR123"});
    books.afm.append({.fcis = 3, .fdic = ""});
    const struct {
        const char* what;
        const char* kind;
        Faktury invoice;
        bool enters;
    } cases[] = {
        {"claimed in another return", "B1", {.cfmfa = 1, .ddpriz = 1, .ddobdfa = Period(201205)}, true},
        {"of a kind that the kinds lack", "", {.cfmfa = 1}, true},
        {"of last month", "B1", {.obdfa = Period(201202), .cfmfa = 1}, false},
        {"an advance invoice", "B1", {.zalohova = true, .cfmfa = 1}, false},
        {"received", "A4", {.cfmfa = 1}, false},
        {"to Greece by the wrong prefix", "B1", {.cfmfa = 2}, false},
        {"to a partner without a VAT number", "B1", {.cfmfa = 3}, false},
        {"to a partner that is gone", "B1", {.cfmfa = 9}, false},
    };
    for (const auto& each : cases) {
        const Faktury invoice = addInvoice({each.kind, 1000.5_d}, each.invoice);
        // Taking the front unchecked relies on the list having a row even when no invoice enters;
        // that row has a blank country and a count of 0.
        const Souhrn row = hlaseni_eu(books, {Period(201203), Period(201203)}).front();
        EXPECT_EQ((QStringList{row.zeme, row.dic, QString::number(row.pocet), alltstr(row.castka)}),
                  each.enters ? (QStringList{"DE", " 111", "1", "1001"}) : (QStringList{"", "", "0", "0"}))
            << each.what;
        // Without the removal the next case for partner 1 would add to this one's sum and count.
        books.faktury.remove(invoice);
    }
}

TEST_F(Filings, TheEcSalesListIsFiledForTheChosenMonthOrQuarter)
{
    // The stored header supplies the tax office number, so saving asks for nothing. Its year 2011
    // shows up only for the range 2012/02 to 2012/03, which is neither a month nor a quarter; the
    // other ranges override it.
    books.dod_xml.append(
        {.tiskopis = "SHV", .hodnoty = "rok#2011\rtyp_ds#P\rzkrobchjm#Žluťák & \"syn\" <Ω>\rc_ufo#288\r"});
    const struct {
        const char *from, *to, *period;
    } cases[] = {
        {"201203", "201203", R"(rok="2012" mesic="3" shvies_forma)"},
        {"201204", "201206", R"(rok="2012" ctvrt="2" shvies_forma)"},
        {"201202", "201203", R"(rok="2011" mesic="1" shvies_forma)"},
    };
    user.run(addCommands, "t0dane");
    for (const auto& each : cases) {
        user.fill("Období (RRRR/MM):", each.from).enter(each.to).click("Souhrnné hlášení").click("tisk");
        EXPECT_THAT(filed(), Holds(each.period)) << each.from << '-' << each.to;
        user.press(Qt::Key_Escape);
    }
}

TEST_F(Filings, TheReverseChargeStatementFilesEachSupplyOnce)
{
    books.afm.append({.fcis = 1, .fdic = "cz87654321"});
    const auto add = [&](const char* kind, int base, Faktury invoice) {
        invoice.cfmfa = 1;
        invoice.duzpfa = QDate(2012, 3, 5);
        posting::storeReverseChargeLines(books.pdp_zaz, addInvoice({kind, base}, invoice).id, {{2, base, 7}});
    };
    // For March the first supply enters by its own month and the third by the return that claims
    // it. The second is of March too, but is claimed in April and stays out.
    add("AP", 100, {});
    add("AP", 200, {.ddpriz = 1, .ddobdfa = Period(201204)});
    add("AP", 300, {.obdfa = Period(201202), .ddpriz = 1, .ddobdfa = Period(201203)});

    output("Přehledy k přenes. daň. povinnosti");
    const test::GridUser grid(user);
    EXPECT_EQ(user.value("Filtr"), "Odběratel");
    EXPECT_THAT(grid.column("Základ"), ElementsAre("100,00", "300,00"));
    grid.click(1, "Předmět").menu("stav.,mont.práce (4)");
    // The edited base replaces 300 in the print and the file alike: 100 + 150.50 = 250.50.
    grid.fill(1, "Základ", "150,5");
    EXPECT_THAT(user.click("Tisk sestavy").printed(), AllOf(HasText("ODBĚRATEL - 2012/03-2012/03"), HasText("250,50")));
    EXPECT_EQ(grid.currentRow(), 0) << "the print goes back to the first line";
    EXPECT_THAT(
        filed("Export XML"),
        AllOf(Holds(R"(d_poddp="15.03.2012" mesic="3" rok="2012" typ_vypisu="O" />)"),
              Holds(R"(<VetaE c_radku="2" d_uskut_pl="05.03.2012" dic_dod="87654321" kod_pred_pl="4" roz_pl="7" )"
                    "roz_pl_j=\"\" zakl_dane=\"150,50\" />\n<VetaR />\n")));

    user.choose("Filtr", "Dodavatel").click("nový řádek");
    EXPECT_THAT(filed("Export XML"), AllOf(Holds(R"(c_radku="1" d_uskut_pl="" )"), Not(Holds("c_radku=\"2\""))));
    user.click("smazat řádek").yes("Smazat aktuální řádek ?");
    EXPECT_THAT(filed("Export XML"), Holds("<VetaE />\n<VetaR />\n"));
    user.press(Qt::Key_Escape);
    EXPECT_TRUE(user.isAt("Tvar sestavy:")) << "the dialog is back at the choice of the statement";
}

} // namespace
} // namespace obrix::vat
