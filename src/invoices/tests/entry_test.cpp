/*
 * Drives the entry form and its list by simulated keys and clicks, then checks the buffer, the
 * register and the journal for what came of it. Rows reach the buffer by the form or by the
 * fixture's enter, and leave it by the list's storing command or the fixture's store. A chain on
 * user is one ordered conversation: yes, no, ok and menu answer the box that the step before them
 * raised, so a step can't be moved or dropped alone. Where another station matters, a second
 * Workstation changes the same books while the first one's form stays open.
 */
#include "framework/formats/files.h"
#include "invoices/forms/entry_pickers.h"
#include "invoices/rules/buffer_reports.h"
#include "invoices/tests/entry_fixture.h"
#include "posting/rules/currency_units.h"

namespace obrix::invoices {

namespace {

using namespace test;
using testing::ElementsAre;
using Entry = EntryTest;

// Ctrl+Return; on the list it brings up the same menu as the storing button.
constexpr auto save = Qt::CTRL | Qt::Key_Return;

// Four invoices go in, three are stored for March, and the one without a pre-posting is posted
// afterwards by a command of its own.
TEST_F(Entry, FromTheBufferToTheJournal)
{
    // Numbers 17 and 18 go to the March invoices of type DF, while ZD counts in its own cisfa and
    // starts at 1. The April invoice shows 0. After the storing the next numbers are 19 and 2.
    configure([](Dod& company) { company.dsfad = 17; });
    openEntry().click("nová").fill("Název", "A").fill("Částka", "1770");
    // The tax on the first base isn't typed, yet it reaches the journal: 500 + 70 + 1000 + 200
    // makes the 1770 entered as the amount.
    user.fill("Základ 1", "500").fill("Základ 2", "1000").enter("200").click("účtovat").click("uložit");
    user.shot("entry").click("uložit");
    user.choose("Druh", "ZD").fill("Částka", "5000").shot("advance").click("uložit");
    user.choose("Druh", "DF").fill("Zaúčtovat až v období", "201204").fill("Částka", "120").click("20%");
    user.click("uložit").fill("Zaúčtovat až v období", "201203").fill("Částka", "240").click("20%").click("uložit");
    user.press(Qt::Key_Escape).shot("list");
    EXPECT_THAT(grid.column("(Sb.číslo)"), ElementsAre("17", "1", "0", "18"));

    // Each choice has a letter of its own.
    EXPECT_THAT(user.click("ulož").menuLines(), ElementsAre("&Uložit jen označené", "Uložit &patřící do období"));
    user.type("p").yes("do sborníku").ok("Soubor faktur byl rozšířen").finish();
    // Storing by period leaves the April invoice of 120 behind in the buffer.
    EXPECT_EQ(books.fakturyd.all().sum(Fakturyr::Casfa), 120);
    EXPECT_EQ(std::pair(books.dod.row().dsfad, type("ZD").cisfa), std::pair(19, 2));
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 32100 DAL 1770,00", "2012/03 34310 MD 70,00",
                                              "2012/03 34320 MD 200,00", "2012/03 51800 MD 1500,00"));

