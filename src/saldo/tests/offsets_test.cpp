/*
 * Checks how debts between the company and a partner are composed into an offset, agreed, posted
 * and deleted, through the register's window and through the rules beneath it. The rules run in a
 * chain: offsetCandidates gives the lines, the caller ticks them, storeOffset takes a number and
 * marks the invoices, and postOffset, agreeOffset or deleteOffset ends the matter. The fixture's
 * small round amounts let the expected sums be worked out by hand. Several tests change a row
 * between two of these steps, as another station would, and then check the refusal and that the
 * books stayed as they were.
 */
#include "framework/ui/control.h"
#include "framework/ui/grid_column.h"
#include "saldo/commands.h"
#include "saldo/rules/offsets.h"
#include "saldo/tests/meanwhile.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/books/sample_year.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

namespace obrix::saldo {

namespace {

using namespace test;
using testing::ElementsAre;

/// Partner 101's two issued invoices and one received one, and another supplier's invoice of the same symbol.
struct Offsets : FormTest {
    // The receivables come to 13 000 and the payable to 7 500, so with everything ticked the
    // difference is 5 500. No two of these invoices settle each other exactly, so a balanced
    // offset needs a line lowered or unticked.
    Offsets()
    {
        useUsualSetting(books);
        // dczapoc is the number that the next offset takes, and duzapoc the counter account
        // offered for posting: the mark ZAP7 and the lines on 39500 expected below come from these
        // two.
        configure([](Dod& company) {
            company.dczapoc = 7;
            company.duzapoc = 39500;
            company.dsparzn = true;
        });
        // The name differs from the "Dřevostav" written on the invoices, so a test can tell which
        // of the two an offset has stored.
        books.afm.append({.fcis = 101, .fna1 = "Dřevostav Brno s.r.o."});
        first = addInvoice(books, {.sbofa = 1,
                                   .cisfa = 9001,
                                   .casfa = 10000,
                                   .datfa = QDate(2012, 3, 10),
                                   .ad1fa = "Dřevostav",
                                   .cfmfa = 101});
        second = addInvoice(books, {.sbofa = 2,
                                    .cisfa = 9002,
                                    .casfa = 3000,
                                    .datfa = QDate(2012, 3, 20),
                                    .ad1fa = "Dřevostav",
                                    .cfmfa = 101});
        received = addInvoice(books, {.sbofa = 31,
                                      .smefa = "D",
                                      .cisfa = 4711,
                                      .casfa = 7500,
                                      .prifa = QDate(2012, 3, 1),
                                      .datfa = QDate(2012, 3, 15),
                                      .cfmfa = 101});
        // This one shares symbol 9001 with the first invoice but belongs to partner 202:
        // candidates chosen by symbol instead of by partner would bring it into the lists of 101.
        addInvoice(books, {.sbofa = 32, .smefa = "D", .cisfa = 9001, .casfa = 1200, .cfmfa = 202});
    }

