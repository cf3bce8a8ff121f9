/*
 * Runs the two repair commands, dopln_id and oprav_hkf, on a small set of linked books and checks
 * which links they rewrite. The fixture stores one expense and one invoice together with the
 * journal, pairing and reverse-charge rows that refer to them by ID, by key or by both. A test
 * adds its own irregular rows before starting a command, answers the questions in order and then
 * reads the tables back. Runs that are stopped or refused must leave the stored rows as they were.
 */
#include "admin/commands.h"
#include "admin/rules/cash_journal_repair.h"
#include "framework/formats/variable_set.h"
#include "support/books/documents.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

namespace obrix::admin {
namespace {

using testing::ElementsAre;

/// Expense row 5 of desk P1 pays the reverse-charge supplier invoice D1 3; the journal, the pairing log and the
/// reverse-charge record name both by their old IDs, and one line of the expense by its key alone.
struct Repairs : test::FormTest {
    // The journal lines are appended in a fixed order, and the tests compare them by position: the
    // cash side of the expense, its supplier side, then the invoice's own line. A row added here
    // shifts the expected lists below.
    Repairs()
    {
        test::useUsualSetting(books);
        const Period march(2012, 3);
        books.drufakt.append({.drufa = "D1", .uctfa = 32100, .smefa = "D"});
        books.pokladna.append(
            {.id = "POLD5", .obdpo = march, .cvupo = 5, .oznpo = "P1", .caspov = 1210, .zrupo = true, .anupo = 21100});
        test::addInvoice(
            books,
            {.id = "DOLD3", .sbofa = 3, .drufa = "D1", .smefa = "D", .casfa = 1210, .zrufa = true, .anufa = 32100});
        books.hlaknif.append({.obdobi = march,
                              .ucet = 21100,
                              .dal = 1210,
                              .dtyp = "PV",
                              .ddruh = "P1",
                              .dobdobi = march,
                              .dintcis = 5,
                              .did = "POLD5"});
        // This line has neither did nor sid. Its document can be found only through PV, P1, March
        // 2012 and 5, and the invoice it pays only through FD, D1, March 2012 and 3.
        books.hlaknif.append({.obdobi = march,
                              .ucet = 32100,
                              .md = 1210,
                              .dtyp = "PV",
                              .ddruh = "P1",
                              .dobdobi = march,
                              .dintcis = 5,
                              .styp = "FD",
                              .sdruh = "D1",
                              .sobdobi = march,
                              .sintcis = 3});
        books.hlaknif.append({.obdobi = march,
                              .ucet = 32100,
                              .dal = 1210,
                              .dtyp = "FD",
                              .ddruh = "D1",
                              .dobdobi = march,
                              .dintcis = 3,
                              .did = "DOLD3"});
        // The pairing row holds both ends of the payment twice, as IDs and as full keys, so its
        // IDs can be renewed from either.
        books.plafa.append({.zidpl = "POLD5",
                            .zplatba = "P",
                            .zobdpl = march,
                            .zoznpl = "P1",
                            .zcvupl = 5,
                            .zcaspl = 1210,
                            .zidfa = "DOLD3",
                            .zsmefa = "D",
                            .zobdfa = march,
                            .zdrufa = "D1",
                            .zsbofa = 3});
        books.pdp_zaz.append({.druh = "F", .did = "DOLD3", .id_pln = 1, .zaklad = 1000});
    }

