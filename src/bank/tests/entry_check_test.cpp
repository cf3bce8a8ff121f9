/*
 * Checks that the rules which store a bank entry refuse by themselves what the entry form would
 * refuse, and that a refusal leaves no trace. An entry is built as the form builds it, then
 * spoiled or overtaken by a change to the books, and handed to checkItem, to vstbanku for an item
 * posted by its own lines, or to vstbankf for one paired with an invoice. The refusal text is
 * compared, then the row counts, the account's balance and the invoice's remainder.
 */
#include "bank/rules/entry_check.h"
#include "bank/tests/fixture.h"
#include "posting/rules/bank_items.h"
#include "posting/rules/payment_closing.h"
#include "posting/rules/settlement.h"
#include "support/core/printers.h"

namespace obrix::bank {
namespace {

using test::refusalOf;

struct EntryCheck : BankTest {
    // Builds an entry that passes the check, for a test to spoil. The amount is converted before
    // the pre-posting is proposed, so that the lines match it; a test that changes the amount
    // later has to convert again, and its lines are then out of date.
    BankEntry typed(const Decimal& amount)
    {
        BankEntry entry = BankEntry::first(books, account());
        entry.statement = 7;
        entry.item.typpl = "U";
        entry.item.casplm = amount;
        entry.convert(books);
        entry.doklad = entry.proposal(books);
        return entry;
    }