    // Copies made when the invoices were added. Their id and recno keep pointing to the rows, but
    // amounts and marks go stale, so the tests read the row again by recno before they check it.
    Faktury first, second, received;
};

TEST_F(Offsets, ComposesAndBalancesAnOffsetAndMarksItsInvoices)
{
    user.run(addCommands, "t0zapoc").click("novy").fill("Odběratel:", "101");
    const GridUser grid(user);
    // The payable comes before the receivables, and the row numbers used below rest on that: 0 is
    // 4711, 1 is 9001, 2 is 9002.
    EXPECT_THAT(grid.column("Var. symb"), ElementsAre("4711", "9001", "9002"));
    const auto differenceGround = [&] { return user.control("Rozdíl:").widget()->palette().color(QPalette::Base); };
    // Taken before the first tick, when there is no difference yet, to be compared with the colour
    // of the balanced offset at the end.
    const QColor grey = differenceGround();
    grid.click(0, "Vyber");
    EXPECT_EQ(user.value("Rozdíl:"), "-7 500,00");
    EXPECT_EQ(differenceGround(), QColor(255, 192, 192)) << "the payables exceed the receivables";
    // 10 000 + 3 000 - 7 500 gives the 5 500 expected next.
    user.click("Označit vše");
    EXPECT_EQ(user.value("Rozdíl:"), "5 500,00");
    EXPECT_EQ(differenceGround(), ui::marks::cyan) << "the receivables exceed the payables";
    // A right click takes the difference out of the clicked line. Row 2 holds 3 000 against 5 500,
    // which is too little, so it is unticked and 2 500 remain; row 1 then goes from 10 000 down to
    // 7 500 and nothing is left. The other order would lower row 1 to 4 500 and leave row 2
    // ticked.
    grid.rightClick(2, "Započítat");
    grid.rightClick(1, "Započítat");
    EXPECT_EQ(grid.cell(2, "Vyber"), "NE");
    EXPECT_EQ(grid.cell(1, "Započítat"), "7 500,00");
    EXPECT_EQ(user.value("Rozdíl:"), "0,00");
    EXPECT_EQ(differenceGround(), grey) << "a balanced offset";
    EXPECT_EQ(user.value("Druh zápočtu"), "Dohoda o započtení ...");
    const QString file = station.path("zapocet.xls");
    station.txjazyk = 2; // the message of the export follows the language
    user.click("export").pick(file).ok("Saved into File " + file);
    // Set back at once, since the rest of the test works with the Czech texts.
    station.txjazyk = 0;
    const QStringList exported = rowsOfWorkbook(file);
    // The heading and the two ticked lines; the unticked 9002 is not exported.
    ASSERT_EQ(exported.size(), 3);
    EXPECT_EQ(exported[0], "DRUH|SBORNIK|VARS|CASTKA|DOSLO|SPLATNO|KUHRADE|CM_MENA|CM_KURS|CM_CASTKA|CM_KUHR");
    // CASTKA is the whole amount of the invoice, 10000 for 9001, although just 7 500 of it is set
    // off.
    EXPECT_TRUE(exported[1].startsWith("DF|31|4711|7500|") && exported[2].startsWith("OF|1|9001|10000|"))
        << qPrintable(exported.join('\n'));
    // A rate shows its three decimals.
    EXPECT_EQ(test::runPython("import sys, xlrd\nbook = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
                              "cell = book.sheet_by_index(0).cell(1, 8)\n"
                              "print(book.format_map[book.xf_list[cell.xf_index].format_key].format_str)",
                              {file})
                  .trimmed(),
              "#,##0.000");
    user.shot("composed").click("uložit");
    user.click("konec").finish();

    const Zapocty stored = books.zapocty.rows().back();
    // Storing takes the number that the counter holds and moves the counter on, 7 to 8. The two
    // belong together: a counter left behind would give the next offset the same number.
    EXPECT_EQ(stored.zcislo, 7);
    EXPECT_EQ(books.dod.row().dczapoc, 8);
    EXPECT_EQ(stored.zfna1, "Dřevostav Brno s.r.o.");
    // The row keeps its invoices as text, with tabs between the fields and a carriage return
    // between the lines. The payable's id is one of the fields and is known only once the invoice
    // is stored, so the expected text is put together here.
    EXPECT_EQ(stored.zfaktury.split('\r').first(),
              "201203\tD\tDF\t31\t4711\t7500\t7500\t7500\t01.03.2012\t15.03.2012\tNE\t\t0,000\t0\t0\t" + received.id +
                  "\t \t");
    // A ticked invoice carries the number of the offset and the amount set off, while 9002,
    // unticked before the store, keeps 0 and stays free for another offset.
    EXPECT_EQ(books.faktury.read(first.recno).zapocet, 7);
    EXPECT_EQ(books.faktury.read(first.recno).z_castka, 7500);
    EXPECT_EQ(books.faktury.read(second.recno).zapocet, 0);
    // Reads the stored text back: two lines, of which the second is 9001 with its lowered amount,
    // so the 7 500 typed into the grid survive the way to the table and back.
    const auto lines = decodeOffsetLines(books, stored.zfaktury);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].zapocfa, 7500);
    EXPECT_EQ(lines[1].zapocet, 7);
}

TEST_F(Offsets, APrintNamesBothPartnersWhenThePayablesAreAnothers)
{
    // The fixture has an invoice of 202 but no entry for the partner, and the print takes the name
    // from here.
    books.afm.append({.fcis = 202, .fna1 = "Pila Telč"});
    // A postcode of 0 stands for none, so the address line must begin with the town and not with a
    // zero or a blank.
    books.afm.where(Afm::Fcis == 101).edit([](Afm& partner) {
        partner.fpsc = 0;
        partner.fobe = "Brno";
    });
    user.run(addCommands, "t0zapoc").click("novy").fill("Odběratel:", "101");
    const QString alone = user.click("tisk").printed();
    EXPECT_FALSE(alone.contains("Dodavatel:")) << qPrintable(alone);
    // A town without a postcode starts its line.
    EXPECT_TRUE(alone.split('\n').contains("Brno")) << qPrintable(alone);
    // The payables now come from 202. The lines on the screen were chosen for 101 alone, so they
    // are selected anew before the second print.
    user.fill("Dodavatel:", "202").click("Vybrat faktury");
    const QString both = user.click("tisk").printed();
    EXPECT_TRUE(both.contains("Odběratel: 101 Dřevostav Brno s.r.o.")) << qPrintable(both);
    EXPECT_TRUE(both.contains("Dodavatel: 202 Pila Telč")) << qPrintable(both);
    // The first click leaves the offset, which was not saved, and the second the register. Where
    // an offset has been saved, its window is already closed and one click is enough.
    user.click("konec").click("konec").finish();
}