    // The action is copied into the lambda because the map it comes from is gone once this method
    // returns.
    test::User& run(const QString& command)
    {
        Commands commands;
        addCommands(commands);
        return user.start([this, action = commands.at(command)] { action(books); });
    }
};

TEST_F(Repairs, NewIdsAreDrawnAndEverythingFollowsThem)
{
    run("dopln_id").yes("Doplnit ID - jednoznačné kódy k položkám ?");
    user.ok("Počet duplicitních ID:         0\nPočet duplicitních klíčů:         0.");
    user.ok("Počet nepřiřazených položek v HLAKNIF         0").ok("Počet nepřiřazených položek v PLAFA         0");
    user.finish();

    // The new IDs are not predictable, so they are read from the documents first and every other
    // table is compared with them.
    const QString cash = books.pokladna.row().id, invoice = books.faktury.row().id;
    // A cash ID is 11 characters long and starts with P, an invoice ID starts with D; neither may
    // equal the old one.
    EXPECT_TRUE(cash.startsWith('P') && cash != "POLD5" && cash.size() == 11);
    EXPECT_TRUE(invoice.startsWith('D') && invoice != "DOLD3");
    QStringList links;
    for (const Hlaknif& line : books.hlaknif.rows())
        links << line.did + "|" + line.sid;
    // Each entry is did, a bar and sid. The second line began with both empty and now has both,
    // which shows that the keys were used to find the expense and the invoice. The other two lines
    // pay nothing, so their sid stays empty.
    EXPECT_THAT(links, ElementsAre(cash + "|", cash + "|" + invoice, invoice + "|"));
    EXPECT_EQ(books.plafa.row().zidpl, cash);
    EXPECT_EQ(books.plafa.row().zidfa, invoice);
    EXPECT_EQ(books.pdp_zaz.row().did, invoice);
}

TEST_F(Repairs, ADocumentKeyTwiceStopsBeforeAnythingIsWritten)
{
    // The IDs differ, but period, desk and number match those of POLD5 and both are expenses. That
    // makes no duplicate ID and one duplicate key.
    books.pokladna.append({.id = "POLD5B", .obdpo = Period(2012, 3), .cvupo = 5, .oznpo = "P1", .caspov = 10});
    run("dopln_id").yes("Doplnit ID");
    user.ok("Počet duplicitních ID:         0\nPočet duplicitních klíčů:         1.");
    // The key is made of PV, the period 201203, the desk P1 and the number 5 padded to six digits;
    // the 2 after the bar is how many documents share it.
    EXPECT_THAT(test::GridUser(user).rows(), ElementsAre("PV201203P1000005|2"));
    user.press(Qt::Key_Escape).ok("S duplicitními klíči nelze pokračovat !").finish();
    QStringList ids;
    for (const Pokladna& document : books.pokladna.rows())
        ids << document.id;
    // Both old IDs are still in place, and so is the invoice's, so the check for duplicates comes
    // before the first write.
    EXPECT_THAT(ids, ElementsAre("POLD5", "POLD5B"));
    EXPECT_EQ(books.faktury.row().id, "DOLD3");
}

TEST_F(Repairs, CashRepairAsksForTheCodeOfTheSettings)
{
    // The code has to be stored before the command runs, since the entered text is compared with
    // the settings of this station.
    storeNewInstallationRepairCode(station);
    // A wrong code and a refused warning end with the same message, and the empty div afterwards
    // shows that neither run touched the first journal line.
    run("oprav_hkf").yes("P O Z O R").enter("xx").ok("Akce byla ukončena.").finish();
    run("oprav_hkf").no("P O Z O R").ok("Akce byla ukončena.").finish();
    EXPECT_EQ(books.hlaknif.row().div, "");

    // A line of an old version: no ID, and a key that names no document.
    const Period march(2012, 3);
    books.pokladna.append(
        {.id = "PNEW3", .obdpo = march, .cvupo = 3, .oznpo = "P1", .caspop = 300, .nazpo = "Tržba", .anupo = 21100});
    // Both lines lack did and dobdobi and carry the number 0. What they share with PNEW3 is the
    // period, the desk P1 and the amount 300.
    books.hlaknif.append({.obdobi = march, .ucet = 21100, .md = 300, .dtyp = "PP", .ddruh = "P1", .dintcis = 0});
    books.hlaknif.append({.obdobi = march, .ucet = 60200, .dal = 300, .dtyp = "PP", .ddruh = "P1", .dintcis = 0});
    run("oprav_hkf").yes("P O Z O R");
    // The field for the code opens empty, so nothing of the expected code is shown to the user.
    EXPECT_EQ(user.value("Zadejte heslo, které vám sdělí výrobce programu"), "");
    user.enter("jq").finish();
    QStringList lines;
    // Each entry joins div, type, ID, number and note. The two added lines gain the ID, the number
    // 3 and the note of PNEW3 as well as the mark T. The old cash line gets only the mark, while
    // the line without an ID and the invoice's line stay unchanged.
    for (const Hlaknif& line : books.hlaknif.rows())
        lines << QStringList{line.div, line.dtyp, line.did, QString::number(line.dintcis), line.pozn}.join('|');
    EXPECT_THAT(lines,
                ElementsAre("T|PV|POLD5|5|", "|PV||5|", "|FD|DOLD3|3|", "T|PP|PNEW3|3|Tržba", "T|PP|PNEW3|3|Tržba"));
}

} // namespace
} // namespace obrix::admin
