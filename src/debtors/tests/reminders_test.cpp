/*
 * Checks reminders of unpaid invoices from the sums per customer up to printed letters and mail.
 * The fixture gives customer 101 three invoices, and the checks drive either the list of customers
 * (eml_upom) or the form for one customer (t0upom), or call the rules directly. Ticked invoices go
 * out in a letter or a mail, and only after that are the level and date recorded on the invoices
 * and the date on the customer. Recording compares the lines as they were read with the invoices
 * as they are now, so checks with a second workstation depend on the order of reading, changing
 * and recording.
 */
#include "debtors/commands.h"
#include "debtors/rules/reminders.h"
#include "framework/ui/grid_column.h"
#include "support/books/documents.h"
#include "support/core/files.h"
#include "support/core/stand_in.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

namespace obrix::debtors {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;

/// Customer 101 owes on three invoices, one of them reminded once and one not yet due, on 31.03.2012.
struct Reminders : FormTest {
    // On the working date the invoices are 45 and 30 days overdue and 10 days short of due. The
    // first carries level 1 but no date of a reminder, which lets a check tell a new reminder from
    // the old one by date even where the level stays 1.
    Reminders()
    {
        useUsualSetting(books);
        station.datum = QDate(2012, 3, 31);
        books.afm.append({.fcis = 101,
                          .fna1 = "Dřevostav Brno s.r.o.",
                          .fuli = "Kounicova 12",
                          .fobe = "Brno",
                          .fpsc = 60200,
                          .fico = 25512345,
                          .upom_eml = true,
                          .upom_adr = "ucetni@drevostav.cz"});
        books.udod.edit([](Udod& texts) {
            texts.eml_hlav = "Vážení,";
            texts.eml_pat = "S pozdravem";
        });
        first = invoice(2012007, "12500.00", QDate(2012, 2, 15), 1);
        second = invoice(2012011, "800.50", QDate(2012, 3, 1));
        third = invoice(2012021, "3000.00", QDate(2012, 4, 10));
    }

    // Amounts are written with a point here and turned to the comma that Decimal::parse is given.
    // The invoice goes to customer 101 whatever the check; one for another customer has to be
    // moved afterwards or stored directly.
    Faktury invoice(qint64 symbol, const char* amount, QDate due, int level = 0)
    {
        return addInvoice(books, {.cisfa = symbol,
                                  .casfa = *Decimal::parse(QString(amount).replace('.', ',')),
                                  .datfa = due,
                                  .ad1fa = "Dřevostav Brno",
                                  .cfmfa = 101,
                                  .cupfa = level});
    }

    // The members first, second and third keep the state they had when stored, so a check must
    // fetch the invoice again by its id to see what was recorded. The result is dereferenced at
    // once, so the invoice has to exist.
    Faktury reread(const Faktury& invoice) { return *books.faktury.find(Faktury::Id == invoice.id); }

