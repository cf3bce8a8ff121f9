/*
 * Checks the invoice repair both through its form and by calling repairCopyOf and storeRepair
 * directly. The direct tests take a copy of the stored invoice, change it, sometimes let another
 * station alter the registers in between, and pass the original and the copy to storeRepair. The
 * form tests start from startRepair, save or escape, answer the message and close the register
 * before reading the results. Where journal lines matter, postedAndPaid supplies an invoice with
 * postings in two periods and a payment, so that its own lines can be told from those that settle
 * it.
 */
#include "invoices/rules/invoice_repair.h"
#include "invoices/tests/register_fixture.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/reverse_charge.h"
#include "posting/rules/vat_balance.h"

namespace obrix::invoices {
namespace {

using namespace test;
using posting::Side;
using testing::ElementsAre;

// Adds shortcuts to the register fixture. Each test still has to create its invoice first, since
// the repair opens on the current row.
struct Repair : RegisterTest {
    // Selects by Did, the lines that belong to the invoice itself. Lines of a payment that settles
    // it refer to it by Sid and do not appear here.
    QStringList own(const Faktury& invoice) { return journalOf(books, Hlaknif::Did == invoice.id); }
    // The "O" button exists only after the right click on "konec" and a yes to the warning, so the
    // order of the chain is fixed. It leaves the form open, and the caller has to end it and then
    // call leave().
    User& startRepair() { return open("O").rightClick("konec").yes("POZOR").click("O"); }
};

// The period is not touched here, so the April correction must stay in 2012/04 and not be drawn to
// the invoice's own 2012/03. The invoice must also stay settled, with nothing left to pay.
TEST_F(Repair, ANewTextRelabelsTheLinesButKeepsTheirPeriods)
{
    const Faktury invoice = postedAndPaid();
    startRepair().fill("Text", "Údržba").click("uložit").ok("Oprava byla uložena.");
    leave();

    EXPECT_THAT(own(invoice), ElementsAre("2012/03 31100 MD 1000,00", "2012/03 60200 DAL 1000,00",
                                          "2012/04 60200 MD 50,00", "2012/04 60400 DAL 50,00"));
    books.hlaknif.where(Hlaknif::Did == invoice.id).forEach([](const Hlaknif& line) {
        EXPECT_EQ(line.pozn, "Údržba");
    });
    EXPECT_TRUE(stored(invoice).zrufa);
    EXPECT_EQ(stored(invoice).zbyfa, 0);
}

// Unlike a change of text, a change of period pulls all of the invoice's own lines along: the
// March posting and the April correction both end in 2012/02. Of the accounts only 31100 is
// replaced; 60200 and 60400 stay.
TEST_F(Repair, ANewPeriodTypeSymbolAndAccountReachEveryLineOfTheInvoice)
{
    // The new account has to be in the register, or the repair would be refused.
    books.anucty.append({.aucet = 31110, .anazev = "Odběratelé EU"});
    const Faktury invoice = postedAndPaid();
    startRepair()
        .fill("Období", "2012/02")
        .fill("Variabilní symbol", "42")
        .fill("Účet faktury", "31110")
        .click("uložit")
        .ok("Oprava byla uložena.");
    leave();

    // Its own lines move with it; the payment keeps its period and follows only the new account and references.
    EXPECT_THAT(own(invoice), ElementsAre("2012/02 31110 MD 1000,00", "2012/02 60200 DAL 1000,00",
                                          "2012/02 60200 MD 50,00", "2012/02 60400 DAL 50,00"));
    // The payment stays in 2012/03 and its bank side on 22100. Its other side must follow to
    // 31110, or the receivable would remain open on the new account and overpaid on the old one.
    EXPECT_THAT(journalOf(books, Hlaknif::Sid == invoice.id),
                ElementsAre("2012/03 22100 MD 1000,00", "2012/03 31110 DAL 1000,00"));
    books.hlaknif.where(Hlaknif::Sid == invoice.id).forEach([](const Hlaknif& line) {
        // These fields are the payment line's reference to the invoice it settles, so they take
        // the new period and symbol although the line itself does not move.
        EXPECT_EQ(std::tie(line.sobdobi, line.svars), std::tuple(Period(201202), 42));
    });
    books.hlaknif.where(Hlaknif::Did == invoice.id).forEach([](const Hlaknif& line) {
        EXPECT_EQ(std::tie(line.dobdobi, line.dvars), std::tuple(Period(201202), 42));
    });
    EXPECT_EQ(stored(invoice).obdfa, Period(201202));
    // A repair must neither drop the payment record nor add another.
    EXPECT_EQ(books.plafa.rows().size(), 1);
}

TEST_F(Repair, ACopyHasNoCurrencyOrRemainderThatDoesNotCount)
{
    Faktury invoice = addInvoice(books, {.casfa = 500});
    // Builds a row that contradicts itself: settled with 3 left over, and a currency with an
    // amount although cizmfa is not set. The copy has to clear both.
    invoice = books.faktury.edit(invoice, [](Faktury& row) {
        row.zrufa = true;
        row.zbyfa = 3;
        row.menafa = "EUR";
        row.casmfa = 20;
    });
    const Faktury copy = repairCopyOf(invoice);
    EXPECT_EQ(std::tie(copy.zbyfa, copy.casmfa, copy.menafa), std::tuple(0, 0, ""));

    storeRepair(books, invoice, copy);
    EXPECT_TRUE(stored(invoice).zrufa);
    EXPECT_EQ(stored(invoice).menafa, "");
    // The paid state follows the remainder: 0 above kept the invoice settled, while 100 must
    // reopen it.
    Faktury reopened = copy;
    reopened.zbyfa = 100;
    storeRepair(books, stored(invoice), reopened);
    EXPECT_FALSE(stored(invoice).zrufa);
}

// Unticking the currency, or taking a crown type, leaves the currency boxes shut with what they held.
TEST_F(Repair, AnInvoiceTakenOutOfItsCurrencyKeepsNoneOfItAndIsSettledByItsCrowns)
{
    // The amounts agree, 100 EUR at 25 being 2500 crowns, and the whole 100 EUR is still unpaid.
    const Faktury invoice =
        addInvoice(books, {.casfa = 2500, .cizmfa = true, .menafa = "EUR", .casmfa = 100, .kursfa = 25, .zbyfam = 100});
    // The crown remainder is set to 0 first; the shortcut then moves to the currency tick and
    // Space clears it. The 100 EUR left in the shut box must not keep the invoice open.
    startRepair().fill("K úhradě", "0").press(Qt::ALT | Qt::Key_V);
    user.press(Qt::Key_Space).shot("uncurrency").click("uložit").ok("Oprava byla uložena.");
    leave();
    const Faktury now = stored(invoice);
    EXPECT_EQ(std::tie(now.zrufa, now.zbyfam, now.casmfa, now.kursfa, now.menafa),
              std::tuple(true, 0_d, 0_d, 0_d, QString()));
}

TEST_F(Repair, RefusesANegativeRateOfAnInvoiceInACurrency)
{
    const Faktury invoice =
        addInvoice(books, {.casfa = 500, .cizmfa = true, .menafa = "EUR", .casmfa = 20, .kursfa = 25});
    // The rule is tried first without the form, where the whole row must stay unchanged, and then
    // through the form, which must give the same message.
    Faktury repaired = repairCopyOf(invoice);
    repaired.kursfa = -25;
    EXPECT_EQ(refusalOf([&] { storeRepair(books, invoice, repaired); }), "Kurs nesmí být záporný !");
    EXPECT_EQ(stored(invoice), invoice);
    // The form sends the cursor back to the rate.
    startRepair().fill("Kurs:", "-25").click("uložit").ok("Kurs nesmí být záporný !");
    EXPECT_TRUE(user.isAt("Kurs:"));
    user.fill("Kurs:", "26").click("uložit").ok("Oprava byla uložena.");
    leave();
    EXPECT_EQ(stored(invoice).kursfa, 26);
}

// The form offered the split to a VAT payer; another station has unticked it since.
TEST_F(Repair, ANewSplitIsRefusedOnceTheCompanyIsNoVatPayer)
{
    const Faktury invoice = addInvoice(books, {.casfa = 1210, .dddfa = "B6", .casfa2 = 1000, .danfa2 = 210});
    Faktury repaired = repairCopyOf(invoice);
    // The new split also adds up to 1210, as 1100 and 110, so its total gives no cause for refusal
    // and the company's changed setting is what decides.
    repaired.vat() = VatSplit{"B6", 0, 1100, 0, 110};
    Faktury described = repairCopyOf(invoice);
    described.ad2fa = "Služby";
    Workstation other(*this);
    other.configure([](Dod& company) { company.ddph = false; });
    EXPECT_EQ(refusalOf([&] { storeRepair(books, invoice, repaired); }),
              "Firma není plátcem DPH, daňový doklad nelze uložit.");
    EXPECT_EQ(stored(invoice), invoice);
    // A repair that leaves the split alone still passes for a company that no longer pays VAT, and
    // keeps the old tax of 210.
    storeRepair(books, invoice, described);
    const Faktury now = stored(invoice);
    EXPECT_EQ(std::tie(now.ad2fa, now.danfa2), std::tuple("Služby", 210_d));
}

// The form took the new partner from the register; another station has deleted it since, and the invoice's own one too.
TEST_F(Repair, ANewPartnerDeletedMeanwhileIsRefusedWhileTheInvoicesOwnLostOneStays)
{
    books.afm.append({.fcis = 7, .fna1 = "Stavby s.r.o."});
    books.afm.append({.fcis = 8, .fna1 = "Papírny"});
    const Faktury invoice = addInvoice(books, {.casfa = 500, .ad1fa = "Stavby s.r.o.", .cfmfa = 7});
    Faktury moved = repairCopyOf(invoice);
    moved.cfmfa = 8;
    moved.ad1fa = "Papírny";
    Faktury described = repairCopyOf(invoice);
    described.ad2fa = "Služby";
    Workstation other(*this);
    // Both partners go, 7 as well as 8. The refusal therefore has to depend on whether the number
    // changed, not merely on whether the partner exists.
    other.books.afm.all().remove();
    EXPECT_EQ(refusalOf([&] { storeRepair(books, invoice, moved); }), "Dvakrát klikněte pro výběr !");
    EXPECT_EQ(stored(invoice), invoice);
    storeRepair(books, invoice, described);
    EXPECT_EQ(std::pair(stored(invoice).cfmfa, stored(invoice).ad2fa), std::pair(7LL, QString("Služby")));
}

// The form took the new account, centre and tax kind from their lists; another station has deleted them since.
TEST_F(Repair, ANewCodeDeletedMeanwhileIsRefusedAndNoLineMoves)
{
    books.anucty.append({.aucet = 31110, .anazev = "Odběratelé EU"});
    books.str.append({.scis = 12, .snaz = "Dílna"});
    books.dandok.append({.drudd = "B7", .nazdd = "Plnění do EU", .smedd = "P"});
    const Faktury invoice = postedAndPaid();
    // The whole journal is kept for comparison, payment lines included, since a refused repair
    // must not have moved some of them already.
    const QStringList journal = journalOf(books);
    Workstation other(*this);
    // Each case makes one change and then deletes the code it uses. A lost tax kind has no message
    // of its own and is reported as an unbalanced VAT split.
    const struct {
        const char* change;
        std::function<void(Faktury&)> edit;
        std::function<void()> remove;
        const char* refusal;
    } cases[] = {
        {"account", [](Faktury& row) { row.anufa = 31110; },
         [&] { other.books.anucty.where(Anucty::Aucet == 31110).remove(); }, "Neexistující účet."},
        {"centre", [](Faktury& row) { row.strfa = 12; }, [&] { other.books.str.where(Str::Scis == 12).remove(); },
         "Neexistující středisko."},
        {"tax kind", [](Faktury& row) { row.dddfa = "B7"; },
         [&] { other.books.dandok.where(Dandok::Drudd == "B7").remove(); }, posting::unbalancedVat},
    };
    for (const auto& each : cases) {
        // Deleted codes stay deleted for later cases, but every copy starts from the unchanged
        // invoice, so it carries just its own new code.
        Faktury repaired = repairCopyOf(invoice);
        each.edit(repaired);
        each.remove();
        EXPECT_EQ(refusalOf([&] { storeRepair(books, invoice, repaired); }), each.refusal) << each.change;
        EXPECT_EQ(stored(invoice), invoice) << each.change;
        EXPECT_EQ(journalOf(books), journal) << each.change;
    }
    // The invoice's own account and centre pass though they are gone.
    Faktury described = repairCopyOf(invoice);
    described.ad2fa = "Údržba";
    books.anucty.where(Anucty::Aucet == 31100).remove();
    storeRepair(books, invoice, described);
    EXPECT_EQ(stored(invoice).ad2fa, "Údržba");
}

// A type that the register lacks opens the picker, and closing the picker keeps the typed type, which the repair
// stores.
TEST_F(Repair, ATypeKeptPastItsPickerIsStored)
{
    const Faktury invoice = postedAndPaid();
    // Escape here closes the picker, not the form. Had it reached the form, the repair would have
    // ended unsaved.
    startRepair().fill("Druh", "QQ").press(Qt::Key_Escape).click("uložit").ok("Oprava byla uložena.");
    leave();
    EXPECT_EQ(stored(invoice).drufa, "QQ");
    // The kept type must reach the journal lines too, not the invoice alone.
    books.hlaknif.where(Hlaknif::Did == invoice.id).forEach([](const Hlaknif& line) { EXPECT_EQ(line.ddruh, "QQ"); });
}

TEST_F(Repair, EnterAndSpaceTickAndClearThePaidMark)
{
    const Faktury invoice = addInvoice(books, {.casfa = 500});
    // Filling this box moves the cursor on to the paid mark. The next check is an ASSERT because
    // the key presses would otherwise land in some other box.
    startRepair().fill("Spec.s.", "0");
    ASSERT_TRUE(user.isAt("Placená"));
    EXPECT_EQ(user.press(Qt::Key_Return).value("Placená"), "ANO");
    EXPECT_TRUE(user.isAt("Placená"));
    EXPECT_EQ(user.press(Qt::Key_Space).value("Placená"), "NE");
    // The third press ticks the mark again, from NE back to ANO, so the stored value differs from
    // the one the invoice began with.
    user.press(Qt::Key_Return).click("uložit").ok("Oprava byla uložena.");
    leave();
    EXPECT_TRUE(stored(invoice).plcfa);
}

TEST_F(Repair, AnOrdinaryKindDropsTheReverseChargeRecords)
{
    const posting::ReverseChargeLines supplies{{1, 600, 0}};
    // The flag and the supply records are stored separately, and a repair has to keep or drop the
    // two together.
    const auto withRecords = [&](const QString& kind) {
        Faktury invoice = addInvoice(books, {.casfa = 600, .dddfa = kind});
        invoice = books.faktury.edit(invoice, [](Faktury& row) { row.pdp_ano = true; });
        posting::storeReverseChargeLines(books.pdp_zaz, invoice.id, supplies);
        return invoice;
    };

    const Faktury kept = withRecords("BP");
    storeRepair(books, kept, repairCopyOf(kept));
    EXPECT_TRUE(stored(kept).pdp_ano);
    EXPECT_EQ(posting::reverseChargeLinesOf(books.pdp_zaz, kept.id), supplies);

    const Faktury changed = withRecords("BP");
    Faktury ordinary = repairCopyOf(changed);
    ordinary.dddfa = "B6";
    storeRepair(books, changed, ordinary);
    EXPECT_FALSE(stored(changed).pdp_ano);
    EXPECT_TRUE(posting::reverseChargeLinesOf(books.pdp_zaz, changed.id).empty());
    // The first invoice, of the same kind and with equal records, must still have its own:
    // dropping them has to be limited to the repaired invoice.
    EXPECT_EQ(posting::reverseChargeLinesOf(books.pdp_zaz, kept.id), supplies);
}

TEST_F(Repair, TheInvoiceStaysLockedWhileTheFormIsOpen)
{
    books.afm.append({.fcis = 7, .fna1 = "Stavby s.r.o.", .fico = 12345678});
    const Faktury invoice = addInvoice(books, {.casfa = 500});
    startRepair();
    EXPECT_EQ(user.title(), "Oprava faktury");
    Workstation second(*this);
    // The lock is held from opening the form, not taken at saving, so another station is refused
    // before anything has been typed.
    EXPECT_THROW(second.books.faktury.lockRecord(invoice.recno).release(), Refusal);

    // The box takes a partner number or a company number. 99 matches neither and brings the
    // notice, while 12345678 is found as a company number and replaced by partner 7.
    user.fill("Odběratel", "99");
    EXPECT_THAT(user.takeNotices(), testing::Contains("Dvakrát klikněte pro výběr !"));
    user.fill("Odběratel", "12345678");
    EXPECT_EQ(user.value("Odběratel"), "7");
    user.shot("oprav_fa").press(Qt::Key_Escape).ok("Oprava nebyla uložena.");
    // Leaving the form must have freed the record; a lock still held would throw here. The partner
    // shown in the form was not stored either.
    second.books.faktury.lockRecord(invoice.recno).release();
    leave();
    EXPECT_EQ(stored(invoice).cfmfa, 0);
}

TEST_F(Repair, APartnerNumberTooLongForACompanyNumberFindsNoPartnerByIt)
{
    // This partner is the one that a shortened number would wrongly find.
    books.afm.append({.fcis = 7, .fna1 = "Stavby s.r.o.", .fico = 12345678});
    addInvoice(books, {.casfa = 500});
    // 2^32 + 12345678: cut to 32 bits it would be that company number.
    startRepair().fill("Odběratel", "4307312974");
    EXPECT_THAT(user.takeNotices(), testing::Contains("Dvakrát klikněte pro výběr !"));
    user.press(Qt::Key_Escape).ok("Oprava nebyla uložena.");
    leave();
}

TEST_F(Repair, APartnerPickedFromTheCompanyNumberBringsItsOwnNumbers)
{
    books.afm.append({.fcis = 7, .fna1 = "Papírny", .fico = 45678912, .fuct = "123/0100", .fspe = 5});
    const Faktury invoice = addInvoice(books, {.casfa = 500});
    // The partner is searched by name from the company number box, and Enter takes the match.
    startRepair().doubleClick("IČ").fill("Hledej / vlož:", "Papírny").press(Qt::Key_Return);
    EXPECT_EQ(std::pair(user.value("Odběratel"), user.value("IČ")), std::pair(QString("7"), QString("45678912")));
    user.click("uložit").ok("Oprava byla uložena.");
    leave();

    const Faktury repaired = stored(invoice);
    // The name, account and specific symbol were never typed. They have to come from the partner's
    // record along with its two numbers.
    EXPECT_EQ(std::tie(repaired.cfmfa, repaired.icofa, repaired.ad1fa, repaired.uctfa, repaired.spefa),
              std::tuple(7, 45678912, "Papírny", "123/0100", 5));
}

} // namespace
} // namespace obrix::invoices
