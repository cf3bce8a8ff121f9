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
    {"r0kontvs", "the sample leaves no invoice in the entry buffer"},
    {"r0faktrw", "the sample leaves no invoice in the entry buffer"},
    {"r0faktrz", "the sample leaves no invoice in the entry buffer"},
    {"r0obratw", "the sample leaves no invoice in the entry buffer"},
    {"r0pdp_cis", "no command prints it yet"},
    {"r4dane16", "the return of 2010"},
    {"r4dane17", "the return is made through its sheet form"},
    {"r5danew", "the EC sales list has no sale to another state in the sample"},
    {"r0pdp_res", "the sample has no reverse charge"},
    {"r0d_mimo", "the sample has no document outside the return"},
    {"r0dobropis", "the sample has no credit note"},
    {"r0danekw", "the check of the tax documents finds no fault in the sample"},
    {"obraty_pl2", "the sample has no currency account"},
    {"r0poklr5", "the sample has no split cash document"},
    {"r0poklrw", "the sample has no split cash document"},
    {"r0poklhw", "the sample has no run of cash documents"},
    {"r0poklsw", "the sample has no summary cash document"},
    {"rozvahmw", "the sample has no previous year"},
    {"vysledmw", "the sample has no previous year"},
    {"r1faktm", "the sample has no open invoice in a foreign currency"},
    {"r1faktm2", "the sample has no open invoice in a foreign currency"},
    {"r1faktml", "the sample has no open invoice in a foreign currency"},
    {"r5fakta", "the sample has no open invoice in a foreign currency"},
    {"r5faktc", "the sample has no open invoice in a foreign currency"},
    {"r5faktw", "the sample has no open invoice in a foreign currency"},
    {"r5faktwl", "the sample has no open invoice in a foreign currency"},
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
                         "r0denikk"};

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

    run("uctpo");
    const std::pair<const char*, const char*> unposted[] = {{"Podle období", "r1poklw"},
                                                            {"Podle partnerů", "r1pokl2w"},
                                                            {"Podle účtů", "r1pokl3w"},
                                                            {"Podle valut", "r1pokl4w"}};
    for (const auto& [variant, layout] : unposted) {
        user.click("tisk").click(variant).click("tisk");
        expectPrinted(layout, {"Drobný materiál", "640,00"});
        user.press(Qt::Key_Escape);
    }
    user.click("konec").finish();

    station.cftpd = 2;
    run("t0podokl").fill("Pokladna", "p1").choose("Pohyby", "Příjmy").fill("Čísla dokladů", "1").click("tisk");
    expectPrinted("r0pokldw", {"Příjmový pokladní doklad č. 1", "Tržba - drobný prodej", "Kopie"});
    user.press(Qt::Key_Escape).finish();
    station.cftpd = 3;
    run("t0podokl").fill("Pokladna", "p1").choose("Pohyby", "Příjmy").fill("Čísla dokladů", "1").click("tisk");
    expectPrinted("r0pokld5", {"Příjmový pokladní doklad č. 1", "Tržba - drobný prodej"});
    user.press(Qt::Key_Escape).finish();

    expectRendered({"r0cpoklw", "r0poklw", "r0poklw2", "r0poklw3", "r0poklu", "r0fyzicw", "r0kontrp", "posting_check",
                    "r0zustpo", "r0vycet", "r0pokldw", "r0pokld5", "r1poklw", "r1pokl2w", "r1pokl3w", "r1pokl4w",
                    "cash_receipt_head", "cash_receipt_partner", "cash_receipt_foot"});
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

    run("ppredkb").click("opis");
    expectPrinted("r0predkb", {"Nájem dílny", "51800"});
    user.click("konec").finish();

    run("uctbank");
    const std::pair<const char*, const char*> unposted[] = {
        {"Podle období", "r1bankw"}, {"Podle účtů", "r1bank2w"}, {"Podle deviz", "r1bank3w"}};
    for (const auto& [variant, layout] : unposted) {
        user.click("tisk").click(variant).click("tisk");
        expectPrinted(layout, {"Platba bez symbolu", "2 400,00"});
        user.press(Qt::Key_Escape);
    }
    user.click("konec").finish();

    expectRendered({"r0bankw", "r0bankw2", "r0banku", "obraty_pl", "r0kontrb", "r0cbankw", "r0zuucty", "r0predkb",
                    "r1bankw", "r1bank2w", "r1bank3w"});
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

TEST_F(EveryLayout, OfTheInvoiceBooks)
{
    run("t0fakt('O')");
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

    run("hledfa('O')").click("tisk");
    expectPrinted("r0faktaw", {"Penzion Na Kopci"});
    user.click("konec").finish();

    station.cftpf = 4;
    run("pruvhk('O')").fill("Sborníková čísla", "1").click("tisk");
    expectPrinted("r0faktk", {"Průvodka k faktuře", "31100"});
    user.press(Qt::Key_Escape).finish();

    run("pdruf").click("opis");
    expectPrinted("r0cdrufw", {"31100"});
    user.click("konec").finish();

    expectRendered(
        {"r0faktaw", "r0faktw", "r0faktcw", "r0fakto", "r0faktu", "r0faktb2", "r0faktb", "r0faktk", "r0cdrufw"});
}

TEST_F(EveryLayout, OfTheUnpaidInvoices)
{
    run("t1fakt('O', 1)");
    const std::pair<const char*, const char*> sorts[] = {{"Data splatnosti", "r1faktw"},
                                                         {"Čísel partnerů", "r1faktc"},
                                                         {"Adres partnerů", "r1fakta"},
                                                         {"Data splatnosti - sestava na šířku", "r1faktwl"},
                                                         {"Příloha k DD podle §44", "rfakt_ins"}};
    for (const auto& [sort, layout] : sorts) {
        user.click(sort).click("tisk");
        expectPrinted(layout, {"Penzion Na Kopci"});
    }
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

    expectRendered({"r1faktw", "r1faktc", "r1fakta", "r1faktwl", "rfakt_ins", "r1neplw1", "r1fyzicw", "r0bil"});
}

TEST_F(EveryLayout, OfTheSaldoCheck)
{
    // A line posted by hand onto the customers' account against an invoice, which the saldo does not know.
    Zq own(station);
    Books books(own);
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
    user.tick("Za dny pohybu:").click("tisk");
    // The bank's texts are as long as its field.
    expectPrinted("r0denikd", {"Poplatky za vedení ú", "180,00"});
    user.tick("Za dny pohybu:", false).fill("Období (RRRR/MM):", "201201");
    const std::tuple<const char*, const char*, const char*> forms[] = {
        {"Souhrnné obraty po účtech", "r0obraty", "22100"},
        {"Pohyby na účtu", "r0ucet", "Výplata mezd"},
        {"Kontrola obratů", "r0denikk", "Všechny doklady mají strany vyrovnané."}};
    for (const auto& [form, layout, figure] : forms) {
        user.click(form);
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