TEST_F(Offsets, OnlyTheTickAndTheAmountSetOffCanBeChanged)
{
    user.run(addCommands, "t0zapoc").click("novy").fill("Odběratel:", "101");
    const GridUser grid(user);
    // These columns show what the invoice itself holds, so a click there must not open anything to
    // type into.
    for (const char* head : {"Druh", "Var. symb", "Dat. odesl.", "Dat. splat.", "Pův. částka", "K úhradě"}) {
        grid.click(0, head);
        EXPECT_FALSE(grid.typed()) << head;
    }
    // 100 is below the 7 500 open on the invoice and is taken as typed: a line may set off a part
    // of its invoice.
    grid.fill(0, "Započítat", "100");
    EXPECT_EQ(grid.cell(0, "Započítat"), "100,00");
    user.click("konec").click("konec").finish();
}

TEST_F(Offsets, PostsAgainstTheCounterAccountOnce)
{
    user.run(addCommands, "t0zapoc").click("novy").fill("Odběratel:", "101").click("Označit vše");
    const GridUser grid(user);
    // The keys balance as a right click does.
    grid.click(2, "Započítat");
    // Shift+F10 balances row 2, Up moves to row 1 and the menu key balances that one. As with the
    // mouse, 9002 is unticked and 9001 lowered to 7 500, which the postings below depend on.
    user.press(Qt::SHIFT | Qt::Key_F10).press(Qt::Key_Up).press(Qt::Key_Menu);
    EXPECT_EQ(user.value("Rozdíl:"), "0,00");
    user.click("uložit");
    user.click("zaúčtovat").shot("posting");
    // The pairing mark is offered as ZAP with the number of the offset behind it.
    EXPECT_EQ(user.value("Spárovací znak:"), "ZAP7");
    // The labels that begin with a blank belong to the posting box, those without it to the
    // register. Leaving the box must write nothing.
    user.click(" konec");
    EXPECT_TRUE(journalOf(books).isEmpty());

    // Another station posts it meanwhile: this one writes nothing.
    const Zapocty stored = books.zapocty.rows().back();
    user.click("zaúčtovat");
    // The row changes while the posting box is open. The box still has the old state, so the
    // posting has to look at the row again, or the same debts would be posted twice.
    books.zapocty.edit(stored, [](Zapocty& row) { row.zuct = true; });
    user.click(" zaúčtovat").ok("Zápočet mezitím zaúčtoval nebo smazal jiný uživatel.");
    EXPECT_TRUE(journalOf(books).isEmpty());
    // The other station's change is taken back, so that the same offset can now be posted in
    // earnest.
    books.zapocty.edit(stored, [](Zapocty& row) { row.zuct = false; });

    user.click("zaúčtovat").click(" zaúčtovat");
    user.click("konec").finish();
    // Each invoice brings a line on its own account and one on the counter account. 39500 gets 7
    // 500 on either side and ends at nothing, as it must for a balanced offset.
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 32100 MD 7500,00", "2012/03 39500 DAL 7500,00",
                                              "2012/03 31100 DAL 7500,00", "2012/03 39500 MD 7500,00"));
    for (const Hlaknif& line : books.hlaknif.rows())
        EXPECT_EQ(line.sparzn, "ZAP7");
    const auto logged = books.plafa.where(Plafa::Zplatba == "Z").rows();
    // One log row for each invoice in the offset, with the offset's number in zcvupl.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].zcvupl, 7);
    EXPECT_TRUE(books.faktury.read(received.recno).zrufa);
    // 10 000 less 7 500 leaves 2 500 open. The mark of the offset is taken off as well, so the
    // rest of the invoice can go into another one.
    const Faktury rest = books.faktury.read(first.recno);
    EXPECT_EQ(rest.zbyfa, 2500);
    EXPECT_EQ(rest.ozbfa, "ZP");
    EXPECT_EQ(rest.zapocet, 0);
    EXPECT_EQ(books.zapocty.read(stored.recno).zstav, "Zaúčt. 15.03.2012");
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(Offsets, RefusesAnInvoiceThatAnotherOffsetHasTaken)
{
    // Row 2 of the grid is already taken by offset 3 before the new one is begun.
    books.faktury.edit(second, [](Faktury& row) { row.zapocet = 3; });
    user.run(addCommands, "t0zapoc").click("novy").fill("Odběratel:", "101");
    const GridUser grid(user);
    grid.click(2, "Vyber").ok("Faktura je již použita v zápočtu č. 3 !");
    EXPECT_EQ(grid.cell(2, "Vyber"), "NE");
    // Ticking everything passes over the taken invoice without a message, where a click on that
    // line alone explains itself.
    user.click("Označit vše");
    EXPECT_EQ(grid.cell(2, "Vyber"), "NE");
    // Another station takes an invoice while the offset is being composed.
    books.faktury.edit(first, [](Faktury& row) { row.zapocet = 5; });
    // The mark was set after the lines had been read, so the tick on the screen proves nothing:
    // saving has to check the invoices again, and the 5 in the message comes from the table.
    user.click("uložit").ok("Faktura je již použita v zápočtu č. 5 !");
    user.click("konec").click("konec").finish();
    EXPECT_EQ(books.zapocty.count(), 0);
    // A refused store leaves nothing half done: number 7 is still to be given, and the payable
    // carries no mark although nobody else had taken it.
    EXPECT_EQ(books.dod.row().dczapoc, 7);
    EXPECT_EQ(books.faktury.read(received.recno).zapocet, 0);
}