    // Number 17 was posted on entry, so this list offers 18 alone. Its 240 splits at 20 % into 200
    // and 40.
    run("uctfa('D')");
    EXPECT_THAT(grid.column("Sb.č."), ElementsAre("18"));
    user.click("zaúčtovat").click("uložit");
    EXPECT_EQ(grid.count(), 0);
    user.click("zaúčtovat").click("konec").finish();
    EXPECT_THAT(journalOf(books, Hlaknif::Dintcis == 18),
                ElementsAre("2012/03 32100 DAL 240,00", "2012/03 34320 MD 40,00", "2012/03 51800 MD 200,00"));
    // The advance invoice B has no line of its own, and the check expects none.
    run("kontr('D')").enter("0").click("Zkontrolovat").ok("V zaúčtování salda nebyly nalezeny chyby.").finish();
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(Entry, ARunOfInvoicesNeedsNoMouse)
{
    // The symbol 5 belongs to the first account: the invoice paid to the second account ends with
    // spefa 0.
    books.afm.append(
        {.fcis = 7, .fna1 = "Papírny", .fico = 123, .fuct = "1/0100", .fspe = 5, .fspl = 30, .fuct2 = "2/0300"});
    openEntry().type("\n");
    // The two passes differ in the keys at the account: Enter takes the first one, Tab and Enter
    // the second.
    for (const QString account : {"\n", "\t\n"}) {
        user.type("\n101\n7\n\nPapír\n" + account + "\n\n\n\n\n1200\n\n\n\n\n");
        // The long run of Enters counts boxes. This check shows at once when a box joins or leaves
        // the tab order, before later keys land in the wrong place.
        ASSERT_TRUE(user.isAt("účtovat"));
        user.type("\n").press(save).type("\n");
    }
    // Insert followed by Escape leaves no row behind, as two are stored below.
    user.press(Qt::Key_Escape).press(Qt::SHIFT | Qt::Key_Tab).press(Qt::Key_Insert).press(Qt::Key_Escape);
    user.press(save).menu("Uložit patřící do období").yes("do sborníku").ok("rozšířen").finish();

    const auto stored = books.faktury.rows();
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(std::tie(stored[0].ad1fa, stored[0].ad2fa, stored[0].icofa, stored[0].uctfa, stored[0].spefa),
              std::tuple("Papírny", "Papír", 123, "1/0100", 5));
    EXPECT_EQ(std::tie(stored[1].uctfa, stored[1].spefa, stored[1].datfa, stored[1].danfa2, stored[1].zucfa),
              std::tuple("2/0300", 0, QDate(2012, 4, 14), 200_d, true));
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(Entry, ThePartnerIsEnteredByOneOfItsTwoNumbers)
{
    books.afm.append({.fcis = 7, .fna1 = "Papírny", .fico = 123});
    openEntry().click("nová");
    EXPECT_EQ(std::pair(user.isEnabled("Dodavatel"), user.isEnabled("IČ")), std::pair(true, false));
    user.press(Qt::Key_Escape).click("konec").finish();

    // The setting turns the pair round: the IČ is typed, and the partner found by 123 supplies its
    // number 7 and its name.
    configure([](Dod& company) { company.por_df_ico = true; });
    openEntry().click("nová").fill("IČ", "123");
    EXPECT_FALSE(user.isEnabled("Dodavatel"));
    EXPECT_EQ(std::pair(user.value("Dodavatel"), user.value("Název")), std::pair(QString("7"), QString("Papírny")));
    user.press(Qt::Key_Escape).click("konec").finish();
}

TEST_F(Entry, TheFormRefusesWhatDoesNotAddUp)
{
    // The pre-posting is made for 100, so raising the amount to 150 in the form leaves the lines
    // behind and the save is refused.
    enter(100, prePosted);
    openEntry().click("oprav").fill("Částka", "150").click("uložit");
    EXPECT_THAT(user.takeNotices(), ElementsAre("Chybně zaúčtováno       150"));
    // Escape from the posting leaves the invoice unposted, as the NE in the list shows later. The
    // untaxed base is then taken from 150, and 151,01 no longer agrees with it.
    user.click("účtovat").press(Qt::Key_Escape).click("Osv.").fill("Částka", "151,01").click("uložit");
    EXPECT_THAT(user.takeNotices(), ElementsAre("Chybně zadané daně"));
    // The question of a zero amount comes after the check, which an invoice of 0 with a base of 150 fails.
    user.fill("Částka", "0").click("uložit");
    EXPECT_THAT(user.takeNotices(), ElementsAre("Chybně zadané daně"));
    // With the base at 0 as well, the check passes and the question about the zero amount comes
    // up. Answering no returns to the form, where 151 and a base taken anew are saved.
    user.click("Osv.").click("uložit").no("na 0,- Kč").fill("Částka", "151").click("Osv.").click("uložit");
    EXPECT_EQ(grid.current("Účt."), "NE");
    // The 7 typed here is thrown away by Escape, so the row keeps 151.
    user.click("oprav").fill("Částka", "7").press(Qt::Key_Escape).click("konec").finish();
    EXPECT_EQ(books.fakturyd.row().casfa, 151);
}

TEST_F(Entry, DatesSetThePeriods)
{
    configure([](Dod& company) {
        company.duzp_fa = company.df_ddobd = true;
        company.df_ddobdp = 5;
    });
    openEntry().click("nová").fill("Příjatá", "01012012").no("Chybné datum!");
    EXPECT_TRUE(user.isAt("Příjatá"));
    user.enter("28032012").enter("28022012").ok("Toto období je již uzavřeno !Faktura");
    // 13 March is 14 days after 28 February, as 2012 has a 29 February.
    EXPECT_EQ(user.value("Splatná"), "13.03.2012");
    EXPECT_EQ(user.value("Zaúčtovat až v období"), "2012/03");
    EXPECT_EQ(user.value("Odpočet DPH"), "2012/04");
    // The box stands out of the tab order, and Alt+D reaches it.
    EXPECT_TRUE(user.press(Qt::ALT | Qt::Key_D).isAt("Odpočet DPH"));
    // The period typed is January; the form moves it up to 2012/03 and saves. Once dobdd stands at
    // 2012/05, the next save moves the period up to May, so the two rows end with different VAT
    // periods.
    user.fill("Odpočet DPH", "201201").click("uložit").yes("na 0,- Kč").ok("Opraveno období pro odpočet DPH.");
    EXPECT_EQ(user.value("DUZP"), "28.02.2012");
    configure([](Dod& company) { company.dobdd = Period(201205); });
    user.click("uložit").yes("na 0,- Kč").ok("pro uložení faktur i pro DPH.").press(Qt::Key_Escape);
    EXPECT_THAT(grid.column("DPH-obd."), ElementsAre("2012/03", "2012/05"));
}

TEST_F(Entry, AnEmptySupplyDateTellsOfNoClosedPeriod)
{
    configure([](Dod& company) { company.duzp_fa = true; });
    // The zero amount is all the form is expected to ask about here; a word about a closed period
    // would need an ok step of its own.
    openEntry().click("nová").fill("DUZP", "").click("uložit").yes("na 0,- Kč");
    user.press(Qt::Key_Escape).click("konec").finish();
    EXPECT_EQ(books.fakturyd.row().obdfa, Period(201203));
}

TEST_F(Entry, OneOfTheTwoAmountsIsComputed)
{
    // The rate is quoted for 100 forints: 10000 × 8.5 / 100 = 850 crowns. Raising it to 9 gives
    // 900, which ticking the payment takes over as the paid amount.
    books.meny.where(Meny::Mena == "HUF").edit([](Meny& forint) { forint.kurs = 8.5_d; });
    books.drufakt.all().edit([](Drufakt& type) { type.cizmfa = true, type.menafa = "HUF"; });
    configure([](Dod& company) { company.dozkc = true; });
    openEntry().click("nová").click("MENAFA").type("\n10000\n");
    EXPECT_EQ(user.value("Částka"), "850,00");
    user.enter("9").tick("Placená");
    EXPECT_EQ(user.value("CPLFA"), "900,00");
    user.press(Qt::Key_Escape).click("konec").finish();

    // On the customers' side the crowns are typed and the currency is computed: 170 × 100 / 8.5 =
    // 2000.
    openEntry("O").click("nová").click("MENAFA").type("\n\n170\n").shot("customer");
    EXPECT_EQ(user.value("CASMFA"), "2 000,00");
}

// The rate is quoted for the units the list gave when the amount was worked out: once another station has changed
// them, the invoice is refused as shown and saved again under the new ones. A row that carries its own crowns is not.
TEST_F(Entry, AnAmountConvertedUnderUnitsChangedMeanwhileIsRefused)
{
    books.meny.where(Meny::Mena == "HUF").edit([](Meny& forint) { forint.kurs = 8.5_d; });
    books.drufakt.all().edit([](Drufakt& type) { type.cizmfa = true, type.menafa = "HUF"; });
    configure([](Dod& company) { company.dozkc = true; });
    // The keys start at MENAFA, and worked names the box that the form computes. With 100 units
    // 10000 forints make 850 crowns, with 1 unit 85 000; the other way round 170 crowns make 2000
    // forints, then 20.
    const struct {
        QString side, keys, worked, before, after;
        Decimal stored;
    } cases[] = {
        {"D", "\n10000\n", "Částka", "850,00", "85 000,00", 85000},
        {"O", "\n\n170\n", "CASMFA", "2 000,00", "20,00", 20},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.side.toStdString());
        // The units are put back for each case, since the second station left them at 1.
        books.meny.where(Meny::Mena == "HUF").edit([](Meny& forint) { forint.mnozst = 100; });
        openEntry(each.side).click("nová").click("MENAFA").type(each.keys).click("Osv.");
        EXPECT_EQ(user.value(each.worked), each.before);
        {
            // The second station has a view of the books of its own, so the form already open goes
            // on with the old units. The block closes that station before the first one saves.
            Workstation second(*this);
            second.books.meny.where(Meny::Mena == "HUF").edit([](Meny& forint) { forint.mnozst = 1; });
        }
        user.click("uložit").ok(posting::currencyUnitsChanged);
        const Table<Fakturyr> rows = Buffer::of(books, each.side).rows;
        EXPECT_FALSE(rows.all().exists());
        EXPECT_EQ(user.value(each.worked), each.after);
        // The supplier's crowns have moved from 850 to 85 000, so the untaxed base has to be taken
        // again before the save can pass.
        user.click("Osv.").click("uložit").press(Qt::Key_Escape).click("konec").finish();
        const Fakturyr saved = rows.row();
        EXPECT_EQ(each.side == "D" ? saved.casfa : saved.casmfa, each.stored);
    }

    // The units stand at 1 by now, so a conversion would give 85 000. The row's own 850 stays,
    // because saving doesn't work it out again.
    const Fakturyr own = enter(850, [](Fakturyr& row) { row.cizmfa = true, row.casmfa = 10000, row.kursfa = 8.5_d; });
    EXPECT_EQ(own.casfa, 850);
}

// Paid whole at receipt, the invoice stays paid whole under the new units.
TEST_F(Entry, APaidAmountRefusedForChangedUnitsFollowsTheAmount)
{
    books.meny.where(Meny::Mena == "HUF").edit([](Meny& forint) { forint.kurs = 8.5_d, forint.mnozst = 100; });
    books.drufakt.all().edit([](Drufakt& type) { type.cizmfa = true, type.menafa = "HUF"; });
    openEntry().click("nová").click("MENAFA").type("\n10000\n").tick("Placená").click("Osv.");
    EXPECT_EQ(user.value("CPLFA"), "850,00");
    {
        Workstation second(*this);
        second.books.meny.where(Meny::Mena == "HUF").edit([](Meny& forint) { forint.mnozst = 1; });
    }
    // The refusal recomputes the amount and the paid amount together, without the payment being
    // ticked again. The base still holds the old 850, hence the second press of its button.
    user.click("uložit").ok(posting::currencyUnitsChanged);
    EXPECT_EQ(user.value("CPLFA"), "85 000,00");
    user.click("Osv.").click("uložit").press(Qt::Key_Escape).click("konec").finish();
    const Fakturyr saved = Buffer::of(books, "D").rows.row();
    EXPECT_EQ(saved.cplfa, 85000);
    EXPECT_EQ(saved.casfa, 85000);
}

// Units remembered for one currency are not those of the currency another type brings.
TEST_F(Entry, AnotherTypesCurrencyIsConvertedUnderItsOwnUnits)
{
    books.drufakt.all().edit([](Drufakt& type) { type.cizmfa = true, type.menafa = "HUF"; });
    books.drufakt.append(
        {.drufa = "DE", .nazfa = "Eura", .uctfa = 32100, .smefa = "D", .cizmfa = true, .menafa = "EUR"});
    // Under HUF the rate counts for 100 units, so the amount is 850.
    openEntry().click("nová").click("MENAFA").type("\n10000\n").fill("Kurs", "8,5");
    EXPECT_EQ(user.value("Částka"), "850,00");
    // The type brings EUR, while 10000 and the rate of 8.5 stay in their boxes. Enter in CASMFA
    // works the crowns out again, now for a single unit: 85 000.
    user.choose("Druh", "DE").click("CASMFA").type("\n");
    EXPECT_EQ(user.value("Částka"), "85 000,00");
    user.press(Qt::Key_Escape).click("konec").finish();
}

TEST_F(Entry, TickingThePaymentLeadsTheKeysIntoThePaidAmount)
{
    // The paid amount stands out of the tab order, so that Enter passes it by.
    openEntry().click("nová").fill("Částka", "1000");
    EXPECT_TRUE(user.isAt("Placená"));
    user.press(Qt::Key_Space);
    EXPECT_TRUE(user.isAt("CPLFA"));
    // Entering the amount has to lead out of the box again, so that a run of Enters can go on from
    // there.
    EXPECT_EQ(user.enter("400").value("CPLFA"), "400,00");
    EXPECT_FALSE(user.isAt("CPLFA"));
    user.press(Qt::Key_Escape).click("konec").finish();
}

TEST_F(Entry, AFixedNumberTakenMeanwhileIsReplaced)
{
    configure([](Dod& company) { company.fix_dfcis = company.dvs_df = true; });
    // Symbol 55 is held in the register, and the row entered below puts it into the buffer too.
    // The form's warning therefore lists both places.
    addInvoice(books, {.sbofa = 100, .smefa = "D", .cisfa = 55, .casfa = 10, .ad1fa = "Stará"});
    EXPECT_FALSE(openEntry().has("vymaž"));
    EXPECT_EQ(user.click("nová").value("Sb.číslo"), "1");
    // The open form already shows number 1, and this row takes it. The form's invoice is moved on
    // to 2 when it is saved, and the next free number becomes 3.
    enter(20, [](Fakturyr& row) { row.cisfa = 55, row.ad1fa = "Nová"; });
    user.fill("Variabilní symbol", "55").ok("pořízena !\n2012/03 Stará na 10,00 Kč\nPořízení: Nová na 20,00 Kč");
    user.click("uložit").yes("na 0,- Kč").ok("Došlo ke změně sborníkového čísla na 2 !").press(Qt::Key_Escape);
    EXPECT_FALSE(user.click("oprav").isEnabled("Druh"));
    user.click("uložit").ok("již pořízena").yes("na 0,- Kč");
    EXPECT_THAT(grid.column("(Sb.číslo)"), ElementsAre("1", "2"));
    EXPECT_EQ(books.dod.row().dsfad, 3);
}

TEST_F(Entry, TheSummaryPrePostingListsTheTypesInCzechOrder)
{
    Buffer buffer = Buffer::of(books, "D");
    // Czech sorts Č right after C and takes CH as a letter behind H. Plain character codes would
    // put CH before DF and ČF last.
    for (const char* type : {"KF", "ČF", "CH", "DF", "CF"}) {
        buffer.rows.append({.drufa = type, .smefa = "D", .kodfa = type, .muc = true});
        buffer.lines.append({.ucet = 51800, .md = 1, .koddo = type});
    }
    const Dataset summary = summaryPrePosting(books, buffer);
    QStringList types;
    for (int row = 0; row < summary.size(); ++row)
        types << summary.at(row, u"DRUFA").toString();
    EXPECT_EQ(types.join(u','), "CF,ČF,DF,CH,KF");
}

TEST_F(Entry, TemplatesKeepAnInvoiceWithItsLines)
{
    enter(100, [](Fakturyr& row) { row.muc = true, row.ad2fa = "Nájem"; });
    // The name is kept as Byt; trying BYT as a new template is refused, so names are compared
    // without regard to case.
    openEntry().click("oprav").click("Uložit jako šablonu").menu("Přepsat zvolený vzor").type("Byt\n\n");
    user.click("Uložit jako šablonu").menu("Uložit jako nový vzor").type("BYT\n\n").ok("již existuje.");
    user.click("Uložit jako šablonu").menu("Uložit jako nový vzor").type("\n\n").ok("Zadejte název šablony.");
    user.press(Qt::Key_Escape).click("nová").click("Načíst").yes("šablonou Byt ?");
    EXPECT_EQ(user.value("Popis"), "Nájem");
    // Saving leads on to an empty new invoice, and this overwrites the template Byt with it under
    // a new name. The lines stored with the old template go too, which the count of do_vzory
    // shows.
    user.click("uložit").click("Uložit jako šablonu").menu("Přepsat zvolený vzor").type("Prázdná\n\n");
    EXPECT_THAT(user.entries("Podle šablony"), ElementsAre("Prázdná"));
    EXPECT_EQ(books.do_vzory.all().count(), 0);
    user.press(Qt::Key_Escape).click("konec").finish();
    store();
    // Account 51800 gets 100 from the first invoice and 100 from the one filled by the template,
    // so the template brought its lines along.
    EXPECT_EQ(balancesOf(books)[51800], 200);
}

TEST_F(Entry, RowsAreInsertedMarkedAndDeleted)
{
    openEntry("O").click("opis").ok("je prázdný").click("storno").ok("neobsahuje data");
    for (const int amount : {1, 2, 3})
        enter(amount, prePosted, "O");
    // Answering no inserts nothing; the row of 9 comes in through the next attempt, before the row
    // clicked.
    user.click("vlož").no("Vložit před");
    grid.click(1, "Popis").click("vlož").yes("Vložit před").fill("Částka", "9").click("Osv.").click("uložit");
    EXPECT_THAT(grid.column("Částka"), ElementsAre("1,00", "9,00", "2,00", "3,00"));

    user.click("ulož").menu("Uložit jen označené").yes("do sborníku").ok("Žádná faktura nevyhovuje zadání.");
    // Marking from row 2 to the end takes the rows of 2 and 3. Once they and the first row are
    // deleted, the row of 9 remains.
    grid.rightClick(2, "Vyber").menu("Označit odsud až do konce");
    EXPECT_THAT(grid.column("Vyber"), ElementsAre("NE", "NE", "ANO", "ANO"));
    user.click("vymaž").menu("Vymazat všechny označené").yes("OPRAVDU");
    grid.click(0, "Popis").click("vymaž").menu("Vymazat fakturu").yes("aktuální řádek");
    // Two texts are joined here: the amount 9,00 and the number 1. The remaining row has moved up
    // to the first number.
    EXPECT_EQ(grid.current("Částka") + grid.current("(Sb.číslo)"), "9,001");

    // The buffer is emptied after two questions, and a no to the second one leaves it as it was.
    user.click("storno").yes("Přejete").no("OPRAVDU").ok("nebyl vymazán");
    user.click("storno").yes("Přejete").yes("OPRAVDU").ok("byl vymazán").finish();
    EXPECT_EQ(books.fakturyr.all().count() + books.doklfr.all().count(), 0);
}

TEST_F(Entry, AnInsertedRowStartsAsANewOneAndNothingStoredKeepsTheList)
{
    enter(1);
    // The VAT period of a new invoice is noted first, to compare it with what an inserted one
    // offers.
    openEntry().click("nová");
    const QString vatPeriod = user.value("Odpočet DPH:");
    user.press(Qt::Key_Escape).click("vlož").yes("Vložit před");
    EXPECT_EQ(user.value("Odpočet DPH:"), vatPeriod);
    EXPECT_EQ(vatPeriod, "2012/03");
    user.press(Qt::Key_Escape);

    // No row is marked, so nothing is stored and the list stays open instead of closing as it does
    // after a storing.
    user.click("ulož").menu("Uložit jen označené").yes("do sborníku").ok("Žádná faktura nevyhovuje zadání.");
    EXPECT_EQ(user.title(), "DODAVATELÉ - Zadání faktur");
    EXPECT_FALSE(books.faktury.all().exists());
    user.click("konec").finish();
}

TEST_F(Entry, ARefusedRowIsShownAndTheBufferIsOneStations)
{
    enter(1, prePosted);
    // This edit goes straight to the table, past the check in saveInvoice, and leaves an amount of
    // 20 against a base of 2.
    books.fakturyd.edit(enter(2, prePosted), [](Fakturyr& row) { row.casfa = 20; });
    openEntry();
    EXPECT_NE(grid.background(1, "Popis"), grid.background(0, "Popis"));
    // Escape at the menu doesn't call the storing off: the rows are checked all the same, and the
    // cursor goes to the refused one.
    user.click("ulož").press(Qt::Key_Escape).ok("Chybně zadané daně !");
    EXPECT_EQ(grid.currentRow(), 1);

    // The first station's list is still open and holds the buffer, so the second is turned away.
    Workstation second(*this);
    EXPECT_THROW(openForEntry(second.books, Buffer::of(second.books, "D")), Refusal);
}

TEST_F(Entry, ARowChangedAfterTheCheckIsShownWhenTheStoreRefusesIt)
{
    enter(1, prePosted);
    const Fakturyr later = enter(2, prePosted);
    openEntry();
    grid.click(0, "Popis").click("ulož").press(Qt::Key_Escape);
    // The change falls between the list's check and the answer to its question, so the refusal has
    // to come from the storing itself. The sound first row isn't stored either.
    books.fakturyd.edit(later, [](Fakturyr& row) { row.casfa = 20; });
    user.yes("do sborníku").ok("Chybně zadané daně !");
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_FALSE(books.faktury.all().exists());
    user.click("konec").finish();
}

TEST_F(Entry, TheListPrintsItsRowsTheirPostingAndTheirDuplicates)
{
    addInvoice(books, {.smefa = "D", .cisfa = 55, .casfa = 10, .ad1fa = "Stará"});
    // Both rows share symbol 55 with the invoice in the register, which gives the duplicates'
    // print something to pair.
    enter(100, [](Fakturyr& row) { row.muc = true, row.cisfa = 55, row.ad1fa = "Papírny"; });
    enter(50, [](Fakturyr& row) { row.muc = true, row.cisfa = 55, row.ad1fa = "Tiskárna"; });
    EXPECT_THAT(openEntry().click("opis").yes("seznam").printed(), HasText("55 | Papírny"));
    enter(25, [](Fakturyr& row) { row.cizmfa = true, row.casmfa = 1, row.menafa = "EUR", row.kursfa = 25; });
    EXPECT_THAT(user.click("opis").yes("seznam").printed(), HasText("1,00 | EUR | 25,000 | 25,00"));
    // The sum is 100 + 50; the invoice of 25 was saved without a pre-posting and stays out.
    EXPECT_THAT(user.click("účty").yes("souhrnnou").printed(), HasText("Druh DF celkem | 150,00 | 150,00"));

    const QString pairs = user.click("var.s.").yes("duplicity").printed();
    EXPECT_THAT(pairs, HasText("Tiskárna | 50,00 | Sborník | 2012/03 | DF | 1 | Stará | 10,00"));
    EXPECT_EQ(pairs.count("Pořízení |"), 2);
}

TEST_F(Entry, TheBankPickerStoresCorrectionsAndChoosesOnlyOnEnter)
{
    Afm partner = books.afm.append({.fcis = 7, .fuct = "1/0100", .fuct3 = "3/0100"});
    QString chosen;
    user.start([&] { chosen = avfaktu(books, partner, "3/0100"); });
    // The boxes are captioned as on the partner's card, and the invoice's account has the cursor.
    EXPECT_TRUE(user.isAt("3. účet"));
    // Tab moves from the third account to the fourth, and leaving that box stores what was typed.
    // From the last button Tab goes round to the first box.
    user.type("\t4/0800\t\t\t");
    EXPECT_TRUE(user.isAt("konec"));
    user.type("\t");
    EXPECT_TRUE(user.isAt("Účet"));
    user.press(Qt::Key_Escape).finish();
    // Escape gives back the account the picker was called with, yet the correction already stored
    // remains.
    EXPECT_EQ(chosen, "3/0100");
    EXPECT_EQ(books.afm.row().fuct4, "4/0800");

    // Enter in a box stores it and chooses it.
    user.start([&] { chosen = avfaktu(books, partner, ""); });
    user.fill("4. účet", "4/0900").finish();
    EXPECT_EQ(chosen, "4/0900");
    EXPECT_EQ(books.afm.row().fuct4, "4/0900");
}

TEST_F(Entry, TheArchivePickerOffersOneSidesFilesOfThisCompany)
{
    // The company's own, another company's, and those left in the shared folder from before.
    for (const QString name : {"CIS/fd_3.CAB", "CIS/fd_2.CAB", "FIRMA2/fd_9.CAB", "fd_2.CAB", "FD_1.cab", "fo_1.CAB"}) {
        // The same name lies in the company's folder and in the shared one; it is offered once.
        // The prefix is matched without regard to case, so FD_1.cab belongs to the suppliers,
        // while fo_1.CAB doesn't.
        QDir().mkpath(QFileInfo(station.path("rec_ftp/" + name)).path());
        formats::writeBytes(station.path("rec_ftp/" + name), "x");
    }
    std::optional<QString> chosen;
    user.start([&] { chosen = vyber_cab(books, "fd_"); });
    EXPECT_THAT(user.entries("Vyberte soubor pořízených faktur"),
                ElementsAre("Zvolte import", "fd_2.CAB", "fd_3.CAB", "FD_1.cab"));
    user.choose("Vyberte soubor pořízených faktur", "fd_2").type("\n\n").finish();
    EXPECT_EQ(chosen, "fd_2.CAB");
}

} // namespace

} // namespace obrix::invoices
