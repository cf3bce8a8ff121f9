/*
 * Works the list of bank items waiting to be posted as a user would, and calls the rules behind it
 * directly where a dialog cannot reach the case. Tests store items, act through the list, its
 * buttons and its dialogs, and compare the journal with the items read back from the books. A
 * second workstation on the same books plays the colleague who changes, removes or locks rows
 * while a dialog or list is open. Expected amounts follow from the item's remainder, which posting
 * a part lowers, in crowns and in the item's currency.
 */
#include "bank/commands.h"
#include "bank/rules/deferred_items.h"
#include "posting/rules/closing.h"
#include "posting/rules/deferred_posting.h"
#include "posting/tests/form_fixture.h"

#include <QStyle>
#include <QTableView>

namespace obrix::bank {
namespace {

using test::addBankItem;
using test::HasText;
using test::journalOf;
using testing::AllOf;
using testing::ElementsAre;

struct DeferredBank : posting::PostingForms {
    ~DeferredBank() override { EXPECT_EQ(test::faultsOf(books), test::noFaults); }

    test::User& start() { return user.run(addCommands, "uctbank"); }
    // Reads the row anew by its record number, as the copy that a test got from addBankItem still
    // shows the item as it was before posting.
    Platby stored(const Platby& item) { return books.platby.read(item.recno); }
    // Keeps the order of the names below, on which the ElementsAre checks of the tests rely; a
    // button that is not named here goes unnoticed.
    QStringList enabledButtons()
    {
        QStringList names{"zauctovat", "castecne", "faktury", "naučit", "oprava"};
        names.removeIf([&](const QString& name) { return !user.isEnabled(name); });
        return names;
    }
};

TEST_F(DeferredBank, DoesNotOpenWithNothingToPost)
{
    start().ok("V bance nejsou žádné platby k zaúčtování").finish();
}

TEST_F(DeferredBank, PostsAutomaticallyUnlessALineLacksItsAccount)
{
    // The second item, a tax document of 1000 and 200, thereby gets a line without an account. The
    // automatic run posts the fee of 89 to 56800 and stops at that item.
    books.uctyb.all().edit([](Uctyb& account) { account.ud2plv = 0; });
    const Platby fee = addBankItem(books, -89);
    addBankItem(books, -1200, {.typpl = "D", .caspl2 = 1000, .danpl2 = 200});
    start().fill("Účet", "56800").tick("Automaticky").click("zauctovat");
    EXPECT_THAT(user.takeNotices(), testing::Contains("Odúčtováno na účet 56800"));
    EXPECT_EQ(stored(fee).typpl, "U");

    // Posting the item that is left by hand opens the pre-posting form instead of storing
    // anything. Escape leaves it, and the journal still holds just the two lines of the fee.
    EXPECT_EQ(user.click("zauctovat").title(), "Předkontace");
    user.press(Qt::Key_Escape);
    EXPECT_THAT(user.takeNotices(), ElementsAre());
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 22100 DAL 89,00", "2012/03 56800 MD 89,00"));
}

TEST_F(DeferredBank, APostingIsRefusedAsItIsStoredWhenWhatItWasMadeOfHasChangedMeanwhile)
{
    test::Workstation other(*this);
    Books& theirs = other.books;
    using Undo = std::function<void()>;
    // Builds a change for the given account number. The number and the removed row are captured by
    // value because the lambdas run after this one has returned; recall then needs the row's
    // record number.
    const auto chartWithout = [&theirs](int account) {
        return [&theirs, account](const Platby&) {
            const Anucty row = *theirs.anucty.find(Anucty::Aucet == account);
            theirs.anucty.remove(row);
            return Undo([&theirs, row] { theirs.anucty.recall(row.recno); });
        };
    };
    const auto registerWithout = [&theirs](const Platby&) {
        const Uctyb row = *theirs.uctyb.find(Uctyb::Druuc == "B1");
        theirs.uctyb.remove(row);
        return Undo([&theirs, row] { theirs.uctyb.recall(row.recno); });
    };
    // Posts the whole remainder as the other station would. Nothing needs reverting, since each
    // case works on an item of its own.
    const auto postedByThem = [&theirs](const Platby& item) {
        const posting::Payment payment = posting::Payment::of(item);
        postPayment(theirs, payment, prePostPayment(theirs, payment, payment.state.remainder), payment.period,
                    posting::zamkni_hkf(theirs, "B"));
        return Undo([] {});
    };
    // Moves the remainder to 39530, the account that the March closing uses for unposted items.
    const auto closedByThem = [&theirs](const Platby& item) {
        posting::moveRemainder(theirs, posting::Payment::of(item), 39530, posting::zamkni_hkf(theirs, "B"));
        return Undo([] {});
    };
    const struct {
        const char* change;
        std::function<Undo(const Platby&)> make;
        // The missing counter account is tried with both values, since the refusal must not depend
        // on whether the lines were edited.
        posting::PostedLines made;
        const char* refusal;
    } cases[] = {
        {"the counter account left the chart", chartWithout(56800), posting::PostedLines::Unseen,
         "Neexistující účet 56800"},
        {"the edited counter account left the chart", chartWithout(56800), posting::PostedLines::Edited,
         "Neexistující účet 56800"},
        {"the bank account's own account left the chart", chartWithout(22100), posting::PostedLines::Unseen,
         "Neexistující účet 22100"},
        {"the bank account left the register", registerWithout, posting::PostedLines::Unseen, "Neznámá banka B1"},
        {"another station posted the item", postedByThem, posting::PostedLines::Edited, "mezitím změnil jiný uživatel"},
        {"a closing moved its remainder", closedByThem, posting::PostedLines::Unseen, "mezitím změnil jiný uživatel"},
    };
    for (const auto& each : cases) {
        const Platby item = addBankItem(books, -89);
        // The payment and its lines must be made before the other station acts. Taken afterwards
        // they would already show the change, and there would be nothing stale to refuse.
        const posting::Payment payment = posting::Payment::of(item);
        const posting::PrePosting lines =
            prePostPayment(books, payment, payment.state.remainder, posting::Allocation{56800});
        const Undo undo = each.make(item);
        // Both are taken after the change, because two of the changes write to the journal and
        // lower the remainder themselves. What is compared is the effect of the refused posting
        // alone.
        const QStringList journal = journalOf(books);
        const Platby before = stored(item);
        try {
            posting::postDeferred(books, payment, lines, posting::PartialAmount::of(payment),
                                  posting::zamkni_hkf(books, "B"), each.made);
            // Reached only when the posting went through without a refusal.
            ADD_FAILURE() << each.change;
        } catch (const Refusal& refused) {
            EXPECT_THAT(refused.text().toStdString(), testing::HasSubstr(each.refusal)) << each.change;
        }
        EXPECT_EQ(journalOf(books), journal) << each.change;
        EXPECT_EQ(stored(item).zbypl, before.zbypl) << each.change;
        undo();
        books.platby.edit(item, [](Platby& row) { row.zrupl = true; });
    }
}

TEST_F(DeferredBank, APartOfACurrencyItemLowersItsCurrencyAtTheItemsOwnRate)
{
    // 500 EUR at 25.500 paid 333.33 EUR of an invoice, and keep 166.67 EUR and 4 250.08 Kč.
    Faktury euros{.casfa = 8374.92_d};
    euros.cizmfa = true;
    euros.menafa = "EUR";
    euros.casmfa = 333.33_d;
    euros.kursfa = 25.125_d;
    const Platby item = addBankItem(books, 12750, {.banpl = "E2", .casplm = 500, .kurspl = 25.5_d});
    pair(posting::Payment::of(item), test::addInvoice(books, euros));
    // Read from the books again, because pairing lowered the stored remainder while the copy in
    // item still has the full 500 EUR.
    const posting::Payment payment = posting::Payment::of(stored(item));
    // The paid 333.33 EUR count at the item's rate of 25.5, not the invoice's 25.125: that is 8
    // 499.92 Kč, and 12 750 less 8 499.92 leaves 4 250.08 Kč. A failure here stops the test, as
    // the rest is built on these remainders.
    ASSERT_EQ(std::pair(payment.state.remainder, payment.state.currencyRemainder), std::pair(4250.08_d, 166.67_d));

    posting::PartialAmount part = posting::PartialAmount::of(payment);
    // Only the crown amount is typed over; how much currency goes with it is worked out when the
    // part is posted.
    part.amount = 4250;
    posting::postDeferred(books, payment, prePostPayment(books, payment, part.amount, posting::Allocation{56800}), part,
                          posting::zamkni_hkf(books, "B"), posting::PostedLines::Edited);
    // 4 250 Kč of 12 750 Kč are 166.67 EUR of 500 EUR: the 0.08 Kč left are posted whole later.
    EXPECT_EQ(std::tuple(stored(item).zbypl, stored(item).zbyplm, stored(item).zrupl),
              std::tuple(0.08_d, Decimal(), false));
}

TEST_F(DeferredBank, TheAccountColumnsShowTheWholeAccount)
{
    configure([](Dod& company) {
        company.dstr = true;
        company.dpau = 5;
    });
    addBankItem(books, 100, {.uctpl = "123456-1234567890/0100", .strpl = 100});
    start();
    const QTableView& view = *user.window().findChild<QTableView*>();
    for (const QString head : {"Konto", "Bankovní účet"}) {
        // The column is looked up by its heading, so the test holds whatever the order of the
        // columns.
        int column = 0;
        while (view.model()->headerData(column, Qt::Horizontal).toString() != head)
            ++column;
        // The room that the cell keeps beside its text on either side.
        const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
        const QString text = grid.cell(0, head);
        // The margin counts twice, once for each side; a column narrower than this would cut off
        // the end of the number.
        EXPECT_GE(view.columnWidth(column), view.fontMetrics().horizontalAdvance(text) + 2 * margin) << text;
    }
    user.press(Qt::Key_Escape).finish();
}

TEST_F(DeferredBank, PostsPartsInBothCurrencies)
{
    books.uctyb.all().edit([](Uctyb& account) { account.preplv = 51800; });
    // 100 EUR at 25.1 are 2 510 Kč. The parts below are typed in euros: -40 takes 1 004 Kč and
    // leaves -1 506 Kč and -60 EUR, and -60 then takes the rest and closes the item.
    const Platby foreign = addBankItem(books, -2510, {.banpl = "E2", .casplm = -100, .kurspl = 25.1_d});
    const Platby zero = addBankItem(books, 0);
    start().click("castecne").fill("Odúčtovat", "-40").click("uložit").click("uložit");
    EXPECT_EQ(stored(foreign).zbypl, -1506);
    EXPECT_EQ(grid.current("K zaúčtování"), "-60,00");
    user.click("castecne").fill("Odúčtovat", "-60").click("uložit").click("uložit");
    EXPECT_TRUE(stored(foreign).zrupl);

    // The current item is now the one of zero amount. Posting -5 of it leaves 0 - (-5) = 5 crowns
    // still to post, while its currency remainder stays at 0.
    user.click("castecne").enter("-5").click("uložit").click("uložit");
    EXPECT_EQ(stored(zero).zbypl, 5);
    EXPECT_EQ(stored(zero).zbyplm, 0);
}

TEST_F(DeferredBank, APartOfACrownItemLowersItsCurrencyRemainderByWhatItHoldsInTheCurrency)
{
    // A statement file leaves the currency fields of a crown item empty; an item typed in mirrors its amount there.
    const Platby imported = books.platby.edit(addBankItem(books, 2400), [](Platby& item) {
        item.menapl.clear();
        item.kurspl = item.casplm = item.zbyplm = 0;
    });
    const Platby typed = addBankItem(books, -900);
    start().click("castecne").enter("1000").click("uložit").click("uložit");
    // The first item keeps 1 400 to post and so stays in row 0, which is why the second is found
    // in row 1.
    grid.click(1).click("castecne").enter("-300").click("uložit").click("uložit");

    // The imported item has no currency remainder to lower, so it must stay at 0 and not fall to
    // -1 000. The typed one goes down in both fields alike, from -900 to -600.
    EXPECT_EQ(std::tuple(stored(imported).zbypl, stored(imported).zbyplm), std::tuple(1400, 0));
    EXPECT_EQ(std::tuple(stored(typed).zbypl, stored(typed).zbyplm), std::tuple(-600, -600));
}

TEST_F(DeferredBank, LearnsARuleAndPostsByItUnderTheItemsLock)
{
    Platby rent = addBankItem(books, -6000, {.cispl = 77, .adrpl = "Nájem", .uctpl = "123456/0100"});
    start().click("naučit");
    test::Workstation other(*this);
    // The dialog opened by the button holds the item's lock, so the other station cannot change
    // the item between the learning of the rule and its posting.
    EXPECT_THROW((void)other.books.platby.lock(rent), Refusal);
    user.fill("Účet", "50100").click("Uložit").yes("Uložit položku").click("uložit");

    const Predkb rule = books.predkb.row();
    // Nothing but the account was typed into the dialog; the partner's account, the description,
    // the symbol and the amount come from the item.
    EXPECT_EQ(std::tuple(rule.ucetpk, rule.nazevpk, rule.vspk, rule.caspl),
              std::tuple("123456/0100", "Nájem", 77, -6000));
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 22100 DAL 6000,00", "2012/03 50100 MD 6000,00"));
    EXPECT_EQ(stored(rent).typpl, "U");
    // Saving the rule also led on to posting the item, which therefore leaves the list.
    EXPECT_EQ(grid.count(), 0);
}

TEST_F(DeferredBank, ALearnedTaxDocumentRuleForAnyAmountPostsTheItemWithItsVat)
{
    const Platby phone = addBankItem(books, -1200, {.adrpl = "Telefon", .uctpl = "19/0100"});
    // The rate is chosen while the amount is still -1 200, giving 1 000 and 200 of VAT. The 0
    // typed afterwards makes the rule fit any amount and leaves that split for the item.
    start().click("naučit").choose("Typ položky", "Daňový").click("20%").fill("Částka v Kč", "0");
    user.fill("Účet", "51800").click("Uložit").yes("Uložit položku").click("uložit");

    EXPECT_EQ(std::tuple(stored(phone).typpl, stored(phone).danpl2), std::tuple("D", 200));
    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 22100 DAL 1200,00", "2012/03 34320 MD 200,00", "2012/03 51800 MD 1000,00"));
}

TEST_F(DeferredBank, ATaxDocumentRuleIsRefusedOnceAnotherStationHasMadeTheCompanyNoVatPayer)
{
    const Platby phone = addBankItem(books, -1200, {.adrpl = "Telefon", .uctpl = "19/0100"});
    start().click("naučit").choose("Typ položky", "Daňový").click("20%").fill("Účet", "51800");
    test::Workstation other(*this);
    // The dialog has already accepted the tax type by now, so the refusal has to come from a check
    // of the company's row made at saving.
    other.configure([](Dod& company) { company.ddph = false; });
    user.click("Uložit").yes("Uložit položku").ok("Firma není plátcem DPH, daňový doklad nelze uložit.");
    user.click("Zrušit");
    EXPECT_EQ(books.predkb.count(), 0);
    // The item must not keep the type from a rule that was refused: rule, item and journal are
    // written together or not at all.
    EXPECT_EQ(stored(phone).typpl, "");
    EXPECT_THAT(journalOf(books), ElementsAre());
    user.press(Qt::Key_Escape).finish();
}

TEST_F(DeferredBank, ATaxDocumentRuleIsRefusedOnceAnotherStationHasRemovedItsKind)
{
    const Platby phone = addBankItem(books, -1200, {.adrpl = "Telefon", .uctpl = "19/0100"});
    start().click("naučit").choose("Typ položky", "Daňový").choose("Druh", "A1").click("20%").fill("Účet", "51800");
    test::Workstation other(*this);
    // The kind was still there when it was chosen in the dialog. Saving has to look it up again,
    // or the rule would point to a kind that no longer exists.
    other.books.dandok.where(Dandok::Drudd == "A1").remove();
    user.click("Uložit").yes("Uložit položku");
    EXPECT_THAT(user.takeNotices(), testing::Contains("Chybně zadané daně"));
    user.click("Zrušit");
    EXPECT_EQ(books.predkb.count(), 0);
    EXPECT_EQ(stored(phone).typpl, "");
    EXPECT_THAT(journalOf(books), ElementsAre());
    user.press(Qt::Key_Escape).finish();
}

TEST_F(DeferredBank, ARuleWhosePartnerAnotherStationDeletedIsRefused)
{
    books.afm.append({.fcis = 7, .fna1 = "Telekom"});
    const Platby phone = addBankItem(books, -1200, {.adrpl = "Telefon", .uctpl = "19/0100"});
    start().click("naučit").fill("Partner", "7").fill("Účet", "51800");
    test::Workstation other(*this);
    // Removed after the number was typed, so the check made while typing has already passed and
    // the one at saving must catch it.
    other.books.afm.where(Afm::Fcis == 7).remove();
    user.click("Uložit").yes("Uložit položku").ok("Dvakrát klikněte pro výběr !");
    user.click("Zrušit");
    EXPECT_EQ(books.predkb.count(), 0);
    EXPECT_EQ(stored(phone).cfmpl, 0);
    EXPECT_THAT(journalOf(books), ElementsAre());
    user.press(Qt::Key_Escape).finish();
}

TEST_F(DeferredBank, TheTypeDecidesWhatCanBeDoneAndIsEditedInTheList)
{
    const Platby item = addBankItem(books, 100);
    // This item carries cddpl 3. With type U it offers the correction of taxes, where the first
    // item with type u offers posting in part and learning.
    addBankItem(books, 200, {.typpl = "D", .cddpl = 3});
    start();
    EXPECT_THAT(enabledButtons(), ElementsAre("zauctovat", "castecne", "faktury", "naučit"));
    grid.fill(0, "Typ", "u");
    EXPECT_THAT(enabledButtons(), ElementsAre("zauctovat", "castecne", "naučit"));
    // X is not a type, so the cursor stays in the cell and the F typed next goes into the same
    // one.
    grid.fill(0, "Typ", "X");
    EXPECT_EQ(grid.currentHead(), "Typ");
    // Each accepted value moves the cursor on, so the text lands in the description and, one Tab
    // further, the number in the variable symbol.
    user.enter("F").enter("Vratka").press(Qt::Key_Tab).enter("12");
    EXPECT_THAT(enabledButtons(), ElementsAre("faktury"));
    EXPECT_EQ(std::tuple(stored(item).typpl, stored(item).adrpl, stored(item).cispl), std::tuple("F", "Vratka", 12));

    grid.fill(1, "Typ", "U");
    EXPECT_THAT(enabledButtons(), ElementsAre("zauctovat", "oprava"));
    EXPECT_EQ(user.click("oprava").title(), "Oprava daní na položce bank.výpisu");
}

TEST_F(DeferredBank, TheTypedColumnsWriteOnlyIntoTheItemAsItIsStoredNow)
{
    const Platby item = addBankItem(books, 100, {.cispl = 12, .adrpl = "Úrok"});
    // The letter chosen here is the one that a double click in column S writes.
    start().choose("Nastavit", "Z");
    test::Workstation other(*this);
    // The open list still shows the old partner account. If a cell wrote back the whole row as the
    // list holds it, this number would be lost.
    other.books.platby.edit(item, [](Platby& row) { row.uctpl = "19-2000145399/0800"; });
    grid.fill(0, "Var.symbol", "55");
    grid.fill(0, "Popis platby", "Úrok za březen");
    grid.doubleClick(0, "S");
    // A type typed in lower case is stored as a capital.
    grid.fill(0, "Typ", "f");
    EXPECT_EQ(
        std::tuple(stored(item).uctpl, stored(item).cispl, stored(item).adrpl, stored(item).saldo, stored(item).typpl),
        std::tuple("19-2000145399/0800", 55, "Úrok za březen", "Z", "F"));

    user.press(Qt::Key_Escape).finish();

    // Each in a list of its own, since a refused cell keeps what was typed until the list is left.
    const std::function<void()> writes[] = {
        [&] { grid.fill(0, "Var.symbol", "66"); }, [&] { grid.fill(0, "Popis platby", "Jiný"); },
        [&] { grid.fill(0, "Typ", "u"); },         [&] { grid.click(0, "S").type("x"); },
        [&] { grid.doubleClick(0, "S"); },
    };
    // The order in each round matters. The list is opened while the item exists, or it would not
    // show it; the item is then removed, the write is refused, and recall brings the row back for
    // the next round.
    for (const auto& write : writes) {
        // With O set instead of Z, a double click that did write would show in the last check,
        // which still expects Z.
        start().choose("Nastavit", "O");
        other.books.platby.remove(item);
        write();
        user.ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.").press(Qt::Key_Escape).finish();
        other.books.platby.recall(item.recno);
    }
    const Platby kept = stored(item);
    // None of the refused values 66, Jiný, u, x or O may have reached the recalled row.
    EXPECT_EQ(std::tuple(kept.cispl, kept.adrpl, kept.saldo, kept.typpl), std::tuple(55, "Úrok za březen", "Z", "F"));
}

TEST_F(DeferredBank, SortsItemsByLettersAndPrintsThoseListed)
{
    addBankItem(books, 100, {.cispl = 501, .adrpl = "Úrok", .uctpl = "19-2000145399/0800"});
    addBankItem(books, -200, {.adrpl = "Poplatek"});
    addBankItem(books, 2500, {.banpl = "E2", .adrpl = "Müller GmbH", .casplm = 100, .kurspl = 25, .saldo = "O"});
    start().choose("Nastavit", "Z");
    grid.doubleClick(0, "S");
    grid.fill(1, "S", "x");
    grid.fill(2, "S", "K");
    // The filters go by letter and by the sign of the amount. The item marked K is found under -,
    // and D fits no item, so its list is empty.
    const std::pair<const char*, QStringList> filters[] = {
        {"Z", {"Úrok"}},      {"X", {"Poplatek"}}, {"-", {"Müller GmbH"}},
        {"<0", {"Poplatek"}}, {"D", {}},           {">0", {"Úrok", "Müller GmbH"}}};
    for (const auto& [filter, listed] : filters) {
        user.choose("Filtr", filter);
        EXPECT_EQ(grid.column("Popis platby"), listed) << filter;
    }

    user.click("tisk");
    // The filter >0 chosen last is still on, so the print adds up 100 and 2 500 to 2 600 and
    // leaves out the fee of -200.
    EXPECT_THAT(user.click("tisk").printed(),
                AllOf(HasText("za bankovní účet B1 | 100,00"), HasText("Celkem | 2 600,00")));
    EXPECT_THAT(user.click("Podle účtů").click("tisk").printed(), HasText("za účet N22110/  0 | 2 500,00"));
    EXPECT_THAT(user.click("Podle deviz").click("tisk").printed(),
                HasText("za bankovní účet E2 (EUR) | 100,00 | 2 500,00"));
}

TEST_F(DeferredBank, ThePrintByCurrenciesShowsACrownItemInCrownsAndTotalsEachCurrencyApart)
{
    // A statement file leaves the currency fields of a crown item empty, also those of a fee on a currency account.
    const auto fromFile = [&](const Platby& item) {
        books.platby.edit(item, [](Platby& row) {
            row.cizmpl = false;
            row.menapl.clear();
            row.kurspl = row.casplm = row.zbyplm = 0;
        });
    };
    fromFile(addBankItem(books, 2400, {.adrpl = "Ze souboru"}));
    addBankItem(books, 2500, {.banpl = "E2", .casplm = 100, .kurspl = 25});
    fromFile(addBankItem(books, -50, {.banpl = "E2", .adrpl = "Poplatek"}));
    start().click("tisk");
    // E2 has two totals, 100 EUR worth 2 500 Kč and a fee of -50 Kč; a single one would add euros
    // to crowns. The line break at the end of each text makes sure that the row ends there, with
    // no further column.
    EXPECT_THAT(user.click("Podle deviz").click("tisk").printed(),
                AllOf(HasText("Ze souboru | N22100/  0 | Kč | 1,000 | 2 400,00 | 2 400,00 | 2 400,00 | 2 400,00\n"),
                      HasText("za bankovní účet E2 (EUR) | 100,00 | 2 500,00\n"),
                      HasText("za bankovní účet E2 (Kč) | -50,00 | -50,00\n")));
}

// A rule of any amount learned from an item gives that item its VAT split, which the item's amount must make up, as
// the entry of a tax document demands. Without a split it is a rule as any other of any amount: stored, and the item
// posted without VAT.
TEST_F(DeferredBank, ALearnedTaxDocumentRuleForAnyAmountGivesTheItemOnlyASplitOfItsAmount)
{
    const Platby phone = addBankItem(books, -1200, {.adrpl = "Telefon", .uctpl = "19/0100"});
    // The amount cleared first, the rate still splits the item's amount.
    start().click("naučit").choose("Typ položky", "Daňový").fill("Částka v Kč", "0").click("20%");
    user.fill("Účet", "51800").click("Uložit").yes("Uložit položku").click("uložit");
    // An amount of 0 in the rule stands for any amount; the item's own -1 200 is not kept in it.
    EXPECT_EQ(std::tuple(books.predkb.row().typpl, books.predkb.row().caspl), std::tuple("D", 0));
    EXPECT_EQ(std::tuple(stored(phone).typpl, stored(phone).danpl2), std::tuple("D", 200));
    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 22100 DAL 1200,00", "2012/03 34320 MD 200,00", "2012/03 51800 MD 1000,00"));

    const Platby fee = addBankItem(books, -600, {.adrpl = "Poplatek", .uctpl = "20/0100"});
    // The fee was stored while the list was open, so the list is left here and started again to
    // work with it.
    user.press(Qt::Key_Escape).finish();
    // A split that no longer makes up the amount typed after it is refused.
    start().click("naučit").choose("Typ položky", "Daňový").click("20%").fill("Částka v Kč", "-700");
    user.fill("Účet", "51800").click("Uložit");
    EXPECT_THAT(user.takeNotices(), testing::Contains("Chybně zadané daně"));
    // After the refusal the dialog is still open and can be corrected.
    EXPECT_EQ(user.title(), "Nastavení zaúčtování platby v bance");
    // The one rule is the one learned for the phone item above.
    EXPECT_EQ(books.predkb.count(), 1);
    user.click("Zrušit");
    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(stored(fee), fee);

    // On its own: a split that makes up the item's amount makes it a tax document; a rule of a fixed amount is
    // refused without one, and any rule with a split made for another amount, as when the item changed meanwhile.
    struct Case {
        Decimal amount, base2, vat2;
        QString refusal, type;
    };
    // The fee is -600. The split 500 + 100 makes it up and gives D; no split at all gives U. With
    // the fixed amount of -600 a missing split is refused, and so is 1 000 + 200, which would fit
    // an item of 1 200.
    for (const Case& each :
         {Case{0, 500, 100, "", "D"}, Case{0, 0, 0, "", "U"}, Case{-600, 0, 0, "Chybně zadané daně", ""},
          Case{0, 1000, 200, "Chybně zadané daně", ""}}) {
        SCOPED_TRACE(each.amount.toString(2));
        Predkb rule{.aucetpk = 51800, .caspl = each.amount, .typpl = "D"};
        rule.vat().kind = "A1";
        rule.vat().base2 = each.base2;
        rule.vat().vat2 = each.vat2;
        if (each.refusal.isEmpty()) {
            EXPECT_EQ(takeLearnedRule(books, stored(fee), rule).typpl, each.type);
            // Puts the item back as it was, since taking the rule has changed it; the cases that
            // follow compare the stored row with fee.
            books.platby.edit(fee, [&](Platby& row) { row = fee; });
        } else {
            EXPECT_EQ(test::refusalOf([&] { takeLearnedRule(books, fee, rule); }), each.refusal);
            EXPECT_EQ(stored(fee), fee);
        }
    }
}

} // namespace
} // namespace obrix::bank