TEST_F(Offsets, AgreesAndDeletesFromTheRegister)
{
    user.run(addCommands, "t0zapoc").click("oprav").ok("Soubor zápočtů je prázdný");
    user.click("novy").fill("Odběratel:", "101").click("Označit vše").click("uložit");
    user.click("odsouhlasit").yes("Odsouhlasit zápočet 7 Dřevostav Brno s.r.o. ?");
    // An agreed offset leaves the list that the register opens with. It is found again under the
    // unposted ones, where a new offset cannot be begun.
    EXPECT_EQ(GridUser(user).count(), 0);
    user.choose("Výběr", "Nezaúčtované");
    EXPECT_TRUE(user.has("opiš") && !user.isEnabled("novy"));
    user.click("vymazat").yes("Vymazat zápočet 7");
    user.click("konec").finish();
    const Zapocty stored = books.zapocty.rows().back();
    // Deleting keeps the row and its number and just marks it. zuct is set too although nothing
    // was posted, so the check that refuses a posted offset refuses a deleted one as well.
    EXPECT_EQ(stored.zstav, "Smazán");
    EXPECT_TRUE(stored.zsou && stored.zuct);
    EXPECT_EQ(books.faktury.where(Faktury::Zapocet != 0).count(), 0);
}

TEST_F(Offsets, TheRegisterGoesToTheOffsetJustComposedAndKeepsItsPlaceOtherwise)
{
    // Entered without a partner's name and with numbers above 7, so that the offset composed later
    // stands last by its entry and not by its number.
    for (const qint64 partner : {202, 303})
        books.zapocty.append({.zcislo = partner, .zdatum = QDate(2012, 3, 1), .zcfm1 = partner});
    user.run(addCommands, "t0zapoc");
    const GridUser grid(user);
    // Starts from row 1, so that arriving on row 2 can only be the register's own move.
    grid.click(1, "Název");
    user.click("novy").fill("Odběratel:", "101").click("Označit vše").click("uložit");
    EXPECT_THAT(grid.column("Číslo"), ElementsAre("202", "303", "7"));
    EXPECT_EQ(grid.currentRow(), 2);

    grid.click(1, "Název");
    // Leaving the offset without saving must not move the register: 303 stays the current row.
    user.click("oprav").click("konec");
    EXPECT_EQ(grid.currentRow(), 1);
    // The two blanks before the question mark surround the missing name. Once 303 has left the
    // list, the row behind it moves up and becomes the current one.
    user.click("odsouhlasit").yes("Odsouhlasit zápočet 303  ?");
    EXPECT_THAT(grid.column("Číslo"), ElementsAre("202", "7"));
    EXPECT_EQ(grid.current("Číslo"), "7");
}

TEST_F(Offsets, TheSeriesEndsWithTheLastNumberThatItsCounterCanFollow)
{
    std::vector<OffsetLine> lines = offsetCandidates(books, 101, 101);
    lines.front().vyberfa = true;
    const ComposedOffset offset{.date = QDate(2012, 3, 15), .first = 101, .second = 101};
    // 999998 can still be given because the counter then moves on to 999999. With the counter at
    // 999999 no offset is stored, as there is no number left for it to move to.
    books.dod.edit([](Dod& company) { company.dczapoc = 999998; });
    EXPECT_EQ(storeOffset(books, offset, lines, posting::zamkni_hkf(books, "F")).zcislo, 999998);
    lines.front().vyberfa = false;
    // Another invoice is ticked for the second attempt, since the first one now carries the mark
    // of 999998 and would be refused for that instead of for the number.
    lines.back().vyberfa = true;
    EXPECT_EQ(refusalOf([&] { storeOffset(books, offset, lines, posting::zamkni_hkf(books, "F")); }),
              "Číselná řada zápočtů je vyčerpána !");
    EXPECT_EQ(books.zapocty.count(), 1);
    EXPECT_EQ(books.dod.row().dczapoc, 999999);
}

