/*
 * Puts invoices, a cash receipt and hand-made rows through the VAT return and compares the screen,
 * the print and the XML file with figures worked out beforehand. Several tests share the month of
 * documents from addMonth: they open the form, then read its pages through expectPage, print it or
 * file it. The last two tests leave the form aside and call computeReturn, so that they can set
 * single amounts and kinds of document that the shared month lacks. Some amounts carry hellers
 * while the return shows whole crowns, so rounding is tested along the way.
 */
#include "vat/rules/tax_return.h"
#include "vat/tests/fixture.h"

namespace obrix::vat {
namespace {

using test::HasText;
using testing::AllOf;
using testing::Not;

using Lines = std::map<QString, QString>;

class Return : public VatTest {
protected:
    void addMonth(const Decimal& coefficient)
    {
        books.dod.edit([&](Dod& company) { company.dph_kz = coefficient; });
        addInvoice({"B6", 0, 10000, 100000.40_d, 1400, 20000.08_d});
        Pokladna receipt{.typpo = "D"};
        receipt.vat() = VatSplit{"B6", 0, 0, 2083.33_d, 0, 416.67_d};
        test::addCashDocument(books, 2500, receipt);
        addInvoice({"B1", 50000});
        for (const auto& [kind, base] : {std::pair{"A1", 30000}, {"A2", 5000}, {"A4", 20000}, {"AP", 10000}})
            addInvoice({kind, 0, 0, base, 0, base / 5});
    }

