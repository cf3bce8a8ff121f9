/*
 * Checks the reading of layouts: expressions and formats, the place and wording of faults, limits
 * on size and depth, the search for files, and translation. Most tests print a small layout and
 * compare the whole text of the report. The tests of faults expect a LayoutError and look at its
 * file, its line and a word of its reason. Where several layouts work together, they are written
 * to a temporary folder that the Environment points to.
 */
#include "framework/formats/code_page.h"
#include "framework/report/tests/samples.h"
#include "support/core/printers.h"

#include <gtest/gtest.h>

namespace obrix::test {
namespace {

using namespace report;

TEST(Layout, EveryBuiltInOneCanBeRead)
{
    const auto files = QDir(":/layouts").entryInfoList();
    // Without this, an empty resource folder would let the loop pass with nothing checked.
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& file : files)
        EXPECT_NO_THROW(checkLayout(file.completeBaseName()));
}

TEST(Layout, ComputesAndFormats)
{
    // Some results worth knowing: 100,50 without decimals is rounded up to 101, a zero marked
    // "blank" disappears, and a division by zero gives 0,00 instead of a fault. 22001 is padded to
    // 022001 as an account. The sum over the three rows is 201,00 because one of them has no `md`.
    // A plain `pozn` finds the document's value before the row's field, which `rows.pozn` still
    // reaches.
    const std::pair<QByteArray, QString> cases[] = {
        {"{md} {ucet} {datum} {ano}", "100,50 22001 01.03.2012 ANO"},
        {"{ucet:account} {ucet:00000000} {ucet:0} {pocatek:plain}", "022001 00022001 22 001 1000,00"},
        {"{md:0}|{dal:blank}|{ano:mark}|{201203:period}", "101||X|2012/03"},
        {"{1 + 2 * 3 - -1} {(1 + 2) * 3} {md / 3} {md / dal} {ucet * 0.5}", "8 9 33,50 0,00 11 000,5"},
        {"{sum(md)} {count()} {count(dal > 0)} {last(datum) - datum} {abs(-md)}", "201,00 3 1 1 100,50"},
        {"{if(not dal and (md > 200 or nazev != ''), 'a: b', 'c')}", "a: b"},
        {"{pozn} / {rows.pozn}", "hodnota / Příliš žluťoučký kůň 1"},
        {"{ucet}{if(md, ' ', '')}{pozn}|{ucet}{if(dal, ' / ', '')}{pozn}", "22001 hodnota|22001hodnota"},
    };
    // The double quotes make YAML take the braces and colons of the text as they stand.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(reportOf("body: [\"" + text + "\"]", ledgerLines(1, 3), {{"ano", true}, {"pozn", "hodnota"}}).text(),
                  expected + u'\n');
}

TEST(Layout, NamesTheLineOfAFault)
{
    // Each case has a layout, the line where the fault must be reported, counted from 1, and a
    // word its reason must contain. The layout under test goes by the name "sample", so the two
    // cases that extend or include "sample" refer to themselves. In the last case an alias stands
    // inside its own anchor.
    const std::tuple<QByteArray, int, QString> cases[] = {
        {"title: A\ncolums: []", 2, "colums"},
        {"columns:\n  - md\n  - {field: dall}", 3, "dall"},
        {"columns:\n  - {field: md, head: Název, popis}", 2, "popis"},
        {"columns: [md]\ngroups:\n  - by: ucet\n    total: '{uce}'", 4, "uce"},
        {"columns: [md]\ntotal:\n  cells: {dal: 1}", 3, "dal"},
        {"body:\n  - a\n  - {table: jina, columns: [md]}", 3, "jina"},
        {"body:\n  - '{md:kulate}'", 2, "kulate"},
        {"body:\n  - {text: a, if: md >}", 2, "md >"},
        {"body:\n  - {text: a, align: stred}", 2, "stred"},
        {"title: A\ntitle: B", 2, "dvakrát"},
        {"title: A\nbody: [a, b\nafter: c", 3, "YAML"},
        {"\nextends: sample", 2, "sama sebe"},
        {"body: {include: sample}", 1, "sama sebe"},
        {"body: &a [*a]", 1, "vnoření"},
    };
    for (const auto& [layout, line, word] : cases) {
        SCOPED_TRACE(layout.constData());
        try {
            reportOf(layout, ledgerLines(0, 0));
            // Reached only if the layout was accepted, which is a failure here.
            ADD_FAILURE();
        } catch (const LayoutError& error) {
            EXPECT_TRUE(error.file().endsWith("sample.yaml"));
            EXPECT_EQ(error.line(), line);
            EXPECT_TRUE(error.reason().contains(word)) << error.what();
        }
    }
    EXPECT_THROW(Report(Document{"neni"}), LayoutError);
}

