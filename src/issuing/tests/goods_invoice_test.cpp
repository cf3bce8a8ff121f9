/*
 * Drives the form of the goods invoice by keys, clicks and fills, then reads the books to see what
 * was stored; a few tests call the rules for kinds, totals and printing directly. Storing passes a
 * question and, unless the settings switch it off, a pre-posting, and several tests change the
 * books from a second workstation at one of these two points. A refused store must leave the books
 * and the number counter as they were and bring the form back with its rows. Figures are compared
 * on the screen, on paper and in the books, which round differently.
 */
#include "issuing/rules/copy_codec.h"
#include "issuing/rules/goods_invoice.h"
#include "issuing/rules/invoice_print.h"
#include "issuing/tests/issuing_fixture.h"

#include "framework/store/store.h"
#include "framework/ui/control.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace obrix::issuing {

namespace {

// The tests share the fixture's user, grid and books. While the price-list picker is on top, the
// grid's calls reach the picker's rows, and once it closes they reach the invoice again, so the
// same call can mean either window.
class GoodsInvoice : public IssuingTest {
public:
    // Hands back the user so that the first steps can be chained to the opening.
    test::User& open() { return run("tifakt"); }
};

TEST_F(GoodsInvoice, IsComposedFromThePriceListAndStoredWithItsPosting)
{
    open();
    grid.doubleClick(0, "Název zboží nebo služby");
    user.press(Qt::Key_Return);
    EXPECT_EQ(grid.cell(0, "Název zboží nebo služby"), "Prkno");
    EXPECT_EQ(grid.currentHead(), "Množství");
    user.enter("3");
    grid.fill(1, "Název zboží nebo služby", "Montáž");
    grid.fill(1, "Cena/jm", "250,40");
    // A rate of 15 % is not one the company charges, so typing it does not hold and the cell shows
    // 20. A rate that arrives from the price list is treated otherwise: it stays in the row until
    // the store refuses it.
    grid.fill(1, "%", "15");
    EXPECT_EQ(grid.cell(1, "%"), "20");
    grid.fill(1, "%", "14");
    // The screen works out each row to the haléř: 3 × 33,35 = 100,05 gives 120,06 with VAT, and
    // 250,40 at 14 % gives 285,46, together 405,52.
    EXPECT_EQ(user.value("Celkem bez DPH:"), "350,45");
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "405,52");
    user.page("Hlavní").fill("Odběratel:", "1001").shot("goods invoice");
    const QString printed = user.click(" tisk").printed().replace(QChar::Nbsp, ' ');
    // The print takes VAT by rate and brings it up to ten haléřů: 20,01 becomes 20,10 and 35,056
    // becomes 35,10. The sum is then 405,65, and 0,35 of rounding makes the 406,00 to pay, which
    // is also what the books keep.
    for (const char* part : {"Truhlářství Šťastný", "20 | 100,05 | 20,10 | 120,15", "14 | 250,40 | 35,10 | 285,50",
                             "Zaokrouhlení: | 0,35", "Celkem k úhradě: | 406,00 Kč"})
        EXPECT_TRUE(printed.contains(part)) << part << "\n" << printed.toStdString();
    EXPECT_EQ(user.paper.layouts.back(), "tifaktw");
    user.page("Další (důvod)").shot("further");
    user.click("uložit").yes("Přejete si tento doklad uložit ?");
    user.click("Zaúčtovat").press(Qt::CTRL | Qt::Key_Return);
    user.press(Qt::Key_Escape).finish();

    const Fakturyr row = books.fakturyr.row();
    EXPECT_EQ(row.casfa, 406);
    EXPECT_EQ(row.ad1fa, "Truhlářství Šťastný");
    EXPECT_EQ(row.datfa, row.prifa.addDays(10));
    EXPECT_TRUE(row.muc);
    EXPECT_EQ(books.doklfr.all().count(), 5);
    // The invoice took 212001, so the settings now hold the number for the next one.
    EXPECT_EQ(books.dodf.row().dfak, 212002);
}

TEST_F(GoodsInvoice, IsIssuedByKeysAlone)
{
    // With uctfakt off the store asks its one question and shows no pre-posting, so no answer to
    // one follows below.
    books.dodf.edit([](Dodf& settings) { settings.uctfakt = false; });
    open();
    // The bound keeps the loop finite if Tab never reaches the grid; the assertion after it then
    // stops the test before keys go to the wrong box.
    for (int tab = 0; tab < 20 && !grid.hasFocus(); ++tab)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(grid.hasFocus());
    // The rate fills its box; the Enter after it ends the row, not a cell of the next one.
    user.type("Montáž\n\n\n250,40\n14\n");
    // The quantity was passed over empty, and the row still counts one piece: 250,40 × 1,14 =
    // 285,456, shown as 285,46.
    EXPECT_EQ(grid.cell(0, "Částka v Kč"), "285,46");
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentHead(), "Název zboží nebo služby");
    user.press(Qt::CTRL | Qt::Key_Tab).shot("keys");
    user.press(Qt::Key_F2).yes("Přejete si tento doklad uložit ?");
    user.press(Qt::Key_Escape).finish();
    // The whole crowns come from the VAT already brought up to ten haléřů: 250,40 + 35,10 =
    // 285,50, which goes up to 286. The 285,46 of the row would have given 285.
    EXPECT_EQ(books.fakturyr.row().casfa, 286);
}

TEST_F(GoodsInvoice, AnAmountTypedOnAnAdvanceRowBecomesItsPriceAndIsStored)
{
    books.dodf.edit([](Dodf& settings) { settings.uctfakt = false; });
    open();
    grid.fill(0, "Název zboží nebo služby", "Skříň");
    grid.fill(0, "Cena/jm", "5000");
    grid.fill(0, "%", "20");
    grid.fill(1, "Název zboží nebo služby", "Záloha");
    // A double click in this column turns the row into an advance, and it has to come before the
    // amount is typed, since it is on such a row that the amount sets the price.
    grid.doubleClick(1, "Z");
    grid.fill(1, "%", "20");
    grid.fill(1, "Částka v Kč", "-1200");
    // The price is worked back from the amount: -1 200 / 1,20 = -1 000. With the 6 000 of the
    // first row the total is 4 800.
    EXPECT_EQ(grid.cell(1, "Cena/jm"), "-1 000,00");
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "4 800,00");
    // An amount that no price gives to the haléř is shown as the price gives it.
    grid.fill(1, "Částka v Kč", "-1000");
    // Dividing -1 000 by 1,20 leaves -833,33 after rounding, and -833,33 × 1,20 = -999,996 comes
    // back to -1 000,00, so price and amount still agree on the screen.
    EXPECT_EQ(grid.cell(1, "Cena/jm"), "-833,33");
    EXPECT_EQ(grid.cell(1, "Částka v Kč"), "-1 000,00");
    grid.fill(1, "Částka v Kč", "-1200");
    const QString printed = user.click(" tisk").printed().replace(QChar::Nbsp, ' ');
    EXPECT_TRUE(printed.contains("Celkem k úhradě: | 4 800,00 Kč")) << printed.toStdString();
    user.click("uložit").yes("Přejete si tento doklad uložit ?").press(Qt::Key_Escape).finish();
    EXPECT_EQ(books.fakturyr.row().casfa, 4800);
    // VAT is taken from the base after the advance: 5 000 - 1 000 = 4 000, and 20 % of that is
    // 800.
    EXPECT_EQ(books.fakturyr.row().danfa2, 800);
    EXPECT_EQ(books.opisy.row().ocastka, 4800);
}

