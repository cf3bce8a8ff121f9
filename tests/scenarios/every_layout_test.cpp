/*
 * Starts menu commands by their keys, operates their forms through a simulated user, and compares
 * the text of each captured print with expected fragments. The fixture writes the sample year
 * before every test; run() starts a command, and expectPrinted() then completes the print, checks
 * the layout's name and keeps its first page. Only after that can expectFirstPage() compare the
 * kept page with a stored text. Each test on the fixture ends with expectRendered(), which follows
 * the layouts that the printed ones take in. A last test without books sets the hand-kept lists of
 * names against the layouts built into the program.
 */
#include "framework/formats/files.h"
#include "framework/report/layout_files.h"
#include "invoices/rules/entry.h"
#include "shell/commands.h"
#include "support/sample/sample_books.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <QDir>
#include <QRegularExpression>

// Each shipped layout printed once by the command that prints it, on the sample year, with the figures it should show.

namespace obrix {
namespace {

/// The layouts that a layout takes in: what it extends and what it includes.
QStringList partsOf(const QString& layout)
{
    // The multiline option lets ^ match at each line of the layout's text, not only at its start.
    // Both "extends: statement_page" and an indented "- include: letter_foot" match, and give the
    // bare name. A line with a # before the word does not match, so a part that is commented out
    // does not count.
    static const QRegularExpression parts(R"(^\s*-?\s*(?:extends|include):\s*(\w+))",
                                          QRegularExpression::MultilineOption);
    // Holds direct parts only, in the order of the text and with repeats; a layout that takes in
    // nothing gives an empty list. Going deeper and dropping repeats is left to expectRendered().
    QStringList found;
    for (const auto& match : parts.globalMatch(report::layoutText(report::findLayout(layout))))
        found << match.captured(1);
    return found;
}

/// Layouts that the tour below does not print, each with why.
const std::map<QString, QString> notToured{
    {"r4dane13", "no command reaches it; printed by the tests of the earlier returns"},
    {"r21danew", "no command reaches it; printed by the tests of the earlier returns"},
    {"r2danew", "no command reaches it; printed by the tests of the earlier returns"}};

/// What the tour prints, and what those layouts take in.
const QStringList toured{"r0afmw",
                         "r1afmw",
                         "r0meny",
                         "r0rozw",
                         "r0stredw",
                         "r0zakaz",
                         "r0doklw",
                         "r0doklzw",
                         "r0opisw",
                         "r0prehlw",
                         "r0sumdok",
                         "r0cpoklw",
                         "r0poklw",
                         "r0vysved",
                         "r0poklw2",
                         "r0poklw3",
                         "r0poklu",
                         "r0fyzicw",
                         "r0kontrp",
                         "posting_check",
                         "r0zustpo",
                         "r0vycet",
                         "r0pokldw",
                         "r0pokld5",
                         "r0poklrw",
                         "r0poklr5",
                         "r0poklhw",
                         "r0poklsw",
                         "cash_receipt_head",
                         "cash_receipt_partner",
                         "cash_receipt_foot",
                         "cash_receipt_page_foot",
                         "r1hkw",
                         "r1hkws",
                         "r2hkw",
                         "r2hkwsk",
                         "r2hkws",
                         "r0hkw",
                         "r0hksw",
                         "r0hkwo",
                         "r2hkwsp",
                         "ledger_balances",
                         "r0surokw",
                         "r0sumesw",
                         "r0aurokw",
                         "r0aumesw",
                         "trial_balance",
                         "r0pohw",
                         "r0pohow",
                         "r1pohw",
                         "r2pohw",
                         "r3poh",
                         "r3pohs",
                         "r3pohz",
                         "r_sparzn",
                         "r_pohyby",
                         "r_pohybyo",
                         "inventura1",
                         "inventura2",
                         "inventura3",
                         "r_histz1",
                         "r1hospow",
                         "r1hospcw",
                         "r1hospsw",
                         "r1hospaw",
                         "r1hospvw",
                         "r2hospow",
                         "r2hospcw",
                         "r2hospsw",
                         "r2hospaw",
                         "r0info",
                         "r0graf1",
                         "r0graf2",
                         "r0graf3",
                         "r0graf4",
                         "vysledw",
                         "r0nast_vyk",
                         "rozvahaw",
                         "cfloww",
                         "statement_page",
                         "r0vykazw",
                         "dd_pl",
                         "r0bankw",
                         "r0bankw2",
                         "r0banku",
                         "obraty_pl",
                         "r0kontrb",
                         "r0cbankw",
                         "r0zuucty",
                         "r0danew",
                         "r1danew",
                         "r0dandok",
                         "r0dand",
                         "r1pokl4w",
                         "r1pokl3w",
                         "r1pokl2w",
                         "r1poklw",
                         "r1bank3w",
                         "r1bank2w",
                         "r1bankw",
                         "r0predkb",
                         "r0faktaw",
                         "r0faktw",
                         "r0faktcw",
                         "r0fakto",
                         "r0faktu",
                         "r0faktb2",
                         "r0faktb",
                         "r0faktk",
                         "r0cdrufw",
                         "r1faktw",
                         "r1faktc",
                         "r1fakta",
                         "r1faktwl",
                         "rfakt_ins",
                         "r1neplw1",
                         "r1fyzicw",
                         "r0bil",
                         "r0kontr",
                         "r0denik",
                         "r0denikd",
                         "r0obraty",
                         "r0ucet",
                         "r0denikk",
                         "r0faktrw",
                         "r0faktrz",
                         "r0obratw",
                         "r0kontvs",
                         "r5danew",
                         "r0pdp_res",
                         "r0d_mimo",
                         "r0dobropis",
                         "r0danekw",
                         "r4dane17",
                         "r4dane16",
                         "r0pdp_cis",
                         "obraty_pl2",
                         "vysledmw",
                         "rozvahmw",
                         "r1faktm",
                         "r1faktm2",
                         "r1faktml",
                         "r5faktw",
                         "r5faktc",
                         "r5fakta",
                         "r5faktwl",
                         "r0pfakt",
                         "r1pfakt",
                         "r1pfakt_cm",
                         "tiprew",
                         "tiprejw",
                         "nast_txt",
                         "r0cenikw",
                         "r0nast_vf",
                         "tifaktw",
                         "issued_document_foot",
                         "tifakt_a",
                         "tifakt_n",
                         "tifaktpw",
                         "tifakti",
                         "tifakti2",
                         "tifaktz",
                         "tifaktc",
                         "r0vbank",
                         "r1vbank",
                         "r0faktsw",
                         "r0faktsu",
                         "r0faks2w",
                         "r0sparw",
                         "r0faktzw",
                         "r0zapoc",
                         "r0upomw",
                         "invpohl1",
                         "invpohl2",
                         "letter_foot",
                         "r3sparw",
                         "r0neplw",
                         "r1neplw",
                         "r1nepli",
                         "r2neplw",
                         "r0seznw",
                         "r0sezni",
                         "r0nepl_po",
                         "r0prumc",
                         "r0prum",
                         "r0neplz",
                         "r0blokypoh",
                         "rbloky1",
                         "r_insolv1"};

// GoogleTest makes a new object of this class for each test, so the sample year is written anew
// and the kept first pages start empty. A test therefore cannot compare a page that another test
// printed.
class EveryLayout : public test::FormTest {
public:
    // Runs before the body of each test, so a test may start a command at once. What a test needs
    // beyond the sample year, such as a station setting or a further row, it adds itself before
    // the command that reads it.
    EveryLayout()
    {
        // Books is built on the framework object and so is declared after it; C++ destroys the two
        // in reverse order, the books first. Both are gone when the constructor ends, before a
        // command opens its own.
        Zq own(station);
        Books fresh(own);
        test::writeSampleYear(fresh);
    }

    /// Starts a command as the menu does, with a framework object of its own.
    test::User& run(const QString& key)
    {
        // The key has to match the menu's exactly, arguments and quotes included: "poriz(1)" and
        // "poriz(3)" are two entries. The command is copied out of the table, so that the closure
        // below can own it.
        const auto command = shell::allCommands().at(key);
        // The command is still open when run() returns, since the callers go on clicking in the
        // User that they get. So the closure holds the command by value and reaches the station
        // through the fixture, which outlives it. The parameter `key` must not be used inside: it
        // may refer to a temporary string of the caller.
        return user.start([&, command] {
            // These two live exactly as long as the command runs. Rows that a test wants the
            // command to find have to be written before this point, through Books of the test's
            // own.
            Zq own(station);
            Books fresh(own);
            command(fresh);
        });
    }

