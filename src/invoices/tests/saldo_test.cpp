/*
 * Covers two jobs on open invoices: the check that the journal agrees with the invoice register,
 * and the revaluation of foreign currency remainders at a new rate. The first fixture builds
 * journal lines by hand and turns the mismatches found into short texts; the second derives from
 * it, adds one EUR and one HUF invoice and runs the rate dialog. A revaluation changes the
 * remainder, posts the difference to the journal and logs it, and the check is then used to show
 * that the three still agree. Refusals and locks held by another station must leave the currency
 * concerned untouched.
 */
#include "invoices/rules/posting_check.h"
#include "invoices/rules/revaluation.h"
#include "invoices/tests/entry_fixture.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/open_invoices.h"

namespace obrix::invoices {

namespace {

using namespace test;
using test::HasText;
using testing::ElementsAre;
using testing::IsEmpty;

class Saldo : public EntryTest {
public:
    /// A journal line on a saldo account, for the invoice that it settles when one is given.
    void addLine(int account, const Decimal& md, const Decimal& dal, const Faktury* settles = nullptr,
                 const QString& type = "BP")
    {
        // The document is the same for every line, so one without an invoice turns up in the
        // mismatches as "B1 1001".
        Hlaknif line{.obdobi = Period(201203),
                     .ucet = account,
                     .md = md,
                     .dal = dal,
                     .dtyp = type,
                     .ddruh = "B1",
                     .dobdobi = Period(201203),
                     .dintcis = 1001};
        // These fields tie the line to its invoice. Without them it stands for itself, and the
        // check reports it under its own document.
        if (settles) {
            line.styp = settles->smefa == "D" ? "FD" : "FO";
            line.sdruh = settles->drufa;
            line.sobdobi = settles->obdfa;
            line.sintcis = settles->sbofa;
            line.sid = settles->id;
        }
        books.hlaknif.append(line);
    }
    /// The invoice's own line, as storing writes it.
    void addOwnLine(const Faktury& invoice)
    {
        // A supplier's invoice stands on DAL and a customer's on MD, so payments added with
        // addLine belong on the opposite side.
        const bool received = invoice.smefa == "D";
        books.hlaknif.append({.obdobi = invoice.obdfa,
                              .ucet = invoice.anufa,
                              .md = received ? 0 : invoice.casfa,
                              .dal = received ? invoice.casfa : 0,
                              .dtyp = received ? "FD" : "FO",
                              .ddruh = invoice.drufa,
                              .dobdobi = invoice.obdfa,
                              .dintcis = invoice.sbofa,
                              .did = invoice.id});
    }
    // Changes just the invoice row. No payment is posted, so a test that wants the journal to
    // agree has to add the line itself.
    Faktury settled(const Faktury& invoice)
    {
        return books.faktury.edit(invoice, [](Faktury& row) { row.zbyfa = 0, row.zrufa = true; });
    }
    // Each pair reads expected/found, MD before DAL: "200,00/150,00" means that 200 was due in the
    // journal and 150 is there. Account 0 stands for all accounts of the side.
    QStringList mismatches(const QString& side, int account = 0)
    {
        QStringList texts;
        for (const SaldoMismatch& row : saldoMismatches(books, side, account))
            texts << QString("%1 %2 %3 %4 %5 %6/%7 %8/%9")
                         .arg(row.obdobi.toString(), row.typ, row.druh)
                         .arg(row.intcis)
                         .arg(row.ucet)
                         .arg(row.md.toString(2), row.umd.toString(2), row.dal.toString(2), row.udal.toString(2));
        return texts;
    }
};

TEST_F(Saldo, TheCheckExpectsTheAmountAndThePayments)
{
    // Paid and posted: as expected.
    const Faktury paid = settled(addInvoice(books, {.sbofa = 1, .casfa = 500, .zucfa = true}));
    addOwnLine(paid);
    addLine(31100, 0, 500, &paid);
    // An advance invoice never gets a line of its own, and expects none.
    addInvoice(books, {.sbofa = 2, .casfa = 800, .zalohova = true, .zucfa = true});
    // Unposted: only its payments are expected, and the journal holds less of them.
    const Faktury unposted = addInvoice(books, {.sbofa = 3, .casfa = 300, .zbyfa = 100});
    addLine(31100, 0, 150, &unposted);
    // Carried over from last year: only this year's payments.
    const Faktury old =
        settled(addInvoice(books, {.obdfa = Period(201112), .sbofa = 4, .casfa = 900, .zucfa = true, .zbyfar = 400}));
    addLine(31100, 0, 400, &old);
    // A cash line without a counter document, on another saldo account.
    books.drufakt.append({.drufa = "OX", .nazfa = "Export", .uctfa = 31500, .smefa = "O"});
    addLine(31500, 70, 0, nullptr, "PP");

    EXPECT_THAT(mismatches("O"), ElementsAre("2012/03 FO OF 3 31100 0,00/0,00 200,00/150,00",
                                             "2012/03 PP B1 1001 31500 0,00/70,00 0,00/0,00"));
    EXPECT_THAT(mismatches("O", 31500), ElementsAre("2012/03 PP B1 1001 31500 0,00/70,00 0,00/0,00"));
    EXPECT_THAT(mismatches("D"), IsEmpty());
}

TEST_F(Saldo, TheCheckPrintsTheDifferencesOrSaysThereAreNone)
{
    const Faktury invoice = addInvoice(books, {.smefa = "D", .casfa = 1200, .zucfa = true});
    addOwnLine(invoice);
    // With 0 the check runs over all accounts; the invoice and its own line agree, so a message
    // comes instead of a printout.
    run("kontr('D')").enter("0").click("Zkontrolovat").ok("V zaúčtování salda nebyly nalezeny chyby.").finish();
    // Nothing has been paid on the invoice, so these 5 on MD have nothing to match.
    addLine(32100, 5, 0, &invoice);
    const QString printed = run("kontr('D')").enter("32100").click("Zkontrolovat").printed();
    EXPECT_THAT(printed, HasText("Úhrada | Faktura | Úhrada | Faktura"));
    // The three pairs are expected, found and difference: 0 and 1200, 5 and 1200, 5 and 0.
    EXPECT_THAT(printed, HasText("2012/03 | FD | DF | 1 | 0,00 | 1 200,00 | 5,00 | 1 200,00 | 5,00 | 0,00"));
    user.finish();
}

/// A customer invoice of 2012/01 with 1,234.56 EUR and 30,864.00 CZK open, and a supplier's of 50,000 HUF.
class Revaluation : public Saldo {
public:
    Revaluation()
    {
        // The HUF rate is quoted for 100 units, so 50,000 HUF are worth 50,000 / 100 * 8.6 = 4300.
        // The EUR invoice is 1,234.56 * 25 = 30,864.
        books.meny.append({.mena = "HUF", .mnozst = 100, .kurs = 8.6_d});
        customer = addInvoice(books, {.obdfa = Period(201201),
                                      .casfa = 30864,
                                      .cizmfa = true,
                                      .menafa = "EUR",
                                      .casmfa = 1234.56_d,
                                      .kursfa = 25});
        supplier = addInvoice(
            books, {.smefa = "D", .casfa = 4300, .cizmfa = true, .menafa = "HUF", .casmfa = 50000, .kursfa = 8.6_d});
    }
    // Fills in one rate and finishes, so it suits a side with a single foreign currency open. A
    // second one would bring up another dialog, as in the test with dollars.
    void revalue(const QString& side, const QString& rate)
    {
        run("kursfa('" + side + "')").yes("Přejete si přepočítat kursové rozdíly");
        user.fill("Kurs:", rate).fill({"Rozdíl zaúčtovat proti účtu do nákladů", 0}, "56300");
        user.fill("Rozdíl zaúčtovat proti účtu do výnosů", "66300").click("uložit").finish();
    }
    // `customer` and `supplier` are copies from the constructor and go stale with the first
    // revaluation.
    Faktury now(const Faktury& invoice) { return books.faktury.find(Faktury::Id == invoice.id).value(); }

