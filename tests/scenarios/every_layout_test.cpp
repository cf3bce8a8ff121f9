#include "framework/report/layout_files.h"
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
    static const QRegularExpression parts(R"(^\s*-?\s*(?:extends|include):\s*(\w+))",
                                          QRegularExpression::MultilineOption);
    QStringList found;
    for (const auto& match : parts.globalMatch(report::layoutText(report::findLayout(layout))))
        found << match.captured(1);
    return found;
}

/// Layouts that the tour below does not print, each with why.
const std::map<QString, QString> notToured{
    {"r0faktk", "a text slip sent past the driver"},
    {"r0kontvs", "not in the tour yet: the invoice tests print it"},
    {"r0cdrufw", "not in the tour yet: the invoice tests print it"},
    {"r0faktaw", "not in the tour yet: the invoice tests print it"},
    {"r0faktrw", "not in the tour yet: the invoice tests print it"},
    {"r0faktrz", "not in the tour yet: the invoice tests print it"},
    {"r0obratw", "not in the tour yet: the invoice tests print it"},
    {"r1faktw", "not in the tour yet: the invoice tests print it"},
    {"r0pdp_cis", "no command prints it yet"},
    {"r4dane16", "the return of 2010"},
    {"r4dane17", "the return is made through its sheet form"},
    {"r5danew", "the EC sales list has no sale to another state in the sample"},
    {"r0pdp_res", "the sample has no reverse charge"},
    {"r0d_mimo", "the sample has no document outside the return"},
    {"r0dobropis", "the sample has no credit note"},
    {"r0danekw", "the check of the tax documents finds no fault in the sample"},
    {"r0predkb", "the sample has no bank rule"},
    {"r1bankw", "the sample leaves no bank item unposted"},
    {"r1bank2w", "the sample leaves no bank item unposted"},
    {"r1bank3w", "the sample leaves no bank item unposted"},
    {"obraty_pl2", "the sample has no currency account"},
    {"r1poklw", "the sample leaves no cash document unposted"},
    {"r1pokl2w", "the sample leaves no cash document unposted"},
    {"r1pokl3w", "the sample leaves no cash document unposted"},
    {"r1pokl4w", "the sample leaves no cash document unposted"},
    {"r0poklr5", "the sample has no split cash document"},
    {"r0poklrw", "the sample has no split cash document"},
    {"r0poklhw", "the sample has no run of cash documents"},
    {"r0poklsw", "the sample has no summary cash document"},
    {"rozvahmw", "the sample has no previous year"},
    {"vysledmw", "the sample has no previous year"},
    {"r0bil", "not in the tour yet: the invoice tests print it"},
    {"r0faktb", "not in the tour yet: the invoice tests print it"},
    {"r0faktb2", "not in the tour yet: the invoice tests print it"},
    {"r0faktcw", "not in the tour yet: the invoice tests print it"},
    {"r0fakto", "not in the tour yet: the invoice tests print it"},
    {"r0faktu", "not in the tour yet: the invoice tests print it"},
    {"r0faktw", "not in the tour yet: the invoice tests print it"},
    {"r0kontr", "not in the tour yet: the invoice tests print it"},
    {"r1fakta", "not in the tour yet: the invoice tests print it"},
    {"r1faktc", "not in the tour yet: the invoice tests print it"},
    {"r1faktm", "not in the tour yet: the invoice tests print it"},
    {"r1faktm2", "not in the tour yet: the invoice tests print it"},
    {"r1faktml", "not in the tour yet: the invoice tests print it"},
    {"r1faktwl", "not in the tour yet: the invoice tests print it"},
    {"r1fyzicw", "not in the tour yet: the invoice tests print it"},
    {"r1neplw1", "not in the tour yet: the invoice tests print it"},
    {"r5fakta", "not in the tour yet: the invoice tests print it"},
    {"r5faktc", "not in the tour yet: the invoice tests print it"},
    {"r5faktw", "not in the tour yet: the invoice tests print it"},
    {"r5faktwl", "not in the tour yet: the invoice tests print it"},
    {"rfakt_ins", "not in the tour yet: the invoice tests print it"},
    {"r0denik", "not in the tour yet: the journal tests print it"},
    {"r0denikd", "not in the tour yet: the journal tests print it"},
    {"r0denikk", "not in the tour yet: the journal tests print it"},
    {"r0obraty", "not in the tour yet: the journal tests print it"},
    {"r0ucet", "not in the tour yet: the journal tests print it"},
};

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
                         "cash_receipt_head",
                         "cash_receipt_partner",
                         "cash_receipt_foot",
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
                         "r0dand"};