TEST_F(GoodsInvoice, StoringWithoutADateOrAtARateTheCompanyDoesNotChargeGoesBackToIt)
{
    // A rate that the company charged once, as an older price list or copy holds it.
    books.ccenik.where(Ccenik::Ccis == 1).edit([](Ccenik& item) { item.csaz = 15; });
    open();
    grid.doubleClick(0, "Název zboží nebo služby");
    user.press(Qt::Key_Return);
    EXPECT_EQ(grid.cell(0, "%"), "15");
    // The refusals come one at a time, the missing tax date first, then the missing date of
    // sending, then the rate. Each of them moves the cursor to the box or cell to be mended, so
    // every round fills one and tries the store again.
    user.fill("DUZP:", "").click("uložit").ok("Zadejte datum zdanitelného plnění.");
    EXPECT_TRUE(user.isAt("DUZP:"));
    user.fill("DUZP:", "15.03.2012").fill("Odeslání:", "").click("uložit").ok("Zadejte datum odeslání.");
    EXPECT_TRUE(user.isAt("Odeslání:"));
    user.fill("Odeslání:", "15.03.2012").click("uložit").ok("Řádek 1 má sazbu DPH 15 %, kterou firma neuplatňuje.");
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.currentHead(), "%");
    user.press(Qt::Key_Escape).yes("stornovat").finish();
    // Three refused stores and a cancelled form have left no copy of the document behind.
    EXPECT_FALSE(books.opisy.all().exists());
}

// Another station deletes the settings' centre from the list while the form is open: the invoice is refused before its
// posting confirmation shows that centre, and the form comes back with what was typed.
TEST_F(GoodsInvoice, ACentreGoneFromTheListIsRefusedBeforeThePostingConfirmation)
{
    books.dod.edit([](Dod& company) { company.dstr = true; });
    books.str.append({.scis = 12, .snaz = "Pila"});
    // The centre comes from the settings, not from anything typed in the form, which is why the
    // user can meet a refusal about a number never entered.
    books.dodf.edit([](Dodf& settings) { settings.dstf = 12; });
    open();
    grid.fill(0, "Název zboží nebo služby", "Dub");
    grid.fill(0, "Cena/jm", "100");
    // The workstation is a temporary and is gone at the end of the statement, so the change is
    // made and the other station closed before the store begins.
    test::Workstation(*this).books.str.all().remove();
    user.click("uložit").yes("Přejete si tento doklad uložit ?").ok("Neexistující středisko  12 .");
    EXPECT_EQ(grid.cell(0, "Název zboží nebo služby"), "Dub");
    EXPECT_FALSE(books.opisy.all().exists());
    EXPECT_FALSE(books.fakturyr.all().exists());
    user.press(Qt::Key_Escape).yes("stornovat").finish();
}

TEST_F(GoodsInvoice, TheTotalsShowAnAmountOfThirteenDigitsWhole)
{
    open();
    grid.fill(0, "Název zboží nebo služby", "Dům");
    grid.fill(0, "Množství", "999999");
    grid.fill(0, "Cena/jm", "9999999,99");
    // At 0 % both totals are the same figure, so one expected text serves the two boxes: 999 999 ×
    // 9 999 999,99 = 9 999 989 990 000,01.
    grid.fill(0, "%", "0");
    for (const char* total : {"Celkem bez DPH:", "Celkem včetně DPH:"}) {
        const auto& box = *qobject_cast<QLineEdit*>(user.control(total).widget());
        const QString text = user.value(total);
        EXPECT_EQ(text, "9 999 989 990 000,01");
        // A credit note shows it negative.
        EXPECT_GE(box.width(), widthToShow(box, "-" + text)) << total;
    }
    user.press(Qt::Key_Escape).yes("stornovat").finish();
}

TEST_F(GoodsInvoice, ThePriceListPickerMendsAPriceOnTheWayAndKonecTakesNothing)
{
    open();
    grid.doubleClick(0, "Název zboží nebo služby");
    // The fill happens in the picker, whose only item is Prkno, and its closing Enter chooses that
    // item. The cells read next are therefore those of the invoice, while the new price is also
    // kept in the price list.
    grid.fill(0, "Cena/jm", "40");
    EXPECT_EQ(grid.cell(0, "Název zboží nebo služby"), "Prkno");
    EXPECT_EQ(grid.cell(0, "Cena/jm"), "40,00");
    EXPECT_EQ(books.ccenik.row().ccen, 40);
    grid.doubleClick(1, "Název zboží nebo služby");
    user.click(" vyber");
    EXPECT_EQ(grid.cell(1, "Název zboží nebo služby"), "Prkno");
    grid.doubleClick(2, "Název zboží nebo služby");
    // Leaving by this button closes the picker without a choice, so the row that asked for an item
    // stays empty.
    user.click(" konec");
    EXPECT_EQ(grid.cell(2, "Název zboží nebo služby"), "");
    user.press(Qt::Key_Escape).yes("stornovat").finish();
}

TEST_F(GoodsInvoice, TakesPreparedItemsAndMarksExactlyThoseTaken)
{
    // The first three items are free to be invoiced. The fourth already carries a number in zcis
    // and must not be offered with them.
    books.transaction([&] {
        books.vstup.append({.zcfm = 1001, .znar = "Skříň", .zmno = 2, .zcen = 450, .zjme = "ks", .zsaz = 20});
        books.vstup.append({.zcfm = 1001, .znar = "Police", .zmno = 3, .zcen = 80, .zjme = "ks", .zsaz = 20});
        books.vstup.append({.zcfm = 1001, .znar = "Doprava", .zmno = 1, .zcen = 120, .zsaz = 14});
        books.vstup.append({.zcfm = 1001, .zcis = 7, .znar = "Proforma", .zmno = 1, .zcen = 5, .zsaz = 20});
    });
    open().click("auto").shot("preparation").press(Qt::Key_Return);
    EXPECT_EQ(grid.cell(2, "Název zboží nebo služby"), "Doprava");
    EXPECT_EQ(grid.cell(3, "Název zboží nebo služby"), "");
    test::Workstation second(*this);
    // This item arrives after the form took its three, so it is unmarked and for the same
    // customer, yet not on the invoice. Marking by customer instead of by the items taken would
    // wrongly catch it.
    second.books.vstup.append({.zcfm = 1001, .znar = "Lak", .zmno = 1, .zcen = 10, .zsaz = 20});
    user.click("patička").shot("footer").fill("Řádky:", "Vystavil: Novák").click("OK");
    user.click("uložit").yes("Přejete si tento doklad uložit ?").click("Neúčtovat");
    user.yes("Označit položky z přípravy pro fakturaci jako vyfakturované ?").press(Qt::Key_Escape).finish();

    const Fakturyr row = books.fakturyr.row();
    // The base at 20 % is 2 × 450 + 3 × 80 = 1 140 with VAT of 228, and at 14 % it is 120 with
    // 16,80. Together that is 1 504,80, rounded to 1 505.
    EXPECT_EQ(row.casfa, 1505);
    EXPECT_EQ(row.danfa1, 16.80_d);
    EXPECT_EQ(row.danfa2, 228);
    EXPECT_FALSE(row.muc);
    std::vector<qint64> marks;
    for (const Vstup& item : books.vstup.rows())
        marks.push_back(item.zsou ? item.faktura : 0);
    // The marks follow the order in which the items were appended: three taken, then the one with
    // its own number, then the one added meanwhile.
    EXPECT_THAT(marks, testing::ElementsAre(212001, 212001, 212001, 0, 0));
    // The footer typed for this invoice is written back to the settings as well.
    EXPECT_EQ(books.dodf.row().dpata1, "Vystavil: Novák");
}

