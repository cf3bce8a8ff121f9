/*
 * Tests the invoice book from the choice of invoices to its printed and exported forms. One
 * fixture holds three customer invoices and a supplier's, whose amounts differ enough to show in
 * any total which invoices went in. Some tests call the rules directly with conditions or a list
 * of invoices, while others drive the form, which has to be opened by run before anything can be
 * chosen or printed. Journal lines are joined to an invoice through its id, so the fixture keeps
 * the first invoice as stored.
 */
#include "invoices/forms/invoice_book.h"
#include "invoices/rules/invoice_book.h"
#include "invoices/tests/entry_fixture.h"
#include "support/books/sample_year.h"

#include <QFile>

namespace obrix::invoices {

namespace {

using namespace test;
using test::HasText;
using testing::AllOf;
using testing::Not;

/// Three customer invoices of two types, one of them in euros, and a supplier's.
class InvoiceBook : public EntryTest {
public:
    InvoiceBook()
    {
        // A second customer type on an account of its own, so that grouping and choosing by type
        // have something to tell apart.
        books.drufakt.append({.drufa = "OX", .nazfa = "Export", .uctfa = 31500, .smefa = "O"});
        books.afm.append({.fcis = 7, .fna1 = "Alfa s.r.o.", .fobe = "Brno", .fpsc = 60200});
        // Of 1200,00 only 200,00 is still open. The base of 1000,00 and its VAT of 200,00 make up
        // the whole amount.
        first = addInvoice(books, {.sbofa = 1,
                                   .cisfa = 501,
                                   .casfa = 1200,
                                   .zbyfa = 200,
                                   .ad1fa = "Alfa",
                                   .ad2fa = "Servis",
                                   .uctfa = "19-2000/0100",
                                   .cfmfa = 7,
                                   .casfa2 = 1000,
                                   .danfa2 = 200});
        // The only invoice of February, and the only one in a foreign currency: 100 EUR at 25 make
        // the 2500,00. It names no partner, so it cannot be added to the sums of partner 7.
        addInvoice(books, {.obdfa = Period(201202),
                           .sbofa = 2,
                           .drufa = "OX",
                           .cisfa = 502,
                           .casfa = 2500,
                           .ad1fa = "Beta",
                           .anufa = 31500,
                           .casfa0 = 2500,
                           .cizmfa = true,
                           .menafa = "EUR",
                           .casmfa = 100,
                           .kursfa = 25});
        // Shares partner 7 with the first invoice, so their sums fall into one row: 1200 and 300
        // make 1500. It gets no journal lines.
        addInvoice(books, {.sbofa = 3, .cisfa = 503, .casfa = 300, .ad1fa = "Gama", .cfmfa = 7, .casfa0 = 300});
        // Must stay out of every customer report. If it slipped in, the total of 4000,00 would
        // become 4999,00.
        addInvoice(books, {.smefa = "D", .casfa = 999, .ad1fa = "Dodavatel"});
        // The first invoice's posting: its own line and VAT are left out, and so is a line of 1.00.
        for (const auto& [account, md, dal] :
             {std::tuple(31100, 1200, 0), {34320, 0, 200}, {60200, 0, 999}, {60400, 0, 1}})
            books.hlaknif.append({.obdobi = Period(201203),
                                  .ucet = account,
                                  .md = md,
                                  .dal = dal,
                                  .dtyp = "FO",
                                  .ddruh = "OF",
                                  .dobdobi = Period(201203),
                                  .dintcis = 1,
                                  .did = first.id});
    }
    // Needs the form to be open already, and leaves it open, so that several variants can be
    // printed in a row.
    QString print(const QString& variant) { return user.choose("Tvar sestavy", variant).click("tisk").printed(); }

