#include "admin/commands.h"
#include "admin/rules/ferrox_export.h"
#include "framework/formats/dbf.h"
#include "framework/values/paths.h"
#include "support/books/checker.h"
#include "support/core/files.h"
#include "support/ui/user.h"

namespace obrix::admin {
namespace {

using testing::ElementsAre;

/// "period|book|document|account|centre|debit|credit" of each record of a written table.
QStringList recordsOf(const QString& path)
{
    QStringList texts;
    const Dataset rows = formats::DbfFile(path).dataset();
    for (qsizetype at = 0; at < rows.size(); ++at) {
        QStringList values;
        for (const Field& field : rows.fields())
            if (field.name != "POZN")
                values << rows.at(at, field.name).toString();
        texts << values.join('|');
    }
    return texts;
}

/// A company whose journal holds a cash receipt in March, a settlement of a customer invoice in February, and whose
/// general ledger holds the opening balance and an internal document of March.
struct Ferrox : test::FormTest {
    Ferrox()
    {
        QDir().mkpath(startFolder / "ferrox");
        const Period march(2012, 3);
        books.hlaknif.append({.obdobi = march, .ucet = 21100, .md = 1000, .dtyp = "PP", .ddruh = "P1", .dintcis = 10});
        books.hlaknif.append({.obdobi = march, .ucet = 60200, .dal = 1000, .dtyp = "PP", .ddruh = "P1", .dintcis = 10});
        books.hlaknif.append({.obdobi = Period(2012, 2),
                              .ucet = 31100,
                              .dal = 50,
                              .dtyp = "UC",
                              .styp = "FO",
                              .sdruh = "OF",
                              .sintcis = 7});
        books.kniha.append({.ddruh = "OD", .doklad = 14, .obdobi = march, .ucet = 52100, .str = 7, .md = 200});
        books.kniha.append({.doklad = 0, .obdobi = Period(2012, 0), .ucet = 21100, .md = 5});
        books.kniha.append({.ddruh = "OD", .doklad = 14, .obdobi = march, .ucet = 52100, .str = 7, .md = 100});
    }

    test::User& run(const QString& command)
    {
        Commands commands;
        addCommands(commands);
        return user.start([this, action = commands.at(command)] { action(books); });
    }

