/*
 * Checks the rules that decide which documents a VAT return collects, and the lists and checks
 * built on that choice. A document has a period of its own and may name another return that claims
 * it; much of what is tested here is how these two, the asked range and the kind of return work
 * together. Most tests fill the books, call the rule and compare its rows as joined text, so the
 * order of rows matters as well. Others go through the dialogs to the print or export, and some
 * pair payments with invoices or open a second folder for last year.
 */
#include "posting/rules/periods.h"
#include "posting/rules/reverse_charge.h"
#include "posting/rules/settlement.h"
#include "posting/rules/unpairing.h"
#include "support/books/checker.h"
#include "vat/rules/advance_documents.h"
#include "vat/rules/collection.h"
#include "vat/rules/credit_notes.h"
#include "vat/rules/posting_check.h"
#include "vat/rules/reverse_charge_statement.h"
#include "vat/tests/fixture.h"

namespace obrix::vat {
namespace {

using test::HasText;
using testing::AllOf;
using testing::ElementsAre;
using testing::Not;

using Lists = VatTest;

constexpr Period january(201201), february(201202), march(201203), april(201204);

TEST_F(Lists, CollectsEverySourceByItsPeriods)
{
    // Posted in March but claimed in April, outside the range: the row comes with tridit 2, no
    // base and no tax, only the posted tax of 20 in dan_uc. It is also the one document counted in
    // claimedElsewhere.
    addInvoice({"A1", 0, 0, 100, 0, 20}, {.ddpriz = 1, .ddobdfa = april});
    // A credit note with dobropis 1 is not confirmed yet, so it gives no row and is not counted as
    // claimed elsewhere either.
    addInvoice({"B6", 0, 0, -50, 0, -10}, {.dobropis = 1});
    // The reverse case: posted in 2011/10, before the range, and claimed in February. It gets
    // tridit 1 with its base of 100 and tax of 14, while dan_uc stays 0.
    test::addCashDocument(books, -114,
                          {.obdpo = Period(201110),
                           .typpo = "D",
                           .dddpo = "A1",
                           .caspo1 = 100,
                           .danpo1 = 14,
                           .ddpriz = 1,
                           .ddobdpo = february});
    // A cash document of type U must not be collected, even though it has a VAT kind and a base.
    test::addCashDocument(books, -5, {.typpo = "U", .dddpo = "A1", .caspo0 = 5});
    test::addBankItem(books, 9, {.typpl = "D", .dddpl = "B6", .caspl0 = 9});
    books.idoklady.append({.id = "DOC", .druh = "OD", .doklad = 4});
    for (const char* id : {"DOC", "GONE"})
        books.dane_id.append({.id_idokl = id, .obdobi = march, .drudd = "B6", .casdd0 = 3});
    // The record runs from 2011/01 to 2012/01 and counts once in each month that the range shares
    // with it, here 2011/12 and 2012/01, which gives two J rows.
    books.danej.append(
        {.obdobi1 = Period(201101), .obdobi2 = Period(201201), .drudd = "B6", .smedd = "P", .casdd0 = 1});

    const Collection collection = doklady(books, {Period(201112), march}, ReturnKind::Regular);
    QStringList rows;
    for (const Dane& row : collection.onReturn)
        rows << QStringList{row.sme,          row.dru,          row.obd.toString(), QString::number(row.tridit),
                            alltstr(row.cas), alltstr(row.dan), alltstr(row.dan_uc)}
                    .join(' ');
    EXPECT_THAT(rows, ElementsAre("J JP 2011/12 0 1 0 0", "J JP 2012/01 0 1 0 0", "D DF 2012/04 2 0 0 20",
                                  "P P1 2012/02 1 100 14 0", "B B1 2012/03 0 9 0 0", "I OD 2012/03 0 3 0 0"));
    EXPECT_EQ(collection.claimedElsewhere, (std::map<QString, int>{{"D", 1}}));
}

/// A return named without its period is that of the document's own month, as the VAT dialogs show it: such a document
/// must not fall out of every return.
TEST_F(Lists, AReturnNamedWithoutItsPeriodIsThatOfTheOwnMonth)
{
    // The mark ddpriz 1 names a regular return and 2 a supplementary one. Here neither comes with
    // a period, in any of the sources, and the period must then be taken as March.
    addInvoice({"A1", 0, 0, 100, 0, 20}, {.ddpriz = 1});
    addInvoice({"B6", -1}, {.ddpriz = 1, .dobropis = 2});
    posting::storeReverseChargeLines(books.pdp_zaz, addInvoice({"AP", 300}, {.ddpriz = 1}).id, {{2, 300, 7}});
    // The one document for a supplementary return. The regular return shows it with tridit 2 and
    // no base and counts it as claimed elsewhere; the supplementary return takes its base of 50.
    test::addCashDocument(books, -60, {.typpo = "D", .dddpo = "A1", .caspo2 = 50, .danpo2 = 10, .ddpriz = 2});
    test::addBankItem(books, 12, {.typpl = "D", .dddpl = "B6", .caspl2 = 10, .danpl2 = 2, .ddpriz = 1});
    books.idoklady.append({.id = "DOC", .druh = "OD", .doklad = 4});
    books.dane_id.append({.id_idokl = "DOC", .obdobi = march, .drudd = "B6", .casdd0 = 3, .ddpriz = 1});
    books.danej.append({.obdobi1 = march, .obdobi2 = march, .drudd = "B6", .smedd = "P", .casdd0 = 4, .ddpriz = 1});

    const auto collected = [&](ReturnKind kind) {
        const Collection collection = doklady(books, {march, march}, kind);
        QStringList rows;
        for (const Dane& row : collection.onReturn)
            rows << row.sme + ' ' + QString::number(row.tridit) + ' ' + alltstr(row.cas) + ' ' + row.obd.toString();
        return std::pair(rows, collection.claimedElsewhere);
    };
    const auto [regular, elsewhere] = collected(ReturnKind::Regular);
    EXPECT_THAT(regular, ElementsAre("J 0 4 2012/03", "D 0 100 2012/03", "O 0 -1 2012/03", "D 0 300 2012/03",
                                     "P 2 0 2012/03", "B 0 10 2012/03", "I 0 3 2012/03"));
    EXPECT_EQ(elsewhere, (std::map<QString, int>{{"P", 1}})) << "only the supplementary one is elsewhere";
    EXPECT_THAT(collected(ReturnKind::Supplementary).first, ElementsAre("P 0 50 2012/03"));

    const Dataset notes = creditNotes(books, {march, march}, CreditNoteChoice::Any);
    EXPECT_EQ(alltstr(notes.at(0, u"uplat")), "1") << "the confirmed credit note is claimed in its own month";
    EXPECT_EQ(pdp_zaz(books, {march, march}).lines.size(), 1);
}

/// A VAT record whose date of the taxable supply was cleared counts in the period of its internal document, in the
/// return and in the posting check alike.
TEST_F(Lists, AnUndatedVatRecordCountsInItsDocumentsPeriod)
{
    books.idoklady.append({.id = "MAR", .druh = "OD", .doklad = 4, .obdobi = march});
    books.idoklady.append({.id = "APR", .druh = "OD", .doklad = 5, .obdobi = april});
    // Neither record has a period of its own. MAR must be found through its document, and APR must
    // stay out of March by the same way.
    for (const char* id : {"MAR", "APR"})
        books.dane_id.append({.id_idokl = id, .drudd = "A1", .casdd2 = 100, .dandd2 = 20});

    QStringList collected;
    for (const Dane& row : doklady(books, {march, march}, ReturnKind::Regular).onReturn)
        collected << QString::number(row.sbo) + ' ' + row.obd_uc.toString() + ' ' + alltstr(row.dan);
    EXPECT_THAT(collected, ElementsAre("4 2012/03 20"));
    // Nothing is posted to the account, so the record itself is what remains unpaired. A single
    // result shows that the check skips the April document as well.
    const auto unpaired =
        unpairedTax(books, {.range = {march, march}, .kinds = "A1", .accounts = "34320", .standardRate = true});
    ASSERT_EQ(unpaired.size(), 1);
    EXPECT_EQ(std::tuple(unpaired[0].sbor, unpaired[0].dan), std::tuple(4, 20));
}

TEST_F(Lists, PrintsTheDocumentsTheirSummaryAndThoseOffTheReturn)
{
    // Run before any invoice exists, so that the empty list is met by a notice.
    output("Doklady mimo přiznání");
    EXPECT_THAT(user.takeNotices(), testing::Contains("Není zadána žádná položka"));

    // The received A4 invoice counts among the supplies made as well: 1 000 + 400 + 600 = 2 000 of
    // base and 200 + 80 + 120 = 400 of tax. Only 200 + 80 = 280 of that is posted in March.
    addInvoice({"A4", 30, 0, 1000, 0, 200}, {.cisfa = 501});
    addInvoice({"B6", 0, 0, 400, 0, 80});
    // Posted in February and claimed in March, so its tax is declared with 0,00 posted, and the
    // summary puts it on the line for another period.
    addInvoice({"B6", 0, 0, 600, 0, 120}, {.obdfa = february, .ddpriz = 1, .ddobdfa = march});
    // This kind does not go on the return: it is the 1 in the notice and the only one of these
    // invoices on the list of those left out.
    addInvoice({"A9", 77});
    const QString list = output("Doklady").ok("mimo přiznání je:          1.").printed();
    EXPECT_EQ(list.count("| 501 |"), 3);
    EXPECT_THAT(list, AllOf(HasText("Účt.2012/02 | 600,00 | 120,00 | 0,00"),
                            HasText("Uskutečněná plnění celkem | 2 000,00 | 400,00 | 280,00")));
    EXPECT_THAT(output("Souhrny").ok("mimo přiznání").printed(), HasText("Zaúčt.v jiném období | 600,00 | 120,00"));
    EXPECT_THAT(output("Doklady mimo přiznání").printed(), AllOf(HasText("77,00"), Not(HasText("B6"))));
}

TEST_F(Lists, ThePostingCheckPrintsWhatDoesNotPairOneToOne)
{
    // Posts an invoice's tax as a ledger line that points back by kind and book number, which is
    // what the check pairs it by.
    const auto post = [&](const Faktury& invoice, int amount) {
        books.hlaknif.append({.obdobi = march,
                              .ucet = 34320,
                              .md = amount,
                              .dtyp = "FD",
                              .ddruh = invoice.drufa,
                              .dintcis = invoice.sbofa});
    };
    post(addInvoice({"A1", 0, 0, 10500, 0, 2100}), 2100);
    books.idoklady.append({.id = "DOC", .druh = "OD", .doklad = 4});
    books.dane_id.append({.id_idokl = "DOC", .obdobi = march, .drudd = "A1", .dandd2 = 60});
    const Kniha line{.ddruh = "OD", .doklad = 4, .obdobi = march, .ucet = 34320, .md = 60};
    books.kniha.append(line);

    // The kinds are typed in small letters, yet the heading printed later shows them as A1A2.
    user.run(addCommands, "daneko").click("tisk").fill("Seznam typů", "a1a2").click("20 %");
    user.fill("Seznam účtů", "34320").click("tisk").ok("Kontrolou nebyly nalezeny žádné chyby.");

    // The two halves add up to the tax of 100 but no single line equals it, so the pairing fails
    // and both sides are printed.
    const Faktury inHalves = addInvoice({"A2", 0, 0, 500, 0, 100});
    post(inHalves, 50);
    post(inHalves, 50);
    // A second copy of a line that already paired with the record of 60. It has nothing left to
    // pair with, so the posted side comes to 50 + 50 + 60 = 160 against a tax of 100.
    books.kniha.append(line);
    EXPECT_THAT(user.click("tisk").printed(),
                AllOf(HasText("20%: A1A2"), HasText("MD: 34320"), HasText("Celkem | 100,00 | 160,00")));
}

TEST_F(Lists, TheListOfDocumentsPutsKindsAndBooksInCzechOrder)
{
    // In Czech, Č follows C and CH is a letter of its own after H. A comparison by character codes
    // would put CH before CS and ČS last. The kind is compared before the book, hence both groups
    // of five.
    std::vector<Dane> rows;
    for (const char* kind : {"B6", "A1"})
        for (const char* book : {"KB", "ČS", "CH", "D1", "CS"})
            rows.push_back({.np = "N", .dru = book, .sbo = 1, .drd = kind, .saz = 20});
    QStringList listed;
    for (const Dane& row : documentList(Kinds(books), rows))
        listed << row.drd + row.dru;
    EXPECT_EQ(listed.join(u','), "A1CS,A1ČS,A1D1,A1CH,A1KB,B6CS,B6ČS,B6D1,B6CH,B6KB");
}

TEST_F(Lists, ThePostingCheckListsTheBooksInCzechOrder)
{
    // These postings have no VAT record, so each comes back unpaired and the result shows nothing
    // but the order of the books.
    for (const char* desk : {"KB", "ČS", "CH", "D1", "CS"})
        books.hlaknif.append({.obdobi = march, .ucet = 34320, .md = 10, .dtyp = "PV", .ddruh = desk, .dintcis = 1});
    QStringList desks;
    for (const Pompp& row : unpairedTax(books, {.range = {march, march}, .accounts = "34320"}))
        desks << row.druh;
    EXPECT_EQ(desks.join(u','), "CS,ČS,D1,CH,KB");
}

TEST_F(Lists, ListsTheTaxDocumentsForAdvancesByNumber)
{
    test::addCashDocument(books, 120, {.typpo = "D", .caspo2 = 100, .danpo2 = 20, .cddpo = 15});
    // Without a number in cddpo this is no tax document for an advance: the total is 120 + 240 =
    // 360 and not 367.
    test::addCashDocument(books, 7, {.typpo = "D"});
    // Added after the cash document but numbered lower, so it has to be listed first, across the
    // two sources.
    test::addBankItem(books, 240, {.obdpl = february, .typpl = "D", .cddpl = 14});

    const QString all = user.run(addCommands, "t0dandok").click("tisk").printed();
    EXPECT_LT(all.indexOf("14 | 2012/02"), all.indexOf("15 | 2012/03"));
    EXPECT_THAT(all, HasText("Celkem | 360,00"));
    EXPECT_THAT(user.tick("Období:").click("tisk").printed(),
                AllOf(HasText("POKL. & BANKA & OBDOBĺ=2012/03"), HasText("Celkem | 120,00")));
    // The export holds what was printed last: with the period ticked, only number 15 of March is
    // left.
    user.click("export").pick(startFolder / "list.xls").ok("Uloženo do souboru");
    EXPECT_EQ(
        test::runPython("import sys, xlrd; print(xlrd.open_workbook(sys.argv[1]).sheet_by_index(0).col_values(0))",
                        {startFolder / "list.xls"})
            .trimmed(),
        "['CDDPL', 15.0]");
}

/// A received advance whose tax document was issued before its payment was paired with the advance invoice: the VAT it
/// states belongs to the return however often the pairing is undone and made again.
TEST_F(Lists, ATaxDocumentForAnAdvanceStaysDeclaredWhileItsPaymentIsPairedAndUnpaired)
{
    const Faktury advance = test::addInvoice(books, {.cisfa = 31, .casfa = 1210, .zalohova = true, .anufa = 32400});
    const Platby item = test::addBankItem(
        books, 1210, {.cispl = 31, .typpl = "D", .dddpl = "B6", .caspl2 = 1000, .danpl2 = 210, .cddpl = 5});
    // Reads the return and the list of advance documents together. The expected pair of rows means
    // that the 210 stands once in each, neither lost nor doubled by the advance invoice.
    const auto declared = [&] {
        QStringList rows;
        for (const Dane& row : doklady(books, {march, march}, ReturnKind::Regular).onReturn)
            rows << row.sme + ' ' + alltstr(row.cas) + ' ' + alltstr(row.dan);
        for (const Dand0& row : advanceDocuments(books, {}))
            rows << QString::number(row.cddpl) + ' ' + alltstr(row.danpl2);
        return rows;
    };
    // Both records are read anew on every call, because settling and unpairing change them in the
    // books. The copies from the start of the test would be out of date on the second pairing.
    const auto pair = [&] {
        const posting::Payment payment = posting::Payment::of(books.platby.read(item.recno));
        const Faktury invoice = books.faktury.read(advance.recno);
        posting::settle(books, payment, invoice, posting::Settlement::of(books, payment, invoice),
                        posting::deferredPeriod(books, payment), posting::zamkni_hkf(books, "BF"));
    };

    pair();
    EXPECT_THAT(declared(), ElementsAre("B 1000 210", "5 210"));
    posting::unpair(books, posting::findPairing(books, advance.id, item.id, "B"));
    // Unpairing has to give back the whole 1 210 as open and leave the type D, by which the item
    // counts as a tax document.
    const Platby unpaired = books.platby.read(item.recno);
    EXPECT_EQ(std::tuple(unpaired.typpl, unpaired.zbypl, unpaired.zrupl), std::tuple(QString("D"), 1210_d, false));
    EXPECT_THAT(declared(), ElementsAre("B 1000 210", "5 210"));
    pair();
    EXPECT_THAT(declared(), ElementsAre("B 1000 210", "5 210"));
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

/// A sale paid in cash against a tax document of the desk, paired with its invoice: its VAT is declared once,
/// by the invoice, or by the document when the invoice is an advance, which enters the books untaxed.
TEST_F(Lists, ACashTaxDocumentPairedWithAnInvoiceDeclaresTheSaleOnce)
{
    // Symbol 41 is an ordinary taxed invoice and 42 an advance. The books are shared by both
    // passes, so the rows are filtered by symbol further down.
    for (const qint64 symbol : {41, 42}) {
        const bool advance = symbol == 42;
        SCOPED_TRACE(advance);
        const Faktury invoice = advance ? test::addInvoice(books, {.cisfa = symbol, .casfa = 1200, .zalohova = true})
                                        : addInvoice({"B6", 0, 0, 1000, 0, 200}, {.cisfa = symbol});
        const Pokladna document = test::addCashDocument(
            books, 1200, {.typpo = "D", .dddpo = "B6", .caspo2 = 1000, .danpo2 = 200, .cispo = symbol});
        const posting::Payment payment = posting::Payment::of(document);
        posting::settle(books, payment, invoice, posting::Settlement::of(books, payment, invoice),
                        posting::deferredPeriod(books, payment), posting::zamkni_hkf(books, "PF"));

        // The tax is summed, so a sale declared by both invoice and document would show 400, and
        // one declared by neither 0.
        Decimal declared;
        for (const Dane& row : doklady(books, {march, march}, ReturnKind::Regular).onReturn)
            if (row.cis == symbol)
                declared += row.dan;
        EXPECT_EQ(declared, 200_d);
        EXPECT_TRUE(books.faktury.read(invoice.recno).zrufa);
        const Pokladna now = books.pokladna.read(document.recno);
        // Paired with an ordinary invoice the document turns from D to F and stops declaring the
        // tax. With an advance it stays D, as nothing else declares it. Either way it is fully
        // settled.
        EXPECT_EQ(std::tuple(now.zrupo, now.zbypo, now.typpo), std::tuple(true, 0_d, QString(advance ? "D" : "F")));
    }
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(Lists, GroupsCreditNotesByWhereTheyArePostedAndClaimed)
{
    user.run(addCommands, "t0dobropisy").click("tisk").ok("Žádný dobropis neodpovídá podmínce.");
    // The amounts -1 to -5 identify the notes in the result. This one is posted in February and
    // claimed in March, which makes group 3.
    addInvoice({"B6", -1}, {.obdfa = february, .ddpriz = 1, .ddobdfa = march, .dobropis = 2});
    // Group 2 is posted in March but not claimed there: this note is claimed in April, and the
    // next one, with dobropis 1, is not confirmed.
    addInvoice({"B6", -2}, {.ddpriz = 1, .ddobdfa = april, .dobropis = 2});
    addInvoice({"B6", -3}, {.dobropis = 1});
    // Confirmed and without another return named, so it is both posted and claimed in March: group
    // 1. The last invoice is negative but has no dobropis mark, so it is not listed.
    addInvoice({"B6", -4}, {.dobropis = 2});
    addInvoice({"B6", -5});

    const auto listed = [&](CreditNoteChoice choice) {
        const Dataset notes = creditNotes(books, {march, march}, choice);
        QString text;
        for (int row = 0; row < notes.size(); ++row)
            text += alltstr(notes.at(row, u"uplat")) + alltstr(notes.at(row, u"casfa")) + ' ';
        return text;
    };
    EXPECT_EQ(listed(CreditNoteChoice::Any), "1-4 2-2 2-3 3-1 ");
    EXPECT_EQ(listed(CreditNoteChoice::OnlyPosted), "2-2 2-3 ");
    EXPECT_EQ(listed(CreditNoteChoice::OnlyClaimed), "3-1 ");
    EXPECT_THAT(user.click("tisk").printed(), HasText("Dobropisy zaúčtované v období: 2012/03, ale neuplatněné"));
    user.click("export").pick(startFolder / "notes.xls").ok("Uloženo do souboru");
}

/// Last year's cash documents, bank items and VAT records of internal documents whose VAT a return of this year claims
/// stay in last year's folder, as the year transfer brings over none of them: this year's returns find them there, each
/// once, and nothing else of that folder.
TEST_F(Lists, FindsLastYearsDocumentsThatAReturnOfThisYearClaims)
{
    constexpr Period december(201112);
    Books old(zq, addFolder("2011"));
    // Writes the same cash document into either folder. Passing an ID makes two documents count as
    // one and the same, as after a transfer.
    const auto cash = [&](Books& into, Period own, int mark, Period claimed, const QString& id = {}) {
        return test::addCashDocument(into, -120,
                                     {.id = id,
                                      .obdpo = own,
                                      .typpo = "D",
                                      .dddpo = "A1",
                                      .caspo2 = 100,
                                      .danpo2 = 20,
                                      .ddpriz = mark,
                                      .ddobdpo = claimed});
    };
    // Of these four only the first belongs to January's regular return and the second to its
    // supplementary one. The third names no return, and the fourth one of last year.
    cash(old, december, 1, january);
    cash(old, december, 2, january);
    cash(old, december, 0, {});
    cash(old, december, 1, december);
    // One of January, which the transfer carries, and one that this year's folder holds as well: read here alone.
    cash(books, january, 1, january, cash(old, january, 1, january).id);
    // Held by both folders under one ID. This year's copy must win, otherwise the tax of 20 would
    // be claimed twice.
    cash(books, december, 1, january, cash(old, december, 1, january).id);
    test::addBankItem(
        old, 12,
        {.obdpl = december, .typpl = "D", .dddpl = "B6", .caspl2 = 10, .danpl2 = 2, .ddpriz = 1, .ddobdpl = january});
    old.idoklady.append({.id = "K_DECEMBER", .druh = "OD", .doklad = 7, .obdobi = december});
    for (const char* document : {"K_DECEMBER", "K_GONE"})
        old.dane_id.append({.id_idokl = document,
                            .obdobi = december,
                            .drudd = "A1",
                            .casdd2 = 50,
                            .dandd2 = 10,
                            .ddpriz = 1,
                            .ddobd = january});
    // For the supplementary return, with a base of 7 to tell it from the 50 of the regular record
    // above. K_GONE has no document in the old folder and must not appear.
    old.dane_id.append(
        {.id_idokl = "K_DECEMBER", .obdobi = december, .drudd = "A1", .casdd0 = 7, .ddpriz = 2, .ddobd = january});

    const auto collected = [&](const TaxPeriod& range, ReturnKind kind) {
        const Collection collection = doklady(books, range, kind);
        QStringList rows;
        for (const Dane& row : collection.onReturn)
            rows << QStringList{row.sme,          row.obd_uc.toString(), QString::number(row.tridit),
                                alltstr(row.cas), alltstr(row.dan),      alltstr(row.dan_uc)}
                        .join(' ');
        return rows;
    };
    // With no folder named, only the two documents in this year's books are found.
    EXPECT_THAT(collected({january, january}, ReturnKind::Regular),
                ElementsAre("P 2012/01 0 100 20 20", "P 2011/12 1 100 20 0"))
        << "no folder named";

    configure([](Dod& company) { company.dcknihas = "2011"; });
    EXPECT_THAT(collected({january, january}, ReturnKind::Regular),
                ElementsAre("P 2012/01 0 100 20 20", "P 2011/12 1 100 20 0", "P 2011/12 1 100 20 0",
                            "B 2011/12 1 10 2 0", "I 2011/12 1 50 10 0"));
    EXPECT_THAT(collected({january, january}, ReturnKind::Supplementary),
                ElementsAre("P 2011/12 1 100 20 0", "I 2011/12 1 7 0 0"));
    // December now lies in the range, so the same documents change from tridit 1 to 0 and their
    // posted tax appears in dan_uc. The old document claimed in December itself still stays out.
    EXPECT_THAT(collected({december, january}, ReturnKind::Regular),
                ElementsAre("P 2012/01 0 100 20 20", "P 2011/12 0 100 20 20", "P 2011/12 0 100 20 20",
                            "B 2011/12 0 10 2 2", "I 2011/12 0 50 10 10"))
        << "only what names this year's months";
    EXPECT_THAT(collected({march, march}, ReturnKind::Regular), ElementsAre());

    configure([](Dod& company) { company.dcknihas = "CIS"; });
    EXPECT_THAT(collected({january, january}, ReturnKind::Regular),
                ElementsAre("P 2012/01 0 100 20 20", "P 2011/12 1 100 20 0"))
        << "this year's folder named as last year's is read once";
}

/// Invoices of old years may have no ID: a record of a blank ID is none of theirs.
TEST_F(Lists, TheReverseChargeStatementTakesNoRecordOfABlankId)
{
    // The kind and the month would admit this invoice, so nothing but the blank ID keeps the
    // record out.
    addInvoice({"AP", 300}, {.id = " "});
    books.pdp_zaz.append({.druh = "F", .did = "", .id_pln = 2, .zaklad = 300});
    EXPECT_THAT(pdp_zaz(books, {march, march}).lines, testing::IsEmpty());
}

/// The reverse-charge records of an invoice that the year transfer carried stay in last year's folder: an invoice of
/// December claimed in January, or one of January entered there before the transfer. January's statement takes them
/// from there, unless the invoice has records here, or a correction here gave it a kind without the reverse charge or
/// took its records away.
TEST_F(Lists, TheReverseChargeStatementFindsLastYearsRecordsOfACarriedInvoice)
{
    Books old(zq, addFolder("2011"));
    configure([](Dod& company) { company.dcknihas = "2011"; });
    // Enters the invoice in this year's books and its records in last year's only. A December
    // invoice is marked as claimed in January, and one of January counts by its own month. The
    // quantity is a hundredth of the base, so a base of 300 has to come back as "300 3".
    const auto carried = [&](int base, Period own = Period(201112), const char* kind = "AP", bool isMarked = true) {
        const bool isDecember = own < january;
        const QString id = addInvoice({kind, base}, {.obdfa = own,
                                                     .ddpriz = isDecember ? 1 : 0,
                                                     .ddobdfa = isDecember ? january : Period(),
                                                     .pdp_ano = isMarked})
                               .id;
        posting::storeReverseChargeLines(old.pdp_zaz, id, {{1, base, base / 100}});
        return id;
    };
    carried(300);
    // The invoice has records in both folders, and 410 with quantity 5 must replace the old 400
    // with quantity 4, not join it.
    posting::storeReverseChargeLines(books.pdp_zaz, carried(400), {{2, 410, 5}});
    carried(500, january);
    // The old records of these two are still there, but the invoice here has a kind without the
    // reverse charge, or has lost its pdp_ano mark, so they must not be used.
    carried(600, Period(201112), "A1");
    carried(650, Period(201112), "AP", false);
    // Old records whose invoice is not in this year's books are left alone.
    posting::storeReverseChargeLines(old.pdp_zaz, "D_NOT_HERE", {{1, 700, 7}});

    QStringList lines;
    for (const PdpRes0& line : pdp_zaz(books, {january, january}).lines)
        lines << alltstr(line.zaklad) + ' ' + alltstr(line.mnozst);
    // Records found in this year's folder come before those taken from the old one, so 410 leads
    // although its invoice was entered second.
    EXPECT_THAT(lines, ElementsAre("410 5", "300 3", "500 5"));
}

} // namespace
} // namespace obrix::vat