TEST_F(GoodsInvoice, ARowDeletedOrReplacedByATemplateGivesItsPreparedItemBack)
{
    books.dodf.edit([](Dodf& settings) { settings.uctfakt = false; });
    // The stored example serves as the template later on. It also uses up number 212001, so the
    // first document issued by the form is 212002.
    store(example(), false);
    books.transaction([&] {
        for (const char* name : {"Skříň", "Police", "Doprava"})
            books.vstup.append({.zcfm = 1001, .znar = name, .zmno = 1, .zcen = 100, .zsaz = 20});
    });
    // Gives, item by item, the number of the invoice that took it, or 0 for an item still free.
    const auto marks = [&] {
        std::vector<qint64> marked;
        for (const Vstup& item : books.vstup.rows())
            marked.push_back(item.zsou ? item.faktura : 0);
        return marked;
    };

    open().click("auto").press(Qt::Key_Return);
    grid.click(1, "Název zboží nebo služby");
    user.click("vymazat");
    EXPECT_EQ(grid.cell(1, "Název zboží nebo služby"), "Doprava");
    user.click("uložit").yes("Přejete si tento doklad uložit ?");
    user.yes("Označit položky z přípravy pro fakturaci jako vyfakturované ?");
    // Police was deleted from the invoice before the store and stays free, although it had been
    // taken into the form together with the other two.
    EXPECT_THAT(marks(), testing::ElementsAre(212002, 0, 212002));

    // A template replaces the rows, and with them the item taken: nothing is left to mark.
    user.click("auto").press(Qt::Key_Return);
    // Only the item given back is offered now, since the other two are marked; it therefore lands
    // in the first row.
    EXPECT_EQ(grid.cell(0, "Název zboží nebo služby"), "Police");
    user.click("Vzory").click("Vybrat jako vzor");
    EXPECT_EQ(grid.cell(0, "Název zboží nebo služby"), "Prkno");
    // No question about prepared items is answered here: with none left in the rows the store does
    // not ask it, and the marks below stay as they were.
    user.click("uložit").yes("Přejete si tento doklad uložit ?").press(Qt::Key_Escape).finish();
    EXPECT_THAT(marks(), testing::ElementsAre(212002, 0, 212002));
    EXPECT_EQ(books.opisy.all().count(), 3);
}

TEST_F(GoodsInvoice, ATemplateUnderReverseChargeComesBackChargedAtTheNextNumber)
{
    books.dodf.edit([](Dodf& settings) { settings.uctfakt = false; });
    open();
    grid.fill(0, "Název zboží nebo služby", "Dub");
    grid.fill(0, "Množství", "10");
    grid.fill(0, "Cena/jm", "100");
    grid.fill(0, "%", "20");
    user.tick("PDP").page("Hlavní").fill("Odběratel:", "1001");
    user.click("uložit").yes("Přejete si tento doklad uložit ?");
    // Under reverse charge the row's 20 % adds nothing: 10 × 100 is stored as 1 000 with no VAT.
    EXPECT_EQ(books.fakturyr.row().casfa, 1000);
    EXPECT_EQ(books.fakturyr.row().danfa2, 0);

    // The form stays open after a store, ready for the next document, so the template is taken
    // without opening it again. The search finds Dub although it is typed in small letters.
    user.click("Vzory").fill("Hledat:", "dub").shot("templates").press(Qt::Key_Return);
    EXPECT_EQ(user.value("PDP"), "NE");
    // The template brings the rows but not the reverse charge, so the same 1 000 is now charged
    // 200 of VAT.
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "1 200,00");
    user.click("uložit").yes("Přejete si tento doklad uložit ?").press(Qt::Key_Escape).finish();
    const Fakturyr row = books.fakturyr.all().last().value();
    EXPECT_EQ(row.cisfa, 212002);
    EXPECT_EQ(row.danfa2, 200);
    EXPECT_EQ(row.casfa, 1200);
    EXPECT_EQ(books.opisy.all().last()->ocastka, 1200);
    EXPECT_FALSE(books.opisy.all().last()->rezim_pdp);
}

// A row that names its price-list item keeps the price and rate it was issued at while the cursor only passes
// through its number: a template or a correction is re-priced from the price list only where a number is typed.
TEST_F(GoodsInvoice, PassingThroughAnItemsNumberKeepsThePriceItWasIssuedAt)
{
    books.dodf.edit([](Dodf& settings) {
        settings.uctfakt = false;
        settings.cis_zb = true;
    });
    store(example(), false);
    // Both the price and the rate are moved away from those of the stored document, so a row
    // priced anew by mistake would show in either cell and in the total.
    books.ccenik.where(Ccenik::Ccis == 1).edit([](Ccenik& item) {
        item.ccen = 40;
        item.csaz = 14;
    });
    // Enters the number's cell and leaves it with nothing typed. The row must still show the 33,35
    // and 20 % it was issued at, not the 40 and 14 % of the list.
    const auto passThrough = [&] {
        grid.click(0, "Číslo");
        user.press(Qt::Key_Tab);
        EXPECT_EQ(grid.cell(0, "Cena/jm"), "33,35");
        EXPECT_EQ(grid.cell(0, "%"), "20");
        EXPECT_EQ(user.value("Celkem včetně DPH:"), "405,52");
    };

    open().click("Vzory").click("Vybrat jako vzor");
    passThrough();
    // A typed number is a request for the item as the list has it now, so this row gets the new
    // price and rate.
    grid.fill(1, "Číslo", "1");
    EXPECT_EQ(grid.cell(1, "Cena/jm"), "40,00");
    EXPECT_EQ(grid.cell(1, "%"), "14");
    // The number the row holds, typed again, takes the item anew.
    grid.fill(0, "Číslo", "1");
    EXPECT_EQ(grid.cell(0, "Cena/jm"), "40,00");
    EXPECT_EQ(grid.cell(0, "%"), "14");
    // The form is cancelled, so the example remains the one stored document and the correction
    // below opens with its original figures.
    user.press(Qt::Key_Escape).yes("stornovat").finish();

    // Another station deletes the item meanwhile: the row is still what was issued, and no picker asks for one.
    test::Workstation(*this).books.ccenik.remove(books.ccenik.row());
    run("tifakto").click("oprava");
    passThrough();
    EXPECT_FALSE(user.sees("Ceník položek"));
    user.click("uložit").yes("Přejete si tento doklad uložit ?").click("konec").finish();
    EXPECT_EQ(books.fakturyr.row().casfa, 406);
    // The stored copy is decoded to look at the price itself, since an unchanged total of 406
    // after rounding could hide a small change in it.
    EXPECT_EQ(documentOf(books.opisy.row()).items[0].zcen, 33.35_d);
}

// However the cursor leaves a number typed, the row takes the item once; a number the price list lacks asks for one
// in the picker, and Ctrl+Enter on it asks only once too.
TEST_F(GoodsInvoice, ANumberTypedTakesItsItemHoweverTheCursorLeaves)
{
    books.dodf.edit([](Dodf& settings) { settings.cis_zb = true; });
    open();
    // Each key would move the cursor somewhere else by itself, Down even to another row. After a
    // typed number they all end at the quantity of the same row, because the item has filled the
    // cells before it.
    for (const auto& [row, leave] : {std::pair{0, Qt::Key_Tab}, {1, Qt::Key_Return}, {2, Qt::Key_Down}}) {
        grid.click(row, "Číslo");
        user.type("1").press(leave);
        EXPECT_EQ(grid.cell(row, "Název zboží nebo služby"), "Prkno") << row;
        EXPECT_EQ(grid.cell(row, "Cena/jm"), "33,35") << row;
        EXPECT_EQ(grid.currentHead(), "Množství") << row;
    }
    grid.click(3, "Číslo");
    user.type("1");
    // A click into another row must also complete the number first, although the cursor never
    // passes the cells next to it.
    grid.click(0, "%");
    EXPECT_EQ(grid.cell(3, "Název zboží nebo služby"), "Prkno");

    grid.click(4, "Číslo");
    // The list has no item 7, so the picker opens, and Enter takes its only item; the cell then
    // holds that item's number 1 instead of 7. Ctrl+Enter would also open the picker by itself,
    // and seeing the invoice's title next shows that no second one was waiting.
    user.type("7").press(Qt::CTRL | Qt::Key_Return);
    EXPECT_EQ(user.title(), "Ceník položek");
    user.press(Qt::Key_Return);
    EXPECT_EQ(user.title(), "Zadání a tisk daňového dokladu");
    EXPECT_EQ(grid.cell(4, "Číslo"), "1");
    EXPECT_EQ(grid.cell(4, "Název zboží nebo služby"), "Prkno");
    user.press(Qt::Key_Escape).yes("stornovat").finish();
}