TEST_F(Offsets, PostsNothingWhileAnInvoiceIsHeldOrGone)
{
    std::vector<OffsetLine> lines = offsetCandidates(books, 101, 101);
    for (OffsetLine& line : lines)
        line.vyberfa = true;
    const Zapocty stored = storeOffset(books, {.date = QDate(2012, 3, 15), .first = 101, .second = 101}, lines,
                                       posting::zamkni_hkf(books, "F"));
    const OffsetPosting how{.date = QDate(2012, 3, 15), .counter = {39500}, .mark = "ZAP7"};
    // Posts the row as it stands now and looks for the reason inside the refusal, which may say
    // more than the part given here. It then checks that the journal, the offset and invoice 9001
    // are untouched.
    const auto expectNothingPosted = [&](const QString& reason) {
        try {
            postOffset(books, books.zapocty.read(stored.recno), how, posting::zamkni_hkf(books, "F"));
            ADD_FAILURE() << "posted despite " << qPrintable(reason);
        } catch (const Refusal& refusal) {
            EXPECT_THAT(refusal.text().toStdString(), testing::HasSubstr(reason.toStdString()));
        }
        EXPECT_TRUE(journalOf(books).isEmpty());
        EXPECT_FALSE(books.zapocty.read(stored.recno).zuct);
        EXPECT_EQ(books.faktury.read(first.recno).zbyfa, 10000);
    };
    {
        // Another station edits one of the invoices.
        Workstation other(*this);
        Faktury edited = books.faktury.read(second.recno);
        // Held until the end of the block, so the second attempt below does not meet it. One held
        // invoice has to stop the posting of the others too, or the offset would be posted in
        // part.
        const Lock held = other.books.faktury.lock(edited);
        expectNothingPosted("FAKTURY");
    }
    // With the payable gone there is nothing to post its line to, and the refusal names it by its
    // kind and sbofa, DF 31.
    books.faktury.remove(books.faktury.read(received.recno));
    expectNothingPosted("Faktura DF 31 ze zápočtu nebyla nalezena.");
}

// Paid by another station between the selection and the store, an invoice would be paid twice by the offset.
TEST_F(Offsets, StoresNoLineThatSetsOffMoreThanAnotherStationLeftOpen)
{
    struct Case {
        const char* what;
        Decimal left, setOff;
        bool stored;
    };
    // What counts is setOff against left: 1 000 of 1 000 may be stored, but 3 000 is too much for
    // 1 000, for 0 and for -500.
    for (const Case& c : {Case{"paid in full", 0, 3000, false}, Case{"paid in part", 1000, 3000, false},
                          Case{"paid in part, less set off", 1000, 1000, true},
                          Case{"refunded beyond its amount", -500, 3000, false}}) {
        SCOPED_TRACE(c.what);
        // Each pass starts from 3 000 open, as the pass before has left its own rest on the
        // invoice.
        books.faktury.edit(second, [](Faktury& row) {
            row.zbyfa = row.zbyfam = 3000;
            row.zrufa = false;
        });
        // Read while 3 000 is still open. The change made to the invoice afterwards does not reach
        // these lines, so storeOffset has to compare them with the table.
        std::vector<OffsetLine> lines = offsetCandidates(books, 101, 101);
        for (OffsetLine& line : lines) {
            line.vyberfa = line.id == second.id || line.id == received.id;
            if (line.id == second.id)
                line.zapocfa = c.setOff;
        }
        books.faktury.edit(second, [&](Faktury& row) {
            row.zbyfa = row.zbyfam = c.left;
            row.zrufa = c.left.isZero();
        });
        // Counted in each pass, because the one that is stored leaves its row behind for those
        // that follow.
        const qint64 offsets = books.zapocty.count();
        const auto store = [&] {
            storeOffset(books, {.date = QDate(2012, 3, 15), .first = 101, .second = 101}, lines,
                        posting::zamkni_hkf(books, "F"));
        };
        if (c.stored) {
            store();
            EXPECT_EQ(books.faktury.read(second.recno).z_castka, c.setOff);
            // The stored offset has marked both invoices. Without this the next pass would be
            // refused because they are taken, and not because of the amount.
            books.faktury.all().edit([](Faktury& row) { row.zapocet = 0; });
            continue;
        }
        EXPECT_EQ(refusalOf(store), QString("Fakturu OF 2 mezitím uhradil jiný uživatel, k úhradě zbývá %1. Zápočet "
                                            "nebyl uložen.")
                                        .arg(c.left.grouped()));
        EXPECT_EQ(books.zapocty.count(), offsets);
        EXPECT_EQ(books.faktury.where(Faktury::Zapocet != 0).count(), 0);
    }
}