/// A user's layout travels in backups, so a crafted one must be refused as any other fault, and at once.
TEST(Layout, RefusesExpressionsAndAliasesThatWouldExhaustTheStackOrTheMemory)
{
    // `a` holds nine items, and each of the eight lists after it holds nine aliases of the one
    // before. Written out, `i` would have 9^9 = 387,420,489 items, though the text stays under 600
    // bytes, so a limit on the size of the file can't catch it.
    QByteArray bomb = "a: &a [x, x, x, x, x, x, x, x, x]\n";
    for (char level = 'b'; level <= 'i'; ++level) {
        const char below = static_cast<char>(level - 1);
        bomb +=
            QByteArray(1, level) + ": &" + level + " [" + QByteArrayList(9, QByteArray("*") + below).join(", ") + "]\n";
    }
    bomb += "body: [*i]\n";
    ASSERT_LT(bomb.size(), 600);

    const auto expression = [](const QByteArray& text) { return "\nbody:\n  - {text: a, if: \"" + text + "\"}"; };
    const std::tuple<QByteArray, int, QString> cases[] = {
        {expression(QByteArray(3000, '(') + "1" + QByteArray(3000, ')')), 3, "znaků"},
        {expression(QByteArray(900, '(') + "1" + QByteArray(900, ')')), 3, "úrovní"},
        {expression(QByteArray(20000, '-') + "1"), 3, "znaků"},
        {expression(QByteArray(1500, '-') + "1"), 3, "úrovní"},
        {expression(QByteArray("not ").repeated(20000) + "1"), 3, "znaků"},
        {expression(QByteArray("not ").repeated(400) + "1"), 3, "úrovní"},
        {expression(QByteArray("!").repeated(1500) + "1"), 3, "úrovní"},
        {expression("1" + QByteArray(" + 1").repeated(5000)), 3, "znaků"},
        {"body:\n  - '{" + QByteArray(900, '(') + "md" + QByteArray(900, ')') + "}'", 2, "úrovní"},
        {bomb, 1, "odkazy"},
        {"title: A\n#" + QByteArray(5 << 20, 'x'), 0, "velký"},
    };
    for (const auto& [layout, line, word] : cases) {
        SCOPED_TRACE(layout.left(60).constData());
        try {
            reportOf(layout, ledgerLines(0, 0));
            ADD_FAILURE();
        } catch (const LayoutError& error) {
            EXPECT_TRUE(error.file().endsWith("sample.yaml"));
            EXPECT_EQ(error.line(), line);
            EXPECT_TRUE(error.reason().contains(word)) << error.what();
        }
    }
    // What a layout may sensibly hold still works.
    EXPECT_EQ(reportOf("body: [\"{(((1 + 2))) * --3 + 1 + 1 + 1} {not not (1 > 0)}\"]").text(), "12 ANO\n");
    // A chain of 499 additions passes, though 400 nested "not" are refused above: terms side by
    // side don't count as levels. The result is 1 + 499 = 500.
    EXPECT_EQ(reportOf("body: [\"{1" + QByteArray(" + 1").repeated(499) + "}\"]").text(), "500\n");
}