TEST_F(GoodsInvoice, AnotherIssuingStationAndTheCustomersEntryAreRefused)
{
    {
        // The braces end the other station and its lock before the next part, which needs the form
        // to open. The lock has to be kept in a variable, or it would be released within the same
        // statement.
        test::Workstation issuing(*this, "C", 3);
        const Lock theirs = issuing.books.opisy.exclusive();
        open().ok("Nepodařilo se otevřít soubor  OPISY").finish();
    }
    test::Workstation second(*this);
    open();
    // Now the form holds the books, and the second station is refused both ways: when it opens an
    // issuing buffer of its own and when it asks for the customers' entry alone.
    EXPECT_ANY_THROW((void)invoices::openForEntry(second.books, invoices::Buffer::of(second.books, "O")));
    EXPECT_ANY_THROW((void)second.books.doklfr.exclusive());
    user.press(Qt::Key_Escape).finish();
}

TEST_F(GoodsInvoice, ACreditNoteShowsNegativeTotalsAndAnEmptyDocumentLeavesAtOnce)
{
    IssuedDocument document = newGoodsInvoice(books, QDate(2012, 3, 1));
    document.items[0] = {.znar = "Prkno", .zmno = 1, .zcen = 100, .zsaz = 20};
    chooseKind(books, document, CreditNote);
    // The sign of a credit note belongs to the totals, not to the rows: 1 × 100 at 20 % shows -100
    // and -120 while the item keeps its amount of 120.
    EXPECT_EQ(shownTotals(document).base, -100);
    EXPECT_EQ(shownTotals(document).withVat, -120);
    EXPECT_EQ(document.items[0].zcastka, 120);
    EXPECT_TRUE(correctsDocument(document));

    // This type sets its own number series, bank account and reverse charge. Choosing it must
    // bring all three, and going back to a plain invoice must take them away, so that nothing of
    // the type lingers in the document.
    books.nast_vf.append({.cis = 5, .nazev = "PDP", .typd = 1, .bank_ucet = 2, .vl_rada = true, .rezim_pdp = true});
    chooseKind(books, document, UserType + 5);
    EXPECT_EQ(document.fakp, 1);
    // Reverse charge reworks the rows too: the item's amount falls from 120 to the bare 100.
    EXPECT_TRUE(document.lbrezim_pdp);
    EXPECT_EQ(document.items[0].zcastka, 100);
    chooseKind(books, document, Invoice);
    EXPECT_EQ(document.fakp, 212001);
    EXPECT_FALSE(document.lbrezim_pdp);
    EXPECT_EQ(document.llbank_ucet, 0);

    chooseKind(books, document, CreditNote);
    // The second row has a price but no quantity, which decides where the print can put the minus:
    // the first row gets a quantity of -1, the second a price of -12,31.
    document.items[1] = {.znar = "Sleva", .zcen = 12.31_d, .zsaz = 14};
    const InvoicePrint print = prepareInvoicePrint(books, document);
    EXPECT_EQ(print.rows[0].zmno, -1);
    EXPECT_EQ(print.rows[1].zcen, -12.31_d);
    // The printed body has its usual number of rows even though only two of them are filled.
    EXPECT_EQ(std::ssize(print.rows), usualBodyRows);
    // The print works on a copy, so the document keeps its positive quantity and amount; otherwise
    // a second print would turn the signs again.
    EXPECT_EQ(document.items[0].zmno, 1);
    EXPECT_EQ(document.items[0].zcastka, 120);
    // The VAT is 14 % of -12,31, that is -1,7234, and rounding it up to ten haléřů gives -1,70.
    EXPECT_EQ(print.values.at("sdan1").toNumber(), -1.70_d);
    EXPECT_EQ(print.layout, "tifaktw");

    // Nothing was entered, so Escape closes the form with no question about cancelling; a question
    // here would be left unanswered.
    open().press(Qt::Key_Escape).finish();
    EXPECT_FALSE(books.opisy.all().exists());
}

TEST_F(GoodsInvoice, ThePrintNamesTheCustomerInTheDocumentsLanguage)
{
    open().page("Hlavní").fill("Odběratel:", "1001");
    const QString czech = user.click(" tisk").printed();
    EXPECT_TRUE(czech.contains("Odběratel"));
    // Without a postcode the town stands where the postcode would.
    EXPECT_TRUE(czech.split('\n').contains("Brno")) << czech.toStdString();
    // Only the language changes between the two prints, so the same customer and the same form
    // must yield the other headings.
    user.choose("Jazyk", "AJ");
    const QString english = user.click(" tisk").printed();
    EXPECT_TRUE(english.contains("Supplier") && english.contains("Customer")) << english.toStdString();
    user.press(Qt::Key_Escape).finish();
}

TEST_F(GoodsInvoice, AForeignCurrencyPrintNamesItsRateEvenAtOne)
{
    // Adds the euro only where the fixture's currency list has none, so that the list never names
    // it twice.
    if (!books.meny.where(Meny::Mena == "EUR").exists())
        books.meny.append({.mena = "EUR", .mnozst = 1});
    IssuedDocument document = example();
    document.pp_mena = "EUR";
    // A rate of 1 is the telling case, because it looks like no conversion at all. The text
    // depends on the currency, so it must name the rate there as it does at 25,14.
    for (const auto& [rate, text] :
         {std::pair{Decimal(1), "Kurs: 1,000 Kč / 1 EUR"}, {25.14_d, "Kurs: 25,140 Kč / 1 EUR"}}) {
        document.pp_kurs = rate;
        EXPECT_EQ(prepareInvoicePrint(books, document).values.at("tx_kurs").toString(), text);
    }
    // The same rate of 1 with the home currency gives an empty text.
    document.pp_mena = "Kč";
    document.pp_kurs = 1;
    EXPECT_EQ(prepareInvoicePrint(books, document).values.at("tx_kurs").toString(), "");
}

TEST_F(GoodsInvoice, ACurrencyWithoutARateAsksForOneBeforeTheStore)
{
    // The currency list names the euro, but without its rate.
    books.meny.zap();
    books.meny.append({.mena = "EUR", .mnozst = 1});
    open();
    grid.fill(0, "Název zboží nebo služby", "Dřevo");
    grid.fill(0, "Cena/jm", "10");
    grid.fill(0, "%", "20");
    user.page("Hlavní").choose("Měna:", "EUR");
    // Choosing a currency without a rate is allowed and shows zero; the store is what insists on
    // one, and it puts the cursor into the rate box.
    EXPECT_EQ(user.value("Kurs:"), "0,000");
    user.click("uložit").ok("Zadejte kurs měny.");
    EXPECT_TRUE(user.isAt("Kurs:"));
    // The rate box holds no more than the unsaved invoice keeps of a rate.
    user.fill("Kurs:", "40000");
    EXPECT_EQ(user.value("Kurs:"), "4 000,000");
    user.fill("Kurs:", "25").click("uložit").yes("Přejete si tento doklad uložit ?").click("Neúčtovat");
    user.press(Qt::Key_Escape).finish();
    // The price is in euros: 10 with 20 % VAT is 12, and 12 × 25 = 300 crowns. The books keep both
    // figures.
    EXPECT_EQ(books.fakturyr.row().casfa, 300);
    EXPECT_EQ(books.fakturyr.row().casmfa, 12);
}