    Faktury first;
};

TEST_F(InvoiceBook, SelectsByEachConditionAndSaysWhich)
{
    const Period march(201203);
    BookConditions none = BookConditions::initial(books, "O");
    // Works on a copy of the initial conditions, so no case inherits a restriction from the one
    // before.
    const auto with = [&](const std::function<void(BookConditions&)>& change) {
        BookConditions conditions = none;
        change(conditions);
        return conditions;
    };
    // Each case gives the conditions, the heading expected for them and the numbers of the
    // invoices found. A condition that is ticked but blank neither narrows the choice nor appears
    // in the heading.
    const std::tuple<BookConditions, const char*, const char*> cases[] = {
        {none, "ODB.F.", "1 2 3"},
        {with([](auto& c) { c.byType = c.byText = true, c.text = "  "; }), "ODB.F.", "1 2 3"},
        {with([&](auto& c) {
             // Equal bounds are written as one value with an equals sign, not as a range.
             c.periods = {true, march, march};
         }),
         "ODB.F. & OBDOBĺ=2012/03", "1 3"},
        {with([](auto& c) {
             c.numbers = {true, 2, 2}, c.byType = true, c.type = "OX";
         }),
         "ODB.F. & FAKT=OX & SB.Č.=2", "2"},
        {with([](auto& c) {
             // Both bounds are inclusive: the invoices of exactly 300,00 and 1200,00 stay in, and
             // only the one of 2500,00 drops out. The symbols 501 to 503 would admit all three.
             c.amounts = {true, 300, 1200}, c.symbols = {true, 501, 503};
         }),
         "ODB.F. & 300,00<=ČÁSTKA<=1200,00 & 501<=VARS<=503", "1 3"},
        {with([](auto& c) {
             c.dueDates = {true, QDate(2012, 2, 15), QDate(2012, 2, 15)};
         }),
         "ODB.F. & SPL=15.02.2012", "2"},
        {with([](auto& c) { c.byPartner = c.byText = true, c.partner = 7, c.text = " servis"; }),
         "ODB.F. & PART=7 & TEXT-servis", "1"},
        {with([](auto& c) { c.byAccount = true, c.account = "2000/"; }), "ODB.F. & ÚČET-2000/", "1"}};
    for (const auto& [conditions, napis, numbers] : cases) {
        // The text loses its leading space and matches without regard to case, so " servis" finds
        // "Servis". An account matches on any part, as "2000/" does within "19-2000/0100".
        const SelectedInvoices selected = selectInvoices(books, conditions);
        QStringList found;
        for (const Faktury& row : selected.rows)
            found.push_back(QString::number(row.sbofa));
        EXPECT_EQ(selected.napis, napis);
        EXPECT_EQ(found.join(' '), numbers) << napis;
    }
}

TEST_F(InvoiceBook, PrintsEachVariant)
{
    run("t0fakt('O')");
    // The total of 4000,00 is 1200 + 2500 + 300. Subtotals by type belong to the next variant
    // only.
    EXPECT_THAT(print("Sborník celkem"), AllOf(HasText("Sborník celkem v Kč: ODB.F."), HasText("Celkem | 4 000,00"),
                                               Not(HasText("Dodavatel")), Not(HasText("Druh OF celkem"))));
    EXPECT_THAT(print("Po druzích"), AllOf(HasText("Druh OF celkem | 1 500,00"), HasText("Druh OX celkem | 2 500,00")));
    // This variant asks a question before it prints. Answering yes adds the columns for the
    // separate rates, while the totals are the same after either answer.
    user.choose("Tvar sestavy", "V Kč bez DPH").click("tisk").yes("Vytisknout odděleně za obě sazby DPH?");
    EXPECT_THAT(user.printed(),
                AllOf(HasText("Celkem | 4 000,00 | 3 000,00 | 2 800,00 | 1 000,00"), HasText("Snížená | Základní")));
    user.choose("Tvar sestavy", "V Kč bez DPH").click("tisk").no("Vytisknout odděleně");
    EXPECT_THAT(user.printed(),
                AllOf(HasText("Celkem | 4 000,00 | 3 000,00 | 2 800,00 | 1 000,00"), Not(HasText("Snížená"))));
    // The rate is printed with three decimals: 100,00 at 25,000 gives 2500,00.
    EXPECT_THAT(print("V cizích měnách"), HasText("100,00 | EUR | 25,000 | 100,00 | 2 500,00"));
    // Partner 7 has 1500,00 invoiced and 500,00 still open, the 200 of the first invoice and the
    // 300 of the third. Beta's 2500,00 has no partner, so its row starts straight with the
    // amounts.
    EXPECT_THAT(print("Obrat a pohledávky"),
                AllOf(HasText("7 | Alfa s.r.o. | 60200 Brno | 1 500,00 | 300,00 | 1 000,00 | 1 000,00 | 500,00"),
                      HasText("Celkem | 4 000,00 | 2 800,00 | 1 000,00 | 1 000,00 | 3 000,00"),
                      HasText("\n2 500,00 | 2 500,00 | 2 500,00\n")));
    // Only the income line of 999,00 remains of the first invoice's posting. Gama has no journal
    // lines but still gets a row, which ends after its amount, so the total covers all three
    // invoices.
    EXPECT_THAT(print("Zaúčtování"),
                AllOf(HasText("Alfa | 15.03.2012 | 1 200,00 | 60200 | 999,00"), Not(HasText("60400")),
                      Not(HasText("34320")), HasText("Gama | 15.03.2012 | 300,00\n"),
                      HasText("Celkem | 4 000,00 | 999,00")));
    user.tick("Období:").click("tisk").printed();
    user.click("konec").finish();
}

// A postcode is kept as a number, so 01001 is stored as 1001 and must be padded to five digits
// again. A postcode of zero means none, and then the town has to start the address with neither
// zeros nor a gap before it.
TEST_F(InvoiceBook, PrintsTheTownOfAPartnerWithoutAPostcodeFromItsStartAndAPostcodeWithItsLeadingZero)
{
    books.afm.append({.fcis = 8, .fna1 = "Delta", .fobe = "Olomouc"});
    books.afm.append({.fcis = 9, .fna1 = "Epsilon", .fobe = "Žilina", .fpsc = 1001});
    addInvoice(books, {.sbofa = 5, .cisfa = 505, .casfa = 100, .ad1fa = "Delta", .cfmfa = 8, .casfa0 = 100});
    addInvoice(books, {.sbofa = 6, .cisfa = 506, .casfa = 100, .ad1fa = "Epsilon", .cfmfa = 9, .casfa0 = 100});
    run("t0fakt('O')");
    EXPECT_THAT(print("Obrat a pohledávky"),
                AllOf(HasText("| Delta | Olomouc | 100,00"), HasText("| 60200 Brno |"), HasText("| 01001 Žilina |")));
    user.click("konec").finish();
}

TEST_F(InvoiceBook, PrintsTheSelectionOfABrowse)
{
    // The heading and the invoices come from the caller, so the report totals the one row given,
    // 1200,00, and not the whole book.
    const QString printed =
        user.start([&] { printInvoiceList(books, "O", {first}, "Odběratelské faktury"); }).printed();
    EXPECT_THAT(printed, AllOf(HasText("Sborník celkem v Kč: Odběratelské faktury"), HasText("Celkem | 1 200,00")));
    user.finish();
    // An empty selection ends at once: nothing is printed and no message waits for an answer.
    user.start([&] { printInvoiceList(books, "O", {}, "Odběratelské faktury"); }).finish();
}

TEST_F(InvoiceBook, HeadsTheReportWithTheLayoutInTheLanguageOfTheInterface)
{
    // Only the name of the layout is translated. The description that the caller passes in is
    // printed as it came.
    station.txjazyk = 2;
    const QString printed = user.start([&] { printInvoiceList(books, "O", {first}, "ODB.F."); }).printed();
    EXPECT_THAT(printed, HasText("Register Total in CZK: ODB.F."));
    user.finish();
}

TEST_F(InvoiceBook, TakesTheSixDigitsOfADecemberNumber)
{
    // The number is the month followed by four digits, 12 and 0001. A box for five digits would
    // cut it and find nothing.
    addInvoice(books, {.obdfa = Period(201212), .sbofa = 120001, .casfa = 700, .ad1fa = "Prosinec"});
    run("t0fakt('O')").tick("Sborník.čísla:").fill("Sborník.čísla: od", "120001").fill("Sborník.čísla: do", "120001");
    EXPECT_THAT(print("Sborník celkem"), AllOf(HasText("SB.Č.=120001"), HasText("Prosinec"), Not(HasText("Alfa"))));
    user.click("konec").finish();
}

TEST_F(InvoiceBook, PicksTheTypeFromTheSidesTypes)
{
    // The box is named as its tick is captioned.
    const test::Target typeBox("Druh faktur", 1);
    run("t0fakt('O')").tick("Druh faktur:").click(typeBox);
    // F4 opens the list of types for the box.
    EXPECT_EQ(user.press(Qt::Key_F4).title(), "Druhy faktur");
    // The End key goes to the last type offered, and the typed line break takes it.
    user.press(Qt::Key_End).type("\n");
    EXPECT_EQ(user.value(typeBox), "OX");
    EXPECT_THAT(print("Sborník celkem"), AllOf(HasText("FAKT=OX"), HasText("Beta"), Not(HasText("Alfa"))));
    user.click("konec").finish();
}

// Czech sorts Č as a letter after C, and CH as one letter after H. A comparison by character codes
// would put CH before DF and ČF at the very end, so the grouping, the posting rows and the export
// are each checked for the same order.
TEST_F(InvoiceBook, ListsTheTypesInCzechOrder)
{
    std::vector<Faktury> invoices;
    for (const char* type : {"KF", "ČF", "CH", "DF", "CF"}) {
        invoices.push_back(addInvoice(books, {.obdfa = Period(201203), .sbofa = 10, .drufa = type, .casfa = 100}));
        // Each invoice needs a journal line, or the journal export would have no row for it.
        books.hlaknif.append({.obdobi = Period(201203), .ucet = 60200, .dal = 100, .did = invoices.back().id});
    }
    const auto typesIn = [](const Dataset& rows, const QString& field) {
        QStringList types;
        for (int row = 0; row < rows.size(); ++row)
            types << rows.at(row, field).toString();
        return types.join(u',');
    };
    QStringList byTypes;
    for (const Faktury& invoice : byType(invoices))
        byTypes << invoice.drufa;
    EXPECT_EQ(byTypes.join(u','), "CF,ČF,DF,CH,KF");
    EXPECT_EQ(typesIn(postingRows(books, invoices), "drufa"), "CF,ČF,DF,CH,KF");
    EXPECT_EQ(typesIn(bookExport(books, invoices, 6), "druh"), "CF,ČF,DF,CH,KF");
}

TEST_F(InvoiceBook, PostsOnlyTheChosenInvoices)
{
    const auto accountsOf = [&](const std::vector<Faktury>& invoices) {
        const Dataset rows = postingRows(books, invoices);
        QStringList shown;
        for (int row = 0; row < rows.size(); ++row)
            shown << rows.at(row, u"sbofa").toString() + u':' + rows.at(row, u"xucet").toString();
        return shown.join(u',');
    };
    const Faktury third = *books.faktury.find(Faktury::Sbofa == 3);
    // An invoice without journal lines still gives one row, with account 0.
    EXPECT_EQ(accountsOf({third}), "3:0");
    // The rows come out by book number, whatever the order in which the invoices were passed.
    EXPECT_EQ(accountsOf({third, first}), "1:60200,3:0");
    // The invoice stays on the account it was stored on when its type is given another.
    books.drufakt.where(Drufakt::Drufa == "OF").edit([](Drufakt& type) { type.uctfa = 31110; });
    // The line on 31100 is left out as the invoice's own. Were the account read from the type, now
    // 31110, that line would show up here as a counter-account.
    EXPECT_EQ(accountsOf({first}), "1:60200");

    // The journal export gives every line of each invoice beside the invoice's own fields.
    const Dataset exported = bookExport(books, {third, first}, 6);
    QStringList lines;
    for (int row = 0; row < exported.size(); ++row) {
        QStringList cells;
        for (const char* field : {"vars", "nazev1", "uc_obd", "ucet", "md", "dal"})
            cells << exported.at(row, QString(field)).toString();
        lines << cells.join(u' ');
    }
    EXPECT_EQ(lines.join(u','), "501 Alfa 2012/03 31100 1200,00 0,00,501 Alfa 2012/03 34320 0,00 200,00,"
                                "501 Alfa 2012/03 60200 0,00 999,00,501 Alfa 2012/03 60400 0,00 1,00");
}

TEST_F(InvoiceBook, ExportsTheSelection)
{
    const QString file = station.path("sbornik.xls");
    run("t0fakt('O')").tick("Sborník.čísla:").fill("Sborník.čísla: od", "3").choose("Tvar sestavy", "Zaúčtování");
    // Invoice 3 is selected but has no journal lines, so this export would be empty. It is refused
    // before a file is made.
    user.click("export").pick(file).ok("Žádná faktura neodpovídá Vaší podmínce.");
    EXPECT_FALSE(QFile::exists(file));
    // The same selection does give rows in another variant, which shows that the refusal came from
    // the journal and not from the condition.
    user.choose("Tvar sestavy", "Po druzích").click("export").pick(file).ok("Uloženo do souboru");
    EXPECT_TRUE(QFile::exists(file));
    // An account of the journal keeps its leading zero in the workbook.
    books.hlaknif.where(Hlaknif::Ucet == 60400).edit([](Hlaknif& line) { line.ucet = 4100; });
    // The file exists since the export before, so the form asks before it overwrites it.
    user.tick("Sborník.čísla:", false).choose("Tvar sestavy", "Zaúčtování").click("export").pick(file);
    user.yes("již existuje").ok("Uloženo do souboru").click("konec").finish();
    // The account is stored as the number 4100 and has to reach the workbook as the text 04100. A
    // numeric cell would lose the zero.
    EXPECT_EQ(test::rowsOfWorkbook(file).filter("|04100|").size(), 1);
}

} // namespace

} // namespace obrix::invoices