    // Checks the listed lines and no others. The page is turned before its values are read, and a
    // failure adds the name of the line, since the loop alone would not tell which one differed.
    void expectPage(const QString& page, const Lines& lines)
    {
        user.page(page);
        for (const auto& [name, amount] : lines)
            EXPECT_EQ(user.value(name), amount) << name.toStdString();
    }
};

TEST_F(Return, AMonthOnForm17IsShownPrintedAndFiled)
{
    addMonth(80);
    output("Přiznání - vzor 17 (2011-2012)");
    EXPECT_THAT(filed(), AllOf(Holds(R"(<VetaD dokument="DP3" k_uladis="DPH" c_okec="0" d_poddp="15.03.2012" )"
                                     R"(dapdph_forma="B" kod_zo="" mesic="3" rok="2012" trans="A" typ_platce="P" />)"),
                               Holds(R"( dic="12345678" )"), Holds(R"( psc="60200" )"), Holds(R"( obrat23="102084" )"),
                               Holds(R"( odp_tuz23="1000" odp_tuz23_nar="6000" )"),
                               Holds(R"(<Veta5 koef_p20_nov="80" odp_uprav_kf="800" pln_nkf="0" )"),
                               Holds(R"(<Veta6 dan_zocelk="27817" dano="0" dano_da="15017" dano_no="0" )"
                                     "odp_zocelk=\"12800\" />\n</DPHDP3>\n</Pisemnost>\n")));
    expectPage("I. Zdan. plnění", {{"R01Z", "102 084"},
                                   {"R01D", "20 417"},
                                   {"R02Z", "10 000"},
                                   {"R02D", "1 400"},
                                   {"R03Z", "20 000"},
                                   {"R03D", "4 000"},
                                   {"R10Z", "10 000"},
                                   {"R10D", "2 000"}});
    expectPage("II. a III.", {{"R20Z", "50 000"}});
    expectPage("IV. Odpočet", {{"R40Z", "35 000"},
                               {"R40D", "6 000"},
                               {"R40K", "1 000"},
                               {"R43Z", "30 000"},
                               {"R43D", "6 000"},
                               {"R46D", "12 000"},
                               {"R46K", "1 000"}});
    expectPage("V. Krácení", {{"R52D", "800"}});
    // Owed are 20 417 + 1 400 + 4 000 + 2 000 = 27 817; deducted are 12 000 + 800 = 12 800.
    expectPage("VI. Výpočet", {{"R62D", "27 817"}, {"R63D", "12 800"}, {"R64D", "15 017"}, {"R65D", "0"}});
    const QString printed = user.click("Tisk přiznání").printed();
    EXPECT_THAT(printed, AllOf(HasText("základní | 1 | 102 084 | 20 417"), HasText("64 | 15 017"), HasText("Žluťák")));
    EXPECT_EQ(printed.count("vzor č. 17"), 2) << "the return fits two pages";

    // Now the deduction outweighs the tax: 12 000 + 855 + 20 000 = 32 855 against 27 817, so 5 038
    // moves from dano_da to dano_no.
    user.fill("R60D", "20000").page("V. Krácení").fill("koef_z", "85,5");
    EXPECT_THAT(filed(), AllOf(Holds(R"(koef_p20_nov="85,50")"), Holds(R"(dano_da="0" dano_no="5038")"),
                               Holds(R"(uprav_odp="20000")")));
}

TEST_F(Return, TheLongestNamesAndAddressesKeepTheReturnOnTwoPages)
{
    // Wide capitals to the full length of each field: a box of the form keeps to one line and sets them smaller.
    const auto wide = [](int length) { return QString("WŽŠMŮÁĚWŠŽ").repeated(7).left(length); };
    // The 70 letters in `wide` cover the longest field of 60; a length above 70 would quietly give
    // a shorter text.
    books.dodn.edit([&](Dodn& names) {
        names.dphfu = wide(20);
        names.dphpoj = wide(60);
        names.dphpoj2 = wide(40);
        names.dphpod = wide(20);
        names.dphcin1 = wide(60);
        names.dphjme = wide(30);
        names.dphprij = wide(30);
        names.dphoso = wide(60);
        names.dpstat = wide(30);
        names.dphobe = wide(30);
        names.dphuli = wide(30);
        names.dphcp = wide(10);
        names.dphtel = wide(30);
        names.dphemail = wide(30);
        names.dphz_naz = wide(40);
        names.dphz_typ = "P";
        names.dphs_pri = wide(36);
        names.dphs_jme = wide(20);
    });
    addMonth(80);
    const QString printed = output("Přiznání - vzor 17 (2011-2012)").click("Tisk přiznání").printed();
    EXPECT_EQ(printed.count("vzor č. 17"), 2) << "the return fits two pages";
    EXPECT_THAT(printed, AllOf(HasText(wide(60) + ' ' + wide(40)), HasText(wide(30) + ' ' + wide(30)),
                               HasText(wide(36) + ' ' + wide(20)), HasText(wide(60))));
}

TEST_F(Return, Form16HasItsOwnLinesAndAFactorForACoefficient)
{
    addMonth(0.8_d);
    output("Přiznání - vzor 16 (2010)");
    EXPECT_FALSE(user.has("vytvořit soubor XML"));
    expectPage("I. Zdan. plnění", {{"R03Z", "30 000"}, {"R03D", "6 000"}});
    expectPage("IV. Odpočet", {{"R40Z", "65 000"}, {"R40D", "12 000"}, {"R40K", "1 000"}});
    expectPage("VI. Výpočet", {{"R65D", "15 017"}});
    EXPECT_THAT(user.click("Tisk přiznání").printed(), AllOf(HasText("65 | 15 017"), HasText("vzor č. 16")));
}

TEST_F(Return, ASupplementaryDocumentCountsOnlyInTheSupplementaryReturn)
{
    addInvoice({"A1", 0, 0, 1000, 0, 200}, {.ddpriz = 2, .ddobdfa = Period(201203)});
    books.danej.append({.obdobi1 = Period(201202),
                        .obdobi2 = Period(201202),
                        .drudd = "A1",
                        .casdd2 = 500,
                        .dandd2 = 100,
                        .ddpriz = 2,
                        .ddobd = Period(201203)});
    addInvoice({"XX", 7});

    output("Přiznání - vzor 17 (2011-2012)").ok("Dodavatelské faktury: 1\nOdběratelské faktury: 0");
    user.ok("Chybný druh daňového dokladu XX");
    expectPage("VI. Výpočet", {{"R63D", "0"}});
    user.press(Qt::Key_Escape);

    output("Přiznání - vzor 17 (2011-2012)", "Dodatečné");
    EXPECT_THAT(filed(), AllOf(Holds(R"(dapdph_forma="D" d_zjist="15.03.2012")"),
                               Holds(R"(dano="-300" dano_da="0" dano_no="0")")));
}

TEST_F(Return, AFileThatIsNotWrittenIsNoSuccess)
{
    output("Přiznání - vzor 17 (2011-2012)").click("vytvořit soubor XML").pick("").ok("Soubor nebyl vytvořen.");
    // A link into a folder that does not exist cannot be written, whoever runs the test.
    const QString path = startFolder / "EXPORT/dead.xml";
    // QFile::link takes the target first and the link second. Writing to the link leads to the
    // missing folder and fails there.
    ASSERT_TRUE(QFile::link(startFolder / "missing/dead.xml", path));
    user.click("vytvořit soubor XML").pick(path);
    EXPECT_THAT(user.message(), AllOf(HasText("dead.xml"), Not(HasText("Byl vytvořen"))));
    user.ok("dead.xml");
    EXPECT_EQ(user.title(), "Daň z přidané hodnoty");
    // QDir::Files without QDir::System does not list a link whose target is missing, so the dead
    // link itself does not upset this check.
    EXPECT_TRUE(QDir(startFolder / "EXPORT").entryList(QDir::Files).isEmpty());
}

TEST_F(Return, AFilingIsRefusedForWhatThePortalNeeds)
{
    // Gives the text of the refusal after its box is confirmed, so that the form is free again for
    // the next case.
    const auto refusedFiling = [&](const QString& button = "vytvořit soubor XML") {
        user.click(button);
        const QString reason = user.message();
        user.ok(reason);
        return reason;
    };
    output("Přiznání - vzor 17 (2011-2012)").page("ODDÍL A, B").fill("měsíc", "0");
    EXPECT_THAT(refusedFiling(), HasText("jeden měsíc nebo jedno čtvrtletí"));
    user.fill("měsíc", "3");
    books.dod.edit([](Dod& company) { company.ddic = "CZ"; });
    EXPECT_THAT(refusedFiling(), HasText("Doplňte si DIČ firmy"));
    // The tax number is still the bare "CZ", so the expected message also shows that the office
    // number is checked first.
    books.dodn.edit([](Dodn& names) { names.dphcfu = "000"; });
    EXPECT_THAT(refusedFiling(), HasText("Doplňte si číslo finančního úřadu"));
    user.press(Qt::Key_Escape);
    EXPECT_FALSE(QDir(startFolder / "EXPORT").exists() && !QDir(startFolder / "EXPORT").isEmpty());

    output("Přehledy k přenes. daň. povinnosti");
    EXPECT_THAT(refusedFiling("Export XML"), HasText("Doplňte si číslo finančního úřadu"));
}

TEST_F(Return, ReducesTheDeductionByTheCoefficientToWholeCrowns)
{
    // Form 17 gives the coefficient in percent, form 16 as a factor; halves go away from zero.
    const struct {
        const ReturnSheet& sheet;
        Decimal deduction, coefficient, reduced;
    } cases[] = {
        {sheet17(), 1000, 85.55_d, 856}, {sheet17(), 1000, 85.54_d, 855},  {sheet17(), -1000, 85.55_d, -856},
        {sheet17(), 1001, 85.5_d, 856},  {sheet16(), 1000, 0.8555_d, 856}, {sheet16(), -1000, 0.8554_d, -855},
    };
    for (const auto& c : cases) {
        TaxReturn made = computeReturn(books, c.sheet, {}, {Period(201203), Period(201203)}, {});
        made.values["R40K"] = c.deduction;
        made.values["koef_z"] = c.coefficient;
        made.prepocet();
        EXPECT_EQ(made.value("R52D"), c.reduced) << c.deduction << " × " << c.coefficient;
    }
}

TEST_F(Return, PlacesRowsByTheLinesOfTheirKind)
{
    // The assignments in the braces set the further rates on the station and keep them for the
    // cases below.
    const struct {
        int reduced, standard;
    } further{station.cfsd3 = 10, station.cfsd4 = 19};
    // `lines` holds the expected lines in order of name; an empty text means that the row counts
    // nowhere.
    struct Case {
        const ReturnSheet& sheet;
        Dandok kind;
        int rate;
        Decimal tax;
        QString lines;
    };
    const Case cases[] = {
        {sheet17(), {.smedd = "N", .r9_od1 = 40}, 14, 14, "R41D=14 R41Z=101"},
        {sheet17(), {.smedd = "N", .r9_od48 = true, .kratit = true}, 20, 20, "R40K=20 R40Z=101 R47K=20 R47Z=101"},
        {sheet17(), {.smedd = "N", .r9_od0 = 30}, 0, 0, "R30PZ=101"},
        {sheet17(), {.smedd = "N", .vyp_dph = true}, 0, 0, ""},
        {sheet17(), {.smedd = "P", .r9_pr1 = 25}, 14, 0, "R25Z=101"},
        {sheet17(), {.smedd = "P", .r9_pr1 = 25}, 14, 14, "R02D=14 R02Z=101"},
        {sheet17(), {.smedd = "P", .r9_od1 = 33}, 20, -20.5_d, "R01D=-21 R01Z=101 R33D=21"},
        {sheet17(), {.smedd = "P", .r9_pr0 = 31}, 0, 0, "R30DZ=101"},
        {sheet17(), {.smedd = "P", .r9_pr0 = 51, .r9_pr51nar = true}, 0, 0, "R51NO=101"},
        {sheet16(),
         {.smedd = "N", .vyp_dph = true, .r9_od48 = true},
         14,
         14,
         "R04D=14 R04Z=101 R41D=14 R41Z=101 R48D=14 R48Z=101"},
        {sheet16(), {.smedd = "P", .r9_pr1 = 10}, 14, 14, "R10D=14 R10Z=101"},
        {sheet16(), {.smedd = "P", .r9_pr2 = 12, .r9_od2 = 33}, 20, 20, "R01D=20 R01Z=101"},
        // Last year's rates, kept as the further ones, count with this year's; a rate the company lacks nowhere.
        {sheet17(), {.smedd = "P"}, further.reduced, 10, "R02D=10 R02Z=101"},
        {sheet17(), {.smedd = "N"}, further.standard, 19, "R40D=19 R40Z=101"},
        {sheet17(), {.smedd = "P"}, 17, 17, ""},
    };
    for (const Case& each : cases) {
        Dandok kind = each.kind;
        kind.drudd = "ZZ";
        // The kind lives for one pass and is removed at its end, so that the next case finds no
        // other "ZZ" in the table.
        kind = books.dandok.append(kind);
        const Dane row{.np = kind.smedd, .drd = "ZZ", .saz = each.rate, .cas = 100.5_d, .dan = each.tax};
        const TaxReturn made = computeReturn(books, each.sheet, {row}, {Period(201204), Period(201206)}, {});
        QStringList lines;
        // Computed lines are left out, so that the text names just the lines the row was placed
        // on.
        for (const auto& [name, amount] : made.values)
            if (name.startsWith('R') && !amount.isZero() && !each.sheet.isComputed(name))
                lines << name + '=' + amount.toString();
        EXPECT_EQ(lines.join(' '), each.lines);
        // April to June is a whole quarter: month 0, quarter 2.
        EXPECT_EQ(std::tuple(made.udaje_ne, made.napm, made.napq), std::tuple(false, 0, 2));
        books.dandok.remove(kind);
    }
}

} // namespace
} // namespace obrix::vat