TEST_F(Offsets, PostsWhatWasAgreedOnAnInvoicePaidMeanwhile)
{
    struct Case {
        const char* what;
        Decimal left;
        Decimal setOff;
        Decimal after;
    };
    // after is left less setOff: 0 - 3 000 = -3 000, 1 000 - 3 000 = -2 000 and 1 000 - 1 000 = 0.
    // Storing refuses such an excess, but posting goes through with it, since the partners agreed
    // on the amount when the offset was composed.
    for (const Case& c : {Case{"paid in full", 0, 3000, -3000}, Case{"paid in part", 1000, 3000, -2000},
                          Case{"paid in part, less set off", 1000, 1000, 0}}) {
        SCOPED_TRACE(c.what);
        books.faktury.edit(second, [](Faktury& row) {
            row.zbyfa = row.zbyfam = 3000;
            row.zrufa = false;
        });
        // The posting of each pass settles the payable in full, so it is opened again for the next
        // one.
        books.faktury.edit(received, [](Faktury& row) {
            row.zbyfa = row.zbyfam = 7500;
            row.zrufa = false;
        });
        std::vector<OffsetLine> lines = offsetCandidates(books, 101, 101);
        for (OffsetLine& line : lines)
            line.vyberfa = line.id == second.id || line.id == received.id;
        for (OffsetLine& line : lines)
            if (line.id == second.id)
                line.zapocfa = c.setOff;
        const Zapocty stored = storeOffset(books, {.date = QDate(2012, 3, 15), .first = 101, .second = 101}, lines,
                                           posting::zamkni_hkf(books, "F"));
        // Another station pairs a payment with the invoice after the offset was composed.
        books.faktury.edit(second, [&](Faktury& row) {
            row.zbyfa = row.zbyfam = c.left;
            row.zrufa = c.left.isZero();
        });
        const qint64 linesBefore = books.hlaknif.count();
        const OffsetPosting how{.date = QDate(2012, 3, 15), .counter = {39500}, .mark = "ZAP"};
        postOffset(books, books.zapocty.read(stored.recno), how, posting::zamkni_hkf(books, "F"));

        const Faktury invoice = books.faktury.read(second.recno);
        EXPECT_EQ(invoice.zbyfa, c.after);
        // An invoice counts as settled at exactly nothing: one overpaid to -3 000 stays unsettled,
        // so that the excess remains visible.
        EXPECT_EQ(invoice.zrufa, c.after.isZero());
        EXPECT_EQ(invoice.pcafa, c.setOff);
        EXPECT_EQ(books.faktury.read(received.recno).zbyfa, 0);
        // Two invoices, each with a line on its own account and one on the counter account.
        EXPECT_EQ(books.hlaknif.count(), linesBefore + 4);
        EXPECT_TRUE(books.zapocty.read(stored.recno).zuct);
    }
}

TEST_F(Offsets, PostingGoesToTheBoxThatLacksItsCentreOrJob)
{
    configure([](Dod& company) { company.dstr = company.dvstr = company.dzak = company.dvzak = true; });
    // 395 stands for the first three digits of the counter account 39500, which now asks for both
    // a centre and a job. Neither is preset, so the first refusal is about the centre.
    books.syucty.all().edit([](Syucty& row) { row.sstred = row.szakaz = row.sucet == 395; });
    books.str.append({.scis = 100});
    books.uzakaz.append({.zcis = "Z"});
    user.run(addCommands, "t0zapoc").click("novy").fill("Odběratel:", "101").click("Označit vše").click("uložit");
    user.click("zaúčtovat").click(" zaúčtovat").ok("Zadejte středisko !");
    EXPECT_TRUE(user.isAt("Středisko"));
    user.click(" konec").click("konec").finish();
    // The centre is now preset to the one on the list, so the posting gets past it and stops at
    // the job. The offset stored in the first run is still unposted and is used again.
    configure([](Dod& company) { company.dszapoc = 100; });
    user.run(addCommands, "t0zapoc").click("zaúčtovat").click(" zaúčtovat").ok("Zadejte zakázku !");
    EXPECT_TRUE(user.isAt("Zakázka"));
    user.click(" konec").click("konec").finish();
    EXPECT_TRUE(journalOf(books).isEmpty());
}