    // Expects books that held no item, journal line or pairing before the call. The counts can be
    // added up because none can be negative, so a sum of 0 means that each is 0. The account must
    // have been read just before the call.
    void expectNothingWritten(const Uctyb& before)
    {
        EXPECT_EQ(books.platby.count() + books.hlaknif.count() + books.plafa.count(), 0);
        const Uctyb after = account();
        EXPECT_EQ(std::tuple(after.zustuc, after.cisuc), std::tuple(before.zustuc, before.cisuc));
    }
};

/// What the entry form refuses, both store rules refuse alike when they are called alone, and write nothing.
TEST_F(EntryCheck, EveryStoreRuleRefusesWhatTheFormRefuses)
{
    const Faktury invoice = test::addInvoice(books, {.cisfa = 501, .casfa = 300});
    // The entry starts at 300 and each change breaks one thing: lowering one side of the
    // pre-posting to 250, for example, leaves the difference of 50,00 that the text names.
    const struct {
        const char* what;
        std::function<void(BankEntry&)> change;
        QString refusal;
        /// The form has its account locked for the whole run.
        bool byTheForm = true;
    } cases[] = {
        {"an amount changed after the pre-posting",
         [&](BankEntry& entry) {
             // The lines proposed for 300 are left as they are and no longer fit an item of 250.
             entry.item.casplm = 250;
             entry.convert(books);
         },
         "Chybně zaúčtováno"},
        {"a pre-posting whose sides differ", [](BankEntry& entry) { entry.doklad.back().dal = 250; },
         "Rozdíl ve stranách MD-DAL 50,00 ."},
        {"no amount",
         [&](BankEntry& entry) {
             // Here the refusal carries an empty text. It still differs from a call that goes
             // through, for which refusalOf gives "(not refused)".
             entry.item.casplm = 0;
             entry.doklad.clear();
             entry.convert(books);
         },
         ""},
        {"an account no longer in the register", [](BankEntry& entry) { entry.item.banpl = "B9"; },
         "Nenašel jsem bankovní účet v souboru UCTYB.", false},
        {"a tax document whose split falls short of its amount by more than a crown",
         [](BankEntry& entry) {
             entry.item.typpl = "D";
             // 100 and 20 make up 120 of the 300, far beyond the crown that is allowed.
             entry.item.vat() = VatSplit{"B6", 0, 0, 100, 0, 20};
         },
         "Chybně zadané daně"},
        {"a tax document of a kind that another station has since removed",
         [&](BankEntry& entry) {
             entry.item.typpl = "D";
             // This split does make up 300, so the missing kind is the only reason left for the
             // refusal.
             entry.item.vat() = VatSplit{"B6", 0, 0, 250, 0, 50};
             // The removal is not reverted, so this case stands last. Before the case above, which
             // uses B6 too, it would cause the same text and hide whether the split was checked.
             books.dandok.where(Dandok::Drudd == "B6").remove();
         },
         "Chybně zadané daně"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        BankEntry entry = typed(300);
        each.change(entry);
        const auto fault = checkItem(books, entry);
        // Where the form does not check the fault, checkItem is expected to pass and the store
        // rules alone must refuse.
        EXPECT_EQ(fault ? fault->refusal.text() : "(passes)", each.byTheForm ? each.refusal : "(passes)");
        // Read after the change, so that only what the store rules do is compared.
        const Uctyb before = account();
        EXPECT_EQ(refusalOf([&] { vstbanku(books, entry, posting::zamkni_hkf(books, "B")); }), each.refusal);
        // Made from the changed entry, so that the pairing rule gets the same fault as the plain
        // one.
        const auto settlement = posting::Settlement::of(books, posting::Payment::of(entry.item), invoice);
        EXPECT_EQ(refusalOf([&] { vstbankf(books, entry, invoice, settlement, posting::zamkni_hkf(books, "BF")); }),
                  each.refusal);
        expectNothingWritten(before);
        EXPECT_EQ(books.faktury.read(invoice.recno).zbyfa, 300);
    }
}

/// The difference dialog refuses an account that cannot take the difference; settling refuses it as well.
TEST_F(EntryCheck, APairingIsRefusedTheAccountThatTheDifferenceDialogRefuses)
{
    const Faktury invoice = test::addInvoice(books, {.cisfa = 501, .casfa = 300});
    BankEntry entry = typed(250);
    entry.item.typpl = "F";
    // The pre-posting that typed() proposed belongs to type U; a pairing gets its lines from the
    // settlement, so it is dropped.
    entry.doklad.clear();
    auto settlement = posting::Settlement::of(books, posting::Payment::of(entry.item), invoice);
    // The payment of 250 leaves 50 of the invoice open, and this has the 50 posted to an account
    // instead of staying on the invoice.
    settlement.treat(books, posting::Treatment::PostDifference);
    settlement.differenceTo = {99999};
    // The expected text comes from the dialog's own rule, so the test fails if the store rule ever
    // words or decides it differently.
    const QString refusal = posting::differenceFault(books, settlement).value().message;
    EXPECT_THAT(refusal, test::HasText("99999"));
    const Uctyb before = account();
    EXPECT_EQ(refusalOf([&] { vstbankf(books, entry, invoice, settlement, posting::zamkni_hkf(books, "BF")); }),
              refusal);
    expectNothingWritten(before);
    EXPECT_EQ(books.faktury.read(invoice.recno).zbyfa, 300);
}

TEST_F(EntryCheck, APairingIsRefusedAnInvoiceThatAnotherStationMovedToAnotherPartner)
{
    const Faktury invoice = test::addInvoice(books, {.cisfa = 501, .casfa = 300, .cfmfa = 5});
    BankEntry entry = typed(300);
    entry.item.typpl = "F";
    entry.doklad.clear();
    const auto settlement = posting::Settlement::of(books, posting::Payment::of(entry.item), invoice);
    // The settlement and the copy in invoice still name partner 5. The store rule has to compare
    // them with the stored row to notice the move.
    books.faktury.edit(invoice, [](Faktury& row) { row.cfmfa = 77; });
    const Uctyb before = account();
    EXPECT_EQ(refusalOf([&] { vstbankf(books, entry, invoice, settlement, posting::zamkni_hkf(books, "BF")); }),
              "Fakturu OF-1 mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.");
    expectNothingWritten(before);
    EXPECT_FALSE(books.faktury.read(invoice.recno).zrufa);
}

/// The form pairs at once only what lies within the tolerance of pairing by hand and asks about more; the store rule
/// takes no more as rounding when it is called alone.
TEST_F(EntryCheck, APairingTakesAsRoundingNoMoreThanTheToleranceOfPairingByHand)
{
    books.dod.edit([](Dod& company) { company.dcazr = 1; });
    // With a payment of 300 and a tolerance of 1 crown, 301 and 299 are each off by exactly 1 and
    // still pass. 301.5 is off by 1.50 and 3000 by 2 700, and both are refused with the difference
    // in the text.
    const std::pair<Decimal, QString> cases[] = {
        {301, "(not refused)"},
        {299, "(not refused)"},
        {Decimal::fromScaled(3015, 1),
         "Rozdíl mezi platbou a fakturou 1,50 Kč je větší než 1,00 Kč. Nic nebylo zaúčtováno."},
        {3000, "Rozdíl mezi platbou a fakturou 2700,00 Kč je větší než 1,00 Kč. Nic nebylo zaúčtováno."},
    };
    for (const auto& [remainder, refusal] : cases) {
        SCOPED_TRACE(remainder.toString(2).toStdString());
        const Faktury invoice = test::addInvoice(books, {.cisfa = 501, .casfa = remainder});
        BankEntry entry = typed(300);
        entry.item.typpl = "F";
        entry.doklad.clear();
        const auto settlement = posting::Settlement::of(books, posting::Payment::of(entry.item), invoice);
        // The totals are compared before and after, because the rounds that pass have already
        // stored items and expectNothingWritten, which wants empty tables, would fail.
        const auto written = [&] {
            return std::tuple(books.platby.count(), books.hlaknif.count(), books.plafa.count(), account().zustuc);
        };
        const auto before = written();
        EXPECT_EQ(refusalOf([&] { vstbankf(books, entry, invoice, settlement, posting::zamkni_hkf(books, "BF")); }),
                  refusal);
        const Faktury after = books.faktury.read(invoice.recno);
        if (refusal == "(not refused)") {
            // The crown of difference is taken as rounding, so the invoice counts as paid in full.
            EXPECT_TRUE(after.zrufa);
        } else {
            EXPECT_EQ(written(), before);
            EXPECT_EQ(after.zbyfa, remainder);
        }
    }
}

/// An invoice of a later period is reached through the account of unidentified payments; without one, the entry stores
/// nothing, rather than lines on account 0.
TEST_F(EntryCheck, APairingIntoALaterPeriodIsRefusedWithoutTheInterimAccount)
{
    books.uctyb.edit(account(), [](Uctyb& changed) { changed.staucm = 0; });
    // The entry is made in 2012/03 and the invoice belongs to 2012/04, so the payment has to be
    // carried over through the account that was just set to 0.
    const Faktury invoice = test::addInvoice(books, {.obdfa = Period(201204), .cisfa = 501, .casfa = 300});
    BankEntry entry = typed(300);
    entry.item.typpl = "F";
    entry.doklad.clear();
    const auto settlement = posting::Settlement::of(books, posting::Payment::of(entry.item), invoice);
    const Uctyb before = account();
    EXPECT_EQ(refusalOf([&] { vstbankf(books, entry, invoice, settlement, posting::zamkni_hkf(books, "BF")); }),
              "U bankovního účtu " + before.druuc.trimmed() +
                  " chybí účet neidentifikovaných plateb příjmů. Platbu nelze převést do období faktury.");
    expectNothingWritten(before);
    EXPECT_EQ(books.faktury.read(invoice.recno).zbyfa, 300);
}

/// An entry run keeps its period; once another station has closed that month, or closed it for entry, neither store
/// rule puts an item or a journal line into it.
TEST_F(EntryCheck, AMonthClosedWhileTheRunWasOpenTakesNothingMore)
{
    const Faktury invoice = test::addInvoice(books, {.cisfa = 501, .casfa = 300});
    const struct {
        const char* what;
        std::function<void(Books&)> close;
    } cases[] = {
        {"the month", [](Books& other) { posting::closePayments(other, posting::Book::Bank, Period(201203), {}); }},
        {"the month for entry",
         [](Books& other) {
             // Closing for entry works on periods kept for each account, so both settings are
             // switched on first.
             other.dod.edit([](Dod& company) { company.dbank_por = company.dobdjb = true; });
             posting::closeEntryPeriods(other, posting::Book::Bank, {"B1"});
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // The round before has closed March, so the settings and the account's periods are put
        // back before a new entry is made.
        test::useUsualSetting(books);
        books.uctyb.edit(account(), [](Uctyb& open) { open.obdjb = open.obdjb_por = Period(201203); });
        // Made before the other station closes the month, so the entry goes on carrying 2012/03.
        BankEntry entry = typed(300);
        test::Workstation other(*this);
        each.close(other.books);
        const QString refusal = "Banka již byla za období 2012/03 uzavřena";
        EXPECT_EQ(checkItem(books, entry).value().refusal.text(), refusal);
        const Uctyb before = account();
        EXPECT_EQ(refusalOf([&] { vstbanku(books, entry, posting::zamkni_hkf(books, "B")); }), refusal);
        // The same entry is turned into a pairing, so that the other store rule meets the closed
        // month too.
        entry.item.typpl = "F";
        entry.doklad.clear();
        const auto settlement = posting::Settlement::of(books, posting::Payment::of(entry.item), invoice);
        EXPECT_EQ(refusalOf([&] { vstbankf(books, entry, invoice, settlement, posting::zamkni_hkf(books, "BF")); }),
                  refusal);
        expectNothingWritten(before);
        EXPECT_EQ(books.faktury.read(invoice.recno).zbyfa, 300);
    }
}

/// The form offered the tax document to a VAT payer; another station has unticked it since, and its VAT is not posted.
TEST_F(EntryCheck, ATaxDocumentIsRefusedOnceAnotherStationHasMadeTheCompanyNoVatPayer)
{
    BankEntry entry = typed(-300);
    entry.item.typpl = "D";
    entry.item.vat() = VatSplit{"A1", 0, 0, 250, 0, 50};
    // The document has to pass first, or the refusal below could have another cause than the
    // changed setting.
    ASSERT_FALSE(checkItem(books, entry));
    test::Workstation other(*this);
    other.books.dod.edit([](Dod& company) { company.ddph = false; });
    const QString refusal = "Firma není plátcem DPH, daňový doklad nelze uložit.";
    EXPECT_EQ(checkItem(books, entry).value().refusal.text(), refusal);
    const Uctyb before = account();
    EXPECT_EQ(refusalOf([&] { vstbanku(books, entry, posting::zamkni_hkf(books, "B")); }), refusal);
    expectNothingWritten(before);
    // The same payment without VAT passes, which shows that the refusal is aimed at the tax
    // document and not at the company's entries as such.
    entry.item.typpl = "U";
    entry.item.vat() = {};
    EXPECT_FALSE(checkItem(books, entry));
}

/// Another station gives the bank account another ledger account, or another currency, while the form is open: the item
/// and its pre-posting were made for the account as it was, and are refused. A centre given meanwhile is the item's.
TEST_F(EntryCheck, AnAccountChangedMeanwhileRefusesTheItemAndAGivenCentreIsTaken)
{
    // Made once, before any of the changes, and kept constant, so that each attempt to store it
    // starts from the account as it first was.
    const BankEntry entry = typed(-300);
    const std::function<void(Uctyb&)> changes[] = {
        [](Uctyb& account) { account.uctuc = 22200; },
        [](Uctyb& account) {
            account.cizmuc = true;
            account.menauc = "EUR";
        },
    };
    for (const auto& change : changes) {
        const Uctyb before = account();
        books.uctyb.edit(before, change);
        EXPECT_EQ(refusalOf([&] { vstbanku(books, entry, posting::zamkni_hkf(books, "B")); }), posting::accountChanged);
        expectNothingWritten(before);
        // Writes the whole former row back. Otherwise the second change would be refused for the
        // ledger account of the first and would prove nothing about the currency.
        books.uctyb.edit(account(), [&](Uctyb& row) { row = before; });
    }
    test::Workstation other(*this);
    other.configure([](Dod& company) { company.dstr = true; });
    // Unlike the two changes above this one does not refuse the entry: the item is stored with
    // centre 5, although the entry was made before the account had one.
    books.uctyb.edit(account(), [](Uctyb& row) { row.struc = 5; });
    vstbanku(books, entry, posting::zamkni_hkf(books, "B"));
    EXPECT_EQ(books.platby.row().strpl, 5);
}

/// A split within a crown of the amount passes, as a pay-out of 300.99 does here; so does a date of another month.
TEST_F(EntryCheck, ASplitWithinACrownAndADateOfAnotherMonthAreStoredAsTyped)
{
    // The split below makes up 250 + 50 = 300, which is 0.99 short of the amount and so just
    // inside the allowed crown.
    BankEntry entry = typed(-300.99_d);
    entry.item.typpl = "D";
    // The entry belongs to March, but a payment date in April is no reason to refuse it.
    entry.item.datpl = QDate(2012, 4, 2);
    entry.item.vat() = VatSplit{"A1", 0, 0, 250, 0, 50};
    EXPECT_FALSE(checkItem(books, entry));
    vstbanku(books, entry, posting::zamkni_hkf(books, "B"));
    EXPECT_EQ(books.platby.row().caspl2, 250);
    // The balance falls by the amount paid, 300.99, and not by the 300 of the split.
    EXPECT_EQ(account().zustuc, -300.99_d);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

} // namespace
} // namespace obrix::bank
