/*
 * Tests two dialogs that return an optional answer, and the caption of reports. Each dialog is
 * started through the fixture's user, which lets the test press keys while it is open; the answer
 * is read after finish. Leaving without a valid choice must give an empty optional, even where an
 * earlier run had filled it.
 */
#include "posting/forms/closing_form.h"
#include "posting/forms/partial_amount_form.h"
#include "posting/forms/report_conditions.h"
#include "posting/tests/form_fixture.h"

namespace obrix::posting {
namespace {

using testing::ElementsAre;

TEST_F(PostingForms, ThePartialAmountKeepsBothCurrenciesInStep)
{
    // The remainder of -60 EUR stands for -1500, which makes a rate of 25.
    PartialAmount part{true, "EUR", -100, -1500, -60, -1500};
    std::optional<PartialAmount> answer;
    const auto ask = [&]() -> test::User& {
        // The dialog reads part by reference, so the changes made between the calls reach the next
        // one.
        return user.start([&] { answer = askPartialAmount(books, "Částečné zaúčtování", part); });
    };
    ask().press(Qt::Key_Return);
    EXPECT_EQ(user.value("Odúčtovat"), "-60,00");
    user.enter("-30").shot("partial");
    // -30 at the rate of 25 is -750.
    EXPECT_EQ(user.value("Zadejte částku, která se má odúčtovat"), "-750,00");
    user.enter("-20").click("uložit").finish();
    // The -60 less the -20 typed last leaves -40, and -40 at 25 is -1000.
    EXPECT_EQ(answer->amount, -1000);
    EXPECT_EQ(answer->currencyAmount, -40);

    // A currency remainder of 0 gives no rate to convert by, so the -7 must survive the 0 entered
    // after it.
    part.currencyRemainder = 0;
    ask().enter("-7").enter("0").click("uložit").finish();
    EXPECT_EQ(answer->amount, -7);

    part.isForeign = false;
    // An amount of 0 counts as no answer and clears the one left from the run before.
    ask().enter("0").click("uložit").finish();
    EXPECT_FALSE(answer);
}

TEST_F(PostingForms, AReportCaptionNamesTheFiscalYearInTheInterfaceLanguage)
{
    EXPECT_EQ(withFiscalYear(station, "Hlavní kniha"), "Hlavní kniha - hosp.rok 2012/01 - 2012/12");
    station.txjazyk = 2;
    EXPECT_EQ(withFiscalYear(station, "Hlavní kniha"), "General Ledger - Bus.Year 2012/01 - 2012/12");
}

TEST_F(PostingForms, TheClosingDialogTicksOnlyWhatMayBeClosed)
{
    configure([](Dod& company) { company.dpokl_por = true; });
    // Desk P1 posts in 2012/03 and E1 already in 2012/04, while entry stands at 2012/04 for both.
    // P1 can therefore be closed for posting and E1 for entry.
    books.pokl.all().edit([](Pokl& desk) {
        desk.obdjp = Period(desk.drupo == "E1" ? 201204 : 201203);
        desk.obdjp_por = Period(201204);
    });
    std::optional<ClosingChoice> choice;
    // Clicks both boxes of both desks, whether allowed or not, so the codes returned show which
    // boxes took the tick. The column number tells apart the two columns headed alike.
    const auto tickAll = [&](const char* button) {
        user.start([&] { choice = askClosing(books, Book::Cash, Period(201203)); });
        for (const int row : {0, 1})
            for (const int column : {0, 1})
                grid.click(row, {"Uzavřít", column});
        user.shot("closing").click(button).finish();
    };
    tickAll("Uzavřít pro účtování");
    EXPECT_FALSE(choice->isForEntry);
    EXPECT_THAT(choice->codes, ElementsAre("P1"));
    tickAll("Uzavřít pro pořizování");
    EXPECT_TRUE(choice->isForEntry);
    EXPECT_THAT(choice->codes, ElementsAre("E1"));

    books.drufakt.where(Drufakt::Drufa == "DF").edit([](Drufakt& type) { type.obdjf = Period(); });
    configure([](Dod& company) { company.dobdd = Period(201203); });
    user.start([&] { choice = askClosing(books, Book::Suppliers, Period(201203)); });
    EXPECT_THAT(grid.column("DR"), ElementsAre("DF"));
    EXPECT_THAT(grid.column("Účetní obd."), ElementsAre("2012/03")) << "a type without a period follows the book";
    // The suppliers' book has a single column to tick, as it has no closing for entry here.
    EXPECT_THAT(grid.heads(), ElementsAre("DR", "Název", "Účet", "Účetní obd.", "Uzavřít"));
    EXPECT_FALSE(user.isEnabled("Uzavřít pro pořizování"));
    user.press(Qt::Key_Escape).finish();
    EXPECT_FALSE(choice);
}

} // namespace
} // namespace obrix::posting
