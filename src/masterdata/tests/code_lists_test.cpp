/*
 * Runs the code list commands as a user would and compares the grids, the printed lists and the
 * stored records with what was typed. The commands are started by name through `addCommands`, the
 * keys follow the field order of the forms, and `finish` ends a run. Records are often read while
 * a form is still open, which shows that changes are stored at once. The statement hints are
 * tested on their own, without books or a window.
 */
#include "masterdata/commands.h"
#include "masterdata/forms/pickers.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/centres.h"
#include "masterdata/rules/currency.h"
#include "masterdata/rules/jobs.h"
#include "masterdata/rules/partners.h"
#include "masterdata/rules/statement_hints.h"
#include "support/ui/grid_user.h"

namespace obrix::masterdata {
namespace {

using test::HasText;
using testing::Not;

class CodeLists : public test::FormTest {
public:
    // Reads and fills the list that `user` has open, so it can be shared by tests of different
    // commands.
    test::GridUser grid{user};
};

TEST_F(CodeLists, CentresAreInsertedNamedAndPrinted)
{
    // 210 is entered before 100, yet the grid and the print must both show 100 first.
    user.run(addCommands, "pstr").click("vlož/hledej").enter("210").yes("Vložit položku s označením 210");
    user.enter("Sklad").click("vlož/hledej").enter("100").yes("100").enter("Správa");
    EXPECT_EQ(centreName(books, 210), "Sklad");
    EXPECT_EQ(grid.rows(), QStringList({"100|Správa", "210|Sklad"}));
    EXPECT_THAT(user.click("opis").printed(), HasText("100 | Správa\n210 | Sklad"));
    user.click("konec").finish();
}

TEST_F(CodeLists, JobFormStoresEachChangeAndLocksTheJob)
{
    books.afm.append({.fcis = 7, .fna1 = "Novostav", .fico = 25596641});
    user.run(addCommands, "pzak").click("vlož/hledej").enter("most").yes("MOST");
    user.enter("Oprava mostu").click("Režijní (rozpouštěné)").fill("Rozpouštět účty:", "501").enter("518");
    user.doubleClick("IČO:").click("vyber").shot("job");

    // Read while the form is still open: nothing was confirmed, so each field must have been
    // stored on its own. The partner is picked as number 7, but the job keeps his company number.
    const Uzakaz job = findJob(books, "MOST").value();
    EXPECT_EQ(std::tuple(job.znaz, job.ntyp, job.nuct1, job.nuct2, job.vtyp, job.ico),
              std::tuple("Oprava mostu", 2, 501, 518, 0, 25596641));
    test::Workstation second(*this);
    // The open form holds the lock on the job, so the other station is refused. After Escape this
    // would prove nothing.
    EXPECT_THROW(second.books.uzakaz.lockRecord(job.recno), Refusal);

    user.press(Qt::Key_Escape).shot("list");
    EXPECT_THAT(user.click("opis").printed(), HasText("MOST | Oprava mostu | 25596641"));
    user.click("konec").finish();
}

// Blanks in front are dropped and the letters made capital before the search. The second try must
// therefore find MOST; a single record shows that no " MOST" was added.
TEST_F(CodeLists, ACodeTypedAfterABlankIsTheCodeWithoutIt)
{
    user.run(addCommands, "pzak").click("vlož/hledej").enter(" most").yes("Vložit položku s označením MOST");
    user.press(Qt::Key_Escape).click("vlož/hledej").enter("  most").ok("Našel jsem.");
    EXPECT_EQ(books.uzakaz.all().rows().size(), 1U);
    EXPECT_TRUE(findJob(books, "MOST").has_value());
    user.click("konec").finish();
}

TEST_F(CodeLists, RatesKeepSixDecimals)
{
    user.run(addCommands, "pmeny").click("vlož/hledej").enter("aud").yes("AUD");
    user.enter("Austrálie").enter("1").enter("19,123456");
    EXPECT_THAT(user.click("opis").printed(), HasText("AUD | Austrálie | 1 | 19,123456"));
    user.click("konec").finish();

    std::optional<Meny> picked;
    // `picked` is assigned when the picker returns, so it is read only after `finish`.
    user.start([&] { picked = hledmeny(books); }).click("vyber").finish();
    EXPECT_EQ(picked.value().kurs, 19.123456_d);

    // A currency that another station removed meanwhile is not chosen, nor the one that took its place.
    books.meny.append({.mena = "USD", .mnozst = 1});
    user.start([&] { picked = hledmeny(books); });
    test::Workstation second(*this);
    second.books.meny.remove(second.books.meny.find(Meny::Mena == "AUD").value());
    user.click("vyber").finish();
    EXPECT_FALSE(picked);
}

// The conversions multiply by the rate and divide by the count: a negative rate would turn an amount's sign.
TEST_F(CodeLists, CurrencyListRefusesANegativeRateAndACountBelowOne)
{
    books.meny.append({.mena = "AUD", .zeme = "Austrálie", .mnozst = 1, .kurs = 15_d});
    // An empty `refusal` marks a value that is accepted. The limits differ: a rate of 0 passes and
    // -0,000001, one step below it at six decimals, does not, while for the count 0 is already
    // refused.
    const struct {
        const char* head;
        QString typed, refusal;
        int units;
        Decimal rate;
    } cases[] = {
        {"Množství", "0", unitsBelowOne, 1, 15_d},
        {"Množství", "-5", unitsBelowOne, 1, 15_d},
        {"Množství", "100", "", 100, 15_d},
        {"Kurs", "-0,000001", negativeRate, 1, 15_d},
        {"Kurs", "-19,5", negativeRate, 1, 15_d},
        {"Kurs", "0", "", 1, 0_d},
        {"Kurs", "9999,999999", "", 1, 9999.999999_d},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE((each.head + (": " + each.typed)).toStdString());
        // Each case starts from the same count and rate, or a value accepted earlier would spoil
        // the next comparison.
        books.meny.where(Meny::Mena == "AUD").edit([](Meny& currency) {
            currency.mnozst = 1;
            currency.kurs = 15_d;
        });
        user.run(addCommands, "pmeny");
        grid.fill(0, each.head, each.typed);
        if (each.refusal.isEmpty())
            user.click("konec").finish();
        else
            user.ok(each.refusal).press(Qt::Key_Escape).finish();
        // After a refusal and Escape the stored record must still hold the old values.
        const Meny stored = books.meny.find(Meny::Mena == "AUD").value();
        EXPECT_EQ(std::tuple(stored.mnozst, stored.kurs), std::tuple(each.units, each.rate));
    }
}

TEST_F(CodeLists, SyntheticAccountSwitchesCentresOn)
{
    // 13 is the synthetic account 013. The switch is kept there, so account 1301, which is 13 when
    // divided by 100, takes centres as well, and jobs remain off.
    user.run(addCommands, "psuct").click("vlož/hledej").enter("13").ok("Našel jsem.").click("oprava");
    EXPECT_EQ(user.value("Syntetický účet:"), "013");
    user.tick("Účtovat na střediska").click("konec");
    EXPECT_THAT(user.click("opis").printed(), HasText("013 Software\n01300 | Software | X"));
    user.click("konec").finish();
    EXPECT_TRUE(takesCentre(books, 1301));
    EXPECT_FALSE(takesJob(books, 1301));
}

TEST_F(CodeLists, AccountTakesItsOwnStatementRows)
{
    books.anucty.append({.aucet = 69701, .v1z = "D"});
    user.run(addCommands, "pauct").click("vlož/hledej").enter("69701").ok("Našel jsem.").click("oprava");
    // The account's own row can be entered only once its switch for the full form is ticked.
    EXPECT_FALSE(user.isEnabled("V1R"));
    user.tick("Výsledovka v plném rozsahu:").doubleClick("V1R").press(Qt::Key_Down).click("vyber").shot("statutory");
    // "x" is no sign and "r" no state, so the cursor has to stay in the field each time.
    user.page("Výsledovka a rozvaha A/B nast.").page("CFLOW A/B nast.").fill("ZCFLOW1", "x");
    EXPECT_TRUE(user.isAt("ZCFLOW1"));
    // The company's own cash flow knows no change state of its own: a blank state is the change.
    user.enter("m").enter("r");
    EXPECT_TRUE(user.isAt("SCFLOW1"));
    user.enter("p").press(Qt::Key_Return).click("konec").shot("list");
    // The colour marks the statement for which the account has its own row: the full form has one,
    // the abridged form none.
    EXPECT_TRUE(grid.background(grid.currentRow(), "Vysl.P").isValid());
    EXPECT_FALSE(grid.background(grid.currentRow(), "Vysl.Z").isValid());
    user.click("konec").finish();

    const Anucty account = findAccount(books, 69701).value();
    // The second row of the shipped statement was picked, hence index 1. The account began with
    // "D" but ends with "M", the default sign of 697.
    EXPECT_EQ(std::tuple(account.v1, account.v1r, account.v1z),
              std::tuple(true, statutoryIncomeStatement(StatementLayout::Full)[1].radek, "M"));
    // The sign keeps its small letter, because "m" and "M" mean different amounts; the state has
    // no such pair and becomes a capital.
    EXPECT_EQ(std::tuple(account.zcflow1, account.scflow1, account.mcflow1), std::tuple("m", "P", true));
}

// Most expected rows are taken from the shipped maps, so the test is about the wording, the sign
// and the choice of column. Account 429 shows M even in the abridged form, as the hint uses the
// sign of the full one.
TEST(StatementHints, TellTheShippedPlacement)
{
    using enum StatementLayout;
    EXPECT_EQ(incomeHint(601, Abridged), QString("Stand.nast.: %1/D").arg(incomeRange(601)->rad2));
    EXPECT_EQ(incomeHint(311, Full), "Stand.není nastaven");
    EXPECT_EQ(balanceHints(429, Abridged).first, QString("Stand.nast.: %1/M").arg(balanceRange(429)->rad2));
    EXPECT_EQ(balanceHints(81, Full).second, QString("Stand.nast.: %1/D").arg(balanceRange(81)->rad1k));
    EXPECT_EQ(cashFlowHints(211).first, "Stand.nast.: 1 / M / P / plus");
    EXPECT_EQ(cashFlowHints(999).second, "Stand.nast.: 0");
}

TEST_F(CodeLists, PartnerFormKeepsChangesAfterEscape)
{
    user.run(addCommands, "pafm").click("vlož/hledej").enter("15").yes("15");
    user.enter("Novostav").fill({"PSČ, obec:", 1}, "Brno").page("Další informace").page("Kontakty");
    user.page("Další bank.účty").page("Platby v CM").fill("Země příjemce:", "at").page("Kon.příjemci");
    // The button for the final recipients works only after they are allowed by the tick.
    EXPECT_FALSE(user.isEnabled("Koneční příjemci"));
    user.tick("Povolit konečné příjemce").click("Koneční příjemci").type("Sklad\nDílna\t").tick("Neaktivní");
    user.press(Qt::Key_Escape).shot("list").click("konec").finish();

    const Afm partner = findPartner(books, 15).value();
    // The country typed as "at" is stored in capitals, and the recipients share one text, a line
    // each.
    EXPECT_EQ(std::tuple(partner.fna1, partner.fobe, partner.pl_zemep, partner.kprijemci, partner.neakt),
              std::tuple("Novostav", "Brno", "AT", "Sklad\nDílna", true));
}

// A card only a little smaller than its list would leave a strip of the list's frame around it; a card much smaller
// keeps its own size.
TEST_F(CodeLists, ACardNearlyAsLargeAsItsListCoversIt)
{
    books.afm.append({.fcis = 15, .fna1 = "Novostav"});
    books.uzakaz.append({.zcis = "MOST", .znaz = "Oprava mostu"});
    for (const auto& [command, card, covers] :
         {std::tuple("pafm", "Oprava údajů o partnerovi", true), std::tuple("pzak", "Číselník zakázek", false)}) {
        user.run(addCommands, command);
        // The size of the list has to be taken before the card opens, as `window` then gives the
        // card.
        const QSize list = user.window().size();
        user.click("oprava");
        ASSERT_EQ(user.title(), card);
        const QSize shown = user.window().size();
        EXPECT_EQ(shown.width() >= list.width() && shown.height() >= list.height(), covers) << command;
        user.press(Qt::Key_Escape).click("konec").finish();
    }
}

TEST_F(CodeLists, PartnersArePrintedByRangeAndOrder)
{
    books.afm.append({.fcis = 1, .fna1 = "Zeman", .fuli = "Krátká 5", .fobe = "Brno", .fpsc = 60200, .fico = 123456});
    books.afm.append({.fcis = 2, .fna1 = "Čermák"});
    books.afm.append({.fcis = 3, .fna1 = "Adam"});
    user.run(addCommands, "pafm").click("opis");
    EXPECT_THAT(user.click("tisk").printed(), HasText("1 | Zeman | Krátká 5 | 00123456"));

    // The upper limit of 2 leaves out Adam, number 3. Ordered by name, Čermák comes before Zeman,
    // the reverse of their numbers.
    user.fill({"Číslo partnera:", 1}, "2").click("Zkrácená").click("Názvy");
    const QString list = user.click("tisk").printed();
    EXPECT_THAT(list, HasText("2 | Čermák\n1 | Zeman | Brno"));
    EXPECT_THAT(list, Not(HasText("Adam")));

    // A lower limit above the upper one pulls the upper one along, from 2 to 3, so the range never
    // runs backwards here.
    user.fill("Číslo partnera:", "3");
    EXPECT_EQ(user.value({"Číslo partnera:", 1}), "3");
    user.click("Konec").click("konec").finish();
}

TEST_F(CodeLists, LivePartnerComesBeforeADeletedOne)
{
    // The deleted record is added first, so a search that ignored deletion would meet it before
    // the live one. The count of 1 shows that it was neither revived nor a third one inserted.
    books.afm.remove(books.afm.append({.fcis = 15, .fna1 = "Starý"}));
    books.afm.append({.fcis = 15, .fna1 = "Nový"});
    user.run(addCommands, "pafm").click("vlož/hledej").enter("15").ok("Našel jsem.").click("konec").finish();
    EXPECT_EQ(books.afm.all().count(), 1);
}

} // namespace
} // namespace obrix::masterdata