// Another station switches whether prices include VAT while the invoice is on the screen: the store refuses it rather
// than book other amounts than the form showed, and the form comes back worked out as the settings now say.
TEST_F(GoodsInvoice, PricesWithVatSwitchedElsewhereMeanwhileAreShownAgainBeforeTheStore)
{
    // Each call opens a workstation, changes the setting and closes it again, leaving the form on
    // the first station unaware until it stores.
    const auto pricesWithVat = [this](bool with) {
        test::Workstation(*this).books.dodf.edit([with](Dodf& settings) { settings.ddphf = with; });
    };
    open();
    grid.fill(0, "Název zboží nebo služby", "Dřevo");
    grid.fill(0, "Cena/jm", "100");
    grid.fill(0, "%", "20");
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "120,00");

    pricesWithVat(true);
    user.click("uložit").yes("Přejete si tento doklad uložit ?").ok("Nastavení cen s DPH mezitím změnil");
    // The typed price of 100 stays, but it now includes VAT, so the base is 100 / 1,20 = 83,33 and
    // the total falls from 120 to 100.
    EXPECT_EQ(user.value("Celkem bez DPH:"), "83,33");
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "100,00");
    // The same while the user reads the pre-posting.
    user.click("uložit").yes("Přejete si tento doklad uložit ?");
    // The first question is already answered, so a check made only before it would miss this
    // change. The store has to compare the setting again after the pre-posting closes.
    pricesWithVat(false);
    user.click("Neúčtovat").ok("Nastavení cen s DPH mezitím změnil");
    EXPECT_FALSE(books.opisy.all().exists());
    EXPECT_FALSE(books.fakturyr.all().exists());
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "120,00");

    user.click("uložit").yes("Přejete si tento doklad uložit ?").click("Neúčtovat");
    EXPECT_EQ(books.opisy.row().ocastka, 120);
    EXPECT_EQ(books.fakturyr.row().casfa, 120);
    // Only the stored invoice moved the counter; the two refused attempts used up no number.
    EXPECT_EQ(books.dodf.row().dfak, 212002);

    // A template taken meanwhile is worked out by the prices of the form, as is a row typed after it.
    pricesWithVat(true);
    user.click("Vzory").click("Vybrat jako vzor");
    grid.fill(1, "Název zboží nebo služby", "Lak");
    grid.fill(1, "Cena/jm", "100");
    grid.fill(1, "%", "20");
    // Both rows are worked out without VAT in the price, as the form began: 120 from the template
    // and 120 from the new row. Mixing in the new setting for either would give 220.
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "240,00");
    user.click("uložit").yes("Přejete si tento doklad uložit ?").ok("Nastavení cen s DPH mezitím změnil");
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "200,00");
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();
    EXPECT_EQ(books.opisy.all().count(), 1);
}

// The amount typed on an advance row is what was paid: a form that comes back worked out by prices with VAT switched
// elsewhere keeps it, and takes its price anew from it.
TEST_F(GoodsInvoice, AnAdvanceTypedAsAnAmountKeepsItWhenPricesWithVatAreSwitchedElsewhere)
{
    books.dodf.edit([](Dodf& settings) { settings.uctfakt = false; });
    open();
    grid.fill(0, "Název zboží nebo služby", "Skříň");
    grid.fill(0, "Cena/jm", "5000");
    grid.fill(0, "%", "20");
    grid.fill(1, "Název zboží nebo služby", "Záloha");
    grid.doubleClick(1, "Z");
    grid.fill(1, "%", "20");
    grid.fill(1, "Částka v Kč", "-1200");
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "4 800,00");
    test::Workstation(*this).books.dodf.edit([](Dodf& settings) { settings.ddphf = true; });
    user.click("uložit").yes("Přejete si tento doklad uložit ?").ok("Nastavení cen s DPH mezitím změnil");
    // The two rows react in opposite ways. The goods keep their price of 5 000 and their amount
    // falls from 6 000 to 5 000; the advance keeps its amount and its price moves from -1 000 to
    // -1 200.
    EXPECT_EQ(grid.cell(1, "Částka v Kč"), "-1 200,00");
    EXPECT_EQ(grid.cell(1, "Cena/jm"), "-1 200,00");
    // With VAT already in both prices the total is 5 000 - 1 200 = 3 800.
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "3 800,00");
    user.click("uložit").yes("Přejete si tento doklad uložit ?").press(Qt::Key_Escape).finish();
    EXPECT_EQ(books.fakturyr.row().casfa, 3800);
    EXPECT_EQ(books.opisy.row().ocastka, 3800);
}

// Another station switches prices with VAT and back while the form is open: rows worked out again by a change of kind
// or of the reverse charge keep to the prices of the form, so that what is stored is what it shows.
TEST_F(GoodsInvoice, RowsWorkedOutAgainKeepToThePricesOfTheFormWhileTheSettingIsSwitchedAndBack)
{
    books.nast_vf.append({.cis = 5, .nazev = "Služby", .typd = 1, .drufa = "OF"});
    const auto pricesWithVat = [this](bool with) {
        test::Workstation(*this).books.dodf.edit([with](Dodf& settings) { settings.ddphf = with; });
    };
    open();
    grid.fill(0, "Název zboží nebo služby", "Dřevo");
    grid.fill(0, "Cena/jm", "100");
    grid.fill(0, "%", "20");
    pricesWithVat(true);
    user.choose("Druh dokladu", "Služby");
    // The reverse charge is switched on and off again, which works the rows out twice and should
    // end at the same 120. Had they followed the setting changed elsewhere, the total would now be
    // 100.
    user.click("PDP").click("PDP");
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "120,00");
    // Once the setting is back, the store sees no difference from the one the form opened with and
    // has nothing to refuse, so amounts worked out by the other setting would have been booked
    // unnoticed.
    pricesWithVat(false);
    user.click("uložit").yes("Přejete si tento doklad uložit ?").click("Neúčtovat");
    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(books.opisy.row().ocastka, 120);
    EXPECT_EQ(books.fakturyr.row().casfa, 120);
}

// A switch of prices with VAT changes no amount of a document under reverse charge or of one whose rows are all at 0 %:
// it is stored at once, as the form showed it.
TEST_F(GoodsInvoice, PricesWithVatSwitchedElsewhereStoreAtOnceADocumentTheyDoNotChange)
{
    books.nast_vf.append({.cis = 5, .nazev = "PDP", .typd = 1, .drufa = "OF", .rezim_pdp = true});
    // At 0 % the VAT in a price is nothing, and under reverse charge none is charged even at 20 %.
    // Either way 100 stays 100 whichever way the setting points.
    for (const auto& [kind, rate] : {std::pair{QString(), "0"}, std::pair{QString("PDP"), "20"}}) {
        SCOPED_TRACE(kind);
        // Read anew in each round because the round before leaves the setting switched, so the two
        // rounds also switch it in opposite directions.
        const bool with = books.dodf.row().ddphf;
        if (kind.isEmpty())
            open();
        else
            open().choose("Druh dokladu", kind);
        grid.fill(0, "Název zboží nebo služby", "Dřevo");
        grid.fill(0, "Cena/jm", "100");
        grid.fill(0, "%", rate);
        EXPECT_EQ(user.value("Celkem včetně DPH:"), "100,00");
        test::Workstation(*this).books.dodf.edit([with](Dodf& settings) { settings.ddphf = !with; });
        user.click("uložit").yes("Přejete si tento doklad uložit ?").click("Neúčtovat");
        user.press(Qt::Key_Escape).finish();
        ASSERT_TRUE(books.opisy.all().exists());
        EXPECT_EQ(books.opisy.all().last()->ocastka, 100);
        EXPECT_EQ(books.fakturyr.all().last()->casfa, 100);
    }
    EXPECT_EQ(books.opisy.all().count(), 2);
}