    Faktury customer, supplier;
};

TEST_F(Revaluation, PostsTheDifferenceOfEachInvoiceOnce)
{
    revalue("O", "25,135");
    // 1,234.56 * 25.135 = 31,030.6656, rounded to 31,030.67. The gain is 31,030.67 - 30,864 =
    // 166.67.
    EXPECT_EQ(now(customer).zbyfa, 31030.67_d);
    EXPECT_EQ(now(customer).zbykfa, 25.135_d);
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 31100 DAL -166,67", "2012/03 66300 DAL 166,67"));
    const Plafa logged = books.plafa.row();
    EXPECT_EQ(std::tie(logged.zplatba, logged.zidfa, logged.zobd, logged.zcasfa),
              std::tuple("U", customer.id, Period(201203), -166.67_d));
    // Seen from 2012/02 the invoice still has its old remainder, because the change is logged in
    // 2012/03.
    EXPECT_EQ(posting::openInvoices(books, "O", Period(201202)).value().at(0).zbyfa, 30864);

    revalue("D", "8,437");
    // 50,000 / 100 * 8.437 = 4218.50. The debt shrinks by 81.50, so this too is a gain and goes to
    // 66300.
    EXPECT_EQ(now(supplier).zbyfa, 4218.50_d);
    EXPECT_THAT(journalOf(books, Hlaknif::Sid == supplier.id),
                ElementsAre("2012/03 32100 MD 81,50", "2012/03 66300 DAL 81,50"));

    // At an unchanged rate the difference is 0, and a second run must add neither journal lines
    // nor log rows.
    revalue("O", "25,135");
    revalue("D", "8,437");
    EXPECT_EQ(books.hlaknif.count(), 4);
    EXPECT_EQ(books.plafa.count(), 2);
    // A higher remainder acts as a negative payment: 30,864 - 31,030.67 = -166.67, which is just
    // what stands on DAL.
    EXPECT_THAT(mismatches("O"), IsEmpty());
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(Revaluation, ALossGoesToTheLossAccountAndTheLaterPeriodOfTheInvoice)
{
    books.faktury.edit(customer, [](Faktury& row) { row.obdfa = Period(201204); });
    revalue("O", "24");
    // 1,234.56 * 24 = 29,629.44, which is 1,234.56 below 30,864. The journal takes the invoice's
    // 2012/04, since it is later than 2012/03, while the log row stays in 2012/03.
    EXPECT_THAT(journalOf(books), ElementsAre("2012/04 31100 DAL 1234,56", "2012/04 56300 MD 1234,56"));
    EXPECT_EQ(books.plafa.row().zobd, Period(201203));
}

TEST_F(Revaluation, NothingLeftInTheCurrencyTakesTheWholeRemainderAndLeavesTheInvoiceOpen)
{
    // With no currency left the value is 0 at any rate, so the whole 30,864 becomes a loss; even
    // so, zrufa is not set.
    books.faktury.edit(customer, [](Faktury& row) { row.zbyfam = 0; });
    revalue("O", "25,135");
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 31100 DAL 30864,00", "2012/03 56300 MD 30864,00"));
    EXPECT_EQ(std::tuple(now(customer).zbyfa, now(customer).zrufa), std::tuple(0, false));
}

TEST_F(Revaluation, RefusesWithoutRateOrAccountsAndAsksBeforeSkipping)
{
    run("kursfa('O')").no("ODBĚRATELŮ").ok("Kursové rozdíly odběratelů nebyly vypočítány !").finish();
    run("kursfa('O')").yes("ODBĚRATELŮ").fill({"Rozdíl zaúčtovat proti účtu do nákladů", 0}, "56300");
    user.fill("Rozdíl zaúčtovat proti účtu do výnosů", "66300").fill("Kurs:", "0").click("uložit");
    // A zero rate brings no message, but the dialog stays open and nothing is stored. A negative
    // one is refused aloud.
    EXPECT_EQ(user.title(), "Kursové rozdíly pohledávek a závazků");
    user.fill("Kurs:", "-26").click("uložit").ok("Kurs nesmí být záporný !");
    user.click("konec").no("Přeskočit přepočet kursu měny ?").click("konec").yes("Přeskočit").finish();
    EXPECT_EQ(books.hlaknif.count(), 0);

    books.faktury.all().edit([](Faktury& row) { row.zrufa = true; });
    run("kursfa('D')").yes("DODAVATELŮ").ok("Nejsou neuhrazené faktury v cizích měnách.").finish();
}

TEST_F(Revaluation, AnAccountNotInTheChartKeepsTheFocusInItsBoxUnlessTheUserLeaves)
{
    const Target loss{"Rozdíl zaúčtovat proti účtu do nákladů", 0}, gain{"Rozdíl zaúčtovat proti účtu do výnosů"};
    run("kursfa('O')").yes("ODBĚRATELŮ").fill("Kurs:", "25,135").fill(loss, "99999");
    EXPECT_EQ(user.title(), "Kursové rozdíly pohledávek a závazků") << "no picker";
    // An unknown account holds the focus, a valid one lets it go on to the next box. For the
    // second box 0 counts as unknown too.
    EXPECT_TRUE(user.isAt(loss));
    user.fill(loss, "56300");
    EXPECT_TRUE(user.isAt(gain));
    user.fill(gain, "0");
    EXPECT_TRUE(user.isAt(gain));
    // Escape asks first, and No returns to the dialog with the rate and the loss account still
    // filled in, so correcting the gain account is enough to save.
    user.press(Qt::Key_Escape).no("Přeskočit přepočet kursu měny ?");
    user.fill(gain, "66300").click("uložit").finish();
    EXPECT_EQ(now(customer).zbyfa, 31030.67_d);
}

TEST_F(Revaluation, AFailedCurrencyTellsWhichCurrenciesWereRevaluedBeforeIt)
{
    const Faktury dollars = addInvoice(
        books, {.obdfa = Period(201201), .casfa = 2000, .cizmfa = true, .menafa = "USD", .casmfa = 100, .kursfa = 20});
    run("kursfa('O')").yes("ODBĚRATELŮ");
    user.fill("Kurs:", "25,135").fill({"Rozdíl zaúčtovat proti účtu do nákladů", 0}, "56300");
    user.fill("Rozdíl zaúčtovat proti účtu do výnosů", "66300").click("uložit");
    // Another station posts to the register while the rate of dollars is typed.
    test::Workstation other(*this);
    const posting::PostingLocks theirs = posting::zamkni_hkf(other.books, "F");
    user.fill("Kurs:", "21").click("uložit").ok("má zamčený uživatel");
    // Each currency is stored by itself. The failure of the second does not undo the first, so the
    // message has to name EUR as done.
    user.ok("Přepočet nebyl proveden.\nKursové rozdíly v měně EUR již byly přepočítány.").finish();
    EXPECT_EQ(now(customer).zbyfa, 31030.67_d);
    EXPECT_EQ(now(dollars).zbyfa, 2000);
}

TEST_F(Revaluation, TheStoreRefusesABadRateOrAccountAndUnitsChangedSinceTheRateWasTyped)
{
    // Valid as it stands; each case spoils one field of a copy, so the refusal can be put down to
    // that field.
    const InvoiceRevaluation known{
        .side = "O", .currency = "EUR", .rate = 26, .lossAccount = 56300, .gainAccount = 66300};
    const std::pair<std::function<void(InvoiceRevaluation&)>, QString> cases[] = {
        {[](InvoiceRevaluation& r) { r.lossAccount = 99999; }, "Chybné zadání účtu"},
        {[](InvoiceRevaluation& r) { r.gainAccount = 99999; }, "Chybné zadání účtu"},
        {[](InvoiceRevaluation& r) { r.rate = -26; }, "Kurs nesmí být záporný !"},
        {[](InvoiceRevaluation& r) { r.units = 100; }, posting::currencyUnitsChanged}};
    for (const auto& [change, refusal] : cases) {
        InvoiceRevaluation revaluation = known;
        change(revaluation);
        // The locks are a temporary inside the call and are released when it is refused, so the
        // next case can take them again.
        EXPECT_EQ(refusalOf([&] { revalueInvoices(books, revaluation, posting::zamkni_hkf(books, "F")); }), refusal);
    }
    EXPECT_EQ(now(customer).zbyfa, 30864);
    EXPECT_FALSE(books.hlaknif.all().exists() || books.plafa.all().exists());
}

TEST_F(Revaluation, ALockHeldElsewhereChangesNothing)
{
    Workstation second(*this);
    const auto held = posting::zamkni_hkf(second.books, "F");
    run("kursfa('O')")
        .yes("ODBĚRATELŮ")
        .fill("Kurs:", "26")
        .fill({"Rozdíl zaúčtovat proti účtu do nákladů", 0}, "56300");
    user.fill("Rozdíl zaúčtovat proti účtu do výnosů", "66300").click("uložit").ok("");
    user.ok("Přepočet nebyl proveden.").finish();
    EXPECT_EQ(books.faktury.find(Faktury::Id == customer.id)->zbyfa, 30864);
    EXPECT_FALSE(books.hlaknif.all().exists() || books.plafa.all().exists());
}

} // namespace

} // namespace obrix::invoices
