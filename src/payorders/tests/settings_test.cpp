/*
 * Drives the form that sets up bank exports as a user would, with clicks and typed text, and
 * checks what it leaves in the nastimp rows. A test either adds a row through the form or appends
 * one beforehand, then opens the form with start() and closes it with finish(). The rows are then
 * read back and passed to writerOptions, exportFileName or parseLayout, so both the stored value
 * and its later use are covered. The file name rules are also checked directly, without the form.
 */
#include "framework/values/paths.h"
#include "payorders/commands.h"
#include "payorders/rules/export_settings.h"
#include "payorders/rules/files/text_layout.h"
#include "support/books/checker.h"
#include "support/ui/grid_user.h"

#include <gmock/gmock.h>

namespace obrix::payorders {
namespace {

using testing::ElementsAre;

struct ExportSettings : test::FormTest {
    test::User& start() { return user.run(addCommands, "nastpdf"); }
    // Queries the rows again on each call, so a test sees what the form has just stored. Rows
    // appended by a test need typimp 3 to be found here.
    std::vector<Nastimp> exports() { return books.nastimp.where(Nastimp::Typimp == 3).rows(); }

    // Serves whichever window is open: the list of exports in the first test, the items of the
    // layout in the designer tests.
    test::GridUser grid{user};
};

TEST_F(ExportSettings, AddsAnExportAndItsOptionsByKeyboard)
{
    start().click("přidej");
    EXPECT_FALSE(user.isEnabled("nastavení")) << "a row without a format has no options";
    user.choose("Formát", "KB - komp.médium (ABO formát)");
    user.fill("Název souboru (DDMM=den a měsíc):", "kb_ddmm.txt");
    user.click("nastavení");
    EXPECT_EQ(user.title(), "Zadejte údaje pro generování souboru pro KB");
    // The check weighs the first of ten digits by 6 and the last by 1 and wants a multiple of 11:
    // 1000000006 gives 12 and is refused, 1000000005 gives 11 and passes.
    user.fill("Účet příkazce:", "1000000006/0100")
        .click("OK")
        .ok("Účet příkazce 1000000006/0100 neprošel kontrolou čísla účtu.");
    user.fill("Účet příkazce:", "1000000005/0100").fill("Číslo účetního souboru:", "7").click("OK");
    user.shot("nastpdf");
    user.click("konec").finish();

    // An assertion that stops the test, because exports()[0] below needs a row to exist.
    ASSERT_EQ(exports().size(), 1u);
    const Nastimp row = exports()[0];
    EXPECT_EQ(row.nazev, "Nový export");
    EXPECT_EQ(row.druhimp, Abo);
    // The name was typed in lower case and is stored in capitals, which matters because only a
    // capital DDMM is replaced by the date.
    EXPECT_EQ(row.soubuc, "KB_DDMM.TXT");
    EXPECT_EQ(exportFileName(row, QDate(2012, 3, 5)), "KB_0503.TXT");
    const ExportOptions options = writerOptions(row, "");
    EXPECT_EQ(options.skbuct, "1000000005/0100");
    EXPECT_EQ(options.skbinp, 7);

    start();
    EXPECT_FALSE(user.isEnabled("Formát")) << "a format is chosen once";
    // An export whose name is cleared is gone once the form is closed.
    grid.fill(0, "Název exportu do banky", "");
    user.click("konec").finish();
    EXPECT_TRUE(exports().empty());
}

TEST_F(ExportSettings, RefusesAFileNameWithAFolderOfItsOwn)
{
    books.nastimp.append({.nazev = "MC", .typimp = 3, .druhimp = MultiCash, .soubuc = "MC.TXT"});
    start()
        .fill("Název souboru (DDMM=den a měsíc):", "..\\MC.TXT")
        .ok("Název souboru ..\\MC.TXT vede mimo složku exportu.");
    user.fill("Název souboru (DDMM=den a měsíc):", "MC_DDMM.TXT").click("konec").finish();
    EXPECT_EQ(exports()[0].soubuc, "MC_DDMM.TXT");
}

TEST_F(ExportSettings, NamesFilesByThePaymentDate)
{
    const auto named = [](const QString& pattern) { return exportFileName({.soubuc = pattern}, QDate(2012, 3, 5)); };
    EXPECT_EQ(named(""), "BANKA.TXT");
    EXPECT_EQ(named("KB_DDMM.TXT"), "KB_0503.TXT");
    // Only the first DDMM is replaced, day before month: 5 March gives 0503 and the second DDMM
    // stays as text.
    EXPECT_EQ(named("DDMMDDMM.TXT"), "0503DDMM.TXT");
    EXPECT_EQ(named("ddmm.txt"), "ddmm.txt");
    EXPECT_EQ(named("KB\\KB_DDMM.TXT"), "KB\\KB_0503.TXT") << "a folder below the export's folder stays in it";
    // Each name leaves the export's folder in its own way: a parent step, a parent step with a
    // trailing blank, a drive letter, a server share and a path from the root.
    for (const char* elsewhere : {"..\\KB.TXT", "KB/.. /KB.TXT", "C:KB.TXT", "\\\\SERVER\\KB.TXT", "/KB.TXT"})
        EXPECT_THROW(named(elsewhere), Refusal) << elsewhere;

    // The foreign file adds the separator that a folder lacks; without a folder it goes to the start folder, as the
    // domestic files do, and not to the root of the disk.
    const auto path = [](const QString& folder) {
        return exportPath({.soubvf = folder, .soubuc = "MC.TXT"}, QDate(2012, 3, 5), true);
    };
    EXPECT_EQ(path(""), "MC.TXT");
    // A folder of blanks counts as no folder.
    EXPECT_EQ(path("  "), "MC.TXT");
    EXPECT_EQ(path("BANKA"), nativePath("BANKA/MC.TXT"));
    EXPECT_EQ(path("BANKA\\"), nativePath("BANKA/MC.TXT"));
}

TEST_F(ExportSettings, TheForeignBankCodeHasTwoDefaults)
{
    books.nastimp.append({.nazev = "EUR", .typimp = 3, .druhimp = Foreign});
    // With no code stored, the dialog gets 0, so the user sees that nothing was entered, while the
    // writer gets 300.
    EXPECT_EQ(dialogOptions(exports()[0], "Firma").skb_kodb, 0);
    EXPECT_EQ(writerOptions(exports()[0], "Firma").skb_kodb, 300);
    EXPECT_EQ(writerOptions(exports()[0], "Firma").skb_nazev, "Firma");

    start();
    user.click("nastavení");
    EXPECT_EQ(user.value("Kód banky:"), "0000");
    // An account that fails the check of its digits is refused while it is being typed.
    user.fill("Předčíslí a číslo účtu:", "0000191234567268").click("OK");
    // Sixteen digits without a dash are split into a prefix of six and a number of ten. The prefix
    // 000019 passes on its own (2 + 9 = 11); the number sums to 233, which is not a multiple of
    // 11.
    user.ok("Účet 000019-1234567268 neprošel kontrolou čísla účtu.");
    user.fill("Předčíslí a číslo účtu:", "0000191000000005").fill("Kód banky:", "300").shot("nastp_mc2").click("OK");
    user.click("konec").finish();
    const ExportOptions options = writerOptions(exports()[0], "Firma");
    EXPECT_EQ(options.skb_ucet, 191000000005);
    EXPECT_EQ(options.skb_kodb, 300);
    EXPECT_EQ(options.skb_mena, "EUR");
}

TEST_F(ExportSettings, TheForeignAccountsKeepTheirPrefixWhateverTheNumbersLength)
{
    books.nastimp.append({.nazev = "EUR", .typimp = 3, .druhimp = Foreign});
    const struct {
        const char* typed;
        // Prefix and number share one integer, prefix * 10^10 + number, which needs 64 bits. The
        // number keeps its ten places even when short: 19 and 123457 give 190000123457, not
        // 19123457.
        qint64 stored;
    } cases[] = {
        {"000019-1000000005", 191000000005},
        {"000019-123457", 190000123457},
        {"000019-", 190000000000},
        {"0000191000000005", 191000000005},
    };
    // Every pass reopens the same export and overwrites the accounts left by the pass before.
    for (const auto& each : cases) {
        start().click("nastavení");
        user.fill("Předčíslí a číslo účtu:", each.typed).fill("Předčíslí a číslo účtu poplatků:", each.typed);
        user.click("OK").click("konec").finish();
        const ExportOptions options = writerOptions(exports()[0], "Firma");
        EXPECT_EQ(options.skb_ucet, each.stored) << each.typed;
        EXPECT_EQ(options.skb_ucetp, each.stored) << each.typed;
    }
}

TEST_F(ExportSettings, TheDesignerSavesTheLayoutIntoTheExport)
{
    books.nastimp.append({.nazev = "TXT", .typimp = 3, .druhimp = FixedText});
    start().click("nastavení").click("TXT");
    // The second grid of the designer offers the fields to pick from; the first holds the items of
    // the layout.
    test::GridUser fields(user, 1);
    fields.click(5, "Pole");
    user.click("\\->");
    user.choose("Zdroj", "Hodnota:").fill("Text", ";");
    user.click("\\->");
    fields.click(8, "Pole");
    user.click("\\->");
    // Each item starts where the previous one ends: 1 + 10 = 11 for the text, 11 + 1 = 12 for
    // castka. A fixed text is marked by a leading quotation mark.
    EXPECT_THAT(grid.rows(), ElementsAre("1|kam_ucetk|N|1|10|0", "2|\";|C|11|1|0", "3|castka|N|12|14|2"));
    grid.fill(2, "Délka", "45");
    // The length typed as 45 is cut to 30.
    EXPECT_EQ(grid.cell(2, "Délka"), "30");
    // Moves the first item down one place, behind the fixed text.
    grid.click(0, "Poř.");
    user.click("\\/");
    EXPECT_THAT(grid.column("Hodnota"), ElementsAre("\";", "kam_ucetk", "castka"));
    EXPECT_THAT(user.click("Tisk").printed().toStdString(),
                testing::HasSubstr("castka | Částka k úhradě | N | 12 | 30 | 2 | __>P"));
    user.shot("nast_txt").click("Uložit").click("konec");
    // The options dialog is cancelled, yet the layout checked below is stored: "Uložit" in the
    // designer has already written it to the export.
    user.click("Zrušit").click("konec").finish();

    const files::TextLayout layout = files::parseLayout(exports()[0].popis1, "POPIS1");
    ASSERT_EQ(layout.items.size(), 3u);
    EXPECT_EQ(layout.items[1].pole, "kam_ucetk");
    EXPECT_EQ(layout.items[2].delka, 30);
    // The swap leaves castka at 12, since the two items before it still take 1 + 10 places.
    EXPECT_EQ(layout.items[2].zac, 12);
}

// A stored layout that the designer cannot read opens empty, so the line that stopped it is told first; otherwise
// "Uložit" would replace the layout without the user knowing that it had held anything.
TEST_F(ExportSettings, TheDesignerTellsOfAStoredLayoutThatItCannotRead)
{
    // The third line breaks off after two fields. The message counts lines from 1 and includes the
    // one that starts with "#".
    books.nastimp.append({.nazev = "TXT",
                          .typimp = 3,
                          .druhimp = FixedText,
                          .popis1 = "#\t\t1\t1\t1\t1\r\ncastka\tČástka\tN\t14\t2\t2\t1\r\nvar_s\tsymbol\r\n"});
    start().click("nastavení").click("TXT").ok("Řádek 3 souboru POPIS1 není položkou formátu.");
    // The readable castka line is not shown either: one bad line empties the whole layout.
    EXPECT_THAT(grid.rows(), testing::IsEmpty());
    user.click("konec").click("Zrušit").click("konec").finish();
    EXPECT_TRUE(exports()[0].popis1.contains("var_s")) << "closing the designer keeps the stored layout";
}

// A formula that the export could not compute is refused as it is added, not passed over without a word.
TEST_F(ExportSettings, TheDesignerTellsOfAFormulaThatItCannotAdd)
{
    books.nastimp.append({.nazev = "TXT", .typimp = 3, .druhimp = FixedText});
    start().click("nastavení").click("TXT");
    // The formula ends in an operator with nothing after it, so it has no value.
    user.choose("Zdroj", "Vzorec:").fill("Text", "castka * 100 +");
    user.fill("délka:", "12");
    user.click("\\->").ok("Vzorec castka * 100 + nelze vyhodnotit.");
    EXPECT_THAT(grid.rows(), testing::IsEmpty());
    // Only the text is typed again; the source and the length of 12 remain from the refused
    // attempt.
    user.fill("Text", "castka * 100");
    user.click("\\->");
    // A formula is marked by a leading "=", which tells it from a field name such as castka.
    EXPECT_THAT(grid.rows(), ElementsAre("1|=castka * 100|C|1|12|0"));
    user.click("konec").click("Zrušit").click("konec").finish();
}

} // namespace
} // namespace obrix::payorders