class EveryLayout : public test::FormTest {
public:
    EveryLayout()
    {
        Zq own(station);
        Books fresh(own);
        test::writeSampleYear(fresh);
    }

    /// Starts a command as the menu does, with a framework object of its own.
    test::User& run(const QString& key)
    {
        const auto command = shell::allCommands().at(key);
        return user.start([&, command] {
            Zq own(station);
            Books fresh(own);
            command(fresh);
        });
    }

    /// Prints from the open print dialog, and demands that `layout` made the report and that it shows each of
    /// `parts`. Gives its text.
    QString expectPrinted(const QString& layout, const QStringList& parts)
    {
        const qsizetype before = user.paper.layouts.size();
        const QString text = user.printed().replace(QChar::Nbsp, ' ');
        EXPECT_EQ(user.paper.layouts.mid(before), QStringList{layout});
        for (const QString& part : parts)
            EXPECT_TRUE(text.contains(part)) << qPrintable(layout + " lacks \"" + part + "\" in\n" + text.left(3000));
        return text;
    }

    /// Demands that each of `layouts`, and all that they take in, has been printed.
    void expectRendered(const QStringList& layouts)
    {
        QSet<QString> rendered(user.paper.layouts.begin(), user.paper.layouts.end());
        for (QStringList open = user.paper.layouts; !open.isEmpty();)
            for (const QString& part : partsOf(open.takeLast()))
                if (!rendered.contains(part)) {
                    rendered.insert(part);
                    open << part;
                }
        rendered.insert("standard_page");
        QStringList missing;
        for (const QString& layout : layouts)
            if (!rendered.contains(layout))
                missing << layout;
        EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(", "));
    }
};

