/*
 * Tests that an entry refused by the form's check is refused with the same words by the rules that
 * store it, and that a refusal writes nothing. A test builds a CashEntry, asks checkEntry about
 * it, and then calls storeEntry or the rule for one kind directly, with locks of its own. In
 * between, another station may change the books, so an entry that passed the check can still be
 * refused when it is stored. The desk is compared with a copy read just before storing, because
 * such a change may touch the desk too.
 */
#include "cash/rules/bulk_payment.h"
#include "cash/rules/entry_check.h"
#include "cash/rules/split_document.h"
#include "cash/rules/summary_expense.h"
#include "cash/tests/entry_fixture.h"
#include "posting/rules/numbering.h"
#include "support/books/refused_documents.h"

namespace obrix::cash {
namespace {

using test::refusalOf;

/// A document that the check refuses, and what it is told.
struct RefusedCase {
    // Also supplies the name of the generated test, so it has to be different for every case.
    const char* what;
    // Alters the plain expense of 300 that every case starts from. Left empty, the expense is used
    // as it is, and the refusal comes from the later change alone.
    std::function<void(Books&, CashEntry&)> typed;
    /// Another station, or another program, between the form's check and the store.
    std::function<void(Books&)> meanwhile;
    QString refusal;
    // The box the form should point to. It stays Unchanged where the refusal does not belong to a
    // single box.
    EntryBox box = EntryBox::Unchanged;
};

// GoogleTest calls this to show the parameter of a failed test; without it the bytes of the
// structure would be printed.
void PrintTo(const RefusedCase& refused, std::ostream* out)
{
    *out << refused.what;
}

class EntryCheck : public EntryTest {
public:
    // Makes an entry at the desk P1, dated within the open month. A positive movement is a receipt
    // and a negative one an expense.
    CashEntry entry(Kind kind, const Decimal& movement)
    {
        CashEntry typed = CashEntry::first(books, desk());
        typed.kind = kind;
        typed.document.datpo = QDate(2012, 3, 20);
        typed.setMovement(books, movement);
        return typed;
    }