// The counter centre is checked where no other station can take it off the list before the lines are written: here
// another station removes it while the posting waits for its transaction.
TEST_F(Offsets, PostsNothingOnACounterCentreRemovedWhileThePostingWaited)
{
    configure([](Dod& company) { company.dstr = true; });
    books.syucty.all().edit([](Syucty& row) { row.sstred = row.sucet == 395; });
    books.str.append({.scis = 100});
    std::vector<OffsetLine> lines = offsetCandidates(books, 101, 101);
    for (OffsetLine& line : lines)
        line.vyberfa = true;
    const Zapocty stored = storeOffset(books, {.date = QDate(2012, 3, 15), .first = 101, .second = 101}, lines,
                                       posting::zamkni_hkf(books, "F"));
    // Taken before the other station begins its change, so that what postOffset waits for is its
    // own transaction and not these locks.
    const posting::PostingLocks locks = posting::zamkni_hkf(books, "F");
    QString refusal;
    // postOffset starts while the removal is not committed yet. A check made before its
    // transaction would still find centre 100 and let the lines through; made inside, it no longer
    // finds it.
    whileAnotherStationChanges(
        *this, [](Books& other) { other.str.where(Str::Scis == 100).remove(); },
        [&] {
            refusal = refusalOf([&] {
                postOffset(books, stored, {.date = QDate(2012, 3, 15), .counter = {39500, 100}}, locks);
            });
        });
    EXPECT_EQ(refusal, "Zadejte středisko !");
    EXPECT_TRUE(journalOf(books).isEmpty());
    EXPECT_FALSE(books.zapocty.read(stored.recno).zuct);
}

TEST_F(Offsets, LogsAnInvoiceOfALaterPeriodInThePeriodOfThePosting)
{
    // 800 are set off against 7 500 here: neither storing nor posting asks for the two sides to be
    // equal.
    const Faktury later = addInvoice(
        books,
        {.obdfa = Period(201204), .sbofa = 3, .cisfa = 9003, .casfa = 800, .datfa = QDate(2012, 4, 30), .cfmfa = 101});
    std::vector<OffsetLine> lines = offsetCandidates(books, 101, 101);
    for (OffsetLine& line : lines)
        line.vyberfa = line.id == later.id || line.id == received.id;
    const Zapocty stored = storeOffset(books, {.date = QDate(2012, 3, 15), .first = 101, .second = 101}, lines,
                                       posting::zamkni_hkf(books, "F"));
    postOffset(books, stored, {.date = QDate(2012, 3, 15), .counter = {39500}}, posting::zamkni_hkf(books, "F"));

    // The lines go to the invoice's own period; the log keeps the period that the offset was posted in.
    EXPECT_THAT(journalOf(books), ElementsAre("2012/03 32100 MD 7500,00", "2012/03 39500 DAL 7500,00",
                                              "2012/04 31100 DAL 800,00", "2012/04 39500 MD 800,00"));
    const auto logged = books.plafa.where(Plafa::Zidfa == later.id).rows();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].zobd, Period(201203));
    EXPECT_TRUE(books.faktury.read(later.recno).zrufa);
    EXPECT_EQ(faultsOf(books), noFaults);
}

TEST_F(Offsets, SetOffAPartOfACurrencyInvoiceByTheShareOfItsCurrency)
{
    // 8 374.90 of 8 374.92 is all but a haléř's worth of 333.33 EUR: the invoice keeps a cent of them.
    Faktury euros{.sbofa = 3, .cisfa = 9003, .casfa = 8374.92_d, .datfa = QDate(2012, 3, 25), .cfmfa = 101};
    euros.cizmfa = true;
    euros.menafa = "EUR";
    euros.casmfa = 333.33_d;
    euros.kursfa = 25.125_d;
    const Faktury inEuros = addInvoice(books, euros);
    std::vector<OffsetLine> lines = offsetCandidates(books, 101, 101);
    for (OffsetLine& line : lines) {
        line.vyberfa = line.id == inEuros.id;
        // The amount goes to each line, but just the ticked one takes part in the offset.
        line.zapocfa = 8374.90_d;
    }
    const Zapocty stored = storeOffset(books, {.date = QDate(2012, 3, 15), .first = 101, .second = 101}, lines,
                                       posting::zamkni_hkf(books, "F"));
    postOffset(books, stored, {.date = QDate(2012, 3, 15), .counter = {39500}}, posting::zamkni_hkf(books, "F"));
    const Faktury rest = books.faktury.read(inEuros.recno);
    // By its share the payment would take 333.33 × 8374.90 / 8374.92 = 333.3292 EUR, which rounds
    // to the whole 333.33 and would leave 0.02 open with no euros behind it. So 333.32 is paid and
    // 0.01 stays, and the invoice is not settled.
    EXPECT_EQ(std::tuple(rest.zbyfa, rest.zbyfam, rest.zrufa), std::tuple(0.02_d, 0.01_d, false));
    EXPECT_EQ(books.plafa.rows().back().zcasfam, 333.32_d);
}