// Another station changes how invoices are rounded while the form is open and its invoice may have been printed: the
// store refuses what would come out otherwise than the form took it, and takes the document once it is shown again.
// A change that leaves the sums as they were stores at once.
TEST_F(GoodsInvoice, RoundingChangedElsewhereMeanwhileStopsTheStoreWhereItChangesTheSums)
{
    // One round: the rounding in force when the form opens, the change made elsewhere, a single
    // row, the sum printed before the change and the sum finally stored, and whether the first
    // store is refused.
    struct Case {
        int decimals;
        std::function<void(Dodf&)> change;
        const char *price, *rate;
        Decimal printed, stored;
        bool refused;
        /// The change comes while the user reads the pre-posting.
        bool whilePosting = false;
    };
    // With 0 decimals 234,50 is printed as 235, and with 2 it stays 234,50. With dzaokrd off the
    // VAT of 20,01 on 100,05 goes up to 20,10, and with it on it stays 20,01, hence 120,15 against
    // 120,06. The last case has no haléře to round, so its change alters nothing.
    const Case cases[] = {
        {0, [](Dodf& settings) { settings.dzaokrc = 2; }, "234,50", "0", 235, 234.50_d, true},
        {0, [](Dodf& settings) { settings.dzaokrc = 2; }, "234,50", "0", 235, 234.50_d, true, true},
        {2, [](Dodf& settings) { settings.dzaokrd = true; }, "100,05", "20", 120.15_d, 120.06_d, true},
        {0, [](Dodf& settings) { settings.dzaokrc = 2; }, "234", "0", 234, 234, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.price) + (each.whilePosting ? " while posting" : ""));
        // Taken before the round sets its decimals, so putting it back at the end undoes that
        // edit, the other station's change and the advanced counter together.
        const Dodf before = books.dodf.row();
        books.dodf.edit([&](Dodf& settings) { settings.dzaokrc = each.decimals; });
        open();
        grid.fill(0, "Název zboží nebo služby", "Doprava");
        grid.fill(0, "Cena/jm", each.price);
        grid.fill(0, "%", each.rate);
        const QString printed = user.click(" tisk").printed().replace(QChar::Nbsp, ' ');
        // The sum is formatted without spaces between thousands, which matches the print because
        // every sum in the cases is below a thousand.
        EXPECT_TRUE(printed.contains("Celkem k úhradě: | " + each.printed.toString(2, u',') + " Kč"))
            << printed.toStdString();
        if (!each.whilePosting)
            test::Workstation(*this).books.dodf.edit(each.change);
        user.click("uložit").yes("Přejete si tento doklad uložit ?");
        if (each.whilePosting) {
            test::Workstation(*this).books.dodf.edit(each.change);
            user.click("Neúčtovat");
        }
        if (each.refused) {
            user.ok("Zaokrouhlení faktur mezitím změnil");
            EXPECT_FALSE(books.opisy.all().exists());
            EXPECT_FALSE(books.fakturyr.all().exists());
            EXPECT_EQ(books.dodf.row().dfak, before.dfak);
            user.click("uložit").yes("Přejete si tento doklad uložit ?");
        }
        // The pre-posting is still open unless the change came during it and was accepted, in
        // which case the click above has already closed it.
        if (!each.whilePosting || each.refused)
            user.click("Neúčtovat");
        user.press(Qt::Key_Escape).finish();
        ASSERT_TRUE(books.opisy.all().exists());
        EXPECT_EQ(books.opisy.all().last()->ocastka, each.stored);
        EXPECT_EQ(books.fakturyr.all().last()->casfa, each.stored);
        // The documents are removed so that the next round's check for empty books after a refusal
        // does not meet those of this round.
        books.opisy.all().remove();
        books.fakturyr.all().remove();
        books.dodf.edit([&](Dodf& settings) { settings = before; });
    }
}

// Another station switches off the own series of the type on the screen: the document comes back numbered in the
// series of the goods invoices, whose counter its store then advances.
TEST_F(GoodsInvoice, ATypesSeriesSwitchedOffElsewhereMeanwhileNumbersTheDocumentAnew)
{
    books.nast_vf.append({.cis = 5, .nazev = "Služby", .typd = 1, .drufa = "OF", .vl_rada = true, .ncislo = 40});
    open().choose("Druh dokladu", "Služby");
    // The type counts its own series, so the form shows its next number, not that of the goods
    // invoices.
    EXPECT_EQ(user.value("Číslo:"), "40");
    grid.fill(0, "Název zboží nebo služby", "Dřevo");
    grid.fill(0, "Cena/jm", "100");
    test::Workstation(*this).books.nast_vf.edit(books.nast_vf.row(), [](NastVf& type) { type.vl_rada = false; });
    user.click("uložit").yes("Přejete si tento doklad uložit ?").ok("Číslování typu dokladu mezitím změnil");
    EXPECT_EQ(user.value("Číslo:"), "212001");
    user.click("uložit").yes("Přejete si tento doklad uložit ?").click("Neúčtovat");
    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(books.opisy.row().cis, 212001);
    // The number comes from the settings' counter, so that one advances, and the type's own stays
    // at 40 as if it had never been offered.
    EXPECT_EQ(books.dodf.row().dfak, 212002);
    EXPECT_EQ(books.nast_vf.row().ncislo, 40);
}

// Another station turns the type on the screen into a credit note, and then into a debit note while the user reads the
// pre-posting: each store refuses rather than keep a copy of the one signed as the other, and the form comes back as
// the type is now.
TEST_F(GoodsInvoice, ATypeTurnedIntoAnotherTypeOfDocumentElsewhereMeanwhileComesBackAsItIsNow)
{
    books.nast_vf.append({.cis = 5, .nazev = "Vratky", .typd = Invoice, .drufa = "OF", .dddfa = "B6"});
    // Changes only the type's typd; the form already holds a document begun under the old one.
    const auto turnInto = [this](int typd) {
        test::Workstation(*this).books.nast_vf.edit(books.nast_vf.row(), [typd](NastVf& type) { type.typd = typd; });
    };
    open().choose("Druh dokladu", "Vratky");
    grid.fill(0, "Název zboží nebo služby", "Dřevo");
    grid.fill(0, "Cena/jm", "100");
    grid.fill(0, "%", "20");
    turnInto(CreditNote);
    user.click("uložit").yes("Přejete si tento doklad uložit ?").ok("Typ dokladu mezitím změnil");
    // Nothing is retyped in the row: the sign follows the type, so 120 becomes -120 here and 120
    // again once the type is a debit note.
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "-120,00");
    user.click("uložit").yes("Přejete si tento doklad uložit ?");
    turnInto(DebitNote);
    user.click("Neúčtovat").ok("Typ dokladu mezitím změnil");
    EXPECT_FALSE(books.opisy.all().exists());
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "120,00");
    // A debit note refers to another document, so the box for that document's number has to be
    // open when the form comes back.
    EXPECT_TRUE(user.isEnabled("k dokladu číslo:"));
    user.click("uložit").yes("Přejete si tento doklad uložit ?").click("Neúčtovat");
    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(books.opisy.row().otyp, DebitNote);
    EXPECT_EQ(books.fakturyr.row().casfa, 120);
}

