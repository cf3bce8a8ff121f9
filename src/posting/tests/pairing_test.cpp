/*
 * Drives the pairing of a payment with an invoice by hand, and the invoice picker it opens,
 * through simulated keys and clicks. A test adds invoices and a payment, starts the dialog,
 * answers it through user and grid, and calls finish before it compares remainders and the
 * journal. The picker tests call hlefakt directly and look at the ChosenInvoice it returns. A
 * second Workstation plays the other user whose locks and changes get in the way.
 */
#include "posting/tests/form_fixture.h"

namespace obrix::posting {
namespace {

using test::journalOf;
using testing::ElementsAre;

// The destructor checks the books after each test of this fixture, so a pairing that leaves faults
// in them fails even where the test compares only a remainder.
struct PairingByHand : PostingForms {
    ~PairingByHand() override { EXPECT_EQ(test::faultsOf(books), test::noFaults); }

    template <class Row>
    test::User& start(const Row& document)
    {
        // Kept in the member, not in a local, because the started lambda reaches it through this
        // while the test goes on answering the dialog.
        payment = Payment::of(document);
        return user.start([this] { pairByHand(books, payment); });
    }
    Decimal remainder() { return reread(books, payment).state.remainder; }

    Payment payment;
};

TEST_F(PairingByHand, AsksNothingWithinTheTolerance)
{
    test::addInvoice(books, {.cisfa = 11, .casfa = 70});
    const Faktury invoice = test::addInvoice(books, {.cisfa = 12, .casfa = 1001, .ad1fa = "Stavby"});
    // Enter takes invoice 12 over 1001 for the payment of 1000 without a further question. The
    // missing 1,00 goes to account 54800, so the invoice counts as settled.
    start(test::addCashDocument(books, 1000, {.cispo = 12})).shot("picker").press(Qt::Key_Return).finish();
    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 21100 MD 1000,00", "2012/03 31100 DAL 1001,00", "2012/03 54800 MD 1,00"));
    EXPECT_TRUE(stored(invoice).zrufa);
}

TEST_F(PairingByHand, TreatsADifferenceAsChosen)
{
    // An invoice of 1000 paid with 1200 leaves -200. Kept on the invoice, it makes zbyfa -200 and
    // the payment has 0 left; kept on the payment, the invoice is at 0 and 200 remain; posted to
    // an account, both end at 0.
    const struct {
        const char* option;
        int inInvoice, inPayment;
    } cases[] = {{"Ponechat ve fakturách", -200, 0},
                 {"Ponechat v platbách", 0, 200},
                 {"Zaúčtovat na účet / středisko /zakázku:", 0, 0}};
    for (qint64 symbol = 1; const auto& each : cases) {
        const Faktury invoice = test::addInvoice(books, {.cisfa = symbol, .casfa = 1000});
        start(test::addBankItem(books, 1200, {.cispl = symbol++})).click("vyber");
        EXPECT_EQ(user.value("Rozdíl částek je rovný"), "-200,00");
        user.click(each.option).click("OK").finish();
        EXPECT_EQ(stored(invoice).zbyfa, each.inInvoice) << each.option;
        EXPECT_EQ(remainder(), each.inPayment) << each.option;
    }
    EXPECT_EQ(journalOf(books).back(), "2012/03 54800 DAL 200,00");
}

TEST_F(PairingByHand, KeepsTheDialogOpenForAWrongAccountOrAForeignLock)
{
    // The field for the account opens only with the option that posts to one, and the refusal
    // leaves the keys in it so that another account can be typed at once.
    configure([](Dod& company) { company.ducz = 99999; });
    test::addInvoice(books, {.casfa = 1000});
    start(test::addCashDocument(books, 500)).click("vyber");
    EXPECT_FALSE(user.isEnabled("Účet"));
    user.click("Zaúčtovat na účet / středisko /zakázku:").click("OK").ok("Chybné číslo účtu: 99999.");
    EXPECT_TRUE(user.isAt("Účet"));

    test::Workstation other(*this);
    // This lock lives until the test ends, so OK is refused for account 56300 too, and after the
    // cancel the whole 500 is still unpaired.
    const PostingLocks theirs = zamkni_hkf(other.books, "F");
    user.enter("56300").click("OK").ok("má zamčený uživatel").click("zrušit").finish();
    EXPECT_EQ(remainder(), 500);
}

TEST_F(PairingByHand, AsksAboutOverpayingInPlaceOfTheDialog)
{
    configure([](Dod& company) { company.dzaplfas = true; });
    const Faktury invoice = test::addInvoice(books, {.smefa = "D", .cisfa = 5, .casfa = 1000});
    const Pokladna expense = test::addCashDocument(books, -1500, {.cispo = 5});
    // Declining pays the invoice in full and leaves the rest on the expense: -1500 + 1000 = -500.
    start(expense).click("vyber").no("zbytek zůstane v pokladně").finish();
    EXPECT_EQ(remainder(), -500);

    // The expense is read anew because the first pairing changed its stored remainder. The settled
    // invoice can be chosen again as paid ones are listed; accepting puts the last -500 on it, and
    // it no longer counts as settled.
    start(books.pokladna.read(expense.recno));
    EXPECT_EQ(user.value("i uhrazené"), "ANO");
    user.click("vyber").yes("Přeplatit vybranou fakturu ?").finish();
    EXPECT_EQ(stored(invoice).zbyfa, -500);
    EXPECT_FALSE(stored(invoice).zrufa);
}

TEST_F(PairingByHand, PostsAnExchangeGainOnTheAmountsTyped)
{
    const Faktury invoice =
        test::addInvoice(books, {.casfa = 2500, .cizmfa = true, .menafa = "EUR", .casmfa = 100, .kursfa = 25});
    start(test::addBankItem(books, 2600)).click("vyber");
    // 2600 at the invoice's rate of 25 makes 104,00 EUR, 4 more than the invoice asks for.
    EXPECT_EQ(user.value("Uhradit"), "104,00");
    user.click("Ponechat v platbách + KR");
    EXPECT_EQ(user.value({"Nový zůst.", 0}), "100,00");

    // Paying 100 EUR for 2500 settles the invoice in both currencies, and the 100 left of the 2600
    // is posted as the gain on 66300.
    user.click("Ponechat ve fakturách + KR").fill("Uhradit", "100").enter("2500").shot("currency");
    EXPECT_EQ(user.value("Účetní rozdíl v Kč"), "-100,00");
    user.click("OK").finish();
    EXPECT_THAT(journalOf(books),
                ElementsAre("2012/03 22100 MD 2600,00", "2012/03 31100 DAL 2500,00", "2012/03 66300 DAL 100,00"));
    EXPECT_TRUE(stored(invoice).zrufa);
}

TEST_F(PairingByHand, IsPutOffWhileThePeriodsDifferUnlessTheBookIsExempt)
{
    test::addInvoice(books, {.casfa = 100});
    const Pokladna receipt = test::addCashDocument(books, 100);
    // With dneparovat set and the periods apart, choosing an invoice ends in a notice and the
    // payment keeps its 100. Setting po_obd below lets the same receipt through.
    configure([](Dod& company) {
        company.dneparovat = true;
        company.dobdo = Period(201204);
    });
    start(receipt).click("vyber").finish();
    EXPECT_THAT(user.takeNotices(), testing::Contains("Nesouhlasí období pokladny a faktur. ÚČTOVÁNÍ ODLOŽENO !"));
    EXPECT_EQ(remainder(), 100);

    configure([](Dod& company) { company.po_obd = true; });
    start(receipt).click("vyber").finish();
    EXPECT_EQ(remainder(), 0);
}

/// The chosen invoice stays locked against other stations while the user decides; what changes it meanwhile is read
/// again where the pairing is stored.
TEST_F(PairingByHand, RefusesAnInvoiceChangedAfterItWasChosen)
{
    const struct {
        const char* what;
        std::function<void(Books&, const Faktury&)> change;
        QString refusal;
    } cases[] = {
        {"deleted", [](Books& books, const Faktury& row) { books.faktury.remove(row); },
         "Fakturu OF-1 mezitím smazal jiný uživatel."},
        {"corrected",
         [](Books& books, const Faktury& row) {
             books.faktury.edit(row, [](Faktury& it) { it.casfa = it.zbyfa = 400; });
         },
         "Fakturu OF-2 mezitím uhradil nebo opravil jiný uživatel."},
        {"partner",
         [](Books& books, const Faktury& row) { books.faktury.edit(row, [](Faktury& it) { it.cfmfa = 77; }); },
         "Fakturu OF-3 mezitím změnil jiný uživatel."},
        {"account",
         [](Books& books, const Faktury& row) { books.faktury.edit(row, [](Faktury& it) { it.anufa = 31500; }); },
         "Fakturu OF-4 mezitím změnil jiný uživatel."},
    };
    for (qint64 symbol = 1; const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const Faktury invoice =
            test::addInvoice(books, {.sbofa = int(symbol), .cisfa = symbol, .casfa = 1000, .cfmfa = 5});
        payment = Payment::of(test::addBankItem(books, 1200, {.cispl = symbol++}));
        QString refusal;
        user.start([&] { refusal = test::refusalOf([&] { pairByHand(books, payment); }); }).click("vyber");
        // The change comes between the choice and OK. It goes through the station's own books,
        // since the lock on the chosen invoice would turn another station away.
        each.change(books, invoice);
        user.click("Ponechat v platbách").click("OK").finish();
        EXPECT_EQ(refusal, each.refusal + " Nic nebylo zaúčtováno.");
        // A refusal must leave no half of a pairing behind: the payment keeps all 1200 and plafa
        // gets no row.
        EXPECT_EQ(remainder(), 1200);
        EXPECT_EQ(books.plafa.count(), 0);
    }
    EXPECT_THAT(journalOf(books), testing::IsEmpty());
}

TEST_F(PostingForms, TheInvoicePickerNarrowsWidensAndLocks)
{
    test::addInvoice(books, {.casfa = 1, .ad1fa = "Žďárské stavby"});
    test::addInvoice(books, {.casfa = 2, .ad1fa = "Mlýny"});
    Faktury supplier = test::addInvoice(books, {.smefa = "D", .cisfa = 7, .casfa = 3, .ad1fa = "ŽĎAS"});
    std::optional<ChosenInvoice> chosen;
    user.start([&] { chosen = hlefakt(books, 7, "O"); });
    EXPECT_EQ(grid.count(), 2);
    EXPECT_FALSE(user.has("i uhrazené"));
    user.tick("Zobraz i Dod.fakt.").fill("Část názvu", "nikdo").tick("Název").click("vyber");
    EXPECT_EQ(grid.count(), 0);
    // Case does not count but accents do: žďa is found in ŽĎAS and not in Žďárské, whose third
    // letter is á.
    user.fill("Část názvu", "žďa");
    EXPECT_THAT(grid.column("Dodavatel / Odběratel"), ElementsAre("ŽĎAS"));

    test::Workstation other(*this);
    Lock theirs = other.books.faktury.lock(supplier);
    user.click("vyber").ok("FAKTURY");
    theirs.release();
    grid.doubleClick(0).finish();
    EXPECT_EQ(chosen->invoice.id, supplier.id);
    // The lock taken by the choice outlives the picker for as long as chosen holds the invoice.
    EXPECT_THROW((void)other.books.faktury.lock(supplier), Refusal);
}

/// The list read again puts the neighbour of an invoice taken away in its place, at the very key or click that chooses.
TEST_F(PostingForms, TheInvoicePickerChoosesNoNeighbourOfAnInvoiceTakenAwayMeanwhile)
{
    const struct {
        const char* what;
        std::function<void(Books&, const Faktury&)> change;
        bool byEnter;
        QString refusal;
    } cases[] = {
        {"deleted", [](Books& books, const Faktury& row) { books.faktury.remove(row); }, false,
         "Fakturu OF-1 mezitím smazal jiný uživatel."},
        {"settled",
         [](Books& books, const Faktury& row) {
             books.faktury.edit(row, [](Faktury& it) { it.zbyfa = 0, it.zrufa = true; });
         },
         true, "Fakturu OF-3 mezitím uhradil jiný uživatel."},
    };
    for (int number = 1; const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // The searched symbol 9 belongs to the invoice that goes away, so the picker stands on it
        // when the change comes; kept is the neighbour that would slip into its place.
        const Faktury gone = test::addInvoice(books, {.sbofa = number++, .cisfa = 9, .casfa = 10});
        const Faktury kept = test::addInvoice(books, {.sbofa = number++, .cisfa = 8, .casfa = 20});
        std::optional<ChosenInvoice> chosen;
        user.start([&] { chosen = hlefakt(books, 9, "O"); });
        test::Workstation other(*this);
        each.change(other.books, gone);
        (each.byEnter ? user.press(Qt::Key_Return) : user.click("vyber")).ok(each.refusal);
        EXPECT_EQ(grid.count(), 1);
        user.press(Qt::Key_Return).finish();
        EXPECT_EQ(chosen->invoice.id, kept.id);
        // Settled, it stays out of the next round's list, which would otherwise count 2.
        books.faktury.edit(kept, [](Faktury& it) { it.zrufa = true; });
    }

    // What the user's own choice of the list leaves out is chosen from, and no one is told of it.
    configure([](Dod& company) { company.dzaplfas = true; });
    const Faktury open = test::addInvoice(books, {.sbofa = 5, .cisfa = 6, .casfa = 30});
    std::optional<ChosenInvoice> chosen;
    // Both invoices with symbol 8 were settled in the loop and are listed only because paid ones
    // are shown. Unticking takes them away, and the one with symbol 6 is chosen without a message.
    user.start([&] { chosen = hlefakt(books, 8, "O"); });
    EXPECT_EQ(user.value("i uhrazené"), "ANO");
    user.tick("i uhrazené", false).click("vyber").finish();
    EXPECT_EQ(chosen->invoice.id, open.id);
}

TEST_F(PostingForms, TheInvoicePickerChoosesNothingFromTheFullAmount)
{
    const Faktury invoice = test::addInvoice(books, {.casfa = 5});
    std::optional<ChosenInvoice> chosen;
    user.start([&] { chosen = hlefakt(books, 0, "O"); });
    // In the column Částka neither a double click nor Enter chooses; from K úhradě the same Enter
    // does.
    grid.doubleClick(0, "Částka").press(Qt::Key_Return);
    EXPECT_EQ(user.title(), "Přehled neuhrazených faktur");
    EXPECT_FALSE(chosen);
    grid.click(0, "K úhradě").press(Qt::Key_Return).finish();
    EXPECT_EQ(chosen->invoice.id, invoice.id);
}

} // namespace
} // namespace obrix::posting
