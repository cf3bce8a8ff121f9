/*
 * Drives the list of cash payments that wait to be posted and compares what the screen shows with
 * the stored documents, the journal and the invoices. A test adds its documents first, then either
 * opens the list with start() and works it through user and grid, or calls the posting rule
 * directly. Where two stations matter, a test::Workstation on the same books locks or changes a
 * row between two steps. The fixture checks the books for faults as it is destroyed, so a row
 * deleted only to provoke a message is recalled before the test ends.
 */
#include "cash/commands.h"
#include "posting/rules/deferred_posting.h"
#include "posting/rules/posting_locks.h"
#include "posting/tests/form_fixture.h"

#include <QStyle>
#include <QTableView>

namespace obrix::cash {
namespace {

using test::addCashDocument;
using test::HasText;
using test::journalOf;
using testing::AllOf;
using testing::ElementsAre;

struct DeferredCash : posting::PostingForms {
    // Runs after the body of each test, so the books are judged in the state the test leaves
    // behind, whatever it was about.
    ~DeferredCash() override { EXPECT_EQ(test::faultsOf(books), test::noFaults); }

    test::User& start() { return user.run(addCommands, "uctpo"); }
    // Goes back to the table by record number. The document a test holds is a copy from the time
    // it was added and does not follow what the form or another station writes.
    Pokladna stored(const Pokladna& document) { return books.pokladna.read(document.recno); }
    QStringList enabledButtons()
    {
        // The order of this list is the order of the result, so expectations name the buttons in
        // this order and not as the form lays them out.
        QStringList names{"zaúčtovat", "částečně", "faktury", "oprava"};
        names.removeIf([&](const QString& name) { return !user.isEnabled(name); });
        return names;
    }
};

TEST_F(DeferredCash, DoesNotOpenWithNothingToPost)
{
    start().ok("V pokladně nejsou žádné platby k zaúčtování.").finish();
}

TEST_F(DeferredCash, PostsATaxDocumentInTheOpenPeriodAfterItsCorrection)
{
    // The document belongs to 2012/02, but the journal lines below fall in 2012/03, the open
    // period. Base 1000 and tax 200 make up the 1200 received.
    const Pokladna receipt = addCashDocument(
        books, 1200, {.obdpo = Period(201202), .typpo = "D", .nazpo = "Tržba", .caspo2 = 1000, .danpo2 = 200});
    start().click("oprava");
    EXPECT_EQ(user.title(), "Oprava daní na pokladním dokladu");
    // Escape leaves the correction unchanged, and "smazat" throws the proposed posting away. The
    // journal stays empty and the payment stays in the list, which is what lets the next step post
    // it again.
    user.press(Qt::Key_Escape).click("zaúčtovat").click("smazat");
    EXPECT_THAT(journalOf(books), ElementsAre());

    user.click("zaúčtovat").click("uložit");
    // The cash account is debited with the whole 1200, and the two credits, 200 of tax and 1000 of
    // base, balance it.
    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 21100 MD 1200,00", "2012/03 34320 DAL 200,00", "2012/03 60200 DAL 1000,00"));
    EXPECT_EQ(stored(receipt).drfpo, "UC");
    // The posted payment was the only row. With the list empty no button may stay enabled, and
    // printing answers with a message instead of a report.
    EXPECT_EQ(grid.count(), 0);
    EXPECT_THAT(enabledButtons(), ElementsAre());
    user.click("tisk").ok("Není zadána žádná položka");
}

TEST_F(DeferredCash, TheAccountColumnShowsTheWholeAccount)
{
    // These settings and the centre 100 of the document give the longest form of the account:
    // eight digits, a slash and the centre.
    configure([](Dod& company) {
        company.dstr = true;
        company.dpau = 5;
    });
    addCashDocument(books, 100, {.strpo = 100});
    start();
    const QTableView& view = *user.window().findChild<QTableView*>();
    int column = 0;
    // The column is found by its heading, so the test does not depend on where the list puts it.
    while (view.model()->headerData(column, Qt::Horizontal).toString() != "Konto")
        ++column;
    // The room that the cell keeps beside its text on either side.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const QString text = grid.cell(0, "Konto");
    EXPECT_EQ(text, "00021100/100");
    // The text needs its own width plus the margin on the left and on the right; a narrower column
    // would cut the account short.
    EXPECT_GE(view.columnWidth(column), view.fontMetrics().horizontalAdvance(text) + 2 * margin) << text;
    user.press(Qt::Key_Escape).finish();
}

TEST_F(DeferredCash, PostsPartsOfAForeignReceiptInProportion)
{
    const Pokladna receipt = addCashDocument(books, 2500, {.oznpo = "E1", .caspopm = 100, .kurspo = 25});
    // Gives every desk the counter account 60200, so that the proposed posting can be stored
    // without typing one.
    books.pokl.all().edit([](Pokl& desk) { desk.prepop = 60200; });
    start();
    // Each round saves twice, first the part typed in euros and then the posting proposed for it.
    // The second round starts from the remainder the first one stored.
    for (const char* euros : {"40", "30"})
        user.click("částečně").fill("Odúčtovat", euros).click("uložit").click("uložit");
    // At 25 crowns a euro the parts are 40 x 25 = 1000 and 30 x 25 = 750, which leaves 2500 - 1750
    // = 750 crowns. The list counts the same remainder in the desk's currency, 100 - 40 - 30 = 30,
    // while the original amount keeps its 100.
    EXPECT_EQ(stored(receipt).zbypo, 750);
    EXPECT_EQ(grid.current("K zaúčtování"), "30,00");
    EXPECT_EQ(grid.current("Pův. částka"), "100,00");
}

TEST_F(DeferredCash, PostsTheWholeOfTheCurrencyWithThePartOfTheCrownsTypedAfterIt)
{
    const Pokladna receipt = addCashDocument(books, 2500, {.oznpo = "E1", .caspopm = 100, .kurspo = 25});
    books.pokl.all().edit([](Pokl& desk) { desk.prepop = 60200; });
    start();
    // Leaving the whole crown remainder proposes the whole currency one, which a part typed after it does not change:
    // the crowns left are posted whole later.
    user.click("částečně").press(Qt::Key_Return).click("Zadejte částku, která se má odúčtovat").type("2000");
    user.click("uložit").click("uložit");
    // 2500 - 2000 leaves 500 crowns although no euros are left. The document must stay open as
    // long as either remainder is not zero, hence zrupo is still false.
    EXPECT_EQ(std::tuple(stored(receipt).zbypo, stored(receipt).zbypom, stored(receipt).zrupo),
              std::tuple(500_d, Decimal(), false));
}

TEST_F(DeferredCash, TheTypeDecidesWhatCanBeDoneAndIsEditedInTheList)
{
    const Pokladna plain = addCashDocument(books, 100, {.nazpo = "Vklad"});
    // A second row of type D stands beside the plain one, because the two types enable different
    // buttons and only the plain one lets its type be changed.
    const Pokladna issued = addCashDocument(books, -50, {.typpo = "D", .nazpo = "Papír", .cddpo = 7});
    start();
    EXPECT_FALSE(grid.heads().contains("Poř."));
    EXPECT_THAT(enabledButtons(), ElementsAre("zaúčtovat", "částečně"));
    // A small letter is accepted and stored as a capital. As an F the payment can only be paired
    // with invoices, so both ways of posting it directly are switched off.
    grid.fill(0, "Typ", "f");
    EXPECT_THAT(enabledButtons(), ElementsAre("faktury"));
    // X is not a type the list takes: the cell and the stored row still hold F further down.
    grid.fill(0, "Typ", "X");
    // Two symbols are typed one after the other into the same row. Storing the first must not move
    // the cursor, or the second would land in another document.
    for (const char* symbol : {"1234567890", "4711"}) {
        grid.fill(0, "Var.symbol", symbol);
        EXPECT_EQ(grid.currentRow(), 0);
    }
    // A tax document does not become a plain one by typing: the row stays D on the screen and in
    // the table, and keeps its own pair of buttons.
    grid.fill(1, "Typ", "U");
    EXPECT_THAT(grid.column("Typ"), ElementsAre("F", "D"));
    EXPECT_THAT(enabledButtons(), ElementsAre("zaúčtovat", "oprava"));
    EXPECT_EQ(stored(plain).typpo, "F");
    EXPECT_EQ(stored(plain).cispo, 4711);
    EXPECT_EQ(stored(issued).typpo, "D");

    // Return opens the document from either column, even from Typ, which is an editable column for
    // the other row. The button "zaúčtovat" being absent shows that the list is no longer in
    // front.
    for (const char* head : {"Datum", "Typ"}) {
        grid.click(1, head).press(Qt::Key_Return);
        EXPECT_TRUE(user.sees("Papír")) << head;
        EXPECT_FALSE(user.has("zaúčtovat")) << head;
        user.press(Qt::Key_Escape);
    }
}

TEST_F(DeferredCash, LeavesAloneWhatAnotherStationHoldsOrHasFinished)
{
    Pokladna first = addCashDocument(books, 100);
    addCashDocument(books, 200);
    const Pokladna last = addCashDocument(books, 300);
    start();

    test::Workstation other(*this);
    // The lock is taken after the list was opened, so the list still offers a row that it cannot
    // lock.
    Lock theirs = other.books.pokladna.lock(first);
    user.click("částečně").ok("POKLADNA");
    const auto payment = posting::Payment::of(first);
    // The other station posts the whole 100 while it holds the row, and only then lets go. This
    // station's list still shows the payment as waiting.
    postPayment(other.books, payment, prePostPayment(other.books, payment, 100), payment.period,
                posting::zamkni_hkf(other.books, "P"));
    theirs.release();
    // The row is free now but already finished. It drops out of the list without being posted
    // again: the journal holds just the two lines of the other station.
    user.click("zaúčtovat");
    EXPECT_THAT(grid.column("K zaúčtování"), ElementsAre("200,00", "300,00"));
    EXPECT_EQ(journalOf(books).size(), 2);

    other.books.pokladna.remove(last);
    // Row 1 is the payment of 300, which the other station has just deleted. The list does not
    // know this until it looks for the stored row.
    grid.click(1).click("zaúčtovat").ok("Vybraný doklad jsem nenašel v pokladní knize !");
    other.books.pokladna.recall(last.recno);
}

TEST_F(DeferredCash, APostingIsRefusedAsItIsStoredWhenWhatItWasMadeOfHasChangedMeanwhile)
{
    test::Workstation other(*this);
    Books& theirs = other.books;
    using Undo = std::function<void()>;
    // Builds a change for the table of cases. The row is copied before it is removed, because the
    // undo needs its record number to recall it.
    const auto chartWithout = [&theirs](int account) {
        return [&theirs, account](const Pokladna&) {
            const Anucty row = *theirs.anucty.find(Anucty::Aucet == account);
            theirs.anucty.remove(row);
            return Undo([&theirs, row] { theirs.anucty.recall(row.recno); });
        };
    };
    const auto registerWithout = [&theirs](const Pokladna&) {
        const Pokl row = *theirs.pokl.find(Pokl::Drupo == "P1");
        theirs.pokl.remove(row);
        return Undo([&theirs, row] { theirs.pokl.recall(row.recno); });
    };
    const auto postedByThem = [&theirs](const Pokladna& document) {
        const posting::Payment payment = posting::Payment::of(document);
        postPayment(theirs, payment, prePostPayment(theirs, payment, payment.state.remainder), payment.period,
                    posting::zamkni_hkf(theirs, "P"));
        // A posting cannot be taken back by recalling a row, so this undo does nothing and the
        // document stays posted.
        return Undo([] {});
    };
    const struct {
        const char* change;
        std::function<Undo(const Pokladna&)> make;
        const char* refusal;
    } cases[] = {
        {"the counter account left the chart", chartWithout(60200), "Neexistující účet 60200"},
        {"the desk's own account left the chart", chartWithout(21100), "Neexistující účet 21100"},
        {"the desk left the register", registerWithout, "Nenašel jsem pokladnu"},
        {"another station posted the document", postedByThem, "mezitím změnil jiný uživatel"},
    };
    for (const auto& each : cases) {
        const Pokladna document = addCashDocument(books, 100);
        // The payment and its lines are made before the change below, as a form that stays open
        // would hold them. Made afterwards, they would already reflect the change and there would
        // be nothing stale to refuse.
        const posting::Payment payment = posting::Payment::of(document);
        const posting::PrePosting lines =
            prePostPayment(books, payment, payment.state.remainder, posting::Allocation{60200});
        const Undo undo = each.make(document);
        // Read after the change and not before it, since in the last case the change itself adds
        // lines to the journal. What is compared is only what the refused posting may have
        // written.
        const QStringList journal = journalOf(books);
        try {
            posting::postDeferred(books, payment, lines, posting::PartialAmount::of(payment),
                                  posting::zamkni_hkf(books, "P"), posting::PostedLines::Edited);
            // Reached only when nothing was thrown. Without it a posting that went through would
            // pass the case unnoticed.
            ADD_FAILURE() << each.change;
        } catch (const Refusal& refused) {
            EXPECT_THAT(refused.text().toStdString(), testing::HasSubstr(each.refusal)) << each.change;
        }
        EXPECT_EQ(journalOf(books), journal) << each.change;
        undo();
        books.pokladna.edit(document, [](Pokladna& row) { row.zrupo = true; });
    }
}

TEST_F(DeferredCash, LeavesADocumentThatAnotherStationHoldsAsItIsStored)
{
    const Pokladna held = addCashDocument(books, 100, {.nazpo = "Vklad", .cispo = 12});
    test::Workstation other(*this);
    const Lock theirs = other.books.pokladna.lockRecord(held.recno);
    start();
    // Both cells fall back to the stored values, because a cell can be written only when the row
    // can be locked. The screen must not show a type or symbol that was not saved.
    grid.fill(0, "Typ", "f");
    grid.fill(0, "Var.symbol", "55");
    EXPECT_EQ(grid.cell(0, "Typ") + ' ' + grid.cell(0, "Var.symbol"), "U 12");
    EXPECT_EQ(stored(held).typpo + ' ' + QString::number(stored(held).cispo), "U 12");
    // Posting the whole of it does nothing; posting a part of it says why.
    user.click("zaúčtovat").click("částečně").ok("Nemohl jsem uzamknout záznam v souboru POKLADNA.");
    EXPECT_EQ(grid.count(), 1);
    EXPECT_THAT(journalOf(books), ElementsAre());
    user.click("konec").finish();
}

TEST_F(DeferredCash, TheTypedColumnsWriteOnlyIntoTheDocumentAsItIsStoredNow)
{
    const Pokladna document = addCashDocument(books, 100, {.nazpo = "Vklad", .cispo = 12});
    start();
    test::Workstation other(*this);
    // Changes a field that the list does not edit, after the list has read its row. If typing a
    // symbol wrote back the whole row as it was read, this longer text would be lost.
    other.books.pokladna.edit(document, [](Pokladna& row) { row.nazpo = "Vklad hotovosti"; });
    grid.fill(0, "Var.symbol", "55");
    grid.fill(0, "Typ", "f");
    EXPECT_EQ(std::tuple(stored(document).nazpo, stored(document).cispo, stored(document).typpo),
              std::tuple("Vklad hotovosti", 55, "F"));

    other.books.pokladna.remove(document);
    // Each typed column has to notice the deletion by itself. A deleted row can still be read by
    // its number, which shows that neither 66 nor U got into it.
    for (const auto& [head, typed] : {std::pair("Var.symbol", "66"), std::pair("Typ", "u")}) {
        grid.fill(0, head, typed);
        user.ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.");
        EXPECT_EQ(std::tuple(stored(document).cispo, stored(document).typpo), std::tuple(55, "F")) << head;
    }
    user.press(Qt::Key_Escape).finish();
    other.books.pokladna.recall(document.recno);
}

TEST_F(DeferredCash, OpensTheLinesOfASplitHeader)
{
    configure([](Dod& company) { company.pd_roz = true; });
    addCashDocument(books, 900, {.hlav = true, .typpo = "R"});
    start();
    // A header of type R keeps its type when another is typed. It can be posted but not in part,
    // and the list gains the column "Poř.".
    grid.fill(0, "Typ", "U");
    EXPECT_EQ(grid.cell(0, "Typ"), "R");
    EXPECT_TRUE(grid.heads().contains("Poř."));
    EXPECT_THAT(enabledButtons(), ElementsAre("zaúčtovat"));
    // Posting a header opens its lines in place of the list, which is why the button for a part is
    // gone and the amount of 900 is in sight.
    EXPECT_TRUE(user.click("zaúčtovat").sees("900,00"));
    EXPECT_FALSE(user.has("částečně"));
}

TEST_F(DeferredCash, PrintsInFourLayouts)
{
    books.afm.append({.fcis = 5, .fna1 = "Stavby s.r.o."});
    // Stored before the month is closed, so this is the one payment left over from 2012/02. The
    // other two are added after the closing.
    addCashDocument(books, 700, {.obdpo = Period(201202), .cfmpo = 5, .nazpo = "Záloha"});
    user.run(addCommands, "uzaverp").yes("Uzavřít").ok("proběhla").finish();
    addCashDocument(books, -120, {.nazpo = "Poštovné", .strpo = 12, .cispo = 88});
    addCashDocument(books, 2500, {.oznpo = "E1", .nazpo = "Veletrh", .caspopm = 100, .kurspo = 25});
    start().click("tisk");

    // The desk P1 has 700 - 120 = 580, and with the 2500 crowns of E1 the total is 3080.
    EXPECT_THAT(user.click("tisk").printed(),
                AllOf(HasText("Přehled nezaúčtovaných plateb v pokladnách"), HasText("za období 2012/02 | 700,00"),
                      HasText("za pokladnu P1 | 580,00"), HasText("Celkem | 3 080,00")));
    // Only the payment of 700 has a partner, so 3080 - 700 = 2380 is left without one.
    EXPECT_THAT(user.click("Podle partnerů").click("tisk").printed(),
                AllOf(HasText("Partner 5 Stavby s.r.o."), HasText("Celkem bez partnera | 2 380,00")));
    // The payment from the closed month appears under 39510 and no longer under the desk's own
    // 21100; the expense of 120 keeps 21100 with its centre 12.
    EXPECT_THAT(user.click("Podle účtů").click("tisk").printed(),
                AllOf(HasText("za účet  39510/  0 | 700,00"), HasText("za účet N21100/ 12 | -120,00")));
    EXPECT_THAT(user.click("Podle valut").click("tisk").printed(),
                AllOf(HasText("za pokladnu E1 | 100,00 | 2 500,00"), HasText("Celkem | 3 080,00")));
}

/// Stands between the station and its screen, and lets another station act at the moment a pairing takes its locks,
/// after it has judged the difference and before it stores.
class WhileLocking : public Interaction {
public:
    // Puts itself where the screen was. The screen is picked up before the target is replaced; the
    // other way round every call would be passed to this object itself. Members are initialised in
    // the order they are declared, so recorder_ has to stand before screen_.
    WhileLocking(test::Workstation& station, std::function<void()> meanwhile)
        : recorder_(station.interaction), screen_(*recorder_.target), meanwhile_(std::move(meanwhile))
    {
        recorder_.target = this;
    }
    // Gives the station its screen back, so the station must outlive this object.
    ~WhileLocking() override { recorder_.target = &screen_; }
    bool happened() const { return !meanwhile_; }