TEST_F(EveryLayout, OfTheCodeLists)
{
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

TEST_F(EveryLayout, OfTheJournal)
{
    run("poriz(1)").type("501001000\n\nKancelářský papír\n211000\n1000\n\n").click("opis");
    expectPrinted("r0doklw", {"50100", "Kancelářský papír", "1 000,00"});
    user.click("součty");
    expectPrinted("r0sumdok", {"21100 | Pokladna", "1 000,00"});
    user.press(Qt::Key_Escape).finish();

    run("poriz(3)").type("22100700\n\n\n411000\n\n\n").click("opis");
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

    run("kontrp").yes("Provést kontrolu zaúčtování pokladen ?");
    expectPrinted("r0kontrp", {"Nebyly nalezeny žádné rozdíly."});
    user.finish();

    run("zupokl").click("opis");
    expectPrinted("r0zustpo", {"21100"});
    user.click("výčetka").click("opis");
    expectPrinted("r0vycet", {"Rozdíl"});
    user.click("konec").click("konec").finish();

    station.cftpd = 2;
    run("t0podokl").fill("Pokladna", "p1").choose("Pohyby", "Příjmy").fill("Čísla dokladů", "1").click("tisk");
    expectPrinted("r0pokldw", {"Příjmový pokladní doklad č. 1", "Tržba - drobný prodej", "Kopie"});
    user.press(Qt::Key_Escape).finish();
    station.cftpd = 3;
    run("t0podokl").fill("Pokladna", "p1").choose("Pohyby", "Příjmy").fill("Čísla dokladů", "1").click("tisk");
    expectPrinted("r0pokld5", {"Příjmový pokladní doklad č. 1", "Tržba - drobný prodej"});
    user.press(Qt::Key_Escape).finish();

    expectRendered({"r0cpoklw", "r0poklw", "r0poklw2", "r0poklw3", "r0poklu", "r0fyzicw", "r0kontrp", "posting_check",
                    "r0zustpo", "r0vycet", "r0pokldw", "r0pokld5", "cash_receipt_head", "cash_receipt_partner",
                    "cash_receipt_foot"});
}

TEST_F(EveryLayout, OfTheLedgerBooks)
{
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
    for (const auto& [shape, span, layout] : balances) {
        user.click(shape).click(span).click("tisk");
        expectPrinted(layout, {"Bankovní účty", "Třída 6 celkem"});
    }
    user.press(Qt::Key_Escape).finish();

    run("t0pohyb").click("Analytický účet").fill("Anal.účet:", "22100").click("tisk");
    expectPrinted("r0pohw", {"Výplata mezd", "45 000,00"});
    user.tick("Pouze měsíční obraty").click("tisk");
    expectPrinted("r0pohow", {"2012/12"});
    user.press(Qt::Key_Escape).finish();

    expectRendered({"r1hkw", "r1hkws", "r2hkw", "r2hkwsk", "r2hkws", "r0hkw", "r0hksw", "r0hkwo", "r2hkwsp",
                    "ledger_balances", "r0surokw", "r0sumesw", "r0aurokw", "r0aumesw", "trial_balance", "r0pohw",
                    "r0pohow"});
}

TEST_F(EveryLayout, OfTheStatements)
{
    run("vysled").click("tisk");
    expectPrinted("vysledw", {"Výkony", "681"});
    user.click("Vytisknou nastavení účtů");
    expectPrinted("r0nast_vyk", {"60200"});
    user.click("konec").finish();
    run("rozvah").click("tisk");
    expectPrinted("rozvahaw", {"AKTIVA CELKEM", "PASIVA CELKEM"});
    user.click("konec").finish();
    run("cflow").click("tisk");
    expectPrinted("cfloww", {"Peněžní"});
    user.click("konec").finish();
    run("pvysl").fill("DNAPVA", "Pro majitele").click("nastav").click("vlož za").yes("Vložit za");
    test::GridUser(user).fill(0, "Název řádku", "Tržby");
    user.click("opis");
    expectPrinted("r0vykazw", {"Pro majitele", "Tržby"});
    user.click("konec").finish();

    expectRendered({"vysledw", "r0nast_vyk", "rozvahaw", "cfloww", "statement_page", "r0vykazw"});
}

TEST_F(EveryLayout, OfATaxDocumentOfTheTill)
{
    run("hledpo").click("tisk DD").click("tisk");
    expectPrinted("dd_pl", {"Tržba - drobný prodej", "Truhlářství Novotný s.r.o."});
    user.click("konec").yes("stornovat").click("konec").finish();
    expectRendered({"dd_pl"});
}

TEST_F(EveryLayout, OfTheBank)
{
    run("t0bank");
    const std::tuple<const char*, const char*, const char*> variants[] = {
        {"V Kč", "r0bankw", "Výplata mezd"},
        {"V cizích měnách", "r0bankw2", "Výplata mezd"},
        {"Zaúčtování", "r0banku", "33100"},
        {"Přehled denních obratů", "obraty_pl", "60 300,00"}};
    for (const auto& [variant, layout, figure] : variants) {
        user.click(variant).click("tisk");
        expectPrinted(layout, {figure, "B1"});
    }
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

    expectRendered({"r0bankw", "r0bankw2", "r0banku", "obraty_pl", "r0kontrb", "r0cbankw", "r0zuucty"});
}

TEST_F(EveryLayout, OfTheVat)
{
    run("t0dane").fill("Období (RRRR/MM):", "201201");
    const std::tuple<const char*, const char*, const char*> outputs[] = {{"Doklady", "r0danew", "770100"},
                                                                         {"Souhrny", "r1danew", "20"}};
    for (const auto& [output, layout, figure] : outputs) {
        user.click(output).click("tisk");
        expectPrinted(layout, {figure});
    }
    user.press(Qt::Key_Escape).finish();

    run("t0dandok").click("tisk");
    // The sample year has no advance: the list shows its heading and says so.
    expectPrinted("r0dandok", {"POKL. & BANKA", "Žádné doklady"});
    user.press(Qt::Key_Escape).finish();
    run("pdand").click("opis");
    expectPrinted("r0dand", {"B6"});
    user.click("konec").finish();

    expectRendered({"r0danew", "r1danew", "r0dandok", "r0dand"});
}

TEST(ShippedLayouts, AreAllInTheTour)
{
    // A layout named nowhere here was added without a print of it.
    QStringList unaccounted;
    for (QString name : QDir(":/layouts").entryList({"*.yaml"})) {
        name.chop(5);
        if (!toured.contains(name) && !notToured.contains(name) && name != "standard_page")
            unaccounted << name;
    }
    EXPECT_TRUE(unaccounted.isEmpty()) << qPrintable(unaccounted.join(", "));
}

} // namespace
} // namespace obrix