    /// Nothing of the document, its posting or its desk was written.
    void expectNothingWritten(const Pokl& before)
    {
        // The tables are expected to be empty and not merely unchanged, so this can be used only
        // as long as the test has stored no document.
        EXPECT_EQ(books.pokladna.count(), 0);
        EXPECT_EQ(books.hlaknif.count(), 0);
        EXPECT_EQ(books.plafa.count(), 0);
        const Pokl after = desk();
        // The counters are compared along with the balances: a refused document must not use up a
        // number either.
        EXPECT_EQ(std::tuple(after.zustpo, after.zustmpo, after.cispop, after.cispov),
                  std::tuple(before.zustpo, before.zustmpo, before.cispop, before.cispov));
    }
};

const RefusedCase refusedCases[] = {
    {"a date in another month",
     [](Books&, CashEntry& e) { e.document.datpo = QDate(2012, 4, 2); },
     {},
     "Datum neleží v aktuálním období !",
     EntryBox::Date},
    {"a month closed meanwhile",
     {},
     [](Books& books) { books.dod.edit([](Dod& company) { company.dobdp = company.dobdp_por = Period(201204); }); },
     "Datum neleží v aktuálním období !",
     EntryBox::Date},
    {"an expense above the balance",
     [](Books& books, CashEntry& e) { e.setMovement(books, -1200); },
     {},
     "Zůstatek je menší než nula !",
     EntryBox::Expense},
    {"an invoice payment stored as yet without its invoice above the balance",
     [](Books& books, CashEntry& e) {
         // No invoice is attached yet, but the money would leave the desk all the same, so the
         // 1200 is held against the balance of 1000.
         e.kind = Kind::InvoicePayment;
         e.setMovement(books, -1200);
     },
     {},
     "Zůstatek je menší než nula !",
     EntryBox::Expense},
    {"a balance spent meanwhile",
     {},
     [](Books& books) { books.pokl.where(Pokl::Drupo == "P1").edit([](Pokl& desk) { desk.zustpo = 100; }); },
     "Zůstatek je menší než nula !",
     EntryBox::Expense},
    {"no amount", [](Books& books, CashEntry& e) { e.setMovement(books, 0); }, {}, "", EntryBox::Unchanged},
    {"a pre-posting of another amount",
     [](Books&, CashEntry& e) {
         // The two sides agree with each other at 200, so the only thing wrong is that the
         // document is for 300.
         e.doklad = {{.ucet = 21100, .dal = 200}, {.ucet = 50100, .md = 200}};
     },
     {},
     "Zaúčtování na chybnou částku !"},
    {"a pre-posting whose sides differ",
     [](Books&, CashEntry& e) {
         // Here the cash side fits the document; 250 - 300 gives the -50 that the message quotes.
         e.doklad = {{.ucet = 21100, .dal = 300}, {.ucet = 50100, .md = 250}};
     },
     {},
     "Rozdíl ve stranách MD-DAL -50,00 ."},
    {"an account of the pre-posting withdrawn meanwhile",
     [](Books&, CashEntry& e) {
         // A correct posting of 300 that passes the form's check. Only the later removal of 50100
         // makes it fail.
         e.doklad = {{.ucet = 21100, .dal = 300}, {.ucet = 50100, .md = 300}};
     },
     [](Books& books) { books.anucty.where(Anucty::Aucet == 50100).remove(); }, "Neexistující účet 50100 ."},
    {"a line of a split document on an account that does not exist",
     [](Books& books, CashEntry& e) {
         // Split documents have to be allowed first, or the kind itself would be refused before
         // any of its lines was looked at.
         books.dod.edit([](Dod& company) { company.pd_roz = true; });
         e.kind = Kind::Split;
         // The lines add up to the 300 of the document, so the unknown account of the second one
         // is the only reason to refuse.
         e.doklpr = {{.caspov = 100, .typpo = "U", .ucet = 50100}, {.caspov = 200, .typpo = "U", .ucet = 99999}};
     },
     {},
     "Chybné číslo účtu: 99999."},
    {"a VAT split that does not make up the amount",
     [](Books&, CashEntry& e) {
         e.kind = Kind::Tax;
         // 200 + 40 = 240, which is not the 300 of the document.
         e.document.vat() = VatSplit{"A1", 0, 0, 200, 0, 40};
     },
     {},
     "Chybně zadané daně"},
    {"a tax line of a split document whose VAT split does not make up its amount",
     [](Books& books, CashEntry& e) {
         books.dod.edit([](Dod& company) { company.pd_roz = true; });
         e.kind = Kind::Split;
         e.doklpr = {{.caspov = 100, .typpo = "U", .ucet = 50100}, {.caspov = 200, .typpo = "D", .ucet = 50100}};
         // The lines cover the document, 100 + 200 = 300, but within the second one the split
         // gives only 100 + 20 = 120.
         e.doklpr.back().vat() = VatSplit{"A1", 0, 0, 100, 0, 20};
     },
     {},
     "Chybně zadané daně"},
    {"a tax item of a summary expense whose VAT split does not make up its amount",
     [](Books&, CashEntry& e) {
         e.kind = Kind::Summary;
         e.doklps = {{.scastv = 300, .styp = taxItem}};
         // The item covers the whole 300 while its split gives 240. It is the item's own split
         // that is judged, not just the sum of the items.
         e.doklps.back().vat() = VatSplit{"A1", 0, 0, 200, 0, 40};
     },
     {},
     "Chybně zadané daně"},
    {"a tax document of a kind removed meanwhile",
     [](Books&, CashEntry& e) {
         e.kind = Kind::Tax;
         // 250 + 50 = 300 is right, so the entry passes until the kind A1 is removed from its
         // list.
         e.document.vat() = VatSplit{"A1", 0, 0, 250, 0, 50};
     },
     [](Books& books) { books.dandok.where(Dandok::Drudd == "A1").remove(); }, "Chybně zadané daně"},
    {"a tax document without its kind",
     [](Books&, CashEntry& e) {
         e.kind = Kind::Tax;
         e.document.vat() = VatSplit{"", 300};
     },
     {},
     "Chybně zadané daně"},
};

class RefusedEntry : public EntryCheck, public testing::WithParamInterface<RefusedCase> {};

/// What the form is told before it stores, the store rules tell again when they are called alone, and write nothing.
TEST_P(RefusedEntry, IsRefusedAlikeByTheFormsCheckAndByEveryStoreRule)
{
    const RefusedCase& refused = GetParam();
    CashEntry typed = entry(Kind::Universal, -300);
    // Some cases leave this function empty, and calling an empty std::function would throw.
    refused.typed ? refused.typed(books, typed) : void();
    const auto fault = checkEntry(books, typed);
    // The change by the other station is handed over here and comes after the check above. From
    // this point on the books are in the state in which storing has to fail.
    test::expectTheFormsRefusal(books, fault, refused.refusal, refused.meanwhile);
    // Where the check found nothing, the expected box stands in for the missing fault, so the
    // comparison says something only for entries refused at once.
    EXPECT_EQ(fault.value_or(EntryFault{Refusal({}), refused.box}).box, refused.box);
    // Read after the change of the other station, since in one case that change is to the balance
    // of the desk itself.
    const Pokl before = desk();
    EXPECT_EQ(refusalOf([&] { storeEntry(books, typed); }), refused.refusal);
    // Calls the store rule past storeEntry, whatever the kind of the entry, to show that it does
    // not rely on its caller having checked.
    EXPECT_EQ(refusalOf([&] { vstpoklu(books, typed, posting::zamkni_hkf(books, "P")); }), refused.refusal);
    expectNothingWritten(before);
}

// GoogleTest accepts only letters, digits and underscores in a name, so the description is
// converted first.
INSTANTIATE_TEST_SUITE_P(Cash, RefusedEntry, testing::ValuesIn(refusedCases),
                         [](const auto& info) { return test::testNameOf(info.param.what); });

TEST_F(EntryCheck, AnInvoicePaymentIsRefusedAlikeAndLeavesTheInvoiceOpen)
{
    // The invoice is for 1500 and the desk holds 1000, so paying it in full must fail on the
    // balance.
    const Faktury invoice = addInvoice(501, 1500, {}, "D");
    CashEntry payment = entry(Kind::InvoicePayment, -1500);
    // The settlement is worked out beforehand, as the form would have it ready, and is passed to
    // the store rule as it is.
    const auto settlement = posting::Settlement::of(books, posting::Payment::of(payment.row()), invoice);
    ASSERT_EQ(checkEntry(books, payment)->refusal.text(), "Zůstatek je menší než nula !");
    const Pokl before = desk();
    EXPECT_EQ(refusalOf([&] { vstpoklf(books, payment, invoice, settlement, posting::zamkni_hkf(books, "PF")); }),
              "Zůstatek je menší než nula !");
    expectNothingWritten(before);
    // The invoice must still be open in full: a refusal that came after it was reduced would show
    // here.
    EXPECT_EQ(books.faktury.read(invoice.recno).zbyfa, 1500);
}

/// The form pairs at once only what lies within the tolerance of pairing by hand and asks about more; the store rule
/// takes no more as rounding when it is called alone.
TEST_F(EntryCheck, AnInvoicePaymentTakesAsRoundingNoMoreThanTheToleranceOfPairingByHand)
{
    // The payment is 1000 each time. Remainders of 1010 and 990 differ by exactly 10, the limit,
    // which is still allowed on both sides; 1010.10 differs by 10.10 and is the first to be
    // refused.
    const struct {
        Decimal remainder;
        QString refusal;
    } cases[] = {
        {1010, "(not refused)"},
        {990, "(not refused)"},
        {Decimal::fromScaled(10101, 1),
         "Rozdíl mezi platbou a fakturou 10,10 Kč je větší než 10,00 Kč. Nic nebylo zaúčtováno."},
        {500, "Rozdíl mezi platbou a fakturou 500,00 Kč je větší než 10,00 Kč. Nic nebylo zaúčtováno."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.remainder.toString(2).toStdString());
        const Faktury invoice = addInvoice(501, each.remainder);
        CashEntry payment = entry(Kind::InvoicePayment, 1000);
        const auto settlement = posting::Settlement::of(books, posting::Payment::of(payment.row()), invoice);
        // Earlier cases have stored documents, so the tables are not empty here. Each refusal is
        // compared with the counts and the balance just before it.
        const auto written = [&] {
            return std::tuple(books.pokladna.count(), books.hlaknif.count(), books.plafa.count(), desk().zustpo);
        };
        const auto before = written();
        EXPECT_EQ(refusalOf([&] { vstpoklf(books, payment, invoice, settlement, posting::zamkni_hkf(books, "PF")); }),
                  each.refusal);
        const Faktury after = books.faktury.read(invoice.recno);
        if (each.refusal == "(not refused)") {
            // An accepted difference closes the invoice completely, also when the payment was 10
            // short of it.
            EXPECT_TRUE(after.zrufa);
        } else {
            EXPECT_EQ(written(), before);
            EXPECT_EQ(after.zbyfa, each.remainder);
        }
    }
}

TEST_F(EntryCheck, TheLinesOfASplitDocumentAreRefusedAsTheSplitDialogRefusesThem)
{
    configure([](Dod& company) { company.pd_roz = true; });
    // The amount of the line is 300, but its split makes 200 + 40 = 240.
    Doklpr unbalanced{.caspov = 300, .typpo = "D", .ucet = 50100};
    unbalanced.vat() = VatSplit{"A1", 0, 0, 200, 0, 40};
    const std::pair<Doklpr, QString> cases[] = {
        {{.caspov = 300, .typpo = "U", .ucet = 99999}, "Chybné číslo účtu: 99999."},
        {unbalanced, "Chybně zadané daně"},
    };
    for (const auto& [line, refusal] : cases) {
        SCOPED_TRACE(refusal.toStdString());
        CashEntry split = entry(Kind::Split, -300);
        split.doklpr = {line};
        const Pokl before = desk();
        // The store rule is called directly, without checkEntry, so the refusal can come only from
        // the rule itself.
        EXPECT_EQ(refusalOf([&] { uloz_poklr(books, split.row(), split.doklpr, posting::zamkni_hkf(books, "PF")); }),
                  refusal);
        expectNothingWritten(before);
    }
}

// The lines of a run or of a split document took the invoice's partner as their symbol was typed; another station has
// changed the invoice before the store, and the document is refused whole rather than pay it so.
TEST_F(EntryCheck, RunsAndSplitLinesAreRefusedAnInvoiceThatAnotherStationChangedAfterTheyTookIt)
{
    const struct {
        const char* what;
        // The setting each kind needs: runs are offered while split documents are switched off,
        // and split documents while they are on.
        bool splits;
        std::function<CashEntry(qint64 symbol)> typed;
        std::function<void(const CashEntry&)> store;
    } stores[] = {
        {"run", false,
         [&](qint64 symbol) {
             CashEntry run = entry(Kind::Bulk, 0);
             run.doklph = {{.cisfa = symbol}};
             // The line holds only a symbol. Linking fills in the invoice's data, the amount
             // included, so it has to come before the total is taken from the lines.
             linkInvoice(books, run.doklph[0], run.doklph, 0);
             run.takeAmountFromLines(books);
             return run;
         },
         [&](const CashEntry& run) { vstpoklh(books, run.document, run.doklph, posting::zamkni_hkf(books, "PF")); }},
        {"split", true,
         [&](qint64 symbol) {
             CashEntry split = entry(Kind::Split, 300);
             split.doklpr = {{.cispo = symbol, .typpo = "F"}};
             // As in the run, the line gets its amount and partner from the invoice, here of 300
             // to match the document.
             linkInvoice(books, split.doklpr[0]);
             return split;
         },
         [&](const CashEntry& split) {
             uloz_poklr(books, split.row(), split.doklpr, posting::zamkni_hkf(books, "PF"));
         }},
    };
    // The empty function stands for no change. It proves that the same entry can be stored, so the
    // two refusals are due to the change and not to the way the entry was built.
    const std::pair<const char*, std::function<void(Faktury&)>> changes[] = {
        {"partner", [](Faktury& row) { row.cfmfa = 77; }},
        {"account", [](Faktury& row) { row.anufa = 31500; }},
        {"nothing", {}},
    };
    const auto written = [&] {
        return std::tuple(books.pokladna.count(), books.hlaknif.count(), books.plafa.count(), desk().zustpo);
    };
    qint64 symbol = 500;
    for (const auto& store : stores) {
        configure([&](Dod& company) { company.pd_roz = store.splits; });
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(std::string(store.what) + ", " + what);
            // Every round has an invoice and a symbol of its own, so that one already paid in an
            // earlier round is not found again.
            const Faktury invoice = addInvoice(++symbol, 300);
            books.faktury.edit(invoice, [](Faktury& row) { row.cfmfa = 15; });
            // Built before the other station acts, so the entry carries partner 15 and the old
            // account.
            const CashEntry typed = store.typed(symbol);
            if (!change) {
                store.store(typed);
                EXPECT_TRUE(books.faktury.read(invoice.recno).zrufa);
                // The stored payment carries the partner taken over when the symbol was linked.
                EXPECT_EQ(books.pokladna.find(Pokladna::Cispo == symbol && Pokladna::Typpo == "F")->cfmpo, 15);
                continue;
            }
            test::Workstation other(*this);
            other.books.faktury.edit(invoice, change);
            const auto before = written();
            EXPECT_EQ(refusalOf([&] { store.store(typed); }),
                      QString("Fakturu OF-%1 mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.").arg(invoice.sbofa));
            EXPECT_EQ(written(), before);
            // The changed invoice stays open, and the user can link it again with its new data.
            EXPECT_FALSE(books.faktury.read(invoice.recno).zrufa);
        }
    }
}

// The form offers none of these at a foreign desk; stored all the same, their CZK lines set its currency balance.
TEST_F(EntryCheck, RunsAndSplitDocumentsAreRefusedInADeskKeptInAForeignCurrency)
{
    using Locks = posting::PostingLocks;
    const std::pair<Kind, std::function<void(Books&, const CashEntry&, const Locks&)>> cases[] = {
        {Kind::Bulk,
         [](Books& books, const CashEntry& e, const Locks& locks) { vstpoklh(books, e.document, e.doklph, locks); }},
        {Kind::Summary,
         [](Books& books, const CashEntry& e, const Locks& locks) { vstpokls(books, e.document, e.doklps, locks); }},
        {Kind::Split,
         [](Books& books, const CashEntry& e, const Locks& locks) { uloz_poklr(books, e.row(), e.doklpr, locks); }},
    };
    // One entry gets the lines of all three kinds, each worth 100, and the loop only switches the
    // kind. Whatever differs between the rounds is therefore due to the kind alone.
    CashEntry typed = entry(Kind::Universal, -100);
    typed.doklph = {{.uhrada = 100}};
    typed.doklps = {{.scastv = 100, .styp = universalItem, .sucet = 50100}};
    typed.doklpr = {{.caspov = 100, .typpo = "U", .ucet = 50100}};
    editDesk([](Pokl& row) {
        row.cizmpo = true;
        row.menapo = "EUR";
        row.zustmpo = 40;
    });
    // The entry holds its own copy of the desk from before the change, so it has to be given the
    // foreign one.
    typed.desk = desk();
    const Pokl before = desk();
    const QString refusal = "Do pokladny P1 vedené v EUR lze uložit jen jednotlivý doklad.";
    for (const auto& [kind, storeAlone] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        typed.kind = kind;
        // If the check found no fault, an empty refusal takes its place and the comparison fails
        // with a readable difference.
        EXPECT_EQ(checkEntry(books, typed).value_or(EntryFault{Refusal({})}).refusal.text(), refusal);
        EXPECT_EQ(refusalOf([&] { storeEntry(books, typed); }), refusal);
        EXPECT_EQ(refusalOf([&] { storeAlone(books, typed, posting::zamkni_hkf(books, "PF")); }), refusal);
        expectNothingWritten(before);
    }
}

// The form offered these to a VAT payer; another station has unticked it since, and their VAT is not posted.
TEST_F(EntryCheck, TaxDocumentsAreRefusedOnceAnotherStationHasMadeTheCompanyNoVatPayer)
{
    CashEntry tax = entry(Kind::Tax, -300);
    // 250 + 49 = 299, one crown short of the 300. The check lets this difference pass, so the
    // refusal below cannot be about the split.
    tax.document.vat() = VatSplit{"A1", 0, 0, 250, 0, 49};
    CashEntry summary = entry(Kind::Summary, -300);
    summary.doklps = {{.scastv = 300, .styp = taxItem, .sucet = 50100}};
    summary.doklps.back().vat() = VatSplit{"A1", 0, 0, 250, 0, 49};
    summary.takeAmountFromLines(books);
    // Both entries are in order as long as the company pays VAT. This has to hold before the
    // change, or the later refusal would prove nothing.
    ASSERT_FALSE(checkEntry(books, tax));
    ASSERT_FALSE(checkEntry(books, summary));
    test::Workstation other(*this);
    other.books.dod.edit([](Dod& company) { company.ddph = false; });
    const Pokl before = desk();
    const QString refusal = "Firma není plátcem DPH, daňový doklad nelze uložit.";
    for (const CashEntry& typed : {tax, summary}) {
        SCOPED_TRACE(static_cast<int>(typed.kind));
        EXPECT_EQ(checkEntry(books, typed).value_or(EntryFault{Refusal({})}).refusal.text(), refusal);
        EXPECT_EQ(refusalOf([&] { storeEntry(books, typed); }), refusal);
        expectNothingWritten(before);
    }
    // The rule for summary expenses is called on its own too, as its tax comes from the items and
    // not from the document.
    EXPECT_EQ(refusalOf([&] { vstpokls(books, summary.document, summary.doklps, posting::zamkni_hkf(books, "P")); }),
              refusal);
    expectNothingWritten(before);
    // Only documents with tax are affected: a plain expense still passes for the same company.
    EXPECT_FALSE(checkEntry(books, entry(Kind::Universal, -300)));
}

TEST_F(EntryCheck, TaxLinesOfASplitDocumentAreRefusedOnceAnotherStationHasMadeTheCompanyNoVatPayer)
{
    configure([](Dod& company) { company.pd_roz = true; });
    Doklpr tax{.caspov = 200, .typpo = "D", .ucet = 50100};
    // 167 + 33 = 200, the amount of the line, and with the plain line of 100 the document of 300
    // is covered.
    tax.vat() = VatSplit{"A1", 0, 0, 167, 0, 33};
    CashEntry split = entry(Kind::Split, -300);
    split.doklpr = {{.caspov = 100, .typpo = "U", .ucet = 50100}, tax};
    ASSERT_FALSE(checkEntry(books, split));
    test::Workstation other(*this);
    other.books.dod.edit([](Dod& company) { company.ddph = false; });
    const Pokl before = desk();
    const QString refusal = "Firma není plátcem DPH, daňový doklad nelze uložit.";
    EXPECT_EQ(checkEntry(books, split).value_or(EntryFault{Refusal({})}).refusal.text(), refusal);
    EXPECT_EQ(refusalOf([&] { storeEntry(books, split); }), refusal);
    expectNothingWritten(before);

    // A stored document that its lines do not cover yet takes no tax line either.
    split.doklpr.pop_back();
    storeEntry(books, split);
    const Pokladna header = *books.pokladna.find(Pokladna::Hlav);
    // The lines are read back from the table, and the tax line is added to them as a user
    // completing the document later would do.
    std::vector<Doklpr> lines = storedLinesOf(books, header);
    lines.push_back(tax);
    EXPECT_EQ(refusalOf([&] { addLines(books, header, lines, posting::zamkni_hkf(books, "PF")); }), refusal);
    // The header and its first line are all there is. The header still lacks 200 of its 300, which
    // is why the remainder is -200.
    EXPECT_EQ(books.pokladna.count(), 2);
    EXPECT_EQ(books.pokladna.read(header.recno).zbypo, -200);
}

// The form offered runs and summary expenses, or split documents, as the company allowed when it opened; another
// station has changed that since, and the store goes by the setting as it is now.
TEST_F(EntryCheck, KindsThatAnotherStationHasSinceDisallowedAreRefused)
{
    using Locks = posting::PostingLocks;
    // The amounts are left to the lines: takeAmountFromLines sets them inside the loop, once the
    // kind is allowed.
    CashEntry bulk = entry(Kind::Bulk, 0);
    bulk.doklph = {{.uhrada = 100}};
    CashEntry summary = entry(Kind::Summary, 0);
    summary.doklps = {{.scastv = 100, .styp = universalItem, .sucet = 50100}};
    CashEntry split = entry(Kind::Split, -100);
    split.doklpr = {{.caspov = 100, .typpo = "U", .ucet = 50100}};
    // The flag is the setting after the other station's change, the one under which the kind is
    // refused: true shuts out runs and summary expenses, false shuts out split documents.
    const std::tuple<bool, CashEntry, std::function<void(Books&, const CashEntry&, const Locks&)>> cases[] = {
        {true, bulk,
         [](Books& books, const CashEntry& e, const Locks& locks) { vstpoklh(books, e.document, e.doklph, locks); }},
        {true, summary,
         [](Books& books, const CashEntry& e, const Locks& locks) { vstpokls(books, e.document, e.doklps, locks); }},
        {false, split,
         [](Books& books, const CashEntry& e, const Locks& locks) { uloz_poklr(books, e.row(), e.doklpr, locks); }},
    };
    const Pokl before = desk();
    // The entry is taken as a copy because its amount is changed in the loop, while the table of
    // cases is constant.
    for (auto [splitsNow, typed, storeAlone] : cases) {
        SCOPED_TRACE(static_cast<int>(typed.kind));
        // The opposite setting comes first, so that the form's check passes and only the later
        // change can lead to the refusal.
        configure([&](Dod& company) { company.pd_roz = !splitsNow; });
        typed.takeAmountFromLines(books);
        ASSERT_FALSE(checkEntry(books, typed));
        test::Workstation other(*this);
        other.configure([&](Dod& company) { company.pd_roz = splitsNow; });
        EXPECT_EQ(checkEntry(books, typed).value_or(EntryFault{Refusal({})}).refusal.text(), kindNotOffered);
        EXPECT_EQ(refusalOf([&] { storeEntry(books, typed); }), kindNotOffered);
        EXPECT_EQ(refusalOf([&] { storeAlone(books, typed, posting::zamkni_hkf(books, "PF")); }), kindNotOffered);
        expectNothingWritten(before);
    }
}

// The lines of a summary expense or of a split document post on the desk's cash and VAT accounts and its centre, which
// another station may have taken off their lists while the form was open; a tax document of its own is refused then.
TEST_F(EntryCheck, ItemsAndLinesAreRefusedWhenTheDesksAccountsOrCentreLeftTheirListsMeanwhile)
{
    const VatSplit vat{"A1", 0, 0, 250, 0, 50};
    CashEntry summary = entry(Kind::Summary, 0);
    // Both entries have a plain part of 100 and a tax part of 300, 400 together. The tax part is
    // what brings the VAT account of the desk into play.
    summary.doklps = {{.scastv = 100, .styp = universalItem, .sucet = 50100}, {.scastv = 300, .styp = taxItem}};
    summary.doklps.back().sucet = 50100;
    summary.doklps.back().vat() = vat;
    summary.takeAmountFromLines(books);
    CashEntry split = entry(Kind::Split, -400);
    split.doklpr = {{.caspov = 100, .typpo = "U", .ucet = 50100}, {.caspov = 300, .typpo = "D", .ucet = 50100}};
    split.doklpr.back().vat() = vat;
    // The desk's centre, on a cash account that takes centres, may leave the list of centres as well.
    configure([](Dod& company) { company.dstr = true; });
    // The cash account 21100 belongs to 211, which must take centres. Otherwise the desk's centre
    // would not matter to the cash lines.
    books.syucty.where(Syucty::Sucet == 211).edit([](Syucty& account) { account.sstred = true; });
    books.str.append({.scis = 7, .snaz = "Prodejna"});
    editDesk([](Pokl& row) { row.strpo = 7; });
    // The entries were begun before the desk got its centre, and each keeps a copy of the desk.
    summary.desk = split.desk = desk();
    const struct {
        std::function<void(Books&)> meanwhile, undo;
        QString refusal;
    } removed[] = {
        {[](Books& books) { books.anucty.where(Anucty::Aucet == 34320).remove(); },
         [](Books& books) { books.anucty.append({.aucet = 34320}); },
         "Pokladna P1: účet DPH 34320 není v účtovém rozvrhu."},
        {[](Books& books) { books.anucty.where(Anucty::Aucet == 21100).remove(); },
         [](Books& books) { books.anucty.append({.aucet = 21100}); },
         "Pokladna P1: účet pokladny 21100 není v účtovém rozvrhu."},
        {[](Books& books) { books.str.where(Str::Scis == 7).remove(); },
         [](Books& books) { books.str.append({.scis = 7}); }, "Pokladna P1: středisko 7 není v číselníku středisek."},
        // The VAT lines keep the desk's centre too, where the VAT account takes centres and the cash account does not.
        {[](Books& books) {
             // The centre is gone in this case as well, but now only 343 takes centres, so it is
             // the VAT lines alone that need it.
             books.str.where(Str::Scis == 7).remove();
             books.syucty.where(Syucty::Sucet == 211).edit([](Syucty& account) { account.sstred = false; });
             books.syucty.where(Syucty::Sucet == 343).edit([](Syucty& account) { account.sstred = true; });
         },
         [](Books& books) {
             // Puts back the centre and both settings, since the cases share the same books.
             books.str.append({.scis = 7});
             books.syucty.where(Syucty::Sucet == 211).edit([](Syucty& account) { account.sstred = true; });
             books.syucty.where(Syucty::Sucet == 343).edit([](Syucty& account) { account.sstred = false; });
         },
         "Pokladna P1: středisko 7 není v číselníku středisek."},
    };
    for (const auto& [meanwhile, undo, refusal] : removed)
        for (CashEntry typed : {summary, split}) {
            SCOPED_TRACE(refusal.toStdString() + " " + std::to_string(static_cast<int>(typed.kind)));
            // A split document and a summary expense need opposite settings, so this is set again
            // for each entry.
            configure([&](Dod& company) { company.pd_roz = typed.kind == Kind::Split; });
            ASSERT_FALSE(checkEntry(books, typed));
            test::Workstation other(*this);
            meanwhile(other.books);
            const Pokl before = desk();
            EXPECT_EQ(refusalOf([&] { storeEntry(books, typed); }), refusal);
            expectNothingWritten(before);
            // Without this the check at the start of the next round would already fail.
            undo(other.books);
        }
    configure([](Dod& company) { company.pd_roz = false; });
    storeEntry(books, summary);
    // The same summary goes through once everything is back in place. Each of its two items posts
    // a cash line of its own, and both carry the centre 7.
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Ucet == 21100 && Hlaknif::Str == 7).count(), 2);
}

TEST_F(EntryCheck, PassesWhatTheFormStores)
{
    CashEntry typed = entry(Kind::Tax, -300);
    // 250 + 49 = 299 against 300: a difference of one crown is accepted here, where 240 against
    // 300 is refused in the cases above.
    typed.document.vat() = VatSplit{"A1", 0, 0, 250, 0, 49};
    EXPECT_FALSE(checkEntry(books, typed));
    storeEntry(books, typed);
    // The first document gets number 1 and records the balance of 1000 it started from, which then
    // falls by 300 to 700.
    EXPECT_THAT(rows(), testing::ElementsAre("1 D 1000,00 -300,00 -300,00"));
    EXPECT_EQ(desk().zustpo, 700);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

} // namespace
} // namespace obrix::cash