    void notice(const QString& text) override
    {
        // The change runs at the first such notice only. It is emptied before it is called, so a
        // notice given while it runs cannot start it again.
        if (text.startsWith("Uzamykám") && meanwhile_)
            std::exchange(meanwhile_, {})();
        screen_.notice(text);
    }
    void tell(const QString& title, const QString& text, Icon icon) override { screen_.tell(title, text, icon); }
    bool ask(const QString& title, const QString& text, bool yes) override { return screen_.ask(title, text, yes); }
    void hold(const QString& text, int milliseconds) override { screen_.hold(text, milliseconds); }
    void status(const QString& text) override { screen_.status(text); }
    bool showError(const ErrorReport& report) override { return screen_.showError(report); }
    QString translate(const QString& text) const override { return screen_.translate(text); }

private:
    test::Recorder& recorder_;
    Interaction& screen_;
    std::function<void()> meanwhile_;
};

TEST_F(DeferredCash, APairingTakesAsRoundingNoMoreThanTheToleranceAsItIsStored)
{
    const Faktury invoice = test::addInvoice(books, {.cisfa = 12, .casfa = 1001});
    const Pokladna receipt = addCashDocument(books, 1000, {.typpo = "F", .cispo = 12});
    start();
    test::Workstation other(*this);
    // Returns the change instead of making it. The amount is copied into it, as it is called only
    // later, while the locks are being taken.
    const auto tolerance = [&other](const Decimal& crowns) {
        return [&other, crowns] { other.configure([&](Dod& company) { company.dcazr = crowns; }); };
    };
    {
        // 1001 - 1000 = 1 lies within the tolerance when the user picks the invoice, but not
        // within the 0.50 stored a moment later. The block ends the interception before the second
        // attempt.
        const WhileLocking lowered(*this, tolerance(Decimal::fromScaled(5, 1)));
        user.click("faktury").click("vyber").ok(
            "Rozdíl mezi platbou a fakturou 1,00 Kč je větší než 0,50 Kč. Nic nebylo zaúčtováno.");
        EXPECT_TRUE(lowered.happened());
    }
    EXPECT_THAT(journalOf(books), ElementsAre());
    EXPECT_EQ(books.plafa.count(), 0);
    EXPECT_EQ(books.faktury.read(invoice.recno).zbyfa, 1001);
    EXPECT_EQ(posting::reread(books, posting::Payment::of(receipt)).state.remainder, 1000);

    // Raised again, the same difference is rounding: the refusal left the payment whole.
    tolerance(1)();
    user.click("faktury").click("vyber");
    // The crown of difference goes to 54800, so that the debits 1000 + 1 equal the 1001 taken off
    // the invoice, which is then settled in full.
    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 21100 MD 1000,00", "2012/03 31100 DAL 1001,00", "2012/03 54800 MD 1,00"));
    EXPECT_TRUE(books.faktury.read(invoice.recno).zrufa);
}

} // namespace
} // namespace obrix::cash