TEST_F(GoodsInvoice, ATypeDeletedElsewhereMeanwhileComesBackAsAnInvoiceOfTheSettings)
{
    books.nast_vf.append(
        {.cis = 5, .nazev = "Přenesení", .typd = Invoice, .drufa = "OS", .dddfa = "B9", .rezim_pdp = true});
    open().choose("Druh dokladu", "Přenesení");
    grid.fill(0, "Název zboží nebo služby", "Dřevo");
    grid.fill(0, "Cena/jm", "100");
    grid.fill(0, "%", "20");
    // The type brings reverse charge, so the 20 % of the row adds nothing while the type exists.
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "100,00");
    test::Workstation(*this).books.nast_vf.remove(books.nast_vf.row());
    user.click("uložit").yes("Přejete si tento doklad uložit ?").ok("Typ dokladu mezitím zrušil");
    EXPECT_FALSE(books.opisy.all().exists());
    EXPECT_EQ(user.value("Druh dokladu"), "Faktura");
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "120,00");
    user.shot("type deleted");
    user.click("uložit").yes("Přejete si tento doklad uložit ?").click("Neúčtovat");
    user.press(Qt::Key_Escape).finish();
    // Each trace of the deleted type has to be gone: the link to it, its reverse charge, and its
    // OS, in whose place the settings' OF is stored.
    EXPECT_EQ(books.opisy.row().onast_vf, 0);
    EXPECT_FALSE(books.opisy.row().rezim_pdp);
    EXPECT_EQ(books.fakturyr.row().drufa, "OF");
    EXPECT_EQ(books.fakturyr.row().casfa, 120);
}

// The disk gives no room for the database's journal while the document is stored.
TEST_F(GoodsInvoice, ADocumentThatTheFolderFailsToStoreComesBackAndIsStoredOnceTheFolderIsBack)
{
    const QString database = QDir(station.companyFolder()).filePath(Store::databaseFileName);
    open();
    grid.fill(0, "Název zboží nebo služby", "Dřevo");
    grid.fill(0, "Cena/jm", "10");
    user.click("uložit").yes("Přejete si tento doklad uložit ?");
    // A folder standing at the journal's name keeps the database from creating its file there, so
    // the write fails. It is made only after the question is answered, so that the failure falls
    // into the store itself.
    ASSERT_TRUE(QDir().mkdir(database + "-journal"));
    // Tells the test user that an error is coming, which is needed before the click that brings it
    // up.
    user.expectsErrors = true;
    user.click("Neúčtovat");
    EXPECT_TRUE(user.sees("Popis chyby: Soubor " + database + ": "));
    // The folder is back while the user reads of its failure.
    ASSERT_TRUE(QDir().rmdir(database + "-journal"));
    user.press(Qt::Key_Escape);
    EXPECT_EQ(grid.cell(0, "Název zboží nebo služby"), "Dřevo");
    // The failed attempt left no half of the document behind, so the second one stores exactly one
    // invoice and one copy.
    EXPECT_EQ(books.fakturyr.count(), 0);
    user.click("uložit").yes("Přejete si tento doklad uložit ?").click("Neúčtovat");
    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(books.fakturyr.count(), 1);
    EXPECT_EQ(books.opisy.count(), 1);
}

TEST_F(GoodsInvoice, TheCorrectedDocumentIsDatedByTheCalendarAndTheNewOneByTheWorkingDate)
{
    // The working date is set apart from the clock on purpose; with the same day in both, mixing
    // them up would go unnoticed, which the last check guards against.
    books.station.datum = QDate(2012, 3, 31);
    const IssuedDocument document = newGoodsInvoice(books, books.station.datum);
    EXPECT_EQ(document.datvy, QDate(2012, 3, 31));
    EXPECT_EQ(document.lldat, clock.today());
    EXPECT_NE(document.lldat, document.datvy);
}

TEST_F(GoodsInvoice, CtrlEnterDoesWhatADoubleClickDoesInItsCell)
{
    open();
    // In this column the keys mark the advance in place, with no window opened; in the name column
    // the same keys bring up the picker.
    grid.click(0, "Z");
    user.press(Qt::CTRL | Qt::Key_Return);
    EXPECT_EQ(grid.cell(0, "Z"), "Z");
    EXPECT_EQ(user.title(), "Zadání a tisk daňového dokladu");
    grid.click(0, "Název zboží nebo služby");
    user.press(Qt::CTRL | Qt::Key_Return);
    EXPECT_EQ(user.title(), "Ceník položek");
    user.press(Qt::Key_Return);
    EXPECT_EQ(grid.cell(0, "Název zboží nebo služby"), "Prkno");
    user.press(Qt::Key_Escape).yes("stornovat").finish();
}

TEST_F(GoodsInvoice, ThePriceListPickerSortsByItsHeadsLargestFirst)
{
    // The second item is larger by number but smaller by name, so the two sorts must give opposite
    // orders and neither can pass by leaving the list as it was.
    books.ccenik.append({.ccis = 2, .cnar = "Deska", .cjme = "ks", .csaz = 20, .ccen = 10});
    open();
    grid.doubleClick(0, "Název zboží nebo služby");
    grid.clickHead("Číslo");
    EXPECT_THAT(grid.column("Číslo"), testing::ElementsAre("2", "1"));
    grid.clickHead("Název zboží nebo služby");
    EXPECT_THAT(grid.column("Název zboží nebo služby"), testing::ElementsAre("Prkno", "Deska"));
    user.click(" konec").press(Qt::Key_Escape).finish();
}

// A rate mended in the price list fills its box: the Enter after it chooses that item, not the next one.
TEST_F(GoodsInvoice, ThePriceListPickerTakesTheItemWhoseRateWasMendedAtTheEnterAfterIt)
{
    books.ccenik.append({.ccis = 2, .cnar = "Deska", .cjme = "ks", .csaz = 20, .ccen = 10});
    open();
    grid.doubleClick(0, "Název zboží nebo služby");
    ASSERT_EQ(user.title(), "Ceník položek");
    grid.click(0, "%");
    // The full box moves the cursor on by itself after 14. The Enter must still belong to Prkno,
    // not to Deska in the row below it.
    user.type("14\n");
    EXPECT_EQ(user.title(), "Zadání a tisk daňového dokladu");
    EXPECT_EQ(grid.cell(0, "Název zboží nebo služby"), "Prkno");
    EXPECT_EQ(grid.cell(0, "%"), "14");
    // The mended rate is kept in the price list, not just in the row of the invoice.
    EXPECT_EQ(books.ccenik.find(Ccenik::Ccis == 1)->csaz, 14);
    user.press(Qt::Key_Escape).yes("stornovat").finish();
}

TEST_F(GoodsInvoice, ACreditNoteInAnotherLanguageNamesItsReasonAndTheCorrectedInvoiceInThatLanguage)
{
    open().press(Qt::Key_Down, 2).fill("k dokladu číslo:", "212000");
    user.page("Další (důvod)").fill("Důvod opravy:", "Reklamace");
    // The same unsaved document is printed twice with only the language changed. The reason stays
    // as the user typed it, and the words around it are translated.
    for (const auto& [language, reason, reference] :
         {std::tuple{"AJ", "Reason for correction: Reklamace", "to document 212000 of"},
          {"NJ", "Korrekturgrund: Reklamace", "zum Beleg 212000 vom"}}) {
        user.choose("Jazyk", language);
        const QString printed = user.click(" tisk").printed();
        EXPECT_TRUE(printed.contains(reason) && printed.contains(reference)) << printed.toStdString();
    }
    user.press(Qt::Key_Escape).finish();
}