    /// Prints from the open print dialog, and demands that `layout` made the report and that it shows each of
    /// `parts`. Gives its text.
    QString expectPrinted(const QString& layout, const QStringList& parts)
    {
        // The paper gathers the prints of the whole test, so both counts are taken before
        // printing. With two layouts recorded earlier, mid(2) below gives just what this print
        // added.
        const qsizetype before = user.paper.layouts.size(), pagesBefore = user.paper.firstPages.size();
        // Printed figures may hold non-breaking spaces, between thousands for example. They become
        // plain spaces here, so that the tests can write "45 000,00" with an ordinary one.
        const QString text = user.printed().replace(QChar::Nbsp, ' ');
        // Compares whole lists: no print, a second report or another layout fails here, whatever
        // the text says. A command that prints two reports in a row thus needs two calls, each
        // with the print dialog open.
        EXPECT_EQ(user.paper.layouts.mid(before), QStringList{layout});
        // The page is filed under the expected name, and a later print of the same layout replaces
        // it. The QString made here is a copy, so that changing the spaces leaves the paper's own
        // record as it was.
        if (user.paper.firstPages.size() > pagesBefore)
            firstPages_[layout] = QString(user.paper.firstPages.last()).replace(QChar::Nbsp, ' ');
        // Each part is looked for on its own, and EXPECT lets the loop go on, so one run reports
        // all that is missing. A part with " | " in it demands that the values stand side by side,
        // as a label and its amount. An empty list checks the layout's name alone. The message
        // shows at most 3000 characters of the print.
        for (const QString& part : parts)
            EXPECT_TRUE(text.contains(part)) << qPrintable(layout + " lacks \"" + part + "\" in\n" + text.left(3000));
        // Returned for what `parts` cannot express, above all that something must not be in the
        // print, as the settled advances in the inventory of account 335.
        return text;
    }

    /// Demands that the first page that `layout` last printed reads, line by line, as `pages/<layout>.txt` beside this
    /// file, which a person has read. With OBRIX_UPDATE_PAGES=1 the test writes the file instead: read what changed.
    void expectFirstPage(const QString& layout)
    {
        // ASSERT leaves this function only; the calling test goes on. It also needs a function
        // that returns void. The check keeps at() below from throwing when the layout has not gone
        // through expectPrinted() in this test.
        ASSERT_TRUE(firstPages_.contains(layout)) << qPrintable(layout);
        const QString page = firstPages_.at(layout), path = QString(PAGES_FOLDER) + '/' + layout + ".txt";
        QFile file(path);
        // Gives 0 when the variable is unset or no number, so the value has to be a whole number
        // other than 0; "yes" would still compare. While it is set nothing is compared, and the
        // call passes once the file is written.
        if (qEnvironmentVariableIntValue("OBRIX_UPDATE_PAGES")) {
            // Opening for writing empties an existing file but does not create a folder, so the
            // folder of pages must be there already.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
            file.write(page.toUtf8());
            return;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path + ": run with OBRIX_UPDATE_PAGES=1 to write it");
        // Empty pieces are kept by split(), so a line break at the end counts: a file that ends in
        // one has one more, empty, line than a page that does not. The file is read without
        // translation of line ends, so a carriage return in it shows as a difference too.
        const QStringList expected = QString::fromUtf8(file.readAll()).split('\n'), printed = page.split('\n');
        qsizetype line = 0;
        while (line < expected.size() && line < printed.size() && expected[line] == printed[line])
            ++line;
        // Both ends are checked, since a page that merely begins like the other would pass with
        // one. The two texts go into the message by a single arg() call, so a percent sign with a
        // digit in the first cannot be taken for the place of the second.
        EXPECT_TRUE(line == expected.size() && line == printed.size())
            << qPrintable(QString("%1, line %2\n  expected: %3\n  printed:  %4\nIf the change is right, run with "
                                  "OBRIX_UPDATE_PAGES=1 and read the new page.")
                              .arg(path)
                              .arg(line + 1)
                              .arg(expected.value(line, "(end)"), printed.value(line, "(end)")));
    }