    QString target = startFolder / "ferrox/obraty.dbf";
};

TEST_F(Ferrox, ExportsItemsWithinAPeriodJournalFirstAndTheCodeListsBeside)
{
    qpt_export1(books, {.exs_soubor = target});
    EXPECT_THAT(recordsOf(target),
                ElementsAre("201200|Poč.stav|-0|21100|0|5,00|0,00", "201202|Odb.faktura|OF-7|31100|0|0,00|50,00",
                            "201203|Pokladna|P1-10|21100|0|1000,00|0,00", "201203|Pokladna|P1-10|60200|0|0,00|1000,00",
                            "201203|Int.doklad|OD-14|52100|7|200,00|0,00",
                            "201203|Int.doklad|OD-14|52100|7|100,00|0,00"));
    EXPECT_EQ(formats::DbfFile(besideTarget(target, "AU")).dataset().size(), books.anucty.all().count());
    EXPECT_EQ(formats::DbfFile(besideTarget(target, "SU")).dataset().size(), books.syucty.all().count());
    EXPECT_EQ(formats::DbfFile(besideTarget(target, "STR")).dataset().size(), books.str.all().count());
    const QString read = test::runPython(R"(
import dbfread, sys
print(len(dbfread.DBF(sys.argv[1])), dbfread.DBF(sys.argv[2]).field_names))",
                                         {target, besideTarget(target, "STR")});
    EXPECT_EQ(read.trimmed(), "6 ['CISLO', 'NAZEV']");
}

TEST_F(Ferrox, EachJournalLineNamesTheBookAndTheDocumentItComesFrom)
{
    books.hlaknif.zap();
    books.kniha.zap();
    const Period march(2012, 3);
    books.hlaknif.append({.obdobi = march, .ucet = 22100, .md = 10, .dtyp = "BP", .ddruh = "B1", .dintcis = 1001});
    books.hlaknif.append({.obdobi = march, .ucet = 31100, .md = 20, .dtyp = "FO", .ddruh = "OF", .dintcis = 3});
    books.hlaknif.append({.obdobi = march, .ucet = 32100, .dal = 30, .dtyp = "FD", .ddruh = "DF", .dintcis = 4});
    books.hlaknif.append(
        {.obdobi = march, .ucet = 32100, .md = 40, .dtyp = "UC", .styp = "FD", .sdruh = "DF", .sintcis = 5});
    qpt_export1(books, {.exs_soubor = target});
    EXPECT_THAT(recordsOf(target),
                ElementsAre("201203|Banka|B1-1001|22100|0|10,00|0,00", "201203|Odb.faktura|OF-3|31100|0|20,00|0,00",
                            "201203|Dod.faktura|DF-4|32100|0|0,00|30,00",
                            "201203|Dod.faktura|DF-5|32100|0|40,00|0,00"));
}

TEST_F(Ferrox, SumsPerPeriodAccountAndCentre)
{
    qpt_export1(books, {.exs_soubor = target, .exs_zpusob = 2});
    EXPECT_THAT(recordsOf(target),
                ElementsAre("201200|21100|0|5,00|0,00", "201202|31100|0|0,00|50,00", "201203|21100|0|1000,00|0,00",
                            "201203|52100|7|300,00|0,00", "201203|60200|0|0,00|1000,00"));
}

TEST_F(Ferrox, ItemsAreNotReplacedWhenACodeListCannotBe)
{
    qpt_export1(books, {.exs_soubor = target});
    books.kniha.append({.ddruh = "OD", .doklad = 15, .obdobi = Period(2012, 3), .ucet = 52100, .md = 1});
    // Where the analytic accounts should go, something that no file can replace.
    QFile::remove(besideTarget(target, "AU"));
    QDir().mkpath(besideTarget(target, "AU"));
    for (const int way : {1, 2}) {
        SCOPED_TRACE(way);
        EXPECT_THROW(qpt_export1(books, {.exs_soubor = target, .exs_zpusob = way}), FileError);
        EXPECT_EQ(recordsOf(target).size(), 6);
    }
}

TEST_F(Ferrox, ATargetNamedLikeACodeListIsRefusedBeforeAnythingIsWritten)
{
    for (const QString name : {"SU.dbf", "au.DBF", "Str.dbf"}) {
        SCOPED_TRACE(name.toStdString());
        const QString named = startFolder / ("ferrox/" + name);
        EXPECT_THROW(qpt_export1(books, {.exs_soubor = named}), Refusal);
        EXPECT_TRUE(QDir(startFolder / "ferrox").isEmpty());
    }
}

TEST_F(Ferrox, TheFormSetsTheTargetSavesAndExports)
{
    run("qpt_export")
        .press(Qt::Key_Down)
        .press(Qt::Key_F4)
        .pick(resolvePath(books.folder, "obraty.dbf"))
        .ok("Nelze kopírovat do tohoto umístění.");
    // Nor in a folder under the company's, whatever the letter case.
    QDir().mkpath(books.folder + "/export");
    user.press(Qt::Key_F4)
        .pick(resolvePath(books.folder.toUpper(), "export/obraty.dbf"))
        .ok("Nelze kopírovat do tohoto umístění.");
    user.click("Provést export nyní").yes("Provést export účetních dat ?").ok("Nastavte cestu pro export !");
    // F4 opens the path from the choice beside it, not from the buttons below.
    user.press(Qt::Key_F4).press(Qt::SHIFT | Qt::Key_Tab).press(Qt::SHIFT | Qt::Key_Tab).press(Qt::Key_F4).pick(target);
    user.tick("Kopírovat do zálohy na tomto počítači při vypnutí programu");
    user.click("Uložit změny nastavení").yes("Uložit změny v nastavení ?").ok("Nastavení bylo uloženo.");
    user.click("Provést export nyní").yes("Provést export účetních dat ?").ok("Export byl proveden.").finish();
    EXPECT_EQ(recordsOf(target).size(), 5);

    const FerroxSettings saved = FerroxSettings::load(books);
    EXPECT_EQ(saved.exs_soubor, target);
    EXPECT_EQ(saved.exs_zpusob, 2);
    EXPECT_TRUE(saved.exs_auto);
}

TEST_F(Ferrox, AtExitRunsOnlyWhenSwitchedOnAndNeverIntoDataFolders)
{
    Commands commands;
    addCommands(commands);
    const auto exitRun = [&] {
        Zq zq(station);
        Books fresh(zq);
        commands.at("qpt_export(true)")(fresh);
    };
    FerroxSettings settings{.exs_soubor = target};
    settings.save(books);
    exitRun();
    EXPECT_FALSE(QFileInfo::exists(target));

    settings.exs_auto = true;
    settings.exs_soubor = resolvePath(books.folder, "obraty.dbf");
    settings.save(books);
    exitRun();
    EXPECT_FALSE(QFileInfo::exists(settings.exs_soubor));
    EXPECT_FALSE(QFileInfo::exists(resolvePath(books.folder, "STR.dbf")));

    // A target whose disk is not there is only logged.
    settings.exs_soubor = startFolder / "odpojeny/obraty.dbf";
    settings.save(books);
    EXPECT_NO_THROW(exitRun());
    EXPECT_FALSE(QFileInfo::exists(settings.exs_soubor));

    settings.exs_soubor = target;
    settings.save(books);
    exitRun();
    EXPECT_EQ(recordsOf(target).size(), 6);
}

} // namespace
} // namespace obrix::admin
