/*
 * Runs the repair and reindexing of a company's tables against a scratch company and checks what
 * becomes of their rows, layouts, messages and logs. The fixture replaces the table STR by an
 * outdated one and reads rows and logged events back as plain strings, so that a test can compare
 * whole lists. Tests then call vseoprav, opravaw, reindex or oprstru and look at the store and at
 * what interaction has recorded. Replies to questions must be queued in interaction.answers before
 * the call; the tests that pass true to opravaw or reindex queue none for it.
 */
#include "framework/data/repair.h"
#include "framework/formats/dbf.h"
#include "support/books/company.h"

#include <gmock/gmock.h>

namespace obrix {
namespace {

using testing::ElementsAre;

struct RepairTest : testing::Test, test::Company {
    /// The centres in an old layout, with a repeated and a deleted code.
    void storeOldCentres(int codeWidth = 3, int lastCode = 200)
    {
        // The company's own STR makes room for the old layout, which has a third column OLD.
        station.store.drop(books.folder, "STR");
        station.store.create(
            books.folder, "STR",
            {{"SCIS", FieldType::Number, codeWidth}, {"SNAZ", FieldType::Text, 10}, {"OLD", FieldType::Text, 1}});
        // The order of these rows matters to the tests. With the default arguments row 1 and row 3
        // both have code 200, row 2 has 100, and row 4 with 300 is deleted. A lastCode of 400
        // gives a list without a repeated code.
        auto old = zq.use<Str>("STR");
        old.append({200, "Výroba"});
        old.append({100, "Správa"});
        old.append({lastCode, "Dílna"});
        old.remove(old.append({300, "Sklad"}));
    }

    // Rows marked as deleted are listed too, so four rows mean that the table was neither rebuilt
    // nor packed.
    QStringList centres()
    {
        QStringList rows;
        for (const Str& centre : zq.use<Str>("STR").all().withDeleted().rows())
            rows << QString::number(centre.scis) + " " + centre.snaz;
        return rows;
    }

