#include "invoices/rules/register_numbers.h"
#include "invoices/tests/entry_fixture.h"

namespace obrix::invoices {

namespace {

using namespace test;
using testing::ElementsAre;
using Storage = EntryTest;

template <class Row>
std::vector<int> numbersOf(const std::vector<Row>& rows)
{
    std::vector<int> numbers;
    for (const Row& row : rows)
        numbers.push_back(row.sbofa);
    return numbers;
}

TEST_F(Storage, MonthlyNumbersAreForecastAsTheyAreStored)
{
    configure([](Dod& company) {
        company.df_cis = 2;
        company.fd_obd = true;
    });
    addInvoice(books, {.sbofa = 399, .smefa = "D"});
    addInvoice(books, {.obdfa = Period(201202), .sbofa = 401, .smefa = "D"});
    addInvoice(books, {.obdfa = Period(201104), .sbofa = 402, .smefa = "D"});
    addInvoice(books, {.sbofa = 400, .smefa = "O"});
    enter(1);
    enter(2, [](Fakturyr& row) { row.obdfa = Period(201112); });
    enter(3, [&](Fakturyr& row) { takeType(row, type("ZD")); });
    enter(4, [](Fakturyr& row) { row.obdfa = Period(201205); });

    csbofa(books, Buffer::of(books, "D"));
    EXPECT_THAT(numbersOf(books.fakturyd.rows()), ElementsAre(400, 402, 301, 0));
    const auto stored = store();
    EXPECT_THAT(numbersOf(stored), ElementsAre(400, 402, 301));
    EXPECT_EQ(stored[1].obdfa, Period(201203));
    EXPECT_EQ(books.fakturyd.row().casfa, 4);
}

TEST_F(Storage, EachModeStartsItsMonthAndTheNextPeriodMayBeAllowed)
{
    const std::pair<int, int> cases[] = {{0, 1}, {2, 1201}, {3, 12001}, {4, 120001}};
    for (const auto& [mode, first] : cases) {
        configure([mode = mode](Dod& company) {
            company.of_cis = mode;
            company.dobdo = Period(201211);
            company.fo_obd = true;
        });
        books.faktury.zap();
        const auto december = [](Fakturyr& row) { row.obdfa = Period(201212); };
        enter(1, december, "O");
        enter(1, december, "O");
        EXPECT_THAT(numbersOf(store("O")), ElementsAre(first, first + 1)) << mode;
    }
    configure([](Dod& company) { company.dobdo = Period(201212); });
    EXPECT_FALSE(obd_ulozit(books, Buffer::of(books, "O"), {.obdfa = Period(201301)}));
}

TEST_F(Storage, FixedNumbersAreDrawnWithTheRowAndKept)
{
    configure([](Dod& company) {
        company.fix_dfcis = true;
        company.df_cis = 3;
    });
    Workstation second(*this);
    const Buffer theirs = Buffer::of(second.books, "D");
    const auto entering = openForEntry(second.books, theirs);
    Fakturyr first = enter(1);
    saveInvoice(second.books, theirs, {{.vyber = true, .obdfa = Period(201203), .drufa = "DF", .dddfa = "A1"}});
    saveInvoice(books, Buffer::of(books, "D"), {first});

    EXPECT_THAT(numbersOf(store("D", Storing::Marked)), ElementsAre(3002));
    EXPECT_EQ(enter(1).sbofa, 3003);
    EXPECT_THAT(numbersOf(store()), ElementsAre(3001, 3003));
    EXPECT_EQ(refusalOf([&] { saveInvoice(books, Buffer::of(books, "D"), {first}); }),
              "Fakturu mezitím uložil jiný uživatel.");
}

TEST_F(Storage, AFixedNumberThatTheRegisterHoldsIsDrawnAgain)
{
    configure([](Dod& company) { company.fix_dfcis = true; });
    addInvoice(books, {.sbofa = 1, .smefa = "D"});
    addInvoice(books, {.sbofa = 2, .smefa = "D"});
    // Rows received from another installation keep the numbers they were given there. The advance type has its own
    // series, in which 1 is still free.
    for (const auto& [type, number] : {std::pair{"DF", 1}, {"DF", 7}, {"ZD", 1}})
        books.fakturyd.append({.obdfa = Period(201203),
                               .sbofa = number,
                               .drufa = type,
                               .smefa = "D",
                               .zalohova = type == QString("ZD"),
                               .dddfa = "A1",
                               .kodfa = type + QString::number(number)});

    EXPECT_THAT(numbersOf(store()), ElementsAre(3, 7, 1));
    EXPECT_EQ(books.dod.row().dsfad, 4);
}

// A counter set back below what the fiscal year's register holds, in the settings or by merged branch books, does not
// give a number of its series twice. Another series' number, or one of last year, is no hindrance.
TEST_F(Storage, ARunningCounterPassesOverTheNumbersOfItsSeriesThatTheRegisterHolds)
{
    configure([](Dod& company) { company.dsfad = 5; });
    for (const int number : {5, 6})
        addInvoice(books, {.sbofa = number, .smefa = "D"});
    addInvoice(books, {.sbofa = 7, .drufa = "ZD", .smefa = "D", .zalohova = true});
    addInvoice(books, {.obdfa = Period(201112), .sbofa = 8, .smefa = "D"});
    addInvoice(books, {.sbofa = 1, .drufa = "ZD", .smefa = "D", .zalohova = true});
    enter(1);
    enter(2);
    enter(3, [&](Fakturyr& row) { takeType(row, type("ZD")); });

    csbofa(books, Buffer::of(books, "D"));
    EXPECT_THAT(numbersOf(books.fakturyd.rows()), ElementsAre(7, 8, 2));
    EXPECT_THAT(numbersOf(store()), ElementsAre(7, 8, 2));
    EXPECT_EQ(std::pair(books.dod.row().dsfad, type("ZD").cisfa), std::pair(9, 3));

    // Numbers given at entry pass over them too.
    configure([](Dod& company) {
        company.fix_dfcis = true;
        company.dsfad = 7;
    });
    EXPECT_EQ(enter(4).sbofa, 9);
}

// Counters of six digits: the number after which a counter could hold no next one ends its series.
TEST_F(Storage, ARunningSeriesEndsWithTheLastNumberThatItsCounterCanFollow)
{
    configure([](Dod& company) { company.dsfad = 999998; });
    changeType("ZD", [](Drufakt& type) { type.cisfa = 999999; });
    enter(1);
    EXPECT_THAT(numbersOf(store()), ElementsAre(999998));
    enter(2);
    EXPECT_EQ(refusalOf([&] { store(); }), "Číselná řada sborníkových čísel faktur je vyčerpána !");
    emptyBuffer(Buffer::of(books, "D"));
    enter(3, [&](Fakturyr& row) { takeType(row, type("ZD")); });
    EXPECT_EQ(refusalOf([&] { store(); }), "Číselná řada faktur druhu ZD je vyčerpána !");
    EXPECT_EQ(std::tuple(books.dod.row().dsfad, type("ZD").cisfa), std::tuple(999999, 999999));
    EXPECT_EQ(books.faktury.all().count(), 1);
}

TEST_F(Storage, TheRegisterRecordFollowsTheRow)
{
    changeType("ZD", [](Drufakt& type) { type.prefa = 51800; });
    enter(0);
    enter(2500, [](Fakturyr& row) {
        row.cizmfa = row.plcfa = true;
        row.casmfa = 100;
        row.kursfa = 25;
        row.cplfa = 1250;
        row.ddobdfa = Period(201204);
    });
    enter(300, [&](Fakturyr& row) {
        takeType(row, type("ZD"));
        row.anufa = 0;
        row.kursfa = 25;
        row.muc = true;
    });
    const auto stored = store();

    EXPECT_TRUE(stored[0].zrufa && !stored[0].zucfa && stored[0].ddobdfa.isEmpty());
    EXPECT_EQ(stored[0].duzpfa, station.datum);
    const Faktury& foreign = stored[1];
    EXPECT_EQ(std::tie(foreign.zbyfam, foreign.zbykfa, foreign.plcfa, foreign.cplfa, foreign.ddpriz, foreign.ddobdfa),
              std::tuple(100_d, 25_d, false, 1250_d, 1, Period(201204)));
    const Faktury& advance = stored[2];
    EXPECT_EQ(std::tie(advance.anufa, advance.zucfa, advance.dddfa, advance.casfa0, advance.kursfa),
              std::tuple(31400, true, QString(), 0_d, 0_d));
    EXPECT_EQ(journalOf(books), QStringList());
}

// The row was typed while the company was a VAT payer; another station has unticked it before the rows are stored.
// The store refuses the row and keeps it as typed.
TEST_F(Storage, ACompanyThatIsNoLongerAVatPayerRefusesTypedVatAndKeepsTheRow)
{
    enter(1210, [](Fakturyr& row) {
        row.casfa0 = 0;
        row.casfa2 = 1000;
        row.danfa2 = 210;
    });
    const Fakturyr typed = books.fakturyd.row();
    ASSERT_FALSE(typed.dddfa.isEmpty());
    test::Workstation other(*this);
    other.configure([](Dod& company) { company.ddph = false; });
    EXPECT_EQ(refusalOf([&] { store(); }), "Firma není plátcem DPH, daňový doklad nelze uložit.");
    EXPECT_EQ(books.faktury.all().count(), 0);
    EXPECT_EQ(VatSplit(books.fakturyd.row().vat()), VatSplit(typed.vat()));

    // Once this station knows it too, as after its next start, the row goes into the register without its VAT.
    station.cfdph = false;
    const auto stored = store();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(std::tie(stored[0].casfa, stored[0].dddfa, stored[0].casfa2, stored[0].danfa2),
              std::tuple(1210_d, QString(), 0_d, 0_d));
}

TEST_F(Storage, ReverseChargeRecordsGoWithTheInvoiceAndOrphansAreDropped)
{
    const Buffer buffer = Buffer::of(books, "D");
    BufferedInvoice invoice = loadInvoice(books, buffer, enter(1000, prePosted));
    invoice.row.dddfa = "AP";
    // A supply whose base is below half a crown is kept as whole numbers by its quantity alone.
    invoice.reverseCharge = {{1, 1000, 2}, {2, 0.40_d, 5}};
    invoice.row = saveInvoice(books, buffer, invoice);
    saveInvoice(books, buffer, loadInvoice(books, buffer, invoice.row));

    const Faktury stored = store().at(0);
    EXPECT_TRUE(stored.pdp_ano);
    EXPECT_EQ(posting::reverseChargeLinesOf(books.pdp_zaz, stored.id),
              posting::ReverseChargeLines({{1, 1000, 2}, {2, 0, 5}}));
    EXPECT_EQ(journalOf(books).size(), 2);
    EXPECT_EQ(books.doklfd.all().withDeleted().count() + books.pdp_fd.all().withDeleted().count(), 0);
}

TEST_F(Storage, ASavedRowKeepsItsCodeAndItsLinesAreReplaced)
{
    const Buffer buffer = Buffer::of(books, "D");
    BufferedInvoice invoice = loadInvoice(books, buffer, enter(1000, prePosted));
    const QString code = invoice.row.kodfa;
    invoice.row.casfa = invoice.row.casfa0 = 1200;
    invoice.lines = proposedLines(books, invoice.row);
    invoice.row.dddfa = "AP";
    invoice.reverseCharge = {{1, 1200, 2}};
    invoice.row = saveInvoice(books, buffer, invoice);
    // A payment run that listed the invoice finds it again by its code.
    EXPECT_EQ(invoice.row.kodfa, code);
    EXPECT_EQ(books.fakturyd.find(Fakturyr::Kodfa == code).value().casfa, 1200);
    EXPECT_EQ(books.doklfd.all().count(), 2);
    EXPECT_EQ(posting::reverseChargeLinesOf(books.pdp_fd, code), invoice.reverseCharge);

    invoice.row.dddfa = "A1";
    invoice.row.muc = invoice.row.zucfa = false;
    invoice.row = saveInvoice(books, buffer, invoice);
    EXPECT_EQ(invoice.row.kodfa, code);
    EXPECT_FALSE(invoice.row.pdp_ano);
    EXPECT_EQ(books.doklfd.all().count() + books.pdp_fd.all().count(), 0);

    // A code that a row copied in from elsewhere shares is not kept: the other row's lines stay its own.
    invoice.row.muc = invoice.row.zucfa = true;
    invoice.row = saveInvoice(books, buffer, invoice);
    books.fakturyd.append({.obdfa = Period(201203), .drufa = "DF", .smefa = "D", .kodfa = code});
    EXPECT_NE(saveInvoice(books, buffer, invoice).kodfa, code);
    EXPECT_EQ(books.doklfd.where(Doklfr::Koddo == code).count(), 2);
}

TEST_F(Storage, AFaultyRowIsNamedAndNothingIsStored)
{
    configure([](Dod& company) { company.dstr = company.dvstr = true; });
    books.syucty.all().edit([](Syucty& account) { account.sstred = account.sucet == 501; });
    const struct {
        std::function<void(Fakturyr&, Doklfr&)> spoil;
        QString message;
    } cases[] = {
        {[](Fakturyr& row, Doklfr&) { row.drufa = "OF"; }, "Chybný druh faktury OF."},
        {[](Fakturyr& row, Doklfr&) { row.dddfa = "B6"; }, "Chybný druh daňového dokladu B6."},
        {[](Fakturyr& row, Doklfr&) { row.danfa2 = 1.01_d; }, "Chybně zadané daně !"},
        {[](Fakturyr&, Doklfr& line) { line.ucet = 1399; }, "Neexistující účet 01399 ."},
        {[](Fakturyr&, Doklfr& line) { line.ucet = 50100; }, "Zadejte středisko !"},
        {[](Fakturyr&, Doklfr& line) { line.md += 0.40_d; }, "Rozdíl ve stranách MD-DAL 0,40 ."},
        // An amount changed in the list after its lines were confirmed.
        {[](Fakturyr& row, Doklfr&) { row.casfa = row.casfa0 = 120; }, "Chybně zaúčtováno       120"},
        // A pair from another installation brings the rate as it was there.
        {[](Fakturyr& row, Doklfr&) { row.cizmfa = true, row.menafa = "EUR", row.casmfa = 4, row.kursfa = -25; },
         "Kurs nesmí být záporný !"},
    };
    for (const auto& each : cases) {
        emptyBuffer(Buffer::of(books, "D"));
        enter(50, [](Fakturyr& row) { row.muc = true, row.danfa2 = 1; });
        books.fakturyd.edit(enter(100, prePosted), [&](Fakturyr& row) {
            books.doklfd.edit(*books.doklfd.all().last(), [&](Doklfr& line) { each.spoil(row, line); });
        });
        EXPECT_EQ(kontrola(books, Buffer::of(books, "D"), Storing::All).value().row, 2) << each.message.toStdString();
        EXPECT_EQ(refusalOf([&] { store(); }), each.message);
    }
    EXPECT_EQ(books.faktury.all().count() + books.hlaknif.all().count() + books.dod.row().dsfad, 0);
    EXPECT_EQ(books.fakturyd.all().count(), 2);
}

// A row without lines carries its account, centre and job on its head alone, and the payments that settle the invoice
// post on them: what another station removed after the row was typed is refused as the form would refuse it.
TEST_F(Storage, AHeadWhoseAccountCentreOrJobWasRemovedMeanwhileIsRefused)
{
    configure([](Dod& company) { company.dstr = company.dzak = company.str_fa = company.zak_fa = true; });
    const int kept = type("DF").uctfa / books.station.cfksu;
    books.syucty.all().edit([&](Syucty& account) { account.sstred = account.szakaz = account.sucet == kept; });
    const struct {
        std::function<void(Fakturyr&)> change;
        std::function<void()> remove;
        QString message;
    } cases[] = {
        {[](Fakturyr& row) { row.strfa = 7; }, [&] { books.str.where(Str::Scis == 7).remove(); },
         "Neexistující středisko   7 ."},
        {[](Fakturyr& row) { row.zakfa = "Z9"; }, [&] { books.uzakaz.where(Uzakaz::Zcis == "Z9").remove(); },
         "Neexistující nebo uzavřená zakázka Z9         ."},
        {[&](Fakturyr& row) { takeType(row, type("ZD")), row.anufa = 31499; },
         [&] { books.anucty.where(Anucty::Aucet == 31499).remove(); }, "Neexistující účet 31499 ."},
    };
    for (const auto& each : cases) {
        emptyBuffer(Buffer::of(books, "D"));
        books.str.append({.scis = 7, .snaz = "Dílna"});
        books.uzakaz.append({.zcis = "Z9"});
        books.anucty.append({.aucet = 31499, .anazev = "Zálohy jinde"});
        enter(100, each.change);
        each.remove();
        EXPECT_EQ(refusalOf([&] { store(); }), each.message);
    }
    EXPECT_EQ(books.faktury.all().count(), 0);
    // A row with lines is told the fault of the line that carries the centre, in the list's words.
    emptyBuffer(Buffer::of(books, "D"));
    books.str.append({.scis = 7, .snaz = "Dílna"});
    enter(100, [](Fakturyr& row) { row.muc = true, row.strfa = 7; });
    books.str.where(Str::Scis == 7).remove();
    EXPECT_EQ(refusalOf([&] { store(); }), "Zadejte středisko !");
    // A centre that the account takes none of goes with no line, and passes.
    emptyBuffer(Buffer::of(books, "D"));
    enter(100, [&](Fakturyr& row) { takeType(row, type("ZD")), row.strfa = 8; });
    EXPECT_EQ(store().size(), 1u);
}

// Where the company enters no centre or job on its invoices, the form neither shows nor checks those a row brings from
// a file, such as the codes of the program an import read: the row stores as it is, rather than being refused for
// what the user cannot mend.
TEST_F(Storage, AHeadCentreOrJobThatTheFormDoesNotTakeStores)
{
    configure([](Dod& company) { company.dstr = company.dzak = true; });
    books.syucty.all().edit([](Syucty& account) { account.sstred = account.szakaz = true; });
    enter(100, [](Fakturyr& row) { row.strfa = 12, row.zakfa = "CIZI"; });
    const auto stored = store();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(std::pair(stored[0].strfa, stored[0].zakfa.trimmed()), std::pair(12, QString("CIZI")));
}

TEST_F(Storage, AnAdvanceTakenOffTheReceivableAndLinesInAnImportsOrderAreStored)
{
    // The final invoice takes its advance off the receivable: its own first line carries the whole amount, a later
    // line on the same account the advance. The form saved it, so storing takes it too.
    const Buffer buffer = Buffer::of(books, "O");
    BufferedInvoice invoice = newInvoice(books, buffer, EntryDefaults::of(books, buffer));
    invoice.row.casfa = invoice.row.casfa0 = 12100;
    invoice.row.muc = invoice.row.zucfa = true;
    invoice.lines = proposedLines(books, invoice.row);
    invoice.lines.push_back({.ucet = 32400, .md = 2000});
    invoice.lines.push_back({.ucet = 31100, .dal = 2000});
    saveInvoice(books, buffer, invoice);

    EXPECT_EQ(kontrola(books, buffer, Storing::All), std::nullopt);
    // A type changed in the list leaves the lines on the account of the old one.
    books.drufakt.append({.drufa = "OX", .nazfa = "Služby", .uctfa = 31500, .smefa = "O"});
    books.fakturyr.all().edit([](Fakturyr& row) { row.drufa = "OX"; });
    EXPECT_EQ(kontrola(books, buffer, Storing::All).value().message, "Chybně zaúčtováno");
    books.fakturyr.all().edit([](Fakturyr& row) { row.drufa = "OF"; });

    // An import may give the receivable after the revenue.
    books.fakturyr.append({.obdfa = Period(201203),
                           .drufa = "OF",
                           .smefa = "O",
                           .casfa = 500,
                           .dddfa = invoice.row.dddfa,
                           .casfa0 = 500,
                           .kodfa = "IMPORT1",
                           .muc = true});
    books.doklfr.append({.ucet = 60200, .dal = 500, .koddo = "IMPORT1"});
    books.doklfr.append({.ucet = 31100, .md = 500, .koddo = "IMPORT1"});

    const auto stored = store("O");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Did == stored[0].id).count(), 4);
}

} // namespace

} // namespace obrix::invoices