    /// Demands that each of `layouts`, and all that they take in, has been printed.
    void expectRendered(const QStringList& layouts)
    {
        // Starts from every layout printed in this test so far, so the call belongs after the last
        // print.
        QSet<QString> rendered(user.paper.layouts.begin(), user.paper.layouts.end());
        // A list of work to do: each layout taken from its end adds the parts not met before,
        // until nothing is left. So a part of a part counts as well. This is how "posting_check"
        // is found in the test of the cash desk, where no print carries that name.
        for (QStringList open = user.paper.layouts; !open.isEmpty();)
            for (const QString& part : partsOf(open.takeLast()))
                if (!rendered.contains(part)) {
                    // Entered in the set before it is put on the list, so each part is opened
                    // once, and layouts that took each other in could not keep the loop going.
                    rendered.insert(part);
                    open << part;
                }
        // Taken as printed whether or not a layout names it. The last test of this file makes the
        // same exception, so the two must change together.
        rendered.insert("standard_page");
        QStringList missing;
        for (const QString& layout : layouts)
            if (!rendered.contains(layout))
                missing << layout;
        // Names all missing layouts at once. Those that expectPrinted() already demanded are bound
        // to be found; the call adds most for the shared parts, which no print dialog names.
        EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(", "));
    }

private:
    /// By the layout that printed it.
    std::map<QString, QString> firstPages_;
};

// Lists of codes that print from their own "opis" button. Where a list needs an entry to show, the
// test types a new code, confirms the question about inserting it and looks for that entry in the
// print.
TEST_F(EveryLayout, OfTheCodeLists)
{
    // Unlike the lists below, this one asks for the shape of the report between "opis" and the
    // print. That form stays open after printing, so the short shape can follow at once; Esc
    // leaves the form and "konec" the list.
    run("pafm").click("opis").click("tisk");
    expectPrinted("r0afmw", {"101 | Dřevostav Brno s.r.o. | Kounicova 12", "25512345"});
    user.click("Zkrácená").click("tisk");
    expectPrinted("r1afmw", {"204 | Autoservis Dvořák | Třebíč"});
    user.press(Qt::Key_Escape).click("konec").finish();

    run("pmeny").click("opis");
    expectPrinted("r0meny", {"EUR"});
    user.click("konec").finish();
    run("psuct").click("opis");
    expectPrinted("r0rozw", {"Pokladna"});
    user.click("konec").finish();

    run("pstr").click("vlož/hledej").enter("210").yes("Vložit položku s označením 210").enter("Dílna").click("opis");
    expectPrinted("r0stredw", {"210 | Dílna"});
    user.click("konec").finish();
    // The code is typed in small letters and the question is expected to name it in capitals, so
    // this also covers how the list turns the code into "KUCH" before it stores and prints it.
    run("pzak")
        .click("vlož/hledej")
        .enter("kuch")
        .yes("KUCH")
        .enter("Kuchyně Na Kopci")
        .press(Qt::Key_Escape)
        .click("opis");
    expectPrinted("r0zakaz", {"KUCH | Kuchyně Na Kopci"});
    user.click("konec").finish();

    expectRendered({"r0afmw", "r1afmw", "r0meny", "r0rozw", "r0stredw", "r0zakaz"});
}

// Two code lists that serve invoicing, and one invoice printed in three languages from the same
// open form.
TEST_F(EveryLayout, OfTheIssuingLists)
{
    run("pcenik").click("vlož/hledej").enter("7").yes("Vložit položku s označením").enter("Dubová deska").click("opis");
    expectPrinted("r0cenikw", {"7 | Dubová deska"});
    user.click("konec").finish();
    run("pnastvf").click("vlož/hledej").enter("5").yes("Vložit položku s označením");
    user.fill("Označení:", "Služby").click("konec").click("opis");
    expectPrinted("r0nast_vf", {"5 | Služby"});
    user.click("konec").finish();

    // The caption of this button begins with a space, which has to stay in the test. The chosen
    // language decides the layout: without a choice it is tifaktw, with AJ tifakt_a and with NJ
    // tifakt_n.
    run("tifakt").click(" tisk");
    expectPrinted("tifaktw", {"F A K T U R A", "Celkem k úhradě:"});
    user.choose("Jazyk", "AJ").click(" tisk");
    expectPrinted("tifakt_a", {"Total due:"});
    user.choose("Jazyk", "NJ").click(" tisk");
    expectPrinted("tifakt_n", {"Zu zahlen:"});
    user.press(Qt::Key_Escape).finish();

    expectRendered({"r0cenikw", "r0nast_vf", "tifaktw", "tifakt_a", "tifakt_n", "issued_document_foot"});
}

// Each form prints its document before anything is filled in, apart from choices. Esc then asks
// whether to cancel the document, and Yes is what lets the command end, so finish() would not be
// reached without that answer.
TEST_F(EveryLayout, OfTheIssuedDocuments)
{
    run("tifaktp").click("tisk");
    expectPrinted("tifaktpw", {"PENALIZAČNÍ FAKTURA", "Celkem k úhradě:"});
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();

    run("tifakti").click("tisk");
    expectPrinted("tifakti", {"OPRAVA VÝŠE DANĚ", "Oprava daně celkem:"});
    // The kind of correction is picked by the start of its text, and the same button then prints
    // another layout, tifakti2 in place of tifakti.
    user.choose("Druh opravy:", "2-").click("tisk");
    expectPrinted("tifakti2", {"OPRAVA PO ÚHRADĚ", "Daň celkem:"});
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();

    run("tifaktz").click("tisk");
    expectPrinted("tifaktz", {"ZÁLOHOVÁ FAKTURA", "Celkem k úhradě:"});
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();

    run("tifaktc").click("nový").yes("Založit nový formulář faktury ?").click("vyber-tisk").click("tisk");
    // Only the layout's name is demanded here, since the list of parts is empty.
    expectPrinted("tifaktc", {});
    user.press(Qt::Key_Escape).yes("Přejete si tento doklad stornovat ?").finish();

    expectRendered({"tifaktpw", "tifakti", "tifakti2", "tifaktz", "tifaktc"});
}

TEST_F(EveryLayout, OfTheJournal)
{
    // Account, centre, debit, credit, job, note and pairing mark of each line.
    run("poriz(1)").type("501001\n1000\n\n\nKancelářský papír\n\n21100\n0\n1000\n\n").click("opis");
    // The amount is shown as the layout writes it, with a space between the thousands and two
    // decimals, though 1000 was typed.
    expectPrinted("r0doklw", {"50100", "Kancelářský papír", "1 000,00"});
    user.click("součty");
    expectPrinted("r0sumdok", {"21100 | Pokladna", "1 000,00"});
    user.press(Qt::Key_Escape).finish();

    // Each entry has seven fields but only six line breaks: the five digits of the account fill
    // their field, and the first break already ends the empty centre. Then come 700 as the debit
    // and four breaks for credit, job, note and mark. A missing break would shift all that follows
    // by one field.
    run("poriz(3)").type("22100\n700\n\n\n\n\n41100\n0\n\n\n\n\n").click("opis");
    expectPrinted("r0doklzw", {"22100", "41100", "700,00"});
    user.press(Qt::Key_Escape).finish();

    run("prehled").click("hromadně").click("Od začátku po vybrané období").click("opis");
    expectPrinted("r0opisw", {"Mzdy", "Hrubé mzdy", "45 000,00"});
    user.click("přehled").click("Od začátku po vybrané období").click("opis");
    expectPrinted("r0prehlw", {"Odpisy", "2 900,00"});
    user.press(Qt::Key_Escape).finish();

    expectRendered({"r0doklw", "r0doklzw", "r0opisw", "r0prehlw", "r0sumdok"});
}

TEST_F(EveryLayout, OfTheCashDesk)
{
    run("ppokl").click("opis");
    expectPrinted("r0cpoklw", {"21100"});
    user.click("konec").finish();

    // One form serves all four shapes: printing does not close it, so the loop only changes the
    // choice. The same partner is looked for in each, while the layout's name tells the shapes
    // apart.
    run("t0pokl");
    const std::pair<const char*, const char*> books[] = {{"V Kč", "r0poklw"},
                                                         {"V cizích měnách", "r0poklw2"},
                                                         {"Součty podle partnerů", "r0poklw3"},
                                                         {"Zaúčtování", "r0poklu"}};
    for (const auto& [variant, layout] : books) {
        user.choose("Tvar sestavy", variant).click("tisk");
        expectPrinted(layout, {"Autoservis Dvořák"});
    }
    user.click("konec").finish();

    run("t0fyzic").click("tisk");
    // The joinery pays no person from the till, so the list is empty but for its period.
    expectPrinted("r0fyzicw", {"01.01.2012 - 31.12.2012", "Žádné platby"});
    user.press(Qt::Key_Escape).finish();

    // The check prints a report even when all agrees, so the sentence about no differences is the
    // proof that it ran to its end on the sample year.
    run("kontrp").yes("Provést kontrolu zaúčtování pokladen ?");
    expectPrinted("r0kontrp", {"Nebyly nalezeny žádné rozdíly."});
    user.finish();

    run("zupokl").click("opis");
    expectPrinted("r0zustpo", {"21100"});
    // The till counted a crown short; the values not found in it have neither a count nor an amount.
    user.click("výčetka");
    // Made only now, when the click has opened the count: the rows filled below are those of the
    // count, not of the list of balances behind it.
    test::GridUser count(user);
    // The rows run down the notes and coins from 5 000: 29 x 5 000 + 1 x 2 000 + 17 x 100 + 1 x 20
    // + 1 x 5 = 148 725, one crown below the balance, hence the difference of -1,00. Only the
    // first element names std::pair, and the others take their type from it, so whichever comes
    // first must name it.
    for (const auto& [row, pieces] : {std::pair(0, "29"), {1, "1"}, {5, "17"}, {7, "1"}, {9, "1"}})
        count.fill(row, "Počet", pieces);
    user.click("opis");
    expectPrinted("r0vycet", {"5 000,00 | 29 | 145 000,00", "Celkem | 148 725,00", "Rozdíl | -1,00"});
    // The first click closes the count and the second the list of balances from which it was
    // opened.
    user.click("konec").click("konec").finish();

    run("uctpo");
    const std::pair<const char*, const char*> unposted[] = {{"Podle období", "r1poklw"},
                                                            {"Podle partnerů", "r1pokl2w"},
                                                            {"Podle účtů", "r1pokl3w"},
                                                            {"Podle valut", "r1pokl4w"}};
    // Here "tisk" in the list opens the choice of shape, and a second "tisk" prints. Esc leaves
    // that choice and brings the list back, where the next round begins.
    for (const auto& [variant, layout] : unposted) {
        user.click("tisk").click(variant).click("tisk");
        expectPrinted(layout, {"Drobný materiál", "640,00"});
        user.press(Qt::Key_Escape);
    }
    user.click("konec").finish();

    // Set before the command starts, as the setting decides which receipt it prints: r0pokldw with
    // 2, which also shows the word for a copy, and r0pokld5 with 3 below. The choices on the form
    // are the same both times.
    station.cftpd = 2;
    run("t0podokl").fill("Pokladna", "p1").choose("Pohyby", "Příjmy").fill("Čísla dokladů", "1").click("tisk");
    expectPrinted("r0pokldw", {"Příjmový pokladní doklad č. 1", "Tržba - drobný prodej", "Kopie"});
    // Has to follow the expectPrinted() of this layout, which keeps the page. The whole first page
    // is compared here, so a shifted line shows as well as a wrong figure.
    expectFirstPage("r0pokldw");
    user.press(Qt::Key_Escape).finish();
    station.cftpd = 3;
    run("t0podokl").fill("Pokladna", "p1").choose("Pohyby", "Příjmy").fill("Čísla dokladů", "1").click("tisk");
    expectPrinted("r0pokld5", {"Příjmový pokladní doklad č. 1", "Tržba - drobný prodej"});
    user.press(Qt::Key_Escape).finish();

    // Beyond the layouts printed by name this asks for their shared parts. The fourth piece of a
    // receipt, cash_receipt_page_foot, is left to the test of the composite documents.
    expectRendered({"r0cpoklw", "r0poklw", "r0poklw2", "r0poklw3", "r0poklu", "r0fyzicw", "r0kontrp", "posting_check",
                    "r0zustpo", "r0vycet", "r0pokldw", "r0pokld5", "r1poklw", "r1pokl2w", "r1pokl3w", "r1pokl4w",
                    "cash_receipt_head", "cash_receipt_partner", "cash_receipt_foot"});
}

TEST_F(EveryLayout, OfTheLedgerBooks)
{
    // Set before any command of this test and left on to its end, so all the ledger books below
    // are printed with it.
    station.cfstr = true;
    run("t0hkniha");
    const std::pair<const char*, const char*> shapes[] = {{"Syntetické účty", "r1hkw"},
                                                          {"Syntetické účty / střediska", "r1hkws"},
                                                          {"Analytické účty", "r2hkw"},
                                                          {"Analytické účty / skupiny AU", "r2hkwsk"},
                                                          {"Analytické účty / střediska", "r2hkws"},
                                                          {"Položky v období", "r0hkw"},
                                                          {"Položky v období / střediska", "r0hksw"},
                                                          {"Položky od začátku roku", "r0hkwo"},
                                                          {"Anal. účty /střediska / partneři", "r2hkwsp"}};
    // The amount of 45 000,00 is in every shape, by account, by centre or by partner, so one
    // expectation serves all; a shape that lost the entry would fail.
    for (const auto& [shape, layout] : shapes) {
        user.click(shape).click("tisk");
        expectPrinted(layout, {"Hlavní kniha", "45 000,00"});
    }
    user.press(Qt::Key_Escape).finish();

    run("t0predv");
    const std::tuple<const char*, const char*, const char*> balances[] = {
        {"Syntetické účty", "Od začátku roku", "r0surokw"},
        {"Syntetické účty", "Za měsíc", "r0sumesw"},
        {"Analytické účty", "Od začátku roku", "r0aurokw"},
        {"Analytické účty", "Za měsíc", "r0aumesw"}};
    // Two choices decide the layout, the kind of account and the span, and both are clicked in
    // each round, so no round relies on what the round before left chosen.
    for (const auto& [shape, span, layout] : balances) {
        user.click(shape).click(span).click("tisk");
        expectPrinted(layout, {"Bankovní účty", "Třída 6 celkem"});
    }
    user.press(Qt::Key_Escape).finish();
    // Other layouts were printed since, and the form is closed. The comparison still works,
    // because the first pages are kept by the name of the layout.
    expectFirstPage("r0surokw");

    run("t0pohyb").click("Analytický účet").fill("Anal.účet:", "22100").click("tisk");
    expectPrinted("r0pohw", {"Výplata mezd", "45 000,00"});
    // The tick turns the list of entries into monthly turnovers, which is another layout, so the
    // month itself is looked for in place of an entry's text.
    user.tick("Pouze měsíční obraty").click("tisk");
    expectPrinted("r0pohow", {"2012/12"});
    user.press(Qt::Key_Escape).finish();

    run("t1pohyb").fill("Období:", "201201").enter("201212").fill("Zadejte hledanou částku:", "45000").click("tisk");
    expectPrinted("r1pohw", {"Výplata mezd", "45 000,00"});
    user.finish();
    run("t2pohyb").fill("Období:", "201201").enter("201212").fill("Synt.účet:", "221").click("tisk");
    expectPrinted("r2pohw", {"Odsouhlasení částek na účtu 221", "45 000,00"});
    user.finish();

    run("t3pohyb").fill("Období:", "201200").enter("201212").fill("Synt.účet:", "221").click("vyber");
    user.click("opis");
    expectPrinted("r3poh", {"Párování pohybů na účtu 221", "45 000,00"});
    user.click("součty");
    expectPrinted("r3pohs", {"Součty za spárovací znaky na účtu 221", "22100 | 1 344 660,30"});
    user.fill("Spár. znak:", "*").click("znak");
    expectPrinted("r3pohz", {"Položky se spárovacím znakem * na účtu 221", "45 000,00"});
    // The button " opis" with a leading space is another one than the "opis" clicked above, and it
    // asks before it prints. In the expected parts the line break before "Znak celkem" demands
    // that the total begins a line of its own.
    user.click("konec").click(" opis").yes("Vytisknout pohyby na účtech podle spárovacích znaků ?");
    expectPrinted("r_sparzn", {"Pohyby na účtu 221 podle spárovacích znaků", "45 000,00", "\nZnak celkem | "});
    user.click("konec").finish();

    // The span starts in February on purpose for the print: what was booked in January then stands
    // before it, and the report has to show the entry "Pohyby před 2012/02".
    run("pohyby_uct").fill("Synt.účet:", "221").fill("Období:", "201202").enter("201212").click("vyber");
    user.click("opis");
    expectPrinted("r_pohybyo", {"Pohyby na účtu 221", "Pohyby před 2012/02", "45 000,00"});
    // Clicking the head of the column changes what the same button prints: r_pohybyo before it and
    // r_pohyby after it. The two prints must therefore stay in this order.
    test::GridUser(user).clickHead("Dal");
    user.click("opis");
    expectPrinted("r_pohyby", {"Pohyby na účtu 221", "45 000,00"});
    const std::pair<const char*, const char*> inventories[] = {{"Položky nespárované (+součty)", "inventura1"},
                                                               {"Položky - jen nespárované", "inventura2"},
                                                               {"Jen zůstatek", "inventura3"}};
    // Each entry of the menu leads straight to the print, so nothing is clicked between the menu
    // and expectPrinted().
    for (const auto& [entry, layout] : inventories) {
        user.click("inventura").menu(entry);
        expectPrinted(layout, {"Dokladová inventura účtu: 221", "Ke dni 31.12.2012"});
    }
    user.click("zpět").finish();
    // The advances to employees: three settled and paired by their marks, December's still open.
    run("pohyby_uct").fill("Synt.účet:", "335").fill("Období:", "201201").enter("201212").click("vyber");
    user.click("inventura").menu("Položky - jen nespárované");
    const QString advances = expectPrinted("inventura2", {"Dokladová inventura účtu: 335", "3 200,00"});
    // The text has to lack something here: of the advances, only the open one of 3 200,00 may be
    // listed, while 2 300,00 belongs to those already paired. A list that ignored the pairing
    // marks would still pass the check above.
    EXPECT_FALSE(advances.contains("2 300,00")) << qPrintable(advances);
    user.click("zpět").finish();

    run("hist_zak").fill("Pro účty:", "22100").enter("22100").click("tisk");
    expectPrinted("r_histz1", {"Historie pohybů", "Výplata mezd", "45 000,00"});
    user.click("konec").finish();

    run("t0hosp").fill("Období:", "201201").enter("201212");
    const std::pair<const char*, const char*> costs[] = {{"Po obdobích", "r1hospow"},
                                                         {"Syntetické účty", "r1hospsw"},
                                                         {"Analytické účty", "r1hospaw"},
                                                         {"Jednotlivé pohyby", "r1hospvw"}};
    for (const auto& [shape, layout] : costs) {
        user.click(shape).click("tisk");
        expectPrinted(layout, {"Přehled hospodaření firmy - Zisk"});
    }
    user.click("konec").finish();
    run("t1hosp").click("Jednotlivě").click("tisk");
    expectPrinted("r1hospcw", {"Přehled hospodaření středisek - Zisk", "Dílna", "Montáž"});
    user.click("konec").finish();

    run("t0zak").fill("Období (RRRR/MM):", "201201").enter("201212");
    const std::tuple<const char*, const char*, const char*> jobs[] = {{"Celkem", "Celkem", "r2hospow"},
                                                                      {"Celkem", "Jednotlivě", "r2hospcw"},
                                                                      {"Syntetické účty", "Jednotlivě", "r2hospsw"},
                                                                      {"Analytické účty", "Celkem", "r2hospaw"}};
    for (const auto& [shape, breakdown, layout] : jobs) {
        // The caption "Celkem" is on the form twice, as a shape and as a breakdown. With index 1
        // the second one is clicked, with 0 the first of that name. The captions are turned into
        // QString for the comparison, since == on two const char pointers would compare addresses,
        // not text.
        user.click(shape).click({breakdown, QString(breakdown) == "Celkem" ? 1 : 0}).click("tisk");
        const QString text = expectPrinted(layout, {"Přehled nákladů a výnosů na zakázky"});
        // Single jobs can show only in the breakdown by job, so their codes are demanded there and
        // not in the totals.
        if (QString(breakdown) == "Jednotlivě") {
            EXPECT_TRUE(text.contains("Z1201") && text.contains("Z1204")) << qPrintable(text.left(2000));
        }
    }
    user.click("konec").finish();

    run("info").fill("Období:", "201201").enter("201212").click("O K");
    expectPrinted("r0info", {"Statistika dokladů", "Interní doklady", "Bankovní účty"});
    user.finish();

    const std::pair<const char*, const char*> graphs[] = {
        {"1.graf", "r0graf1"}, {"1.a 2. graf", "r0graf2"}, {"1.- 3. graf", "r0graf3"}, {"4 grafy", "r0graf4"}};
    for (const auto& [choice, layout] : graphs) {
        // The command ends with its print, so it is started again for each number of graphs, while
        // the loops above keep one form open.
        run("grafy").choose("Zvolte účet nebo skupinu:", "Tržby (60x-61x)").click("O K");
        // All four pictures are drawn in every round, even when only one is printed. "Konec" and
        // "konec" are two buttons that differ in the first letter, and both have to be clicked, in
        // this order, before the choice of graphs is offered.
        user.click("1.obr").click("2.obr").click("3.obr").click("4.obr").click("Konec").click("konec").click(choice);
        expectPrinted(layout, {"1. Tržby (60x-61x)"});
        user.finish();
    }

    expectRendered({"r1hkw",    "r1hkws",   "r2hkw",         "r2hkwsk",         "r2hkws",   "r0hkw",
                    "r0hksw",   "r0hkwo",   "r2hkwsp",       "ledger_balances", "r0surokw", "r0sumesw",
                    "r0aurokw", "r0aumesw", "trial_balance", "r0pohw",          "r0pohow",  "r1pohw",
                    "r2pohw",   "r3poh",    "r3pohs",        "r3pohz",          "r_sparzn"});
}

// The statements are printed first for this year alone and then with last year beside it, which
// changes the layout: vysledw becomes vysledmw and rozvahaw becomes rozvahmw.
TEST_F(EveryLayout, OfTheStatements)
{
    run("vysled").click("tisk");
    // The parts hold the name, the number of the line and the amount together, so an amount that
    // slipped to another line of the statement would be noticed.
    expectPrinted("vysledw", {"Výkony | 04 | 1 274 260,00", "Provozní výsledek hospodaření | 30 | 288 104,30"});
    expectFirstPage("vysledw");
    user.click("Vytisknou nastavení účtů");
    expectPrinted("r0nast_vyk", {"60200"});
    // Last year's folder holds the comparison.
    user.click("Za stejné období").click("tisk");
    expectPrinted("vysledmw", {"Výkony | 04 | 1 274 260,00 | 960 000,00"});
    user.click("konec").finish();
    run("rozvah").click("tisk");
    expectPrinted("rozvahaw", {"AKTIVA CELKEM", "PASIVA CELKEM"});
    user.click("Ke konci roku").click("tisk");
    // The row reads gross, correction, net and last year: 1 415 132,20 - 84 800,00 = 1 330 332,20,
    // and 730 000,00 comes from the older folder.
    expectPrinted("rozvahmw", {"AKTIVA CELKEM | 001 | 1 415 132,20 | 84 800,00 | 1 330 332,20 | 730 000,00"});
    user.click("konec").finish();
    run("cflow").click("tisk");
    expectPrinted("cfloww", {"Peněžní"});
    user.click("konec").finish();
    // The user's own statement does not exist yet. It is named, given one inserted row and printed
    // from the sheet in which its rows are set.
    run("pvysl").fill("DNAPVA", "Pro majitele").click("nastav").click("vlož za").yes("Vložit za");
    test::GridUser(user).fill(0, "Název řádku", "Tržby");
    user.click("opis");
    expectPrinted("r0vykazw", {"Pro majitele", "Tržby"});
    user.click("konec").finish();

    expectRendered(
        {"vysledw", "r0nast_vyk", "rozvahaw", "cfloww", "statement_page", "r0vykazw", "vysledmw", "rozvahmw"});
}

TEST_F(EveryLayout, OfATaxDocumentOfTheTill)
{
    run("hledpo").click("tisk DD").click("tisk");
    expectPrinted("dd_pl", {"Tržba - drobný prodej", "Truhlářství Novotný s.r.o."});
    // Leaving the tax document asks about cancelling it. The first "konec" and the answer close
    // the document, the second closes the list of receipts.
    user.click("konec").yes("stornovat").click("konec").finish();
    expectRendered({"dd_pl"});
}

TEST_F(EveryLayout, OfTheCompositeCashDocuments)
{
    // A4 receipts with a copy for both directions, so that a split document may be copied in either of its forms.
    station.cftpd = station.cftvd = 2;
    run("hledpo");
    test::GridUser grid(user);
    // Finds the first row whose cell under `head` equals `value`, asks for a copy of that document
    // and answers the first question. The return type is written out because a plain lambda would
    // return a copy of the User; the reference lets the caller answer the next question in the
    // same expression.
    const auto copy = [&](const char* head, const char* value) -> test::User& {
        const qsizetype row = grid.column(head).indexOf(value);
        EXPECT_GE(row, 0) << head << " " << value;
        grid.click(int(row));
        return user.click("doklad").yes("Opsat aktuální pokladní doklad ?");
    };
    // The same split document is copied twice, and the answer to the second question chooses the
    // layout: with a copy it is r0poklrw, without one r0poklr5.
    copy("Typ", "R").yes("Opsat doklad s kopií ?");
    expectPrinted("r0poklrw", {"Prodej odřezků | 1 440,00", "27 960,00"});
    copy("Typ", "R").no("Opsat doklad s kopií ?");
    expectPrinted("r0poklr5", {"Prodej odřezků", "21100"});
    copy("Doplněk", "Veselý").yes("Opsat jako hromadný doklad ?");
    expectPrinted("r0poklhw", {"Řidič: Veselý", "56 040,00"});
    copy("Doplněk", "Novotný").yes("Opsat jako souhrnný doklad ?");
    expectPrinted("r0poklsw", {"Nafta do dodávky", "Parkovné", "2 534,00"});
    user.click("konec").finish();

    expectRendered({"r0poklrw", "r0poklr5", "r0poklhw", "r0poklsw", "cash_receipt_page_foot"});
}

TEST_F(EveryLayout, OfTheBank)
{
    run("t0bank");
    const std::tuple<const char*, const char*, const char*> variants[] = {
        {"V Kč", "r0bankw", "Výplata mezd"},
        {"V cizích měnách", "r0bankw2", "Výplata mezd"},
        {"Zaúčtování", "r0banku", "33100"},
        {"Přehled denních obratů", "obraty_pl2", "E1"}};
    // Each variant has a figure of its own to find, since the shapes show different things, an
    // entry's text, an account or the euro account E1. The main account B1 has to be in all of
    // them.
    for (const auto& [variant, layout, figure] : variants) {
        user.click(variant).click("tisk");
        expectPrinted(layout, {figure, "B1"});
    }
    // Without the euro account the turnovers have no currency columns.
    user.tick("Bank. učet:").fill("Označení účtu", "B1").click("tisk");
    expectPrinted("obraty_pl", {"60 300,00", "B1"});
    user.press(Qt::Key_Escape).finish();

    run("kontrb").yes("Provést kontrolu zaúčtování banky ?");
    expectPrinted("r0kontrb", {"Nebyly nalezeny žádné rozdíly."});
    user.finish();

    run("puctb").click("opis");
    expectPrinted("r0cbankw", {"22100"});
    user.click("konec").finish();
    run("zuucty").click("opis");
    expectPrinted("r0zuucty", {"22100"});
    user.click("konec").finish();

    run("ppredkb").click("opis");
    expectPrinted("r0predkb", {"Nájem dílny", "51800"});
    user.click("konec").finish();

    run("uctbank");
    const std::pair<const char*, const char*> unposted[] = {
        {"Podle období", "r1bankw"}, {"Podle účtů", "r1bank2w"}, {"Podle deviz", "r1bank3w"}};
    // Works as the list of unposted cash documents does: the choice of shape is left by Esc in
    // each round, so that the next "tisk" is again the one of the list.
    for (const auto& [variant, layout] : unposted) {
        user.click("tisk").click(variant).click("tisk");
        expectPrinted(layout, {"Platba bez symbolu", "2 400,00"});
        user.press(Qt::Key_Escape);
    }
    user.click("konec").finish();

    expectRendered({"r0bankw", "r0bankw2", "r0banku", "obraty_pl", "obraty_pl2", "r0kontrb", "r0cbankw", "r0zuucty",
                    "r0predkb", "r1bankw", "r1bank2w", "r1bank3w"});
}

TEST_F(EveryLayout, OfTheVat)
{
    run("t0dane").fill("Období (RRRR/MM):", "201201");
    const std::tuple<const char*, const char*, const char*> outputs[] = {{"Doklady", "r0danew", "770100"},
                                                                         {"Souhrny", "r1danew", "20"}};
    for (const auto& [output, layout, figure] : outputs) {
        // The message about documents outside the return comes between the button and the print
        // dialog, so it has to be acknowledged before expectPrinted(). Its text ends in the count
        // 1, set off by spaces, and the document counted is the one that the next report lists.
        user.click(output).click("tisk").ok("Počet daňových dokladů mimo přiznání je:          1.");
        expectPrinted(layout, {figure});
    }
    user.click("Doklady mimo přiznání").click("tisk");
    expectPrinted("r0d_mimo", {"A9 Nákup mimo přiznání", "770191 | 6 200,00"});
    user.click("Souhrnné hlášení").click("tisk").click("tisk");
    expectPrinted("r5danew", {"AT | U63452187 | 0 | 1 | 105 630"});
    user.click("konec");
    user.click("Přehledy k přenes. daň. povinnosti").click("tisk").click("Tisk sestavy");
    expectPrinted("r0pdp_res", {"38 000,00"});
    user.click("konec");
    // Both returns of December, from the sheet in which they are made.
    user.fill("Období (RRRR/MM):", "201212");
    // Both forms of the return are made from the same figures of December, so one list of expected
    // parts serves both, and only the layout differs.
    const std::pair<const char*, const char*> returns[] = {{"Přiznání - vzor 17 (2011-2012)", "r4dane17"},
                                                           {"Přiznání - vzor 16 (2010)", "r4dane16"}};
    for (const auto& [output, layout] : returns) {
        user.click(output).click("tisk");
        // The sheet may open with some messages first. Whatever they say, each is acknowledged by
        // its own text until none is left, so the test does not depend on how many there are.
        while (!user.message().isEmpty())
            user.ok(user.message());
        user.click("Tisk přiznání");
        expectPrinted(layout, {"CZ27654321", "Truhlářství Novotný s.r.o.", "IV. Nárok na odpočet daně", "105 630",
                               "Hlavní ekonomická činnost\nTruhlářská výroba"});
        // Printing leaves the sheet of the return open. This button, again with a leading space,
        // goes back to the form on which the other return is chosen.
        user.click(" Konec bez tisku");
    }
    user.press(Qt::Key_Escape).finish();

    run("pdp_cis").click("opis");
    expectPrinted("r0pdp_cis", {"1 | 4 | stav.,mont.práce", "dle přílohy č.5 | kilogram"});
    user.click("konec").finish();

    run("t0dobropisy").click("tisk");
    expectPrinted("r0dobropis", {"Penzion Na Kopci", "-3 000,00"});
    user.press(Qt::Key_Escape).finish();

    // The sales at the standard rate looked for on the account of the reduced one.
    run("daneko").fill("Seznam typů", "B6").click("20 %").fill("Seznam účtů", "34310");
    user.click("Dal (uskutečněná plnění a dovozy)").click("tisk");
    expectPrinted("r0danekw", {"DAL: 34310", "20%: B6", "1201200"});
    user.press(Qt::Key_Escape).finish();

    run("t0dandok").click("tisk");
    // The sample year has no advance: the list shows its heading and says so.
    expectPrinted("r0dandok", {"POKL. & BANKA", "Žádné doklady"});
    user.press(Qt::Key_Escape).finish();
    run("pdand").click("opis");
    expectPrinted("r0dand", {"B6"});
    user.click("konec").finish();

    expectRendered({"r0danew", "r1danew", "r0dandok", "r0dand", "r0d_mimo", "r5danew", "r0pdp_res", "r0dobropis",
                    "r0danekw", "r4dane17", "r4dane16", "r0pdp_cis"});
}

TEST_F(EveryLayout, OfTheInvoiceBooks)
{
    run("t0fakt('O')");
    // Only shapes that print without a question are in this table. The shape without VAT asks
    // whether to split the two rates, so it is handled below, once with each answer: Yes gives
    // r0faktb2 and No r0faktb.
    const std::tuple<const char*, const char*, const char*> books[] = {
        {"Sborník celkem v Kč", "r0faktaw", "Penzion Na Kopci"},
        {"Po druzích v Kč", "r0faktw", "Penzion Na Kopci"},
        {"V cizích měnách", "r0faktcw", "odběratelských"},
        {"Obrat a pohledávky", "r0fakto", "Penzion Na Kopci"},
        {"Zaúčtování", "r0faktu", "60200"}};
    for (const auto& [variant, layout, figure] : books) {
        user.choose("Tvar sestavy", variant).click("tisk");
        expectPrinted(layout, {figure});
    }
    user.choose("Tvar sestavy", "V Kč bez DPH").click("tisk").yes("Vytisknout odděleně za obě sazby DPH?");
    expectPrinted("r0faktb2", {"Penzion Na Kopci"});
    user.choose("Tvar sestavy", "V Kč bez DPH").click("tisk").no("Vytisknout odděleně za obě sazby DPH?");
    expectPrinted("r0faktb", {"Penzion Na Kopci"});
    user.click("konec").finish();

    // The search prints the same layout as the first shape of the book above. That is no obstacle,
    // as expectPrinted() looks only at what was added since it was called.
    run("hledfa('O')").click("tisk");
    expectPrinted("r0faktaw", {"Penzion Na Kopci"});
    user.click("konec").finish();

    station.cftpf = 4;
    run("pruvhk('O')").fill("Sborníková čísla", "1").click("tisk");
    expectPrinted("r0faktk", {"Průvodka k faktuře", "31100"});
    user.press(Qt::Key_Escape).finish();

    run("pdruf").click("opis");
    expectPrinted("r0cdrufw", {"31100", "0308"});
    user.click("konec").finish();

    expectRendered(
        {"r0faktaw", "r0faktw", "r0faktcw", "r0fakto", "r0faktu", "r0faktb2", "r0faktb", "r0faktk", "r0cdrufw"});
}

TEST_F(EveryLayout, OfTheUnpaidInvoices)
{
    // Domestic and foreign invoices together, each alone, and the attachment, which takes them all.
    run("t1fakt('O', 1)");
    // Each row gives the sort and then the layouts for mixed, domestic and foreign invoices. The
    // sorts by number and by address share one foreign layout, so in the foreign print it is the
    // choice made, not the name, that tells them apart.
    const std::tuple<const char*, const char*, const char*, const char*> sorts[] = {
        {"Data splatnosti", "r5faktw", "r1faktw", "r1faktm"},
        {"Čísel partnerů", "r5faktc", "r1faktc", "r1faktm2"},
        {"Adres partnerů", "r5fakta", "r1fakta", "r1faktm2"},
        {"Data splatnosti - sestava na šířku", "r5faktwl", "r1faktwl", "r1faktml"}};
    for (const auto& [sort, mixed, domestic, foreign] : sorts) {
        user.click(sort).click("tisk");
        expectPrinted(mixed, {"Penzion Na Kopci", "Holzhaus Waldviertel", "105 630,00"});
        // A round starts with both kinds ticked. Foreign is taken out first; below, it is ticked
        // again before domestic is taken out, so at least one kind stays chosen throughout. The
        // last step restores both for the next sort and for the attachment after the loop.
        user.tick("Zahraniční", false).click("tisk");
        const QString text = expectPrinted(domestic, {"Penzion Na Kopci"});
        EXPECT_FALSE(text.contains("Holzhaus Waldviertel")) << domestic;
        user.tick("Zahraniční").tick("Tuzemské", false).click("tisk");
        expectPrinted(foreign, {"Holzhaus Waldviertel", "4 200,00", "EUR"});
        user.tick("Tuzemské");
    }
    user.click("Příloha k DD podle §44").click("tisk");
    expectPrinted("rfakt_ins", {"Penzion Na Kopci"});
    user.click("konec").finish();

    run("t1nepl('O')").click("tisk");
    expectPrinted("r1neplw1", {"Penzion Na Kopci"});
    user.click("konec").finish();
    run("t1fyzic").click("tisk");
    expectPrinted("r1fyzicw", {"01.01.2012"});
    user.press(Qt::Key_Escape).finish();
    run("t2fakt('D', 2)").yes("Vytisknou dod.fakt. pro příkazy k úhradě ?");
    expectPrinted("r1faktw", {"Dodavatelské faktury pro příkazy k úhradě"});
    user.finish();
    run("t0bil").click("tisk");
    expectPrinted("r0bil", {"Zůstatek v pokladně k", "Splatné faktury"});
    user.finish();

    expectRendered({"r1faktw", "r1faktc", "r1fakta", "r1faktwl", "rfakt_ins", "r1neplw1", "r1fyzicw", "r0bil",
                    "r5faktw", "r5faktc", "r5fakta", "r5faktwl", "r1faktm", "r1faktm2", "r1faktml"});
}

TEST_F(EveryLayout, OfTheInvoiceBuffer)
{
    // A kitchen for a customer typed under the symbol of a stored invoice, and later a delivery in euros.
    const auto buffer = [&](qint64 symbol, const Decimal& amount, const QString& type) {
        // The books are opened inside the lambda and closed when it returns, so the invoice is
        // stored before the entry that is to list it gets started.
        Zq own(station);
        Books books(own);
        const auto customers = invoices::Buffer::of(books, "O");
        invoices::BufferedInvoice invoice = newInvoice(books, customers, invoices::EntryDefaults::of(books, customers));
        Fakturyr& row = invoice.row;
        // The type is taken before the amounts, because the branch below depends on whether the
        // invoice is in a foreign currency, and "OF" and "OE" differ in that. A type or a partner
        // missing from the books ends the test at value(), which throws.
        invoices::takeType(row, books.drufakt.find(Drufakt::Drufa == type).value());
        invoices::takePartner(row, books.afm.find(Afm::Fcis == 103).value());
        invoices::proposeDueDate(books, row, row.prifa);
        row.cisfa = symbol;
        row.ad2fa = "Kuchyňská linka";
        row.muc = true;
        if (row.cizmfa) {
            row.dddfa = "B1";
            row.casmfa = amount;
            // The rate is set before the conversion, which needs it: 900 euros at 25 make the 22
            // 500,00 crowns expected in the list.
            row.kursfa = 25;
            invoices::convertAmount(books, customers, invoice);
            row.casfa0 = row.casfa;
        } else {
            row.dddfa = "B6";
            row.casfa2 = amount;
            row.danfa2 = amount * Decimal::fromScaled(20, 2);
            row.casfa = row.casfa2 + row.danfa2;
        }
        // The lines are proposed from the finished row, so this comes after the amounts. For the
        // domestic invoice they carry 18 000,00 and 3 600,00, which the summary of accounts has to
        // show.
        invoice.lines = invoices::proposedLines(books, row);
        invoices::saveInvoice(books, customers, invoice);
    };
    buffer(1201200, 18000, "OF");

    run("vstfakt(false, 'O')").click("opis").yes("Vytisknout seznam pořízených faktur ?");
    expectPrinted("r0faktrw", {"1201200", "21 600,00"});
    user.click("účty").yes("Vytisknout souhrnnou předkontaci ?");
    expectPrinted("r0obratw", {"31100", "60200", "18 000,00", "3 600,00"});
    user.click("var.s.").yes("Vyhledat duplicity var.s. nových a uložených faktur ?");
    expectPrinted("r0kontvs", {"1201200", "Ing. Pavel Šťastný"});
    user.click("konec").finish();

    // The buffer now holds the euro invoice beside the domestic one, and the same button therefore
    // prints r0faktrz, with the currency, in place of r0faktrw. Added any earlier, it would change
    // the first print too.
    buffer(1201201, 900, "OE");
    run("vstfakt(false, 'O')").click("opis").yes("Vytisknout seznam pořízených faktur ?");
    expectPrinted("r0faktrz", {"1201201", "900,00", "22 500,00", "EUR"});
    user.click("konec").finish();

    expectRendered({"r0faktrw", "r0faktrz", "r0obratw", "r0kontvs"});
}

TEST_F(EveryLayout, OfTheSaldoCheck)
{
    // A line posted by hand onto the customers' account against an invoice, which the saldo does not know.
    Zq own(station);
    Books books(own);
    // The first fitting row is copied out and serves as a pattern: changed to 5 on the debit side
    // and nothing on the credit side, it is appended as a new row, while the original stays.
    // value() throws if the sample year has no such row.
    Hlaknif stray = books.hlaknif.where(Hlaknif::Ucet == 31100 && Hlaknif::Dtyp == "FO").first().value();
    stray.md = 5;
    stray.dal = 0;
    books.hlaknif.append(stray);
    run("kontr('O')").enter("0").click("Zkontrolovat");
    expectPrinted("r0kontr", {"Faktura | Úhrada"});
    user.finish();
    expectRendered({"r0kontr"});
}

TEST_F(EveryLayout, OfTheJournalPrints)
{
    run("t0denik('B')").click("tisk");
    expectPrinted("r0denik", {"Výplata mezd", "45 000,00"});
    // The days start at the calendar's day; the month's fees are booked on its last day.
    user.tick("Za dny pohybu:").press(Qt::Key_Tab).enter("31.03.2012").enter("31.03.2012").click("tisk");
    // The bank's texts are as long as its field.
    expectPrinted("r0denikd", {"Poplatky za vedení ú", "180,00"});
    // The days have to be switched off again before a period can decide the span, which the
    // remaining forms use.
    user.tick("Za dny pohybu:", false).fill("Období (RRRR/MM):", "201201");
    const std::tuple<const char*, const char*, const char*> forms[] = {
        {"Souhrnné obraty po účtech", "r0obraty", "22100"},
        {"Pohyby na účtu", "r0ucet", "Výplata mezd"},
        {"Kontrola obratů", "r0denikk", "Všechny doklady mají strany vyrovnané."}};
    for (const auto& [form, layout, figure] : forms) {
        user.click(form);
        // Not every form asks for an account. The field is filled only where the chosen form
        // enables it, so the loop can treat all the forms alike.
        if (user.isEnabled("Analytický účet:"))
            user.fill("Analytický účet:", "22100");
        user.click("tisk");
        expectPrinted(layout, {figure});
    }
    user.click("konec").finish();

    run("hlakni('B')").click("opis");
    expectPrinted("r0denik", {"Výplata mezd"});
    user.click("konec").finish();

    expectRendered({"r0denik", "r0denikd", "r0obraty", "r0ucet", "r0denikk"});
}

TEST_F(EveryLayout, OfThePaymentOrders)
{
    {
        Zq own(station);
        Books books(own);
        const QDate day = station.datum;
        // Two payments of 150 fall on the same day to the same account, and the one of 75 below on
        // the next day. The totals expected later follow from this: 300,00 and 75,00 by day, and
        // 375,00 together.
        for (int each = 0; each < 2; ++each)
            books.uhradyo.append(
                {.cisfa = 8801 + each, .zbyfa = 150, .splfa = day, .ad1fa = "Nájem dílny", .uctfa = "55500002/0600"});
        books.uhradyo.append({.cisfa = 8803, .zbyfa = 75, .splfa = day.addDays(1), .uctfa = "55500002/0600"});
        // A foreign invoice still open in full, 100 euros, for the page of payments in foreign
        // currency. Its number 9901 is how the test finds its row there.
        books.faktury.append({.id = "DPAYTOUR01",
                              .smefa = "D",
                              .cisfa = 9901,
                              .casfa = 2500,
                              .zbyfa = 2500,
                              .datfa = day,
                              .ad1fa = "Lieferant GmbH",
                              .cizmfa = true,
                              .menafa = "EUR",
                              .casmfa = 100,
                              .zbyfam = 100});
        // Gives the settings of exports a text format to print. The test selects it by its name
        // "Text" and looks for "var_s", the first field of its second line, in the print.
        books.nastimp.append({.nazev = "Text",
                              .typimp = 3,
                              .druhimp = 4,
                              .popis1 = "#\t\t1\t1\t1\t1\r\nvar_s\tVariabilní symbol\tN\t10\t0\t2\t2\r\n"});
    }
    run("ppriks");
    user.click("Vytiskne součty po účtech.");
    expectPrinted("r0pfakt", {"300,00", "75,00"});
    user.click("Vytiskne přehled plateb.");
    expectPrinted("r1pfakt", {"55500002/0600", "Nájem dílny", "375,00"});
    user.choose("Export:", "Tisk příkazů k úhradě").click("Tisk příkazů k úhradě");
    user.fill("Účet:", "2345678/0800").fill("Banka:", "ČSOB").click("tisk");
    // The two payments of one day make a collective order over 300,00. The single payment of the
    // next day comes out as a plain order with its own layout, announced by a message, so the
    // prints are checked one after the other.
    expectPrinted("tiprew", {"HROMADNÝ PŘÍKAZ K ÚHRADĚ", "2345678/0800", "ČSOB", "300,00"});
    user.ok("P O Z O R !   Následuje tisk další strany !");
    expectPrinted("tiprejw", {"PŘÍKAZ K ÚHRADĚ", "2345678/0800", "75,00"});
    // The answer No means that the orders are not taken as paid; the message on leaving confirms
    // that the invoices stay open.
    user.ok("Bylo vytištěno 2 stran příkazů.").no("Proběhl tisk příkazů k úhradě správně ?");
    user.page("V cizí měně");
    test::GridUser foreign(user);
    // The row is looked up by its symbol, not by a fixed position, and then marked in the column
    // "A", because the button below prints only the marked rows.
    foreign.click(static_cast<int>(foreign.column("Var.symbol").indexOf("9901")), "A");
    user.click("opis vybraných");
    expectPrinted("r1pfakt_cm", {"9901", "Lieferant GmbH", "100,00"});
    user.press(Qt::Key_Escape).yes("Ukončit zadávání příkazů k úhradě ?");
    user.ok("Faktury byly ponechány jako neuhrazené").finish();

    run("nastpdf");
    test::GridUser exports(user);
    exports.select("Název exportu do banky", "Text");
    user.click("nastavení").click("TXT").click("Tisk");
    expectPrinted("nast_txt", {"var_s", "00>P"});
    user.click("konec").click("Zrušit").click("konec").finish();

    expectRendered({"r0pfakt", "r1pfakt", "r1pfakt_cm", "tiprew", "tiprejw", "nast_txt"});
}

TEST_F(EveryLayout, OfTheBankImport)
{
    {
        Zq own(station);
        Books books(own);
        // The sample's import of the main account's statements reads this folder.
        // Statement 40 of the main account, 1000000005 in the bank's order of digits, with a receipt and a fee.
        const QByteArray own16 = "5000100000000000";
        // The fields of this record have fixed widths and no separators, so a digit too many
        // shifts all that follows. Amounts are in hundredths: the old balance is 10 000,00 and the
        // new one 10 200,00, which agrees with the two items, 250,00 in and 50,00 out.
        const QByteArray header = "074" + own16 + QByteArray("Hlavni ucet").leftJustified(20) + "010312" +
                                  "00000001000000+" + "00000001020000+" + QByteArray(30, '0') + "040" + "150312";
        // Expects an amount of 12 digits and a symbol of 10. leftJustified() pads a short text to
        // 20 characters but does not cut a longer one, so the text must not exceed that. The code
        // '2' marks a receipt and '1' a payment, which the print shows with a minus.
        const auto item = [&](const QByteArray& amount, char code, const QByteArray& symbol, const QByteArray& text) {
            return "075" + own16 + QByteArray(16, '0') + QByteArray(13, '0') + amount + code + symbol + "00" + "0100" +
                   "0000" + QByteArray(10, '0') + "150312" + text.leftJustified(20) + "\r\n";
        };
        formats::writeBytes(QDir(station.startFolder).filePath("VYPISY/vypis40.gpc"),
                            header + "\r\n" + item("000000025000", '2', "0000004711", "Platba odberatele") +
                                item("000000005000", '1', "0000000000", "Poplatek za vedeni"));
    }
    run("vstb").press(Qt::Key_Return);
    user.click("opis");
    expectPrinted("r0vbank", {"Platba odberatele", "250,00", "-50,00", "10 200,00"});
    // The totals repeat the arithmetic of the statement: 250,00 received less 50,00 paid gives
    // 200,00.
    user.click("součty");
    expectPrinted("r1vbank", {"Běžný účet", "250,00", "50,00", "200,00"});
    user.click("konec").yes("Ukončit bez uložení ?").ok("Platby nebyly uloženy").finish();

    expectRendered({"r0vbank", "r1vbank"});
}

TEST_F(EveryLayout, OfTheSaldo)
{
    run("zustfa").click("tisk");
    expectPrinted("r0faktsw", {"Aktuální stav", "Odběratelské faktury"});
    user.choose("Zadejte způsob tisku zůstatků:", "Souhrny podle druhů a účtů").click("tisk");
    expectPrinted("r0faktsu", {"31100 | Odběratelé"});
    user.choose("Zadejte způsob tisku zůstatků:", "Položkově podle účtů a středisek").click("tisk");
    expectPrinted("r0faks2w", {"Účet  31100/"});
    user.click("konec").finish();

    // The filter leaves only the customers' side, so the accounts of the issued invoices lead the
    // list and the expected "O OF-" can be found there.
    run("plafa").click("filtr").choose("Pole 1", "Faktura O/D").fill("Hodnota 1", "O").click("O K").click("tisk");
    expectPrinted("r0sparw", {"Přehled zaúčtování saldokonta", "O OF-"});
    user.click("konec").finish();

    run("t0faktz").click("tisk");
    expectPrinted("r0faktzw", {"Neuhrazené faktury v cizích měnách"});
    user.finish();

    run("t0zapoc").click("novy").fill("Odběratel:", "101").click("Označit vše").click("tisk");
    expectPrinted("r0zapoc", {"Dohoda o započtení vzájemných pohledávek a závazků", "Dřevostav Brno"});
    user.click("konec").click("konec").finish();

    expectRendered({"r0faktsw", "r0faktsu", "r0faks2w", "r0sparw", "r0faktzw", "r0zapoc"});
}

TEST_F(EveryLayout, OfTheReminders)
{
    run("eml_upom").click("vyber").menu("Vybrat vše").click("Faktury,  upomínka").click("1.upomínka");
    expectPrinted("r0upomw", {"1. upomínka", "Dřevostav Brno s.r.o."});
    // The reminder is printed but not recorded, so the invoices stay as they were for the
    // inventories printed next.
    user.no("Zaznamenat upomínku do faktur ?");
    user.click("Inventura").menu("Tisk seznamu");
    expectPrinted("invpohl1", {"Dřevostav Brno s.r.o.", "Za odběratele"});
    // The second inventory takes marked rows only, so all are marked first, from the menu that a
    // right click on the grid opens.
    test::GridUser(user).rightClick(0, "Vyber").menu("Označit vše");
    user.click("Inventura").menu("Tisk označených");
    expectPrinted("invpohl2", {"Dřevostav Brno s.r.o.", "Zbývá k úhradě"});
    user.closeWindow().finish();

    run("t3spar('O')").fill("Pro částky vyšší než:", "0").click("tisk");
    expectPrinted("r3sparw", {"Sestava pro penalizaci - odběratelé"});
    user.click("konec").finish();

    expectRendered({"r0upomw", "invpohl1", "invpohl2", "r3sparw", "letter_foot"});
}

TEST_F(EveryLayout, OfTheDebtorLists)
{
    // The form keeps its two choices, the sort and the report, and each step changes just one. The
    // list by identification number, r0sezni, comes up because that sort is still set when
    // "Seznam" is chosen; changing the sort to names then gives r0seznw. Moving a step would
    // change the layouts after it.
    run("t0nepl").click("tisk");
    expectPrinted("r0neplw", {"Přehled neplatičů", "Dřevostav Brno"});
    user.choose("Třídit podle:", "Čísel").click("tisk");
    expectPrinted("r1neplw", {"Celkem 101"});
    user.choose("Třídit podle:", "IČO").click("tisk");
    expectPrinted("r1nepli", {"IČO 25512345"});
    user.choose("Sestava:", "Seznam").click("tisk");
    expectPrinted("r0sezni", {"Seznam neplatičů", "25512345"});
    user.choose("Třídit podle:", "Názvů").click("tisk");
    expectPrinted("r0seznw", {"Seznam neplatičů", "Dřevostav Brno"});
    user.choose("Sestava:", "Po střediscích").click("tisk");
    expectPrinted("r2neplw", {"Přehled neplatičů po střediscích", "Středisko"});
    user.choose("Sestava:", "Sloupec - po splatnosti").click("tisk");
    expectPrinted("r0nepl_po", {"Přehled neplatičů - po splatnosti", "Zaplaceno"});
    user.click("konec").finish();

    run("t0prum").fill("Období vystavení:", "2012/01").click("tisk");
    expectPrinted("r0prumc", {"Průměrné prodlení plateb odběratelů", "Dřevostav Brno"});
    user.finish();
    // The command ended with its first print, so the second report needs a new start, and the
    // period has to be filled in again.
    run("t0prum").fill("Období vystavení:", "2012/01").choose("Sestava:", "Po fakturách").click("tisk");
    expectPrinted("r0prum", {"Prodlení plateb odběratelů po fakturách"});
    user.finish();

    run("t0neplz").click("tisk");
    // The search of each year's journal is announced for a while.
    while (user.noticeHolds())
        user.readNotice();
    expectPrinted("r0neplz", {"Neuhrazené faktury se zálohami na vratné obaly"});
    user.finish();

    run("pbl_poh").click("opis");
    expectPrinted("r0blokypoh", {"Bloky pohledávek"});
    user.click("konec").finish();

    run("bloky_pohl").tick("Nesplňující podmínky pro vytváření rezerv").click("tisk");
    expectPrinted("rbloky1", {"Pohledávky po blocích pro tvorbu rezerv", "Nesplňující"});
    user.click("konec").finish();

    run("insolv").fill("Text",
                       "Spisová značka: KSBR 39 INS 1234/2012\nJméno/název: Dřevostav Brno s.r.o.\nIČ: 25512345");
    // The entry typed above holds the identification number of a customer in the sample books, so
    // one record is read and one match found. The two messages have to be acknowledged in this
    // order before the print opens.
    user.click("Zpracovat").ok("Načteno: 1 vět.").ok("Nalezeno: 1 shodných IČ.");
    expectPrinted("r_insolv1", {"Kontrola dlužníků v insolvenčním rejstříku", "KSBR 39 INS 1234/2012"});
    user.click("Konec").finish();

    expectRendered({"r0neplw", "r1neplw", "r1nepli", "r2neplw", "r0seznw", "r0sezni", "r0nepl_po", "r0prumc", "r0prum",
                    "r0neplz", "r0blokypoh", "rbloky1", "r_insolv1"});
}

TEST_F(EveryLayout, OfTheReportCard)
{
    run("t0test").yes("Přejete si vystavit vysvědčení ?");
    // The sample year's registers agree with its books.
    expectPrinted("r0vysved", {"Vysvědčení", "Období 2012/12", "Hlavní pokladna", "Běžný účet", "OF,OE", "DF | DF",
                               "Celkový prospěch: 1"});
    user.finish();
    expectRendered({"r0vysved"});
}

// Needs neither books nor a user, so it stands outside the fixture. It compares names only; that
// each layout really prints is shown by the tests above.
TEST(ShippedLayouts, AreAllInTheTour)
{
    // A layout named nowhere here was added without a print of it.
    QStringList unaccounted;
    for (QString name : QDir(":/layouts").entryList({"*.yaml"})) {
        // Removes ".yaml", which is five characters long and, by the filter above, ends every name
        // here.
        name.chop(5);
        // The base layout standard_page is excused here as in expectRendered(). Any other new
        // layout has to be entered in `toured`, with a print of it in one of the tests, or in
        // `notToured` with a reason.
        if (!toured.contains(name) && !notToured.contains(name) && name != "standard_page")
            unaccounted << name;
    }
    EXPECT_TRUE(unaccounted.isEmpty()) << qPrintable(unaccounted.join(", "));
}

} // namespace
} // namespace obrix