    // The log table need not exist yet; the list is then empty, just as when nothing was recorded.
    QStringList events()
    {
        QStringList texts;
        if (const auto log = books.use<Akce>("AKCE"); log.exists())
            for (const Akce& event : log.rows())
                texts << event.popis;
        return texts;
    }
};

TEST_F(RepairTest, FillsAnEmptyFolder)
{
    Books fresh(zq, "NOVA");
    // Repairing the indexes alone must not create tables in an empty folder; only the repair of
    // structures does that.
    EXPECT_TRUE(vseoprav(fresh, Repair::Indexes));
    EXPECT_THAT(station.store.tableNames(fresh.folder), testing::IsEmpty());

    EXPECT_TRUE(vseoprav(fresh, Repair::Structures));
    const QStringList names = station.store.tableNames(fresh.folder);
    EXPECT_EQ(names.size(), 65);
    for (const QString& name : names)
        EXPECT_EQ(station.store.table({fresh.folder}, name).count(), 0) << name.toStdString();
    EXPECT_EQ(fresh.dod.fields().size(), 162);
    EXPECT_EQ(fresh.faktury.fields().size(), 66);
}

TEST_F(RepairTest, BringsAnOldCompanyInLine)
{
    storeOldCentres();
    station.store.drop(books.folder, "BLOKYPOH");
    // Blocks of live invoices are K1, blank and K1 again, while S2 occurs only in a deleted one.
    // The rebuilt list of blocks must therefore hold the blank and K1 once, and no S2.
    for (const char* block : {"K1", "", "K1"})
        books.faktury.append({.blok = block});
    books.faktury.remove(books.faktury.append({.blok = "S2"}));

    // Both questions are declined. The deleted centre is still there and no event is logged, so
    // neither call has touched the data.
    interaction.answers = {false, false};
    opravaw(books);
    reindex(books);
    EXPECT_EQ(centres().size(), 4);
    EXPECT_THAT(events(), ElementsAre());

    interaction.answers = {true};
    opravaw(books);
    // The question is the last message but one, because the repair reports once more after it.
    EXPECT_EQ(interaction.messages.at(interaction.messages.size() - 2),
              "Přejete si opravit struktury datových souborů ?\nS datovými soubory nesmí nikdo pracovat.");
    // The rebuild takes the layout from three fields to two by dropping OLD. Of the four stored
    // rows the deleted 300 and the later 200 are left out, and the rest now come in the order of
    // their codes, although 200 was stored first.
    EXPECT_EQ(books.str.fields().size(), 2);
    EXPECT_THAT(centres(), ElementsAre("100 Správa", "200 Výroba"));
    // The repair of structures includes a reindexing, which records its event before the repair
    // records its own.
    EXPECT_THAT(events(), ElementsAre("Provedena reindexace", "Provedena oprava struktur"));
    // Four invoices were stored and one of them deleted. Three remain even when deleted rows are
    // counted, so the deleted one is physically gone.
    EXPECT_EQ(books.faktury.all().withDeleted().count(), 3);

    opravaw(books, true);
    EXPECT_THAT(books.blokypoh.rows(),
                ElementsAre(testing::Field(&Blokypoh::drubl, ""), testing::Field(&Blokypoh::drubl, "K1")));

    // From the menu the reindexing rebuilds the event log too, and then records itself in it.
    interaction.answers = {true};
    reindex(books);
    // Two events were seen after the first repair; the second repair and this reindexing account
    // for the other three. The earlier events thus survive the rebuilding of their own table.
    EXPECT_EQ(events().size(), 5);
    EXPECT_EQ(events().last(), "Provedena reindexace");
}

TEST_F(RepairTest, ARebuiltCodeListTellsOfTheRowsOfARepeatedCodeAndLogsThemWhole)
{
    storeOldCentres();
    EXPECT_TRUE(oprstru(books, "STR"));
    EXPECT_THAT(centres(), ElementsAre("100 Správa", "200 Výroba"));
    // The number in brackets counts only the row dropped for its repeated code. The deleted row
    // 300 is not taken over either, but is not reported.
    EXPECT_THAT(interaction.messages, ElementsAre("Při opravě souboru " + books.folder +
                                                  "/STR nebyly převzaty záznamy, jejichž SCIS opakuje dřívější "
                                                  "záznam (1).\nJsou zapsány v souboru chyby.!!!"));
    const QString log = formats::decode(test::readFile(startFolder / "chyby.!!!"));
    // The row is named by its place in the old table, and its values include OLD, which the new
    // layout no longer has. The log is thus the only place that still holds them.
    EXPECT_THAT(log.toStdString(), testing::HasSubstr("Soubor STR: záznam 3, jehož SCIS opakuje dřívější záznam, "
                                                      "nebyl převzat: SCIS=200, SNAZ=Dílna, OLD="));
    // The first row with code 200 is kept, so it must not be logged as lost.
    EXPECT_THAT(log.toStdString(), testing::Not(testing::HasSubstr("Výroba")));

    // A code list without a repeated code is rebuilt without a word.
    interaction.messages.clear();
    // With 400 as the last code, 200, 100 and 400 survive and only the deleted 300 goes, for which
    // no message is due.
    storeOldCentres(3, 400);
    EXPECT_TRUE(oprstru(books, "STR"));
    EXPECT_EQ(centres().size(), 3);
    EXPECT_THAT(interaction.messages, testing::IsEmpty());
}

TEST_F(RepairTest, ListsTheBlocksOfInvoicesInAnEmptyListLeftBehind)
{
    // The table stays in place without live rows, unlike in the test above where it is dropped
    // altogether.
    books.blokypoh.all().remove();
    books.faktury.append({.blok = ""});
    opravaw(books, true);
    // An invoice with a blank block alone does not fill the list. The blank is listed only once
    // there is also a named block such as K1, as the last check shows.
    EXPECT_THAT(books.blokypoh.rows(), testing::IsEmpty());

    books.faktury.append({.blok = "K1"});
    // Reindexing leaves the list empty even though an invoice now has K1; filling it belongs to
    // the repair of structures.
    reindex(books, true);
    EXPECT_THAT(books.blokypoh.rows(), testing::IsEmpty());
    opravaw(books, true);
    // The second run finds the list already filled and must not add the same blocks again.
    opravaw(books, true);
    EXPECT_THAT(books.blokypoh.rows(),
                ElementsAre(testing::Field(&Blokypoh::drubl, ""), testing::Field(&Blokypoh::drubl, "K1")));
}

TEST_F(RepairTest, ReindexingOnlyRemovesDeletedRows)
{
    storeOldCentres();
    interaction.answers = {true};
    reindex(books);
    // Only the deleted 300 is gone. The repeated 200 stays, the rows keep the order in which they
    // were stored, and the table keeps its three old fields.
    EXPECT_THAT(centres(), ElementsAre("200 Výroba", "100 Správa", "200 Dílna"));
    EXPECT_EQ(books.str.fields().size(), 3);
}

TEST_F(RepairTest, ReindexingSkipsTheIndexesOfFieldsThatAnOldLayoutLacks)
{
    station.store.drop(books.folder, "HLAKNIF");
    // This layout has OBDOBI but neither DID nor DTYP, so the index over those two cannot be built
    // while the one over OBDOBI can.
    station.store.create(books.folder, "HLAKNIF", {{"OBDOBI", FieldType::Number, 6}, {"POZN", FieldType::Text, 12}});
    books.hlaknif.append({.pozn = "Stará"});
    reindex(books, true);
    // Other tables are reindexed in the same run and add notices of their own, hence the superset.
    EXPECT_THAT(interaction.notices, testing::IsSupersetOf<QString>(
                                         {"Ruším staré indexy", "Soubor HLAKNIF - neexistující složka indexu DID+DTYP",
                                          "Indexuji HLAKNIF podle OBDOBI do souboru " + books.folder + "/HLAKNIF"}));
    EXPECT_THAT(interaction.held, testing::Contains("Soubor HLAKNIF - neexistující složka indexu DID+DTYP"));
    // The row was stored without a period, so a search for the empty period finds it. The table
    // remains usable after an index was skipped.
    EXPECT_EQ(books.hlaknif.find(Hlaknif::Obdobi == Period()).value().pozn, "Stará");
}

TEST_F(RepairTest, ReindexingRebuildsATableThatACompanyGotAtItsFirstUseAndMakesNoneWhereItHasNot)
{
    reindex(books, true);
    EXPECT_FALSE(station.store.exists(books.folder, "TAKEN_INVOICES"));

    // As an older version made it: without its indexes.
    station.store.create(books.folder, "TAKEN_INVOICES",
                         {{"SHA256", FieldType::Text, 64},
                          {"BUFFER", FieldType::Text, 10},
                          {"KODFA", FieldType::Text, 10},
                          {"ID", FieldType::Text, 11}});
    {
        // The table object lives only in this block and is gone before the reindexing starts.
        AnyTable taken = station.store.table({books.folder}, "TAKEN_INVOICES");
        taken.appendRecord({.values = {"a", "FAKTURYN", "K1", ""}});
        taken.remove(taken.appendRecord({.values = {"b", "FAKTURYN", "K2", ""}}));
    }
    reindex(books, true);
    EXPECT_THAT(interaction.notices,
                testing::IsSupersetOf<QString>(
                    {"Indexuji TAKEN_INVOICES podle SHA256 do souboru " + books.folder + "/TAKEN_INVOICES",
                     "Indexuji TAKEN_INVOICES podle ID do souboru " + books.folder + "/TAKEN_INVOICES"}));
    // Two rows were stored and one was deleted. Counting deleted rows too gives 1, so the
    // reindexing has packed the table.
    EXPECT_EQ(station.store.table({books.folder}, "TAKEN_INVOICES").count({.withDeleted = true}), 1);
}

TEST_F(RepairTest, KeepsATableThatCannotBeRebuilt)
{
    // The old column is five digits wide and holds 12345. The rebuild fails instead of changing
    // that code, and the old table stays as it was, including its deleted row 300.
    storeOldCentres(5, 12345);
    EXPECT_FALSE(oprstru(books, "STR"));
    EXPECT_THAT(interaction.messages, ElementsAre("Nemohu opravit strukturu souboru " + books.folder + "/STR"));
    EXPECT_THAT(centres(), ElementsAre("200 Výroba", "100 Správa", "12345 Dílna", "300 Sklad"));
}

TEST_F(RepairTest, SkipsATableThatAnotherStationHasOpen)
{
    storeOldCentres();
    // A missing table serves as the control: it must be created although the repair of STR fails.
    station.store.drop(books.folder, "KNIHA");
    test::Workstation second(*this);
    second.books.str.open();

    // One busy table makes the whole result false, but the remaining tables are still repaired.
    EXPECT_FALSE(vseoprav(books, Repair::Structures));
    EXPECT_THAT(interaction.messages,
                ElementsAre(testing::Truly([](const QString& text) { return text.startsWith("ZQ.USE:"); })));
    EXPECT_EQ(centres().size(), 4);
    EXPECT_TRUE(books.kniha.exists());
}

// A table that the books find in the company's second folder is repaired there; the company folder gets no empty copy
// that would hide it.
TEST_F(RepairTest, RepairsATableWhereTheBooksFindIt)
{
    const QString second = station.path("SPOL");
    // SNAZ is 10 characters wide here and 20 after the repair, which proves that the table was
    // really rebuilt in this folder.
    station.store.create(second, "STR", {{"SCIS", FieldType::Number, 3}, {"SNAZ", FieldType::Text, 10}});
    zq.use<Str>(second, "STR").append({200, "Výroba"});
    station.store.drop(books.folder, "STR");
    station.useCompany(station.qccis, "SPOL");
    // A second set of books is opened after the switch to the two folders; the fixture's own books
    // are used below only for the path of the company folder.
    Books company(zq);

    EXPECT_TRUE(oprstru(company, "STR"));
    EXPECT_FALSE(station.store.exists(books.folder, "STR"));
    EXPECT_EQ(company.str.folder(), second);
    EXPECT_EQ(company.str.fields().size(), 2);
    EXPECT_EQ(company.str.fields().back().width, 20);
    EXPECT_EQ(company.str.row().snaz, "Výroba");
}

TEST_F(RepairTest, TakesInAFolderOfDbfTables)
{
    // The empty file is written only to get the folder and a path; writeDbf then fills it. One
    // name is in lower case and the other in upper case, and both tables must be found.
    const QString journal = startFolder.write("STARA/hlaknif.dbf", {});
    formats::writeDbf(journal, Dataset({{"POZN", FieldType::Text, 12}, {"MD", FieldType::Number, 9, 2}},
                                       {{"Nájem", 1200.50_d}, {"Dar", -3}, {"Nájem", 7}}));
    const QString company = startFolder.write("STARA/DOD.DBF", {});
    formats::writeDbf(company,
                      Dataset({{"DNA1", FieldType::Text, 30}, {"DPAU", FieldType::Number, 1}}, {{"Stará firma", 3}}));
    Books old(zq, "STARA");
    // The DBF tables can be read through the books before any repair.
    EXPECT_EQ(old.hlaknif.all().count(), 3);
    EXPECT_EQ(old.dod.row().dna1, "Stará firma");

    opravaw(old, true);
    // With the source files deleted, the checks below can succeed only if the repair has taken the
    // rows into the store.
    QFile::remove(journal);
    QFile::remove(company);
    EXPECT_EQ(old.dod.fields().size(), 162);
    EXPECT_EQ(old.dod.row().dpau, 3);
    QStringList lines;
    for (const Hlaknif& line : old.hlaknif.rows())
        lines << line.pozn + " " + line.md.toString(2);
    // Nájem appears twice and both rows are kept, in their original order and with their amounts.
    EXPECT_THAT(lines, ElementsAre("Nájem 1200,50", "Dar -3,00", "Nájem 7,00"));
    EXPECT_EQ(old.hlaknif.fields().size(), Hlaknif::structure().fields().size());
}

} // namespace
} // namespace obrix