TEST_F(GoodsInvoice, AQuantityTakesEightDigitsAndIsPrintedWithTheDecimalsTheSettingsAsk)
{
    // Both quantities have eight digits with their decimals: 150 000,00 with two and 15 000,125
    // with three.
    for (const auto& [thousandths, typed, shown] :
         {std::tuple{false, "150000", "150 000,00"}, {true, "15000,125", "15 000,125"}}) {
        books.dodf.edit([&](Dodf& settings) { settings.d3des = thousandths; });
        open();
        grid.fill(0, "Název zboží nebo služby", "Prkno");
        grid.fill(0, "Množství", typed);
        EXPECT_EQ(grid.cell(0, "Množství"), shown);
        const QString printed = user.click(" tisk").printed().replace(QChar::Nbsp, ' ');
        // The quantity must be followed by a space or the end of the line, so 150 000,00 does not
        // pass when the print shows a third decimal. The multiline option lets the item be found
        // at the start of a line inside the page.
        const QRegularExpression item("^Prkno \\| " + QRegularExpression::escape(shown) + "( |$)",
                                      QRegularExpression::MultilineOption);
        EXPECT_TRUE(printed.contains(item)) << printed.toStdString();
        user.press(Qt::Key_Escape).finish();
    }
}

TEST_F(GoodsInvoice, AUserTypeBringsItsFooterWhetherOrNotItCountsItsOwnSeries)
{
    books.dodf.edit([](Dodf& settings) { settings.dfap1 = "Pata firmy"; });
    books.nast_vf.append({.cis = 5, .nazev = "Služby", .typd = 1, .pata = "Pata služeb", .pata_aj = "Services"});
    books.nast_vf.append({.cis = 6, .nazev = "Vlastní", .typd = 1, .vl_rada = true, .pata = "Pata řady"});
    books.nast_vf.append({.cis = 7, .nazev = "Bez paty", .typd = 1});
    // The four cases part the footer from the numbering: a type without its own series still
    // brings its footer, in the second language its other text; a type with a series starts it at
    // 1; a type with no footer falls back on the company's.
    for (const auto& [kind, language, number, footer] : {std::tuple{UserType + 5, 1, 212001, "Pata služeb"},
                                                         {UserType + 5, 2, 212001, "Services"},
                                                         {UserType + 6, 1, 1, "Pata řady"},
                                                         {UserType + 7, 1, 212001, "Pata firmy"}}) {
        // A new document for each case, since choosing a kind changes its number and footer.
        IssuedDocument document = newGoodsInvoice(books, QDate(2012, 3, 15));
        document.pp_jazyk = language;
        chooseKind(books, document, kind);
        EXPECT_EQ(document.fakp, number) << kind;
        EXPECT_EQ(document.pdfap1, footer) << kind;
        // A correction keeps the footer it was stored with.
        document.iopisy = true;
        document.pdfap1 = "Uložená";
        chooseKind(books, document, kind);
        EXPECT_EQ(document.pdfap1, "Uložená") << kind;
    }
}

TEST_F(GoodsInvoice, ARowInsertedOrDeletedLeavesTheKeysInTheItemsAndTheTotalsFollow)
{
    open();
    grid.fill(0, "Název zboží nebo služby", "Dub");
    grid.fill(0, "Cena/jm", "100");
    grid.fill(0, "%", "20");
    grid.fill(1, "Název zboží nebo služby", "Buk");
    grid.fill(1, "Cena/jm", "50");
    grid.fill(1, "%", "20");
    // The base is 100 + 50 = 150, so 180 with VAT; the inserted row of 10 adds 12 and the deletion
    // of Dub later takes away 120.
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "180,00");

    // Inserted before the first row and typed into at once.
    grid.click(0, "Název zboží nebo služby");
    // The typing follows the click directly, with no step back into the grid, so it works only if
    // the button leaves the cursor in the new row's name.
    user.click("vložit").type("Lípa\n\n\n10\n20\n");
    EXPECT_THAT(grid.column("Název zboží nebo služby").mid(0, 3), testing::ElementsAre("Lípa", "Dub", "Buk"));
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "192,00");

    grid.click(1, "Cena/jm");
    user.click("vymazat");
    EXPECT_THAT(grid.column("Název zboží nebo služby").mid(0, 2), testing::ElementsAre("Lípa", "Buk"));
    EXPECT_TRUE(grid.hasFocus());
    // The cursor keeps its row number, where Buk has moved up into the place of the deleted Dub.
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(user.value("Celkem bez DPH:"), "60,00");
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "72,00");
    // Answering no keeps the form open with its rows, so the next Escape has to ask again.
    user.press(Qt::Key_Escape).no("Přejete si tento doklad stornovat ?").press(Qt::Key_Escape);
    user.yes("Přejete si tento doklad stornovat ?").finish();
}

TEST_F(GoodsInvoice, ThreeHundredItemsTypedByKeysAreTotalledPrintedAndStoredWhole)
{
    books.dodf.edit([](Dodf& settings) { settings.uctfakt = false; });
    open();
    for (int tab = 0; tab < 20 && !grid.hasFocus(); ++tab)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(grid.hasFocus());
    // Item n costs n crowns; every third one is at 14 %, so the rates hold 15 150 and 30 000 crowns.
    const auto name = [](int each) { return QString("Položka %1").arg(each); };
    // For each row the name is entered, quantity and unit are passed over, and price and rate
    // follow. The Enter after the full rate box starts the next row, so one slip would shift every
    // row after it.
    for (int each = 1; each <= 300; ++each)
        user.type(QString("%1\n\n\n%2\n%3\n").arg(name(each)).arg(each).arg(each % 3 ? 20 : 14));
    // Rows count from 0, so after 300 items the cursor waits in the first empty one.
    EXPECT_EQ(grid.currentRow(), 300);
    EXPECT_EQ(user.value("Celkem bez DPH:"), "45 150,00");
    // VAT is 2 121 on the 15 150 at 14 % and 6 000 on the 30 000 at 20 %, which makes 45 150 + 8
    // 121 = 53 271.
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "53 271,00");

    const QString printed = user.click(" tisk").printed().replace(QChar::Nbsp, ' ');
    // The separator after the name keeps Položka 1 from being counted again in Položka 10 or
    // Položka 100. Exactly one match shows that a page break neither drops nor repeats a row.
    for (int each = 1; each <= 300; ++each)
        EXPECT_EQ(printed.count(name(each) + " | "), 1) << each;
    for (const char* part : {"14 | 15 150,00 | 2 121,00 | 17 271,00", "20 | 30 000,00 | 6 000,00 | 36 000,00",
                             "Celkem k úhradě: | 53 271,00 Kč"})
        EXPECT_TRUE(printed.contains(part)) << part;

    user.press(Qt::Key_F2).yes("Přejete si tento doklad uložit ?");
    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(books.fakturyr.row().casfa, 53271);
    const Opisy copy = books.opisy.all().last().value();
    const std::vector<IssuedItem> items = decodeItems(copy.ozbozi, copy.cis);
    // The copy may hold more rows than were typed, so the size is only a lower bound; it must be
    // met before the loop indexes the items.
    ASSERT_GE(items.size(), 300u);
    Decimal listed;
    for (int each = 1; each <= 300; ++each) {
        EXPECT_EQ(items[each - 1].znar, name(each));
        listed += items[each - 1].zcastka;
    }
    // Whole crowns at 14 or 20 % come out exactly to the haléř, so the amounts of the rows add up
    // to the total with no rounding between them.
    EXPECT_EQ(listed, 53271);
    EXPECT_EQ(copy.ocastka, 53271);
}
} // namespace

} // namespace obrix::issuing