TEST(Layout, AUsersFileReplacesOrExtendsABuiltInOne)
{
    const TempFolder folder;
    // The file has the name of the built-in layout that it extends, in other capitals. It must
    // find the built-in one there and not itself.
    const QString own = folder.write("STANDARD_Page.YAML", "extends: standard_page\nfooter: [Naše patička]");
    folder.write("list.yaml", "title: Seznam");
    EXPECT_EQ(findLayout("Standard_PAGE"), ":/layouts/standard_page.yaml");
    // The first folder doesn't exist and is passed over. The name "../list" would lead from it to
    // the list.yaml just written, but a name that holds a path must find nothing.
    EXPECT_EQ(findLayout("standard_page", {folder / "none", folder.path()}), own);
    EXPECT_EQ(findLayout("../list", {folder / "none"}), "");

    Environment environment{{folder.path()}};
    EXPECT_EQ(Report(Document{"LIST"}, environment).text(), "Seznam\nNaše patička\n");
    // A draft stands in for the file at its path without being saved. This one extends nothing and
    // has no header, so the title disappears as well.
    environment.drafts[own] = "header: none\nfooter: [Návrh]";
    EXPECT_EQ(Report(Document{"LIST"}, environment).text(), "Návrh\n");
    // Saved by an editor in code page 1250, it keeps its letters.
    folder.write("deník.yaml", formats::encode(u"body: [Účetní deník – přehled]"));
    EXPECT_EQ(Report(Document{"deník"}, environment).text(), "Účetní deník – přehled\n");
}

TEST(Layout, TranslatesCaptionsButNotData)
{
    const TempFolder folder;
    folder.write("base.yaml", "values: {a: Jedna, b: Dvě, dlouha: true}\n"
                              "body: ['{a} {b}', {text: Dlouhá, if: dlouha}, 'Třída {jmeno} celkem', Dodavatel]");
    folder.write("english.yaml", "extends: base\nvalues: {b: Two, dlouha: false}\nwords: {Dodavatel: Supplier}");
    // "Třída" is both a caption and the value of `jmeno`, and only the caption may turn into
    // "Class". "Dodavatel" has a translation here too, but the layout's own `words` come first, so
    // "?" must not appear.
    const QHash<QString, QString> words{{"Třída", "Class"}, {"celkem", "total"}, {"Jedna", "One"}, {"Dodavatel", "?"}};
    const Environment environment{{folder.path()}, [&](const QString& text) { return words.value(text, text); }};
    // `a` comes from the base layout and is translated, while `b` is replaced by the extending
    // one. `dlouha`, now false, removes its line. The caption around {jmeno} is translated in two
    // pieces, before and after the field.
    EXPECT_EQ(Report({"english", {}, {{"jmeno", "Třída"}}}, environment).text(),
              "One Two\nClass Třída total\nSupplier\n");
}

TEST(Layout, TranslatesCaptionsSetApartByWideGapsOneByOne)
{
    const TempFolder folder;
    // Five spaces separate captions that are looked up one by one, and the gaps keep their width.
    // Two spaces don't: "Třída  celkem" is looked up whole, isn't among the words and stays as it
    // is, while the same caption with one space is translated.
    folder.write("gaps.yaml",
                 "values: {od: '01/2012'}\n"
                 "body: ['Položky od začátku roku     Období: {od}     {od}', 'Třída  celkem', 'Třída celkem']");
    const QHash<QString, QString> words{
        {"Položky od začátku roku", "Items Year to Date"}, {"Období:", "Period:"}, {"Třída celkem", "Class total"}};
    const Environment english{{folder.path()}, [&](const QString& text) { return words.value(text, text); }};
    EXPECT_EQ(Report({"gaps"}, english).text(),
              "Items Year to Date     Period: 01/2012     01/2012\nTřída  celkem\nClass total\n");
    // A translation that returns its argument must give the captions back unchanged, gaps
    // included.
    const Environment czech{{folder.path()}, [](const QString& text) { return text; }};
    EXPECT_EQ(Report({"gaps"}, czech).text(),
              "Položky od začátku roku     Období: 01/2012     01/2012\nTřída  celkem\nTřída celkem\n");
}

} // namespace
} // namespace obrix::test
