/*
 * Drives the forms that turn one entry into several cash rows: a document split into lines under a
 * header row, invoices paid in bulk, and a summary document made of items. The form tests type as
 * a user would, then compare stored rows, journal or printed paper with expected text. A line that
 * finds its invoice or account is posted and loses its remainder, while one that does not stays
 * open with its full amount. Where exact amounts or a query plan matter, the rules are called
 * directly.
 */
#include "cash/forms/split_form.h"
#include "cash/rules/bulk_payment.h"
#include "cash/rules/split_document.h"
#include "cash/tests/entry_fixture.h"
#include "framework/store/sql.h"
#include "framework/ui/control.h"

#include <QAbstractButton>

namespace obrix::cash {
namespace {

using test::HasText;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The base constructor turns pd_roz off and runs first, so turning it on here wins for the tests
// of the Rozepsaný kind.
class SplitEntry : public EntryTest {
public:
    SplitEntry()
    {
        configure([](Dod& company) { company.pd_roz = true; });
    }
};

TEST_F(SplitEntry, IsFinishedLaterWithoutChangingItsStoredLines)
{
    startEntry("Rozepsaný").fill("Výdej v Kč", "1000").click("doklad");
    EXPECT_THAT(user.paper.take(), HasText("Doklad není rozepsán"));
    user.click("rozepsat").choose("Typ", "Univ.").fill("Výdej", "900").fill("Zaúčtovat: účet", "99999");
    user.press(Qt::Key_Escape).click("OK").ok("Chybné číslo účtu: 99999.").enter("50100").click("OK");
    // The line covers 900,00 of 1000,00. Answering no keeps the header at its own amount, so it is
    // stored with -100,00 still to be split.
    user.click("konec").no("Opravit celkovou částku dokladu na -900,00 ?").click("uložit");
    leave();
    EXPECT_THAT(rows(), ElementsAre("1 R 1000,00 -1000,00 -100,00", "1 U 0,00 -900,00 0,00"));

    addInvoice(601, 100.40_d, {}, "D");
    const QString header = books.pokladna.row().id;
    // zadej_r reopens a stored header by its id and returns true while there is a remainder to
    // split. Once the lines cover it, the last call of this test returns false.
    user.start([&] { EXPECT_TRUE(zadej_r(books, header)); });
    EXPECT_EQ(user.value("Výdej"), "100,00");
    // Page Up goes back to the line stored earlier, which can be looked at but neither changed nor
    // deleted.
    user.press(Qt::Key_PageUp);
    EXPECT_FALSE(user.isEnabled("Výdej") || user.isEnabled("OK") || user.isEnabled("Vymazat aktuální řádek"));
    // The line pays 100,00, the whole remainder, on an invoice of 100,40. The difference is posted
    // as rounding, so the invoice is still settled: 100,40 - 0,40 = 100,00.
    grid.click(1).fill("Číslo dokladu (VS)", "601").fill("Výdej", "100").click("OK").click("uložit").finish();
    EXPECT_THAT(rows(), ElementsAre("1 R 1000,00 -1000,00 0,00", "1 U 0,00 -900,00 0,00", "1 F 0,00 -100,00 0,00"));
    EXPECT_EQ(books.pokladna.all().last()->dpor, 2);
    EXPECT_THAT(journal().mid(2),
                ElementsAre("2012/03 21100 DAL 100,00", "2012/03 32100 MD 100,40", "2012/03 54800 MD -0,40"));
    EXPECT_EQ(test::faultsOf(books), test::noFaults);

    user.start([&] { EXPECT_FALSE(zadej_r(books, header)); }).finish();
}

TEST_F(SplitEntry, TakesAPartnerTypedByItsCompanyNumber)
{
    books.afm.append({.fcis = 15, .fna1 = "Papírnictví", .fico = 12345678});
    startEntry("Rozepsaný").fill("Výdej v Kč", "900").click("rozepsat").choose("Typ", "Univ.").fill("Výdej", "900");
    user.fill("Partner", "12345678").fill("Zaúčtovat: účet", "50100").click("OK").click("konec").click("uložit");
    leave();
    EXPECT_EQ(books.pokladna.where(Pokladna::Typpo == "U").rows().at(0).cfmpo, 15);
}

// The post button is named by the kind of document, and the letter it underlines is the one that presses it.
TEST_F(SplitEntry, ThePostButtonShowsTheLetterThatPressesIt)
{
    const auto caption = [&](const QString& name) {
        return static_cast<QAbstractButton*>(user.control(name).widget())->text().trimmed();
    };
    startEntry();
    EXPECT_EQ(caption("faktury"), "&faktury");
    user.choose("Doklad", "Univerz.");
    EXPECT_EQ(caption("účtovat"), "ú&čtovat");
    user.choose("Doklad", "Rozepsaný");
    EXPECT_EQ(caption("rozepsat"), "&rozepsat");
    user.fill("Výdej v Kč", "1000").press(Qt::ALT | Qt::Key_R);
    EXPECT_EQ(user.title(), "POKLADNA - zadání souhrnného dokladu");
    // No line was entered, so the lines add up to 0,00 against 1000,00 in the header. Refusing the
    // correction returns to the entry form, where the next Escape drops the document.
    user.press(Qt::Key_Escape).no("Opravit celkovou částku dokladu na 0,00 ?");
    user.press(Qt::Key_Escape).yes("Zrušit tento pokladní doklad ?").finish();
}

TEST_F(SplitEntry, TakesItsAmountFromLinesThatPayNoInvoiceByMistake)
{
    addInvoice(501, 300);
    addInvoice(502, 50);
    // Symbol 501 brings in the 300,00 of its invoice. Typing 999 over it, a symbol no invoice has,
    // keeps the amount but must let go of the invoice, or the line would pay 501.
    startEntry("Rozepsaný").click("rozepsat").fill("Číslo dokladu (VS)", "501").fill("Číslo dokladu (VS)", "999");
    user.click("OK").fill("Číslo dokladu (VS)", "502").fill("Příjem", "48,5").click("OK");
    // The line of 7,00 is inserted and deleted again, so it must not count. The header, whose
    // amount was left untyped, takes 300,00 + 48,50 = 348,50 from the lines.
    user.press(Qt::Key_PageUp).click("Vložit řádek před aktuální").fill("Příjem", "7").click("OK");
    user.press(Qt::Key_PageUp).click("Vymazat aktuální řádek").click("uložit").click("uložit");
    EXPECT_THAT(rows(), ElementsAre("1 R 1000,00 348,50 0,00", "1 F 0,00 300,00 300,00", "1 F 0,00 48,50 48,50"));
    EXPECT_THAT(journal(), IsEmpty());
    leave();
}

// A line that is no tax document shows, greyed, the kind that its direction would start from.
TEST_F(SplitEntry, ShowsTheKindOfTheDirectionWhileTheVatIsGreyed)
{
    configure([](Dod& company) {
        company.def_ddn = "A4";
        company.def_ddp = "B1";
    });
    startEntry("Rozepsaný").fill("Příjem v Kč", "300").click("rozepsat");
    EXPECT_FALSE(user.isEnabled("Druh"));
    EXPECT_TRUE(user.value("Druh").startsWith("B1")) << user.value("Druh");
    user.choose("Typ", "Univ.").fill("Zaúčtovat: účet", "60200").click("OK").click("uložit").click("uložit");
    leave();
    EXPECT_EQ(books.pokladna.where(Pokladna::Typpo == "U").rows().at(0).dddpo, "");
}

TEST_F(SplitEntry, OffersNoTaxLineToACompanyThatIsNoVatPayer)
{
    configure([](Dod& company) { company.ddph = false; });
    // Choosing DPH finds no such entry and leaves Fakt. selected. One step down then reaches
    // Univ., so no tax entry lies between them.
    startEntry("Rozepsaný").fill("Výdej v Kč", "100").click("rozepsat").choose("Typ", "DPH");
    EXPECT_EQ(user.value("Typ"), "Fakt.");
    user.press(Qt::Key_Down);
    EXPECT_EQ(user.value("Typ"), "Univ.");
    user.fill("Zaúčtovat: účet", "50100").click("OK").click("uložit").click("uložit");
    leave();
    EXPECT_THAT(rows(), ElementsAre("1 R 1000,00 -100,00 0,00", "1 U 0,00 -100,00 0,00"));
}

// The lines are typed in CZK, as the header's amount is offered to them; a desk in EUR keeps each in EUR as well.
TEST_F(SplitEntry, KeepsTheLinesOfAForeignDeskInItsCurrencyAsWell)
{
    editDesk([](Pokl& row) {
        row.cizmpo = true;
        row.menapo = "EUR";
        row.zustmpo = 40;
    });
    const auto receipt = [](const Decimal& amount, int account = 0) {
        return Doklpr{.caspop = amount, .typpo = "U", .ucet = account};
    };
    const auto amounts = [&] {
        QStringList texts;
        for (const Pokladna& row : books.pokladna.rows())
            texts << QStringList{row.caspop.toString(2), row.caspopm.toString(2), row.zbypo.toString(2),
                                 row.zbypom.toString(2), row.kurspo.toString(3),  row.menapo}
                         .join(u' ');
        return texts;
    };
    // The header and its first two lines are stored under the same locks, which end with this
    // lambda, before the form opens and stores on its own.
    const Pokladna header = [&] {
        const auto locks = posting::zamkni_hkf(books, "PF");
        const Pokladna stored = vstpoklp(books,
                                         Pokladna{.hlav = true,
                                                  .obdpo = Period(201203),
                                                  .oznpo = "P1",
                                                  .typpo = "R",
                                                  .caspop = 50.25_d,
                                                  .caspopm = 2,
                                                  .kurspo = 25.125_d},
                                         locks);
        addLines(books, stored, {receipt(12.69_d, 60200), receipt(12.69_d)}, locks);
        return stored;
    }();
    // 12,69 / 25,125 is 0,505, stored as 0,51 EUR. Two such lines leave 50,25 - 25,38 = 24,87 CZK
    // and 2,00 - 1,02 = 0,98 EUR. The line without an account is not posted and keeps its
    // remainder.
    EXPECT_THAT(amounts(), ElementsAre("50,25 2,00 24,87 0,98 25,125 EUR", "12,69 0,51 0,00 0,00 25,125 EUR",
                                       "12,69 0,51 12,69 0,51 25,125 EUR"));
    EXPECT_THAT(journal(), ElementsAre("2012/03 21100 MD 12,69", "2012/03 60200 DAL 12,69"));

    // Three lines of 0,51 EUR leave 0,47 EUR of the header, whatever 12,18 CZK would be on its own.
    user.start([&] { EXPECT_TRUE(zadej_r(books, header.id)); });
    EXPECT_EQ(user.value("Příjem"), "24,87");
    user.choose("Typ", "Univ.").fill("Příjem", "12,69").click("OK");
    EXPECT_EQ(user.value("Příjem"), "12,18");
    user.choose("Typ", "Univ.").click("OK").click("uložit").finish();
    // On its own, 12,18 / 25,125 would give 0,48 EUR. The last line takes the remaining 0,47
    // instead, so that both remainders of the header reach zero together.
    EXPECT_THAT(amounts().mid(3), ElementsAre("12,69 0,51 12,69 0,51 25,125 EUR", "12,18 0,47 12,18 0,47 25,125 EUR"));
    const Pokladna covered = books.pokladna.read(header.recno);
    EXPECT_EQ(std::tuple(covered.zbypo, covered.zbypom, covered.zrupo), std::tuple(0, 0, true));
    // The desk moves by the header alone, 50,25 CZK and 2 EUR. The lines divide that amount and
    // must not be added again.
    EXPECT_EQ(std::tuple(desk().zustpo, desk().zustmpo), std::tuple(1050.25_d, 42));
}

using BulkEntry = EntryTest;

TEST_F(BulkEntry, StoresARowForEachInvoiceAndPairsThoseThatAgree)
{
    editDesk([](Pokl& row) { row.cispop = 20; });
    addInvoice(501, 1234.56_d);
    addInvoice(502, 500);
    addInvoice(503, 70);
    addInvoice(601, 70, {}, "D");
    books.afm.append({.fcis = 15, .fna1 = "Pekárna"});
    // An invoice may stand in the list once, so the second 501 is refused and the same row takes
    // 502 instead.
    startEntry().type("\n").press(Qt::Key_Down, 3).type("\n501\n\n\n501\n").ok("Faktura již byla zadaná !");
    user.enter("502").type("\n400\n503\n");
    // Row 2, counted from zero, changes from 503 to 601. The amount agrees, but that invoice is on
    // side D, so this receipt leaves the row open.
    grid.fill(2, "Č.faktury", "601").type("15\n\n").fill("Řidič", "Veselý").shot("lines").type("\n");
    EXPECT_EQ(user.value("Příjem v Kč"), "1 704,60");

    user.click("doklad");
    const QString voucher = user.paper.take();
    EXPECT_THAT(voucher, AllOf(HasText("| Příjmový doklad: 20 - 22            |"),
                               HasText("| Řidič: Veselý                                   Částka:     1 704,60 |"),
                               HasText("|      22 |       601 |         15 Pekárna              |        70,00 |")));
    station.cftpd = 2;
    user.click("doklad");
    EXPECT_THAT(user.paper.take(), AllOf(HasText("č. 20 - 22"), HasText("20 | 501 | Firma 501 | 1 234,60")));

    user.click("uložit");
    EXPECT_THAT(rows(),
                ElementsAre("20 F 1000,00 1234,60 0,00", "21 F 2234,60 400,00 400,00", "22 F 2634,60 70,00 70,00"));
    // The three rows share the first number, 20, in Cvupoh, which ties them to one voucher.
    EXPECT_EQ(books.pokladna.where(Pokladna::Cvupoh == 20 && Pokladna::Naz2po == "Veselý").count(), 3);
    // Only 501 is posted, as 502 got 400,00 of its 500,00. The payment of 1234,60 exceeds the
    // invoice by 0,04, which is booked as a negative cost.
    EXPECT_THAT(journal(),
                ElementsAre("2012/03 21100 MD 1234,60", "2012/03 31100 DAL 1234,56", "2012/03 54800 MD -0,04"));
    leave();
}

TEST_F(BulkEntry, WaitsWithPairingWhileTheBooksStandInTwoPeriods)
{
    // The payment equals its invoice, so nothing but the settings below can hold the pairing back.
    addInvoice(501, 100);
    configure([](Dod& company) {
        company.dneparovat = true;
        company.dobdo = Period(201204);
    });
    startEntry("Hromadná").type("501\n\n\n").press(Qt::Key_Escape).click("uložit");
    EXPECT_THAT(rows(), ElementsAre("1 F 1000,00 100,00 100,00"));
    leave();
}

TEST_F(BulkEntry, LeavesOpenThePaymentsThatASettingMissingKeepsFromTheirInvoices)
{
    // No account for the rounding, and none to carry a payment into the later month of its invoice.
    configure([](Dod& company) { company.ducz = 0; });
    editDesk([](Pokl& row) { row.stapop = 0; });
    // Only 502 can be paired: 501 needs the rounding account for its 0,04, and 503 belongs to the
    // following month.
    addInvoice(501, 1234.56_d);
    addInvoice(502, 500);
    addInvoice(503, 70, Period(201204));
    startEntry("Hromadná").type("501\n\n\n502\n\n\n503\n\n\n").press(Qt::Key_Escape).click("uložit");
    EXPECT_THAT(rows(),
                ElementsAre("1 F 1000,00 1234,60 1234,60", "2 F 2234,60 500,00 0,00", "3 F 2734,60 70,00 70,00"));
    EXPECT_THAT(journal(), ElementsAre("2012/03 21100 MD 500,00", "2012/03 31100 DAL 500,00"));
    EXPECT_EQ(books.plafa.count(), 1);
    leave();
}

TEST_F(BulkEntry, FindsTheOpenIssuedInvoiceOfASymbolThroughTheSymbolsIndex)
{
    // The plan must show a lookup by CISFA alone. A scan, or an index that starts from SMEFA,
    // could read many invoices that do not have the symbol.
    const QString plan = Sql("SELECT 1 FROM f").with("f", invoicesOfSymbol(books, 700)).plan();
    EXPECT_THAT(plan.toStdString(), AllOf(HasSubstr("(CISFA=?)"), Not(HasSubstr("SMEFA")), Not(HasSubstr("SCAN"))));

    // The wanted invoice stands behind one of the other side and a closed one, and ahead of a
    // second open one, so the search has to skip two and stop at the first that fits.
    addInvoice(700, 10, {}, "D");
    books.faktury.edit(addInvoice(700, 20), [](Faktury& row) { row.zrufa = true; });
    const Faktury open = addInvoice(700, 30);
    addInvoice(700, 40);
    books.faktury.edit(addInvoice(701, 50), [](Faktury& row) { row.zrufa = true; });
    addInvoice(702, 60, {}, "D");
    const struct {
        qint64 symbol;
        std::optional<RecordNumber> found;
    } cases[] = {{700, open.recno}, {701, std::nullopt}, {702, std::nullopt}, {703, std::nullopt}};
    for (const auto& [symbol, found] : cases) {
        const auto invoice = openIssuedInvoice(books, symbol);
        EXPECT_EQ(invoice ? std::optional(invoice->recno) : std::nullopt, found) << symbol;
    }
}

using SummaryEntry = EntryTest;

TEST_F(SummaryEntry, StoresARowForEachItemAndPostsThoseWithAnAccount)
{
    books.afm.append({.fcis = 15, .fna1 = "Papírnictví", .fico = 12345678});
    startEntry("Souhnný").enter("100").click("uložit");
    EXPECT_THAT(rows(), IsEmpty());

    user.click("rozepsat").type("\n120\n12345678\n\n8\n\n\n\n50100\n");
    EXPECT_EQ(user.value("Partner"), "15");
    // With A5 the tax comes on top and goes to both sides of 34320: 20 % of 200,00 is 40,00, and
    // the full 200,00 is the cost. In the first item the tax is contained in the price: 120,00 =
    // 100,00 + 20,00.
    user.type("\n200\n\nSlužba z EU\n\n").choose("Druh", "A5").type("\n\n\n\n\n");
    // Account 0 lets an item be stored without posting, so the third row keeps -50,00 as its
    // remainder.
    user.choose("Typ", "Univ.").enter("50").fill("Zaúčtovat: účet", "0").press(Qt::Key_Escape).type("\n");
    user.fill("Pracovník", "Malá").shot("items").click("Ukončit").click("doklad");
    EXPECT_THAT(user.paper.take(),
                AllOf(HasText("| Výdajový doklad: 1 - 3              |"),
                      HasText("|       1|Papírnictví        |50100    |      120,00 | 20% |     20,00 |"),
                      HasText("|       3|Papírnictví        |0        |       50,00 |     |      0,00 |")));
    station.cftvd = 3;
    user.click("doklad");
    EXPECT_THAT(user.paper.take(), HasText("1 | 8 | Papírnictví | 50100 | 20 | 20,00 | 120,00"));

    user.click("uložit");
    EXPECT_THAT(rows(), ElementsAre("1 D 1000,00 -120,00 0,00", "2 D 880,00 -200,00 0,00", "3 U 680,00 -50,00 -50,00"));
    EXPECT_EQ(books.pokladna.where(Pokladna::Cvupoh == 1 && Pokladna::Naz2po == "Malá").count(), 3);
    EXPECT_THAT(journal(), ElementsAre("2012/03 21100 DAL 120,00", "2012/03 34320 MD 20,00", "2012/03 50100 MD 100,00",
                                       "2012/03 21100 DAL 200,00", "2012/03 34320 DAL 40,00", "2012/03 34320 MD 40,00",
                                       "2012/03 50100 MD 200,00"));
    leave();
}

TEST_F(SummaryEntry, RefusesAnItemWhoseAccountTheChartLacks)
{
    // The account box keeps the number typed when its picker is left without a choice.
    startEntry("Souhnný").click("rozepsat").choose("Typ", "Univ.").enter("50");
    // Neither OK nor Ukončit checks the account here, unlike OK in the line form of a split
    // document. The check comes with the save and stops it before a row is written.
    user.fill("Zaúčtovat: účet", "99999").press(Qt::Key_Escape).click("OK").click("Ukončit");
    user.click("uložit").ok("Chybné číslo účtu: 99999.");
    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_THAT(journal(), IsEmpty());

    // The item outlives the refusal, so only its account is typed again and the 50,00 are stored
    // as first entered.
    user.click("rozepsat").fill("Zaúčtovat: účet", "50100").click("OK").click("Ukončit").click("uložit");
    EXPECT_THAT(rows(), ElementsAre("1 U 1000,00 -50,00 0,00"));
    EXPECT_THAT(journal(), ElementsAre("2012/03 21100 DAL 50,00", "2012/03 50100 MD 50,00"));
    leave();
}

} // namespace
} // namespace obrix::cash