    Faktury first, second, third;
};

TEST_F(Reminders, ListsTheCustomerAndMailsTheOverdueInvoices)
{
    const StandIn mailer("xdg-email");
    user.run(addCommands, "eml_upom");
    const GridUser list(user);
    // The list opens with the invoices due up to the working date: two of them, 12,500.00 +
    // 800.50. Choosing all adds the 3,000.00 not yet due to the first count and sum, while the
    // overdue pair of columns stays as it was.
    EXPECT_THAT(list.rows(),
                ElementsAre("NE|ucetni@drevostav.cz||101|Dřevostav Brno s.r.o.|Brno|2|13 300,50|2|13 300,50"));
    // The coloured name marks a customer not yet reminded; the same cell is expected without
    // colour once the mail has been recorded.
    EXPECT_NE(list.background(0, "Název odběratele"), QColor());
    EXPECT_EQ(list.background(0, "E-mail"), ui::marks::cyan);
    user.click("vyber").menu("Vybrat vše");
    EXPECT_THAT(list.rows(),
                ElementsAre("NE|ucetni@drevostav.cz||101|Dřevostav Brno s.r.o.|Brno|3|16 300,50|2|13 300,50"));

    user.click("Faktury,  upomínka");
    const GridUser detail(user);
    EXPECT_THAT(detail.column("Dnů po"), ElementsAre("45", "30", "-10"));
    // The column shows the level that would come next, one above the stored one: 2 for the invoice
    // already at level 1, and 1 for the others. The two overdue invoices start out ticked and the
    // one not yet due does not.
    EXPECT_THAT(detail.column("Up."), ElementsAre("2", "1", "1"));
    EXPECT_THAT(detail.column("Vyber"), ElementsAre("ANO", "ANO", "NE"));
    user.click("Odeslat E-mail").click("Odeslat").yes("Zaznamenat upomínku do faktur ?");

    // The assertion has to stop the check here, because the next line takes the first call without
    // looking.
    ASSERT_EQ(mailer.calls().size(), 1u);
    const StandIn::Mail sent = mailer.calls()[0].mail();
    EXPECT_EQ(sent.to, "ucetni@drevostav.cz");
    EXPECT_THAT(sent.subject, ElementsAre("Upomínka"));
    // The mail program gets every line ended the way mail ends them.
    EXPECT_THAT(sent.body,
                ElementsAre("Vážení,\r\n"
                            "Faktura:    2012007 splatná 15.02.2012 - zbývá k úhradě      12 500,00 -   45 dnů po "
                            "splatnosti\r\n"
                            "Faktura:    2012011 splatná 01.03.2012 - zbývá k úhradě         800,50 -   30 dnů po "
                            "splatnosti\r\n"
                            "Dlužná částka celkem:      13 300,50 Kč\r\n"
                            "\r\n"
                            "S pozdravem\r\n"));
    for (const Faktury& invoice : {reread(first), reread(second)}) {
        // A mail records level 1, not the next level shown in the grid: the first invoice stays at
        // 1 and the second rises from 0 to 1. The date and the mark are what show that the first
        // was reminded again.
        EXPECT_EQ(invoice.cupfa, 1);
        EXPECT_EQ(invoice.upofa, QDate(2012, 3, 31));
        EXPECT_TRUE(invoice.pupfa);
    }
    // The third invoice was listed but not ticked, so nothing is written to it.
    EXPECT_EQ(reread(third).cupfa, 0);
    EXPECT_EQ(books.afm.find(Afm::Fcis == 101)->upom_dat, QDate(2012, 3, 31));
    EXPECT_EQ(list.background(0, "Název odběratele"), QColor());
    // The open list takes over the date and drops the colour without being built again.
    EXPECT_EQ(list.cell(0, "Dat. eml."), "31.03.2012");
    user.closeWindow().finish();
}

TEST_F(Reminders, RecordsNothingThatWasNotSent)
{
    // The mail program fails here, so the notice about it takes the place of the question whether
    // to record.
    const StandIn refusing("xdg-email", 3);
    user.run(addCommands, "eml_upom").click("Faktury,  upomínka").click("Odeslat E-mail").click("Odeslat");
    user.ok("Poštovní program");
    user.click("Faktury,  upomínka").click("Odeslat E-mail").click("Konec");
    // A print dialog left without printing is no reminder either.
    user.click("Faktury,  upomínka").click("2. upomínka").click("Konec");
    // Nor is a bulk print of the ticked customers.
    GridUser(user).rightClick(0, "Vyber").menu("Označit odsud dolů");
    user.click("Tisk vybraných").click("Konec");
    user.closeWindow().finish();
    // A second-level reminder recorded by mistake would show as level 2 here. One recorded at the
    // first level would leave this 1 unchanged, which is why the mark of the second invoice and
    // the customer's date are checked too.
    EXPECT_EQ(reread(first).cupfa, 1);
    EXPECT_FALSE(reread(second).pupfa);
    EXPECT_FALSE(books.afm.find(Afm::Fcis == 101)->upom_dat.isValid());
}

TEST_F(Reminders, AReminderOfNoInvoiceLeavesTheCustomerAsHeWas)
{
    const StandIn mailer("xdg-email");
    user.run(addCommands, "eml_upom");
    const GridUser detail(user);
    // The first pass prints and the second mails. Both overdue invoices are unticked before each,
    // as the detail opens with them ticked again.
    for (const bool mailed : {false, true}) {
        SCOPED_TRACE(mailed);
        user.click("Faktury,  upomínka");
        detail.click(0, "Vyber");
        detail.click(1, "Vyber");
        EXPECT_THAT(detail.column("Vyber"), ElementsAre("NE", "NE", "NE"));
        if (mailed)
            user.click("Odeslat E-mail").click("Odeslat");
        else
            user.click("1.upomínka").printed();
    }
    // The mail does go out with no invoice in it, but no question about recording follows, and
    // neither the customer nor the invoices are dated.
    EXPECT_EQ(mailer.calls().size(), 1u);
    user.closeWindow().finish();
    EXPECT_FALSE(books.afm.find(Afm::Fcis == 101)->upom_dat.isValid());
    EXPECT_EQ(reread(first).cupfa, 1);
}

TEST_F(Reminders, PrintsTheTickedCustomersAtTheFirstLevel)
{
    books.dod.edit([](Dod& company) { company.dna2 = "závod Jihlava"; });
    books.afm.append({.fcis = 104, .fna1 = "Penzion Na Kopci", .fobe = "Telč"});
    invoice(2012031, "1700.00", QDate(2012, 3, 20));
    // The helper stores each invoice for customer 101, so this one is moved to 104 after it is
    // stored.
    books.faktury.where(Faktury::Cisfa == 2012031).edit([](Faktury& row) { row.cfmfa = 104; });
    // An invoice of a customer missing from the partners is not listed.
    addInvoice(books, {.cisfa = 2012040, .casfa = 99, .datfa = QDate(2012, 3, 1), .cfmfa = 999});

    user.run(addCommands, "eml_upom");
    const GridUser list(user);
    EXPECT_THAT(list.column("Číslo odb."), ElementsAre("101", "104"));
    // Marking downwards from the second row leaves the first unticked, so the print must hold the
    // letter of 104 alone.
    list.rightClick(1, "Vyber").menu("Označit odsud dolů");
    EXPECT_THAT(list.column("Vyber"), ElementsAre("NE", "ANO"));
    user.click("Tisk vybraných");
    const QString text = user.printed();
    EXPECT_TRUE(text.contains("Penzion Na Kopci")) << qPrintable(text);
    EXPECT_FALSE(text.contains("Dřevostav")) << qPrintable(text);
    // The sender is named in both lines of the company's name; a town without a postcode starts its line.
    EXPECT_TRUE(text.contains("závod Jihlava")) << qPrintable(text);
    EXPECT_TRUE(text.split('\n').contains("Telč")) << qPrintable(text);
    user.yes("Zaznamenat upomínky do faktur ?");
    // Recording writes level 1 to the invoice of 104, clears the ticks and shows the date in the
    // list.
    EXPECT_EQ(books.faktury.find(Faktury::Cisfa == 2012031)->cupfa, 1);
    EXPECT_EQ(reread(first).cupfa, 1);
    EXPECT_THAT(list.column("Vyber"), ElementsAre("NE", "NE"));
    EXPECT_EQ(list.cell(1, "Dat. eml."), "31.03.2012");
    // With no customer ticked there is nothing to print or to record.
    user.click("Tisk vybraných").ok("Nejsou žádné faktury pro upomínky !");

    // The customer's address for reminders is corrected from the list.
    list.click(1, "Číslo odb.");
    user.click("Odběratel").page("Kontakty").tick("Posílat upomínky na e-mail:");
    // The tick and the address are saved on the partner's card, and the open list must follow with
    // both the address and the colour that marks reminders by mail.
    user.fill("E-mail pro upomínky", "recepce@penzion.cz").click("OK");
    EXPECT_EQ(list.cell(1, "E-mail"), "recepce@penzion.cz");
    EXPECT_EQ(list.background(1, "E-mail"), ui::marks::cyan);
    EXPECT_EQ(books.afm.find(Afm::Fcis == 104)->upom_adr, "recepce@penzion.cz");

    // This prints the letters for the whole list, ticked or not, so the sum of customer 101 has to
    // appear although nothing is ticked now.
    user.click("Inventura").menu("Tisk seznamu");
    const QString letters = user.printed();
    EXPECT_TRUE(letters.contains("13 300,50")) << qPrintable(letters);
    EXPECT_TRUE(letters.contains("závod Jihlava")) << qPrintable(letters);

    // Nor is there with the ticked customers' invoices all outside the dates now in the boxes, and none of them is
    // taken as reminded.
    list.rightClick(0, "Vyber").menu("Označit odsud dolů");
    // The bulk print goes by the dates in the boxes at that moment, although the list was built
    // with others. No invoice is due in 2011, so the print ends with the notice, and the ticks
    // stay for the next attempt.
    user.fill("Počáteční datum", "01.01.2011").fill("Konečné datum", "31.12.2011");
    user.click("Tisk vybraných").ok("Nejsou žádné faktury pro upomínky !");
    EXPECT_FALSE(books.afm.find(Afm::Fcis == 101)->upom_dat.isValid());
    // Beside a customer reminded of an invoice within the dates, one who has none there is not taken as reminded.
    user.fill("Počáteční datum", "15.03.2012").fill("Konečné datum", "31.03.2012").click("Tisk vybraných");
    EXPECT_FALSE(user.printed().contains("Dřevostav"));
    user.yes("Zaznamenat upomínky do faktur ?");
    EXPECT_FALSE(books.afm.find(Afm::Fcis == 101)->upom_dat.isValid());
    EXPECT_EQ(list.cell(0, "Dat. eml."), "");
    // The ticks of both customers are cleared, including that of 101, for whom nothing was printed
    // or recorded.
    EXPECT_THAT(list.column("Vyber"), ElementsAre("NE", "NE"));
    user.closeWindow().finish();
}

TEST_F(Reminders, LettersAreDatedAtTheCompanysTownInTheFormItKeepsForIt)
{
    // The form of the town kept for letters comes first, then the plain name of the town, and with
    // neither the line begins with the date. An empty place must not leave a stray preposition.
    for (const auto& [place, town, dated] :
         {std::tuple{"Třebíči", "Třebíč", "V Třebíči dne 31.03.2012"}, std::tuple{"", "Třebíč", "Třebíč 31.03.2012"},
          std::tuple{"", "", "Dne 31.03.2012"}}) {
        SCOPED_TRACE(dated);
        books.dod.edit([&](Dod& company) {
            company.dnpp = place;
            company.dobe = town;
        });
        user.run(addCommands, "eml_upom");
        GridUser(user).rightClick(0, "Vyber").menu("Označit odsud dolů");
        EXPECT_THAT(user.click("Tisk vybraných").printed().split('\n'), testing::Contains(dated));
        // Answering No keeps the invoices unrecorded, so each of the three passes starts from the
        // same books.
        user.no("Zaznamenat upomínky do faktur ?");
        EXPECT_THAT(user.click("Inventura").menu("Tisk seznamu").printed().split('\n'), testing::Contains(dated));
        user.closeWindow().finish();
    }
}

TEST_F(Reminders, WithoutTheHeadingNoLetterOfTheListPrintsTheSendersAddress)
{
    books.dod.edit([](Dod& company) {
        company.duli = "Husova 3";
        company.dobe = "Jihlava";
    });
    user.run(addCommands, "eml_upom").tick("Hlavička", false);
    GridUser(user).rightClick(0, "Vyber").menu("Označit vše");
    // The order matters: the second print starts by answering the question that the first one
    // leaves open. The elements of a braced list are evaluated from left to right, which call
    // arguments would not promise.
    const QStringList letters{
        user.click("Tisk vybraných").printed(),
        user.no("Zaznamenat upomínky do faktur ?").click("Inventura").menu("Tisk seznamu").printed(),
        user.click("Inventura").menu("Tisk označených").printed()};
    for (const QString& letter : letters) {
        EXPECT_FALSE(letter.contains("Husova 3") || letter.contains("Jihlava")) << qPrintable(letter);
        // The town would also give itself away in the line with the date, so without the heading
        // that line falls back to the form without a town. The customer's own address must still
        // be printed.
        EXPECT_TRUE(letter.split('\n').contains("Dne 31.03.2012")) << qPrintable(letter);
        EXPECT_TRUE(letter.contains("Kounicova 12")) << qPrintable(letter);
    }
    user.closeWindow().finish();
}

TEST_F(Reminders, AConfirmationOfTheListSaysWhichDueDatesItsTotalCovers)
{
    user.run(addCommands, "eml_upom");
    // Prints the letters of the whole list afresh on each call and returns their lines, so the
    // same sentence can be compared before and after a change of the conditions.
    const auto letter = [&] { return user.click("Inventura").menu("Tisk seznamu").printed().split('\n'); };
    EXPECT_THAT(letter(), testing::Contains("Neuhrazené faktury splatné 01.01.1990 - 31.03.2012: 2 | 13 300,50"));
    // Dates changed without a rebuild leave the list, and its letters, as they were.
    user.fill("Počáteční datum", "01.03.2012");
    // The letter has to name the dates that its total was summed for, not those typed since. A
    // letter with the new date beside 13,300.50 would state a sum that does not belong to it.
    EXPECT_THAT(letter(), testing::Contains("Neuhrazené faktury splatné 01.01.1990 - 31.03.2012: 2 | 13 300,50"));
    user.click("vyber").menu("Vybrat vše");
    // A list of all open invoices has no range of due dates, so the letter names the working date
    // instead, and the total includes the 3,000.00 not yet due.
    EXPECT_THAT(letter(), testing::Contains("Neuhrazené faktury ke dni 31.03.2012: 3 | 16 300,50"));
    user.closeWindow().finish();
}

TEST_F(Reminders, RemindOneCustomerAtATime)
{
    books.dod.edit([](Dod& company) {
        company.duli = "Husova 3";
        company.dpsc = 58601;
        company.dobe = "Jihlava";
    });
    user.run(addCommands, "t0upom(true)").fill("Odběratel:", "101");
    EXPECT_EQ(user.value("Název"), "Dřevostav Brno s.r.o.");
    const GridUser grid(user);
    EXPECT_THAT(grid.column("Up."), ElementsAre("2", "1", "1"));
    EXPECT_THAT(grid.column("Dnů po"), ElementsAre("45", "30", "-10"));
    // One click gives a single tick, so in this form the overdue invoices start unticked, unlike
    // in the detail opened from the list of customers.
    grid.click(0, "Vyber");
    EXPECT_THAT(grid.column("Vyber"), ElementsAre("ANO", "NE", "NE"));
    // A print dialog left without printing offers nothing for recording.
    user.click("2. upomínka").click("Konec");
    EXPECT_EQ(reread(first).cupfa, 1);
    user.click("2. upomínka");
    // The letter uses non-breaking spaces; they are made plain so that the postcode and town can
    // be searched for as one text.
    const QString letter = user.printed().replace(QChar::Nbsp, ' ');
    EXPECT_TRUE(letter.contains("2012007"));
    // The sender's address is whole, as the customer's is.
    EXPECT_TRUE(letter.contains("Husova 3") && letter.contains("58601 Jihlava")) << letter.toStdString();
    user.yes("Zaznamenat upomínku do faktur ?");
    // Here the level is that of the button pressed, the second, and it is written to the ticked
    // invoice alone.
    EXPECT_EQ(reread(first).cupfa, 2);
    EXPECT_EQ(reread(second).cupfa, 0);
    // The recorded invoice leaves the grid at once, so the two that remain move up by one row.
    EXPECT_THAT(grid.column("Splatná"), ElementsAre("01.03.2012", "10.04.2012"));

    // Answered No, the form comes back for the next customer, who has nothing to be reminded of.
    user.press(Qt::Key_Escape).no("Ukončit tisk upomínek ?");
    user.fill("Odběratel:", "555").ok("Tento odběratel nemá neuhrazené faktury !");
    // The rows of the customer before must not stay under a number that has nothing to be reminded
    // of.
    EXPECT_EQ(GridUser(user).count(), 0);
    user.click("Odběratel:").press(Qt::CTRL | Qt::Key_Return);
    EXPECT_EQ(user.title(), "Adresář partnerů");
    // Coming back from the directory without a choice leaves 555 in the box, and it is checked
    // again with the same notice.
    user.press(Qt::Key_Escape).ok("Tento odběratel nemá neuhrazené faktury !");
    user.press(Qt::Key_Escape).yes("Ukončit tisk upomínek ?").finish();
}

TEST_F(Reminders, TheThirdLevelTakesTheUsersOwnLayout)
{
    // The layout names a field that does not exist. The notice has to give the user the name of
    // the file and the line, here the second, where the columns stand.
    startFolder.write("UPOMINKA3.yaml", "title: Výzva\ncolumns: [{field: nic}]\n");
    user.run(addCommands, "eml_upom").click("Faktury,  upomínka").click("3. upomínka");
    user.ok("UPOMINKA3.yaml, řádek 2");
    // A layout that cannot be read ends the reminder before anything is printed, so nothing may be
    // recorded either.
    EXPECT_EQ(reread(first).cupfa, 1);

    startFolder.write("UPOMINKA3.yaml", "title: Výzva před žalobou\ncolumns: [{field: cisfa, head: Faktura}]\n");
    user.click("Faktury,  upomínka").click("3. upomínka");
    EXPECT_TRUE(user.printed().contains("Výzva před žalobou"));
    // The name of the layout last printed proves that the user's file was taken and not the
    // built-in one.
    EXPECT_EQ(user.paper.layouts.last(), "UPOMINKA3");
    user.yes("Zaznamenat upomínku do faktur ?");
    // The level jumps from 1 to 3, as it follows the button and not the level before. The third
    // invoice is not yet due, was not ticked, and stays at 0.
    EXPECT_EQ(reread(first).cupfa, 3);
    EXPECT_EQ(reread(third).cupfa, 0);
    user.closeWindow().finish();
}

/// Clicks into each cell of the first row under these heads; none of them takes typing.
void expectReadOnly(User& user, const QStringList& heads)
{
    // The title of the window goes into the message of a failure, because the same heads are tried
    // in two different forms.
    const GridUser grid(user);
    for (const QString& head : heads) {
        grid.click(0, head);
        EXPECT_FALSE(grid.typed()) << qPrintable(user.title() + ": " + head);
    }
}

// Both the form for one customer and the detail opened from the list have these columns, and none
// of them may be typed into.
const QStringList invoiceHeads{"Up.", "Splatná", "Dnů po", "K úhradě", "Původně", "Odběratel"};

TEST_F(Reminders, OneCustomersInvoicesAreOnlyTicked)
{
    user.run(addCommands, "t0upom(true)").fill("Odběratel:", "101");
    expectReadOnly(user, invoiceHeads);
    // After the columns that refuse typing, the tick itself must still answer to a click.
    GridUser(user).click(0, "Vyber");
    EXPECT_THAT(GridUser(user).column("Vyber"), ElementsAre("ANO", "NE", "NE"));
    user.press(Qt::Key_Escape).yes("Ukončit tisk upomínek ?").finish();
}

TEST_F(Reminders, TheListAndTheDetailAreOnlyTicked)
{
    user.run(addCommands, "eml_upom");
    expectReadOnly(user, {"E-mail", "Dat. eml.", "Číslo odb.", "Název odběratele", "Adresa odběratele", "Počet",
                          "Částka", "Poč.po spl.", "Částka po spl."});
    user.click("Faktury,  upomínka");
    expectReadOnly(user, invoiceHeads);
    user.press(Qt::Key_Escape).closeWindow().finish();
}

TEST_F(Reminders, TheListIsWorkedByKeys)
{
    user.run(addCommands, "eml_upom");
    const GridUser list(user);
    // Opens the menu of the current row from the keyboard; Space then turns round the tick that
    // the menu has set.
    user.press(Qt::SHIFT | Qt::Key_F10).menu("Označit vše");
    EXPECT_THAT(list.column("Vyber"), ElementsAre("ANO"));
    user.press(Qt::Key_Space);
    EXPECT_THAT(list.column("Vyber"), ElementsAre("NE"));
    // Return opens the detail once the cursor has moved off the column of ticks. Escape closes one
    // window at a time, first the detail and then the list.
    user.press(Qt::Key_Right).press(Qt::Key_Return);
    EXPECT_EQ(user.title(), "Odeslání upomínky odběrateli");
    user.press(Qt::Key_Escape);
    EXPECT_EQ(user.title(), "Podmínky pro tisk upomínek");
    user.press(Qt::Key_Escape).finish();
}

TEST_F(Reminders, LettersReadBackFromTheirFiles)
{
    // The text uhlav2 heads the second level, so the reminder printed below has to be the second
    // one for it to appear. The texts beginning with inv belong to the letters of the inventory.
    books.udod.edit([](Udod& texts) {
        texts.uhlav2 = "Žádáme Vás o úhradu dlužné částky.";
        texts.inv_nadpis = "Odsouhlasení pohledávek";
        texts.inv_hlav = "Prosíme o potvrzení zůstatku.";
    });
    books.dod.edit([](Dod& company) {
        company.dpsc = 58601;
        company.dobe = "Jihlava";
    });
    const QString reminder = startFolder / "upominka.pdf", letter = startFolder / "dopis.pdf";
    const char* const destination = "Tisk na tiskárnu";
    user.run(addCommands, "eml_upom").click("Faktury,  upomínka").click("2. upomínka");
    // The print goes to a file picked by the user instead of a printer. The question about
    // recording follows here as well, since a reminder written to a file has been printed too.
    user.choose(destination, "Export do souboru").click("Tisk").pick(reminder).click("Konec").click("Konec");
    user.no("Zaznamenat upomínku do faktur ?").click("Inventura").menu("Tisk seznamu");
    user.choose(destination, "Export do souboru").click("Tisk").pick(letter).click("Konec").click("Konec");
    user.closeWindow().finish();

    const QString reminderText = runProgram("pdftotext", {reminder, "-"});
    EXPECT_TRUE(reminderText.contains("Žádáme Vás o úhradu dlužné částky.")) << qPrintable(reminderText);
    EXPECT_TRUE(reminderText.contains("Dřevostav Brno s.r.o.")) << qPrintable(reminderText);
    const QString letterText = runProgram("pdftotext", {letter, "-"});
    EXPECT_TRUE(letterText.contains("Odsouhlasení pohledávek")) << qPrintable(letterText);
    EXPECT_TRUE(letterText.contains("Prosíme o potvrzení zůstatku.")) << qPrintable(letterText);
    EXPECT_TRUE(letterText.contains("58601 Jihlava")) << qPrintable(letterText);
    // The output of pdffonts begins with two heading lines, which mid(2) skips, and then has a
    // line for each font with yes or no for its being embedded, a subset and mapped to Unicode. A
    // font with none of these fails.
    for (const QString& file : {reminder, letter})
        for (const QString& line : runProgram("pdffonts", {file}).split('\n', Qt::SkipEmptyParts).mid(2)) {
            EXPECT_TRUE(line.contains(" yes ")) << qPrintable(file + ": " + line);
        }
    // The question was answered No, so the second-level reminder in the file has left the invoice
    // at level 1.
    EXPECT_EQ(reread(first).cupfa, 1);
}

TEST_F(Reminders, HaveNothingToDoWithoutOpenInvoices)
{
    // With every invoice settled the command ends at the notice and does not open its form.
    books.faktury.all().edit([](Faktury& row) { row.zrufa = true; });
    user.run(addCommands, "t0upom(true)").ok("Nejsou žádné faktury pro upomínky !").finish();
}

TEST_F(Reminders, MailWithoutTickedInvoicesStillHasItsFrame)
{
    // The unticked remainder of 5 is not added, so the total is 0,00 between the heading and the
    // closing text. The lines end in a line feed and a carriage return here; they reach the mail
    // program with the two the other way round.
    EXPECT_EQ(reminderMail({.eml_hlav = "A", .eml_pat = "B"}, {{.cisfa = 1, .zbyfa = 5, .vyber = false}}),
              "A\n\rDlužná částka celkem:           0,00 Kč\n\r\n\rB\n\r");
}

TEST_F(Reminders, TextsOfTheLevels)
{
    const Udod texts{.uhlav = "H1", .upat = "P1", .uhlav2 = "H2", .upat2 = "P2", .uhlav3 = "H3", .upat3 = "P3"};
    QStringList got;
    // Numbers 1 to 3 give the headings of the levels and 4 to 6 their closing texts. Going from 0
    // to 7 tries one number beyond each end, where a single space is returned.
    for (int n = 0; n <= 7; ++n)
        got << dodupom(texts, n);
    EXPECT_THAT(got, ElementsAre(" ", "H1", "H2", "H3", "P1", "P2", "P3", " "));
    // The user's layout is taken at the third level alone, and just when the second argument says
    // it is there. Each other case falls back to the common layout.
    EXPECT_EQ(reminderLayout(3, true), "UPOMINKA3");
    EXPECT_EQ(reminderLayout(3, false), "r0upomw");
    EXPECT_EQ(reminderLayout(2, true), "r0upomw");
}

/// The list's rows as "customer|name|count|remainder|overdue count|overdue remainder".
QStringList customerRows(Books& books, const DueDates& due)
{
    QStringList rows;
    // The rows keep the order in which the rule returns them, so the lists compared below check
    // the order of customers as well as their sums.
    for (const ReminderCustomer& row : reminderCustomers(books, due))
        rows << QString("%1|%2|%3|%4|%5|%6")
                    .arg(row.cfmfa)
                    .arg(row.fna1)
                    .arg(row.pocet)
                    .arg(row.zbyfa.toString())
                    .arg(row.poc_spl)
                    .arg(row.cas_spl.toString());
    return rows;
}

TEST_F(Reminders, TheListTotalsWhatEachCustomerOwes)
{
    // Customer 102 has a second record, and a first one that was deleted.
    for (const char* name : {"Smazaný Kovář", "Kovář Jihlava", "Kovář Třebíč"})
        books.afm.append({.fcis = 102, .fna1 = name});
    // The deleted record is the first with number 102, so a search that did not pass over it would
    // show its name. Of the two that remain, the earlier gives the name, and the customer must not
    // be listed or summed twice.
    books.afm.where(Afm::Fna1 == "Smazaný Kovář").edit([](Afm& row) { row.deleted = true; });
    books.afm.append({.fcis = 103, .fna1 = "Velkoobchod a.s."});
    const QDate early(2012, 3, 1);
    // Every side but the supplier's counts; settled, paid up, credited and deleted invoices do not.
    const struct {
        QString side;
        const char* amount;
        QDate due;
        bool settled = false, deleted = false;
    } invoices[] = {
        {"", "100,00", early},       {"E", "50,00", early}, {"X", "200,00", early}, {"D", "1000,00", early},
        {"O", "40,00", early, true}, {"O", "0,00", early},  {"O", "-30,00", early}, {"O", "60,00", early, false, true},
        {"O", "70,00", QDate()},
    };
    qint64 symbol = 2012100;
    for (const auto& case_ : invoices) {
        const Faktury stored = addInvoice(books, {.cisfa = ++symbol,
                                                  .casfa = *Decimal::parse(QString(case_.amount)),
                                                  .zrufa = case_.settled,
                                                  .datfa = early,
                                                  .cfmfa = 102});
        // The side, the due date and the deletion are written over the stored row, so that the
        // empty side and the missing date stand in the books exactly as the case gives them.
        books.faktury.edit(stored, [&](Faktury& row) {
            row.smefa = case_.side;
            row.datfa = case_.due;
            row.deleted = case_.deleted;
        });
    }
    // Sums past a billion haléřů carry from one half to the other; an invoice due today is not overdue yet.
    for (const auto& [amount, due] : {std::pair("12345678,91", early), std::pair("987654321,09", QDate(2012, 3, 31))})
        addInvoice(books, {.cisfa = ++symbol, .casfa = *Decimal::parse(QString(amount)), .datfa = due, .cfmfa = 103});

    // Customer 102 keeps 100.00 + 50.00 + 200.00, and the 70.00 without a due date falls outside
    // the dates. The last day belongs to the range: the invoice of 103 due on 31.03.2012 is
    // summed, though not as overdue.
    EXPECT_THAT(customerRows(books, std::pair(QDate(1990, 1, 1), QDate(2012, 3, 31))),
                ElementsAre("101|Dřevostav Brno s.r.o.|2|13300,50|2|13300,50", "102|Kovář Jihlava|3|350,00|3|350,00",
                            "103|Velkoobchod a.s.|2|1000000000,00|1|12345678,91"));
    // Without dates the invoice with no due date joins the sum, 350.00 + 70.00, but cannot count
    // as overdue.
    EXPECT_THAT(customerRows(books, std::nullopt),
                ElementsAre("101|Dřevostav Brno s.r.o.|3|16300,50|2|13300,50", "102|Kovář Jihlava|4|420,00|3|350,00",
                            "103|Velkoobchod a.s.|2|1000000000,00|1|12345678,91"));
    // It seeks the open invoices, and those due within the dates, in an index that holds all it sums, and each
    // customer's name and marks in an index of the partners, instead of reading the invoices and partners themselves.
    for (const DueDates& due : {DueDates(), DueDates(std::pair(QDate(1990, 1, 1), QDate(2012, 3, 31)))}) {
        const QString plan = reminderCustomersPlan(books, due);
        EXPECT_TRUE(plan.contains("AFM")) << qPrintable(plan);
        for (const QString& step : plan.split('\n'))
            if (step.contains("FAKTURY") || step.contains("AFM")) {
                // A step that begins with SEARCH seeks by key instead of reading through the
                // table, and a covering index spares the reading of the rows themselves. A column
                // added to the sums but not to the index would fail here.
                EXPECT_TRUE(step.startsWith("SEARCH") && step.contains("COVERING INDEX")) << qPrintable(plan);
            }
        // The range of due dates must be part of the seek when dates are given, and must be absent
        // when they are not.
        EXPECT_EQ(plan.contains("SMEFA=? AND ZRUFA=? AND DATFA>? AND DATFA<?"), due.has_value()) << qPrintable(plan);
    }
}

TEST_F(Reminders, TheListSumsWhatIsLeftOfEachPartlyPaidInvoiceByCustomerNumber)
{
    // Numbers out of the order of names, each customer with several invoices, most of them partly paid.
    books.afm.append({.fcis = 205, .fna1 = "Alfa"});
    books.afm.append({.fcis = 201, .fna1 = "Zeta"});
    books.afm.append({.fcis = 203, .fna1 = "Beta"});
    const struct {
        qint64 customer;
        const char* amount;
        const char* left;
        QDate due;
    } invoices[] = {
        {203, "5000,00", "4999,99", QDate(2012, 1, 31)}, {201, "1000,00", "400,25", QDate(2012, 3, 10)},
        {205, "10,10", "10,10", QDate(2012, 2, 1)},      {203, "0,30", "0,30", QDate(2012, 3, 31)},
        {201, "250,10", "250,10", QDate(2012, 3, 30)},   {205, "20,20", "0,20", QDate(2012, 2, 2)},
        {203, "1234,56", "34,56", QDate(2012, 5, 1)},    {201, "99,99", "0,01", QDate(2012, 4, 15)},
        {205, "30,30", "30,30", QDate(2012, 2, 3)},
    };
    qint64 symbol = 2012200;
    // The remainder is given apart from the amount, so a sum taken over the original amounts would
    // differ at once: 205 would show 60.60 instead of 40.60.
    for (const auto& case_ : invoices)
        addInvoice(books, {.cisfa = ++symbol,
                           .casfa = *Decimal::parse(QString(case_.amount)),
                           .zbyfa = *Decimal::parse(QString(case_.left)),
                           .datfa = case_.due,
                           .cfmfa = case_.customer});
    // Customer 101 of the fixture owes 12,500.00 and 800.50 overdue and 3,000.00 not yet due.
    EXPECT_THAT(customerRows(books, std::nullopt),
                ElementsAre("101|Dřevostav Brno s.r.o.|3|16300,50|2|13300,50", "201|Zeta|3|650,36|2|650,35",
                            "203|Beta|3|5034,85|1|4999,99", "205|Alfa|3|40,60|3|40,60"));
    // Both ends of the range count: 205 has an invoice due on 01.02. and 203 one due on 31.03. The
    // latter is due today, so 203 is listed with 0.30 and nothing overdue.
    EXPECT_THAT(customerRows(books, std::pair(QDate(2012, 2, 1), QDate(2012, 3, 31))),
                ElementsAre("101|Dřevostav Brno s.r.o.|2|13300,50|2|13300,50", "201|Zeta|2|650,35|2|650,35",
                            "203|Beta|1|0,30|0|0", "205|Alfa|3|40,60|3|40,60"));
}

TEST_F(Reminders, ALetterOfSeveralPagesNamesItsCustomerAndCountsItsOwnPagesAtTheFootOfEach)
{
    // Customer 101 owes on a hundred invoices more, which take two pages; customer 104 on one.
    for (int each = 0; each < 100; ++each)
        addInvoice(books, {.cisfa = 2012100 + each, .casfa = 1000 + each, .datfa = QDate(2012, 2, 1), .cfmfa = 101});
    books.afm.append({.fcis = 104, .fna1 = "Penzion Na Kopci", .fobe = "Telč"});
    addInvoice(books, {.cisfa = 2013100, .casfa = 500, .datfa = QDate(2012, 2, 1), .cfmfa = 104});
    const TempFolder folder;
    // Printed documents are kept in this folder as numbered files: the reminder becomes 1.pdf and
    // the letters of the inventory 2.pdf.
    user.paper.pdfFolder = folder.path();

    user.run(addCommands, "eml_upom");
    user.click("vyber").menu("Vybrat vše").click("Faktury,  upomínka").click("1.upomínka").printed();
    // Nothing is recorded, so the reminder just printed cannot change what the inventory letters
    // list.
    user.no("Zaznamenat upomínku do faktur ?");
    GridUser(user).rightClick(0, "Vyber").menu("Označit vše");
    user.click("Inventura").menu("Tisk označených").printed();
    user.closeWindow().finish();

    // The reminder goes to the customer in the list, on two pages; the letters of the inventory to each one ticked,
    // where the signatures take a third page of the first.
    for (const auto& [letters, own, count, total] :
         {std::tuple("1.pdf", 2, 2, "118 250,50"), std::tuple("2.pdf", 3, 4, "121 250,50")}) {
        // The added invoices make 104,950.00. The reminder adds the overdue 13,300.50, which gives
        // 118,250.50; the inventory adds the 3,000.00 not yet due as well, which gives 121,250.50.
        const QString path = folder / letters;
        EXPECT_TRUE(runProgram("pdfinfo", {path}).contains(QRegularExpression(QString("Pages: +%1\n").arg(count))));
        QStringList pages;
        for (int page = 1; page <= count; ++page)
            pages << runProgram("pdftotext",
                                {"-layout", "-f", QString::number(page), "-l", QString::number(page), path, "-"});
        // The pages of customer 101 come first, and their number counts to the end of that letter,
        // not of the file: the inventory says 3 although the file has 4 pages.
        for (int page = 0; page < own; ++page) {
            const QRegularExpression foot(QString("\nDřevostav Brno s.r.o. +Strana %1 / %2\n").arg(page + 1).arg(own));
            EXPECT_TRUE(pages[page].contains(foot)) << qPrintable(path + "\n" + pages[page]);
        }
        if (count > own) {
            // The last page is the letter of customer 104. A letter of one page carries no page
            // number.
            EXPECT_TRUE(pages.last().contains("Penzion Na Kopci")) << qPrintable(path + "\n" + pages.last());
            EXPECT_FALSE(pages.last().contains("Strana")) << qPrintable(path + "\n" + pages.last());
        }
        // Each invoice stands once, and the total is theirs and the overdue or all of the first three.
        const QString all = pages.mid(0, own).join('\n');
        // A row lost or repeated where one page ends and the next begins would make some count
        // other than one.
        for (int each = 0; each < 100; ++each)
            EXPECT_EQ(all.count(QRegularExpression(QString("\n +%1 ").arg(2012100 + each))), 1) << qPrintable(path);
        EXPECT_TRUE(all.contains(total)) << qPrintable(path);
    }
}

TEST_F(Reminders, AnyOpenInvoiceWithARemainderButASuppliersIsToBeReminded)
{
    // The fixture's own invoices would make each answer true, so they are settled first.
    books.faktury.all().edit([](Faktury& row) { row.zrufa = true; });
    const struct {
        QString side;
        const char* amount;
        bool settled = false, deleted = false, expected = false;
    } cases[] = {
        {"", "10,00", false, false, true},
        {"E", "10,00", false, false, true},
        {"O", "10,00", false, false, true},
        {"X", "10,00", false, false, true},
        {"D", "10,00"},
        {"O", "0,00"},
        {"O", "-5,00"},
        {"O", "10,00", true},
        {"O", "10,00", false, true},
    };
    for (const auto& case_ : cases) {
        // Each case stores its invoice under the same number and judges it as the one open invoice
        // in the books; the settling at the end of the pass clears the way for the next.
        const Faktury stored = addInvoice(books, {.cisfa = 4711, .casfa = *Decimal::parse(QString(case_.amount))});
        books.faktury.edit(stored, [&](Faktury& row) {
            row.smefa = case_.side;
            row.zrufa = case_.settled;
            row.deleted = case_.deleted;
        });
        EXPECT_EQ(hasReminderCandidates(books), case_.expected) << qPrintable(case_.side) << " " << case_.amount;
        books.faktury.edit(stored, [](Faktury& row) { row.zrufa = true; });
    }
}

TEST_F(Reminders, RecordingIsAllOrNothing)
{
    auto lines = invoicesOf(books, 101);
    for (ReminderLine& line : lines)
        line.vyber = true;
    // The deleted invoice is the last of the lines, so the two before it are good and could
    // already have been written when the refusal comes. The level of the first, 1 and not 2, shows
    // that they were not.
    books.faktury.edit(third, [](Faktury& row) { row.deleted = true; });
    EXPECT_THROW(recordReminder(books, lines, 2, {101}), Refusal);
    EXPECT_EQ(reread(first).cupfa, 1);
    lines.pop_back();
    // A supplier's invoice in place of the deleted one must be refused the same way, and the date
    // of the customer must stay empty along with the levels.
    lines.push_back({.cisfa = 4711, .vyber = true, .id = addInvoice(books, {.smefa = "D", .cisfa = 4711}).id});
    EXPECT_THROW(recordReminder(books, lines, 2, {101}), Refusal);
    EXPECT_EQ(reread(first).cupfa, 1);
    EXPECT_FALSE(books.afm.find(Afm::Fcis == 101)->upom_dat.isValid());
}

TEST_F(Reminders, AnInvoiceAnotherStationRemindedTodayIsNotRemindedAgainAtThatLevel)
{
    test::Workstation other(*this);
    const QDate today = station.datum, earlier(2012, 3, 1);
    struct Case {
        const char* what;
        int level;
        QDate dated;
        int levelMeanwhile;
        QDate datedMeanwhile;
        int asked;
        bool recorded;
    };
    // An invoice is left out when three things hold: it has changed since the lines were read, it
    // is dated today, and its level is at least the one asked for. So level 3 stops a request for
    // 2, while level 1 does not stop it and is raised. The last case writes the same values again,
    // which is no change.
    for (const Case& c :
         {Case{"the same level today", 0, {}, 1, today, 1, false},
          Case{"a higher level today", 0, {}, 3, today, 2, false},
          Case{"only the date, to today", 1, earlier, 1, today, 1, false},
          Case{"a lower level today, which this one raises", 0, {}, 1, today, 2, true},
          Case{"on another day", 0, {}, 1, earlier, 1, true},
          Case{"nothing, the invoice having been reminded today before", 1, today, 1, today, 1, true}}) {
        SCOPED_TRACE(c.what);
        books.faktury.edit(reread(second), [&](Faktury& row) {
            row.cupfa = c.level;
            row.upofa = c.dated;
        });
        // The date of the customer is cleared in each pass, or one set by an earlier case would
        // hide that a later one set none.
        books.afm.where(Afm::Fcis == 101).edit([](Afm& row) { row.upom_dat = QDate(); });
        std::vector<ReminderLine> lines = customerCandidates(books, 101);
        for (ReminderLine& line : lines)
            line.vyber = line.cisfa == second.cisfa;
        // The change has to come after the lines were read, because they hold the level and date
        // that the invoice is compared with.
        other.books.faktury.where(Faktury::Id == second.id).edit([&](Faktury& row) {
            row.cupfa = c.levelMeanwhile;
            row.upofa = c.datedMeanwhile;
        });

        // The question can be asked before printing without recording anything; recording then
        // asks it again by itself and reports the same invoices as skipped.
        EXPECT_EQ(remindedMeanwhile(books, lines, c.asked).size(), c.recorded ? 0u : 1u);
        const RecordedReminder done = recordReminder(books, lines, c.asked, {101});
        EXPECT_EQ(done.skipped.size(), c.recorded ? 0u : 1u);
        EXPECT_EQ(reread(second).cupfa, c.recorded ? c.asked : c.levelMeanwhile);
        // A customer is dated only by a reminder recorded on one of his invoices.
        EXPECT_EQ(done.customers, c.recorded ? std::vector<qint64>{101} : std::vector<qint64>{});
        EXPECT_EQ(books.afm.find(Afm::Fcis == 101)->upom_dat.isValid(), c.recorded);
    }
}

TEST_F(Reminders, OneCustomersInvoicesRemindedMeanwhileElsewhereLeaveTheLetterAndAreNotRecordedTwice)
{
    test::Workstation other(*this);
    // A reminder blocks another just on the day it is dated, so both stations must work under the
    // same date.
    other.station.datum = station.datum;
    // Reads the invoices afresh through the other station, ticks the one wanted and records it
    // there, while the form at this station keeps the rows it read before.
    const auto remindElsewhere = [&](const Faktury& invoice, int level) {
        std::vector<ReminderLine> theirs = customerCandidates(other.books, 101);
        for (ReminderLine& line : theirs)
            line.vyber = line.cisfa == invoice.cisfa;
        recordReminder(other.books, theirs, level);
    };
    user.run(addCommands, "t0upom(true)").fill("Odběratel:", "101");
    const GridUser grid(user);
    grid.click(0, "Vyber");
    grid.click(1, "Vyber");
    remindElsewhere(first, 2);
    // The first invoice already has level 2 of today, the same as asked for, so it is named in the
    // notice and the letter is printed for the second alone.
    user.click("2. upomínka").ok("Na fakturu 2012007 byla mezitím zaznamenána upomínka. Dnes se na ni znovu neposílá.");
    const QString letter = user.printed();
    EXPECT_FALSE(letter.contains("2012007")) << qPrintable(letter);
    EXPECT_TRUE(letter.contains("2012011")) << qPrintable(letter);
    // The other station reminds the second invoice too, while this one asks whether to record its letter.
    remindElsewhere(second, 3);
    // The check runs once more at the time of recording. The letter is already printed, but level
    // 3 recorded meanwhile must not be lowered to 2.
    user.yes("Zaznamenat upomínku do faktur ?")
        .ok("Na fakturu 2012011 byla mezitím zaznamenána upomínka. Tato upomínka na ni nebyla zaznamenána znovu.");
    EXPECT_EQ(reread(first).cupfa, 2);
    EXPECT_EQ(reread(second).cupfa, 3);
    // Both reminded invoices leave the grid whichever station recorded them, and the third moves
    // up to row 0.
    EXPECT_THAT(grid.column("Splatná"), ElementsAre("10.04.2012"));

    // With every ticked invoice reminded elsewhere, nothing is printed.
    grid.click(0, "Vyber");
    remindElsewhere(third, 1);
    // The number of prints is taken before the click, so that an empty letter would be noticed.
    const auto prints = user.paper.layouts.size();
    user.click("1.upomínka").ok("Na fakturu 2012021 byla mezitím zaznamenána upomínka. Dnes se na ni znovu neposílá.");
    EXPECT_EQ(user.paper.layouts.size(), prints);
    EXPECT_EQ(GridUser(user).count(), 0);
    user.press(Qt::Key_Escape).yes("Ukončit tisk upomínek ?").finish();
}

TEST_F(Reminders, ACustomerRemindedFromAnotherStationsListMeanwhileIsNotRemindedAgainFromThisOne)
{
    const StandIn mailer("xdg-email");
    test::Workstation other(*this);
    other.station.datum = station.datum;
    user.run(addCommands, "eml_upom");
    const GridUser list(user);
    // The list at this station is already built and still holds both overdue invoices as they were
    // before this reminder.
    recordReminder(other.books, invoicesOf(other.books, 101), 1, {101});

    const QString skipped =
        "Na faktury 2012007, 2012011 byly mezitím zaznamenány upomínky. Dnes se na ně znovu neposílá.";
    const auto prints = user.paper.layouts.size();
    list.rightClick(0, "Vyber").menu("Označit vše");
    // The bulk print, the mail and the letter from the detail all go through the same check. With
    // no invoice left, each stops at the notice, and the user is back at the list.
    user.click("Tisk vybraných").ok(skipped);
    user.click("Faktury,  upomínka").click("Odeslat E-mail").ok(skipped);
    user.click("Faktury,  upomínka").click("1.upomínka").ok(skipped);
    EXPECT_EQ(user.paper.layouts.size(), prints);
    EXPECT_TRUE(mailer.calls().empty());
    // The list shows the customer as reminded today.
    EXPECT_EQ(list.cell(0, "Dat. eml."), "31.03.2012");
    EXPECT_EQ(list.background(0, "Název odběratele"), QColor());

    // Built again, the list knows of that reminder, and one sent now on purpose goes out and is recorded.
    user.click("vyber").menu("Vybrat podle data");
    user.click("Faktury,  upomínka").click("1.upomínka");
    EXPECT_TRUE(user.printed().contains("2012007"));
    user.yes("Zaznamenat upomínku do faktur ?");
    EXPECT_TRUE(reread(first).pupfa);
    user.closeWindow().finish();
}

// The list of customers stays open while this station reminds a customer through the single reminders: the list does
// not send that reminder again, nor call it another user's.
TEST_F(Reminders, AReminderRecordedAtThisStationWhileTheListIsOpenIsLeftOutWithoutNamingAnotherUser)
{
    user.run(addCommands, "eml_upom");
    std::vector<ReminderLine> single = customerCandidates(books, 101);
    for (ReminderLine& line : single)
        line.vyber = line.cisfa == first.cisfa;
    // The record is made through the books of this same station. What counts is that the invoice
    // has changed since the list was built, not who changed it, so the notice names no user.
    recordReminder(books, single, 1);

    GridUser(user).rightClick(0, "Vyber").menu("Označit vše");
    user.click("Tisk vybraných")
        .ok("Na fakturu 2012007 byla mezitím zaznamenána upomínka. Dnes se na ni znovu neposílá.");
    EXPECT_FALSE(user.printed().contains("2012007"));
    user.yes("Zaznamenat upomínky do faktur ?");
    EXPECT_EQ(reread(first).cupfa, 1);
    // The second invoice stays in the letter and is recorded, although the first one beside it was
    // left out.
    EXPECT_TRUE(reread(second).pupfa);
    user.closeWindow().finish();
}

// Both invoices were reminded this morning, before the list was built; another station then sends a second reminder
// of one of them. The list's first-level reminder leaves that one out instead of sending it again and lowering it.
TEST_F(Reminders, AnInvoiceRemindedAgainElsewhereSinceTheListWasBuiltIsLeftOutThoughRemindedTodayBefore)
{
    // Both invoices start at level 1 of today, so the date alone cannot show that one was reminded
    // again; the change of its level has to.
    for (const Faktury& invoice : {first, second})
        books.faktury.edit(reread(invoice), [&](Faktury& row) {
            row.cupfa = 1;
            row.upofa = station.datum;
        });
    test::Workstation other(*this);
    other.station.datum = station.datum;
    user.run(addCommands, "eml_upom");
    std::vector<ReminderLine> theirs = invoicesOf(other.books, 101);
    for (ReminderLine& line : theirs)
        line.vyber = line.cisfa == first.cisfa;
    recordReminder(other.books, theirs, 2, {101});

    GridUser(user).rightClick(0, "Vyber").menu("Označit vše");
    user.click("Tisk vybraných")
        .ok("Na fakturu 2012007 byla mezitím zaznamenána upomínka. Dnes se na ni znovu neposílá.");
    const QString letter = user.printed();
    EXPECT_FALSE(letter.contains("2012007")) << qPrintable(letter);
    EXPECT_TRUE(letter.contains("2012011")) << qPrintable(letter);
    user.yes("Zaznamenat upomínky do faktur ?");
    // The first keeps level 2 from the other station. The second has not changed since the list
    // was built, so its repeated reminder is recorded at level 1.
    EXPECT_EQ(reread(first).cupfa, 2);
    EXPECT_EQ(reread(second).cupfa, 1);
    user.closeWindow().finish();
}

TEST_F(Reminders, AReminderIsRecordedOnItsOwnInvoiceWhenOlderOnesHaveNoId)
{
    // Stores the invoice straight into the table, without the helper the other checks use, so that
    // it has no id. The side and the remainder have to be given by hand for it to count as open.
    const auto withoutId = [&](qint64 symbol, QDate due) {
        return books.faktury.append(
            {.smefa = "O", .cisfa = symbol, .casfa = 500, .zbyfa = 500, .datfa = due, .cfmfa = 105});
    };
    const Faktury older = withoutId(2011901, QDate(2011, 11, 30));
    const Faktury reminded = withoutId(2011902, QDate(2011, 12, 31));

    std::vector<ReminderLine> single = customerCandidates(books, 105);
    ASSERT_EQ(single.size(), 2u);
    // The earlier due invoice comes first in the lines. With it unticked, level 2 must land on the
    // later one; a search by the missing id could not tell the two apart, so they are read back by
    // record number.
    single[0].vyber = false;
    recordReminder(books, single, 2);
    EXPECT_EQ(books.faktury.read(older.recno).cupfa, 0);
    EXPECT_EQ(books.faktury.read(reminded.recno).cupfa, 2);

    std::vector<ReminderLine> bulk = invoicesOf(books, 105);
    bulk[1].vyber = false;
    // The bulk way is tried with the other invoice, and level 1 must land on the older one without
    // touching the 2 recorded before.
    recordReminder(books, bulk, 1, {105});
    EXPECT_EQ(books.faktury.read(older.recno).cupfa, 1);
    EXPECT_EQ(books.faktury.read(reminded.recno).cupfa, 2);

    const auto levels = candidatesOf(books, reminderCandidates(books), 105);
    ASSERT_EQ(levels.size(), 2u);
    // The lines carry the next level, one above the stored 1 and 2, so each line has found its own
    // invoice again.
    EXPECT_EQ(levels[0].cupfa, 2);
    EXPECT_EQ(levels[1].cupfa, 3);
}

TEST_F(Reminders, TextsAreEditedAloneAndKeptOnlyWhenSaved)
{
    user.run(addCommands, "udod").page("E-mail").fill("Hlavička upomínky:", "Dobrý den,");
    // Cancelling asks first. No goes back to the form with the typed text still in it, and Yes
    // ends the command with the stored text unchanged.
    user.click("Zrušit").no("Zrušit změny provedené v textu ?");
    EXPECT_EQ(user.value("Hlavička upomínky:"), "Dobrý den,");
    user.click("Zrušit").yes("Zrušit změny provedené v textu ?").finish();
    EXPECT_EQ(books.udod.row().eml_hlav, "Vážení,");

    user.run(addCommands, "udod").page("Odsouhlasení").fill("Nadpis:", "Potvrzení zůstatku").click("uložit změny");
    user.finish();
    EXPECT_EQ(books.udod.row().inv_nadpis, "Potvrzení zůstatku");
    // Saving one page must not disturb the texts of the others, here the closing text of the mail.
    EXPECT_EQ(books.udod.row().eml_pat, "S pozdravem");

    // While another station reminds, the texts cannot be edited.
    Workstation second(*this);
    // Opening the texts from a second workstation and keeping them open stands for a reminder in
    // progress there. The command has to end with a message instead of the form; its wording is
    // left open, so whatever it says is confirmed.
    second.books.open(second.books.udod);
    user.run(addCommands, "udod");
    EXPECT_NE(user.message(), QString());
    user.ok(user.message()).finish();
}

} // namespace
} // namespace obrix::debtors
