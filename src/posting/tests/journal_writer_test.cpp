/*
 * Tests how postings reach the journal: a Posting collects lines, and commit, given the locks from
 * zamkni_hkf, checks that they balance and stores them. Around this stand tests of the checks on
 * centres and jobs, the lines proposed by an invoice's type, the closing that moves unpaired
 * remainders, the locks between stations, and the choice of statement line numbers and periods.
 * Tests of two stations open a second Workstation on the same books. Stored lines are mostly
 * compared as text through journalOf.
 */
#include "posting/rules/journal_writer.h"

#include "posting/rules/closing.h"
#include "posting/rules/numbering.h"
#include "posting/rules/periods.h"
#include "posting/tests/fixture.h"
#include "support/ui/user.h"

#include <QApplication>
#include <QLabel>

namespace obrix::posting {
namespace {

using namespace test;

// The month in which the usual books stand; march.next() is 2012/04.
const Period march(201203);

struct Journal : testing::Test, UsualBooks {};

TEST_F(Journal, TakesNoPostingThatDoesNotBalance)
{
    Posting posting = uctpoklp(books, addCashDocument(books, 100));
    // Both sides total 100, but in different months. The balance is checked for each period, so
    // the posting is refused and nothing is stored.
    posting.add(march, Side::Md, {21100}, 100).add(march.next(), Side::Dal, {60200}, 100);
    EXPECT_EQ(refusalOf([&] { posting.commit(zamkni_hkf(books, "P")); }), "Rozdíl ve stranách MD-DAL 100,00 .");
    EXPECT_EQ(books.hlaknif.count(), 0);
}

TEST_F(Journal, KeepsCentresJobsAndNotesOnlyWhereTheCompanyDoes)
{
    configure([](Dod& company) {
        company.dstr = company.dzak = company.ed_pozn = true;
        company.drez = 900;
    });
    books.syucty.all().edit([](Syucty& row) { row.sstred = row.szakaz = row.sucet == 518; });
    // The invoice belongs to 2012/04, and its lines end up there although march is passed to add
    // below.
    const Faktury invoice = addInvoice(books, {.obdfa = march.next(), .smefa = "D", .casfa = 10, .ad2fa = "nájem"});

    // Account 321 takes no centre or job: its 100 becomes the company's 900, its job is dropped,
    // and its empty note is filled from the invoice. Account 518 keeps what it was given, except
    // "X", as the company does not keep that field. The empty third line is skipped.
    uctfaktp(books, invoice)
        .add(march, {{.ucet = 32100, .str = 100, .zak = "A", .dal = 10},
                     {.ucet = 51800, .str = 100, .zak = "A", .md = 10, .pozn = "březen", .sparzn = "X"},
                     {}})
        .commit(zamkni_hkf(books, "F"));

    const auto lines = books.hlaknif.rows();
    // Stops the test before the two lines are read by index.
    ASSERT_EQ(lines.size(), 2u);
    const auto details = [](const Hlaknif& l) {
        return QString("%1 %2|%3|%4|%5|%6")
            .arg(l.obdobi.toString())
            .arg(l.str)
            .arg(l.zak, l.pozn, l.sparzn)
            .arg(l.ipozn);
    };
    EXPECT_EQ(details(lines[0]), "2012/04 900||nájem||0");
    // The last number is 1 for a note of the line's own and 0 for one taken from the invoice.
    EXPECT_EQ(details(lines[1]), "2012/04 100|A|březen||1");
    EXPECT_EQ(faultsOf(books), noFaults);

    // Job "A" enters the list as closed only now, after the posting above.
    books.uzakaz.append({.zcis = "A", .zuzav = true});
    EXPECT_EQ(checkAllocation(books, {51800, 77}).value().message, "Zadejte středisko !");
    // checkAllocation lets the closed job pass, while checkPostingLine on the next line names the
    // job as the fault.
    EXPECT_FALSE(checkAllocation(books, {51800, 0, "A"}));
    EXPECT_EQ(checkPostingLine(books, {51800, 0, "A"}).value().part, AllocationFault::Part::Job);
    EXPECT_EQ(checkPostingLine(books, {}).value().message, "Neexistující účet 00000 .");
}

// Another station changes whether centres and jobs are kept while this one has a document open: the journal and the
// checks go by the books, not by what this station read when it showed its main form.
TEST_F(Journal, KeepsCentresAndJobsAsTheBooksSayNowNotAsTheStationReadThem)
{
    books.syucty.all().edit([](Syucty& row) { row.sstred = row.szakaz = row.sucet == 518; });
    books.uzakaz.append({.zcis = "A"});
    // Posts a new invoice on each call and gives the centre and job stored in its line on 518, so
    // that calls under different settings can be compared.
    const auto journalled = [&](int centre) {
        const Faktury invoice = addInvoice(books, {.obdfa = march, .smefa = "D", .casfa = 10});
        uctfaktp(books, invoice)
            .add(march, {{.ucet = 32100, .dal = 10}, {.ucet = 51800, .str = centre, .zak = "A", .md = 10}})
            .commit(zamkni_hkf(books, "F"));
        const Hlaknif line = books.hlaknif.where(Hlaknif::Did == invoice.id && Hlaknif::Ucet == 51800).rows().at(0);
        return QString("%1|%2").arg(line.str).arg(line.zak);
    };
    // The second station works on the same books but has its own copy of the settings; its
    // configure leaves this station's copy as it was.
    test::Workstation other(*this);
    other.configure([](Dod& company) {
        company.dstr = company.dzak = company.dvstr = true;
        company.drez = 900;
    });
    // Makes sure that this station's copy is out of date; were it fresh, the checks below would
    // prove nothing.
    ASSERT_FALSE(station.cfstr || station.cfzak);
    EXPECT_EQ(checkAllocation(books, {51800, 77}).value().message, "Zadejte středisko !");
    // With dvstr on, a line on 518 without a centre is a fault too.
    EXPECT_EQ(checkAllocation(books, {51800, 0}).value().part, AllocationFault::Part::Centre);
    EXPECT_EQ(completed(books, {32100}).centre, 900);
    EXPECT_EQ(journalled(100), "100|A");

    // Changes nothing in the books but makes this station read them again. Its copy then says yes,
    // and becomes outdated the other way round when the other station turns centres and jobs off.
    configure([](Dod&) {});
    other.configure([](Dod& company) { company.dstr = company.dzak = false; });
    ASSERT_TRUE(station.cfstr && station.cfzak);
    EXPECT_FALSE(checkAllocation(books, {51800, 77}));
    // The 100 and the "A" are passed in again, but the books no longer keep them.
    EXPECT_EQ(journalled(100), "0|");
}

TEST_F(Journal, PostsSelfAssessedVatOnBothSides)
{
    Platby item{.typpl = "D"};
    // The tax of 500 is not part of the 2500 paid. It is journalled on both sides of 34320, so the
    // bank and the cost stay at 2500 each.
    item.vat() = VatSplit{.kind = "A4", .base2 = 2500, .vat2 = 500};
    const Payment payment = Payment::of(addBankItem(books, -2500, item));

    postPayment(books, payment, prePostPayment(books, payment, -2500), march, zamkni_hkf(books, "B"));
    EXPECT_EQ(journalOf(books), QStringList({"2012/03 22100 DAL 2500,00", "2012/03 34320 DAL 500,00",
                                             "2012/03 34320 MD 500,00", "2012/03 51800 MD 2500,00"}));
    // The payment made above still holds the state before posting, so it is read again.
    EXPECT_TRUE(reread(books, payment).state.isPosted);
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(Journal, APostingWhoseLocksAnotherStationTookOverMeanwhileStoresNothing)
{
    const Payment payment = Payment::of(addBankItem(books, -2500));
    // This station takes the locks, then stands still for longer than they last, and the other takes them over.
    PostingLocks locks = zamkni_hkf(books, "B");
    Workstation other(*this);
    // As long as the locks are fresh the other station is refused; 301 seconds later the same call
    // succeeds.
    EXPECT_THROW(zamkni_hkf(other.books, "B"), Refusal);
    clock.time = clock.time.addSecs(301);
    const PostingLocks taken = zamkni_hkf(other.books, "B");

    // The old locks object still exists but no longer holds anything, and the posting must find
    // that out before it writes.
    EXPECT_EQ(refusalOf([&] { postPayment(books, payment, prePostPayment(books, payment, -2500), march, locks); }),
              "Zámek souboru PLATBY mezitím převzal uživatel č. 2 na stanici B.\n\nNic nebylo uloženo, zkuste to "
              "znovu.");
    EXPECT_EQ(books.hlaknif.count(), 0);
    // Journal and payment have to agree: without lines the payment must not be marked as posted.
    EXPECT_FALSE(reread(books, payment).state.isPosted);
}

TEST_F(Journal, SplitsABaseIntoSharesThatMakeItUp)
{
    Drufakt type{.drufa = "D9", .smefa = "D"};
    type.uctfa = 32100;
    type.ud2fa = 34320;
    type.prefa = 50400;
    type.pre2fa = 13200;
    type.zby2fa = 13290;
    // This share of the base goes to 13200, and what is left of the base to 13290. With the tax
    // the three lines give 50,01 + 50,00 + 20,00 = 120,01, the invoice's total.
    type.zak2fa = 0.50_d;
    books.drufakt.append(type);
    const Faktury invoice =
        addInvoice(books, {.drufa = "D9", .smefa = "D", .casfa = 120.01_d, .casfa2 = 100.01_d, .danfa2 = 20});

    uctfaktp(books, invoice).add(march, prePostInvoice(books, invoice)).commit(zamkni_hkf(books, "F"));
    // Half of 100,01 rounds up, so the other half is 50,00: the base is not posted as 100,02 less a haléř elsewhere.
    EXPECT_EQ(journalOf(books), QStringList({"2012/03 32100 DAL 120,01", "2012/03 34320 MD 20,00",
                                             "2012/03 13200 MD 50,01", "2012/03 13290 MD 50,00"}));
}

TEST_F(Journal, PostsGoodsBoughtForASellingPriceFromThePriceWithTax)
{
    // 1 210 with tax and 10 of returnable packaging, marked up by a quarter: the goods go in at their selling price
    // without tax, the packaging apart.
    Drufakt type{.drufa = "D8", .smefa = "D"};
    // 1220 less 10 of packaging is 1210, times 1.25 is 1512,50 on 13200. The tax of 210 in that
    // price comes off again on 13290, and 50400 takes 1210 - 1512,50 = -302,50. Together with 210
    // of tax and 10 of packaging the debit side is 1220.
    type.uctfa = 32100;
    type.ud2fa = 34320;
    type.prefa = 50400;
    type.zak1fa = 1.25_d;
    type.pre1fa = 13200;
    type.zby1fa = 13290;
    type.zby2fa = 13100;
    type.cendfa = true;
    books.drufakt.append(type);
    const Faktury invoice =
        addInvoice(books, {.drufa = "D8", .smefa = "D", .casfa = 1220, .casfa0 = 10, .casfa2 = 1000, .danfa2 = 210});

    uctfaktp(books, invoice).add(march, prePostInvoice(books, invoice)).commit(zamkni_hkf(books, "F"));
    EXPECT_EQ(journalOf(books),
              QStringList({"2012/03 32100 DAL 1220,00", "2012/03 34320 MD 210,00", "2012/03 13100 MD 10,00",
                           "2012/03 13200 MD 1512,50", "2012/03 13290 MD -210,00", "2012/03 50400 MD -302,50"}));
}

TEST_F(Journal, AClosingMovesEachRemainderOnceAndLocksItsBook)
{
    // Outgoing items marked "Z" go to 37900. No account is set for incoming ones, so these fall
    // back to the bank's own 39530.
    configure([](Dod& company) {
        company.platby_z = true;
        company.platby_zv = 37900;
    });
    addBankItem(books, 5000, {.saldo = "Z"});
    addBankItem(books, -300, {.saldo = "Z"});
    // This item and the next must stay where they are: one belongs to April, the other to account
    // E2, which is not among the codes closed below.
    addBankItem(books, 70, {.obdpl = march.next()});
    addBankItem(books, 80, {.banpl = "E2"});
    addCashDocument(books, -250);

    const PostingLocks locks = zamkni_hkf(books, "PB");
    // The bank is closed twice on purpose; the second run must find nothing left to move.
    for (const Book book : {Book::Bank, Book::Bank, Book::Cash})
        moveRemainders(books, book, march, QStringList{"B1", "P1"}, locks);
    lockLines(books, linesOf(Book::Bank));

    EXPECT_EQ(journalOf(books, Hlaknif::Zamk), QStringList({"2012/03 22100 MD 5000,00", "2012/03 39530 DAL 5000,00",
                                                            "2012/03 22100 DAL 300,00", "2012/03 37900 MD 300,00"}));
    // Only the bank's lines were locked, so the cash remainder is still open.
    EXPECT_EQ(journalOf(books, !Hlaknif::Zamk), QStringList({"2012/03 21100 DAL 250,00", "2012/03 39520 MD 250,00"}));
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(Journal, AClosingNamesTheAccountItLacks)
{
    addBankItem(books, 5000, {.saldo = "Z"});
    const auto refusal = [&] {
        // The list of codes is empty, yet account B1 is reached, as the second message shows.
        return refusalOf([&] { moveRemainders(books, Book::Bank, march, {}, zamkni_hkf(books, "B")); });
    };
    configure([](Dod& company) {
        company.platby_z = true;
        company.platby_zp = 99999;
    });
    EXPECT_EQ(refusal(), "Účet 99999 pro přijaté platby označené \"Z\" z informací o firmě není v účtové osnově.");
    books.uctyb.all().edit([](Uctyb& account) { account.staucm = 99998; });
    // With the company's account at 0 the bank's own one is used, and 99998 is not in the chart
    // either.
    configure([](Dod& company) { company.platby_zp = 0; });
    EXPECT_EQ(refusal(), "U banky B1 chybí účet neidentifikovaných plateb příjmů.");
    EXPECT_EQ(journalOf(books), QStringList());
}

TEST_F(Journal, OneStationPostsAtATime)
{
    Workstation other(*this);
    {
        // The two stations ask for different sets, "F" and "P", but both sets include the journal.
        // The locks go when this block ends.
        const PostingLocks held = zamkni_hkf(other.books, "F");
        EXPECT_TRUE(
            refusalOf([&] { (void)zamkni_hkf(books, "P"); }).startsWith("Soubor HLAKNIF má zamčený uživatel č. 2."));
    }
    // This also shows that the refused attempt left none of the locks of "P" behind.
    EXPECT_NO_THROW((void)zamkni_hkf(other.books, "P"));
    // The wait for another station's locks can take seconds, so the user is told what is going on.
    EXPECT_EQ(interaction.notices, QStringList{"Uzamykám soubory, moment prosím"});
}

using JournalLocks = FormTest;

TEST_F(JournalLocks, TheNoteOfTheWaitGoesOnceTheLocksAreHeld)
{
    // Collects the texts of the labels that stand on the screen as windows of their own.
    const auto shown = [] {
        QStringList texts;
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (const auto* label = qobject_cast<const QLabel*>(window); label && label->isVisible())
                texts << label->text();
        return texts;
    };
    QStringList whileHeld;
    user.start([&] {
        const PostingLocks held = zamkni_hkf(books, "P");
        // Taken while the locks are still held: by then the note must already be gone.
        whileHeld = shown();
    });
    user.finish();
    // The note did appear; otherwise the empty list below would say nothing.
    EXPECT_THAT(user.takeNotices(), testing::ElementsAre("Uzamykám soubory, moment prosím"));
    EXPECT_THAT(whileHeld, testing::IsEmpty());
}

TEST_F(Journal, StatementLinesCountWithinTheYearOfTheirPeriod)
{
    addBankItem(books, 1, {.obdpl = Period(201212), .cvupl = 1999});
    addBankItem(books, 1, {.obdpl = Period(201301), .cvupl = 1001});
    EXPECT_EQ(cvumax(books, "B1", 1, Period(201301)), 1002);
    EXPECT_EQ(cvumax(books, "B1", 2, Period(201212)), 2001);
    // After 1999 would come 2000, which already falls into statement 2.
    EXPECT_THROW(cvumax(books, "B1", 1, Period(201212)), Refusal);
    // Statement 999 ends the line numbers' six digits; a file may still name a later one.
    EXPECT_EQ(cvumax(books, "B1", 999, Period(201212)), 999001);
    // 1000 is the first statement that would need seven digits; 9999999 times 1000 would no longer
    // fit into 32 bits.
    for (const int statement : {1000, 99999, 9999999})
        EXPECT_EQ(test::refusalOf([&] { (void)cvumax(books, "B1", statement, Period(201212)); }),
                  QString("Číslo výpisu %1 je příliš velké, výpisy lze číslovat nejvýše do 999.").arg(statement));
}

TEST_F(Journal, AnEntryPeriodCountsOnlyWhenAllowedAndAhead)
{
    books.pokl.where(Pokl::Drupo == "P1").edit([](Pokl& desk) {
        // The desk gets 2012/05 for posting and 2012/06 for entry.
        std::tie(desk.obdjp, desk.obdjp_por) = std::pair(Period(201205), Period(201206));
    });
    books.dod.edit([](Dod& company) { company.dobdp_por = Period(201204); });
    // The company's entry period 2012/04 is stored but not yet allowed, so the current month
    // counts.
    EXPECT_EQ(obdobi_po_por(books, "P1"), march);
    books.dod.edit([](Dod& company) { company.dpokl_por = true; });
    EXPECT_EQ(obdobi_po_por(books, "P1"), Period(201204));
    books.dod.edit([](Dod& company) { company.dobdjp = true; });
    // With dobdjp on, the desk's own period comes before the company's.
    EXPECT_EQ(obdobi_po_por(books, "P1"), Period(201206));
    EXPECT_EQ(obd_pokl(books, "P1"), Period(201205));
    // No period was set for E1, so it follows the company's month.
    EXPECT_EQ(obd_pokl(books, "E1"), march);
}

} // namespace
} // namespace obrix::posting