TEST_F(Offsets, ComposedAgainItKeepsItsNumberAndFreesTheInvoicesNoLongerTicked)
{
    std::vector<OffsetLine> lines = offsetCandidates(books, 101, 101);
    for (OffsetLine& line : lines)
        line.vyberfa = true;
    const ComposedOffset composed{.date = QDate(2012, 3, 15), .first = 101, .second = 101};
    const Zapocty seen = storeOffset(books, composed, lines, posting::zamkni_hkf(books, "F"));
    EXPECT_EQ(books.faktury.where(Faktury::Zapocet == seen.zcislo).count(), 3);

    ComposedOffset again = composed;
    // The number and the recno make storeOffset rewrite the row it stored before, instead of
    // adding one under the next number.
    again.number = seen.zcislo;
    again.recno = seen.recno;
    again.title = "Zápočet pohledávek";
    for (OffsetLine& line : lines)
        line.vyberfa = line.id == received.id;
    const Zapocty stored = storeOffset(books, again, lines, posting::zamkni_hkf(books, "F"));

    EXPECT_EQ(std::tuple(stored.recno, stored.zcislo, stored.znadpis),
              std::tuple(seen.recno, seen.zcislo, again.title));
    EXPECT_EQ(books.zapocty.count(), 1);
    // Storing again takes no new number: the counter stays at 8.
    EXPECT_EQ(books.dod.row().dczapoc, seen.zcislo + 1);
    // Both are on the stored offset but not on the new selection, so mark and amount have to be
    // cleared; otherwise they would stay blocked by an offset that no longer holds them.
    for (const Faktury& freed : {first, second}) {
        const Faktury now = books.faktury.read(freed.recno);
        EXPECT_EQ(std::tuple(now.zapocet, now.z_castka), std::tuple(0, Decimal()));
    }
    EXPECT_EQ(books.faktury.read(received.recno).zapocet, seen.zcislo);
}

TEST_F(Offsets, LeavesAnOffsetThatAnotherStationPostedOrDeletedAsItIs)
{
    std::vector<OffsetLine> lines = offsetCandidates(books, 101, 101);
    for (OffsetLine& line : lines)
        line.vyberfa = true;
    const ComposedOffset composed{.date = QDate(2012, 3, 15), .first = 101, .second = 101};
    // Kept as this station first saw it and handed to the actions below unchanged, so that each of
    // them works from an outdated copy.
    const Zapocty seen = storeOffset(books, composed, lines, posting::zamkni_hkf(books, "F"));
    ComposedOffset again = composed;
    again.number = seen.zcislo;
    again.recno = seen.recno;
    const auto refused = [&](const std::function<void()>& action, const QString& text) {
        try {
            action();
            ADD_FAILURE() << "not refused: " << qPrintable(text);
        } catch (const Refusal& refusal) {
            EXPECT_EQ(refusal.text(), text);
        }
    };
    // Three lambdas have three types; as std::function they can stand in one list for the loop at
    // the end.
    const std::function<void()> store = [&] { storeOffset(books, again, lines, posting::zamkni_hkf(books, "F")); };
    const std::function<void()> remove = [&] { deleteOffset(books, seen, posting::zamkni_hkf(books, "F")); };
    const std::function<void()> agree = [&] { agreeOffset(books, seen); };

    // Another station agrees it while this one still edits it.
    agreeOffset(books, books.zapocty.read(seen.recno));
    refused(store, "Zápočet mezitím odsouhlasil jiný uživatel.");

    // Another station posts it while this one still shows it.
    postOffset(books, books.zapocty.read(seen.recno), {.date = QDate(2012, 3, 15), .counter = {39500}},
               posting::zamkni_hkf(books, "F"));
    const QString gone = "Zápočet mezitím zaúčtoval nebo smazal jiný uživatel.";
    // The check comes before anything is written, and a posted and a deleted offset give the same
    // text.
    for (const auto& action : {store, remove, agree})
        refused(action, gone);
    EXPECT_EQ(books.zapocty.read(seen.recno).zstav, "Zaúčt. 15.03.2012");
    EXPECT_EQ(books.faktury.where(Faktury::Zapocet != 0).count(), 0);
}

TEST(OffsetLines, BalanceTowardsNothing)
{
    // Side, amount and difference going in, then tick and amount coming out. A payable can take up
    // a negative difference and a receivable a positive one: 300 against 100 leaves 200, 300
    // against 300 stays ticked with 0, and 300 against 500 is unticked and keeps its amount. In
    // the last case a lower receivable would only widen the -100, so the line stays as it is.
    const std::tuple<QString, Decimal, Decimal, bool, Decimal> cases[] = {
        {"D", 300, -500, false, 300}, {"D", 300, -300, true, 0},  {"D", 300, -100, true, 200},
        {"O", 300, 500, false, 300},  {"O", 300, 100, true, 200}, {"O", 300, -100, true, 300}};
    for (const auto& [side, amount, difference, ticked, left] : cases) {
        OffsetLine line{.vyberfa = true, .smefa = side, .zapocfa = amount};
        balanceLine(line, difference);
        EXPECT_EQ(std::pair(line.vyberfa, line.zapocfa), std::pair(ticked, left)) << side << difference.toString(2);
    }
}

} // namespace

} // namespace obrix::saldo
