/*
 * Drives the backup and restore commands through their dialogs as a user would, and checks the
 * files they leave and the content of the books. Most tests take a snapshot with contentOf(),
 * change the books, restore, and compare with the snapshot. The expected dates and names rest on
 * the fixture's clock, which stands at 10:00 on 15 March 2012 until a test moves it. Each chain of
 * answers follows the order in which the program asks, so a new question in a command breaks the
 * chain at that point.
 */
#include "admin/commands.h"
#include "admin/forms/backup.h"
#include "admin/forms/packing_window.h"
#include "admin/forms/zip_backup.h"
#include "admin/rules/backup_set.h"
#include "admin/rules/quick_backup.h"
#include "admin/tests/backup_fixture.h"
#include "framework/formats/files.h"
#include "framework/formats/secrets.h"
#include "support/books/documents.h"
#include "support/ui/proposal.h"
#include "support/ui/screen_text.h"
#include "support/ui/user.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

namespace obrix::admin {
namespace {

using namespace testing;
using test::contentOf;
using test::filesIn;

struct Backup : test::FormTest {
    test::User& run(const QString& command) { return run(command, books); }
    test::User& run(const QString& command, Books& company)
    {
        Commands commands;
        addCommands(commands);
        // The action is copied into the call because the local table of commands is gone once
        // run() returns, while the dialog may still be waiting for its answers.
        return user.start([&company, action = commands.at(command)] { action(company); });
    }

    /// Does what the user does when he is asked for a diskette: puts the one in the drive aside and inserts another.
    void insertDiskette(int number)
    {
        // Removes only the link, so the diskette's folder keeps its files and can be inserted
        // again later.
        QFile::remove(startFolder / "drive");
        QDir().mkpath(diskette(number));
        QFile::link(diskette(number), startFolder / "drive");
    }
    QString diskette(int number) const { return startFolder / ("diskette" + QString::number(number)); }

    void restoreFromDiskettes()
    {
        // Needs a set of three volumes already on the diskettes. It stops after the last volume is
        // asked for, and the caller answers what follows: the offer of a repair, or an error.
        insertDiskette(1);
        run("qobnov")
            .click("Disketa A:")
            .click("O K")
            .yes("Zaloha ze dne 15.03.2012 / 10:00:00. Obsahuje 3 disket. Obnovit data?");
        // The second volume is confirmed while diskette 1 is still in the drive, which brings the
        // question about diskette 2. The third is inserted in time, so no such question follows.
        user.ok("Založte disketu se souborem ZAL_1.CAB a stiskněte OK").ok("ZAL_2.CAB");
        insertDiskette(2);
        user.yes("Založte disketu č.2 se zálohou! Pokračovat?");
        insertDiskette(3);
        user.ok("ZAL_3.CAB");
    }
};

// A full round trip through the folder zal, with a refusal and a declined restore in between that
// must leave the books untouched.
TEST_F(Backup, ToAFolderAndBack)
{
    for (const int amount : {100, 200, 300})
        test::addInvoice(books, {.casfa = amount});
    const Afm partner = books.afm.append({.fcis = 7, .fna1 = "Novák"});
    // The table of events does not exist yet, so the events read at the end were written after
    // this point.
    ASSERT_FALSE(station.store.exists(books.folder, "AKCE"));
    run("quloz").click("O K").ok("Počet vytvořených souborů:          1").finish();
    EXPECT_THAT(filesIn(startFolder / "zal"), UnorderedElementsAre("ZAL_1.CAB", "ZAL.CFG"));
    EXPECT_EQ(books.dod.row().dzaldatd, QDate(2012, 3, 15));

    // Five days later, the date in the question and in the restored settings can only be that of
    // the backup, not of the restore.
    clock.time = clock.time.addDays(5);
    test::addInvoice(books, {.casfa = 400});
    books.afm.remove(partner);
    test::addBulk(books, 30'000);
    const QString changed = contentOf(books);
    {
        // The other workstation has the company open only within this block; its end lets the next
        // restore go ahead.
        test::Workstation second(*this);
        second.books.dod.open();
        // Refused before anything is asked, from a folder or from diskettes.
        run("qobnov").click("O K").ok("S firmou pracuje jiná stanice").finish();
        run("qobnov").click("Disketa A:").click("O K").ok("S firmou pracuje jiná stanice").finish();
    }
    run("qobnov").click("O K").no("Obnovit data?").finish();
    EXPECT_TRUE(contentOf(books) == changed);

    run("qobnov").click("O K").yes("Zaloha ze dne 15.03.2012 / 10:00:00. Obnovit data?");
    user.yes("Doporučuji provést opravu struktur, Provést ?").finish();
    EXPECT_EQ(books.faktury.count(), 3);
    EXPECT_TRUE(books.afm.find(Afm::Fcis == 7));
    EXPECT_EQ(books.dod.row().dzaldatd, QDate(2012, 3, 15));
    // The restored books get their events anew, and the accepted repair is the last of them.
    const auto events = books.use<Akce>("AKCE").rows();
    EXPECT_EQ(events.front().id, 1);
    EXPECT_EQ(events.back().popis, "Provedena oprava struktur");
    EXPECT_THAT(user.takeNotices(), Contains("Rozbaluji ZAL\\zal_1.cab"));
}

/// Two companies of one start folder, each backing up into the shared folder `zal`.
struct TwoCompanies : Backup {
    TwoCompanies()
    {
        // The members are built before this body runs, so the other company can be edited although
        // it is declared below.
        other.dod.edit([](Dod& settings) {
            settings.dna1 = "Kovo Brno";
            settings.dico = 87654321;
        });
    }
    // These are the descriptions the questions must show: name, IČO where one is given, and
    // folder.
    const QString mine = "Zkušební s.r.o., složka CIS";
    const QString theirs = "Kovo Brno, IČO 87654321, složka FIRMA2";
    Books other{zq, addFolder("FIRMA2")};
};

// Goes through the conflict in both directions. A refusal must leave the set and the books as they
// were, and a consent must really replace them.
TEST_F(TwoCompanies, TheSetOfOneIsNeitherReplacedNorRestoredByTheOtherUnlessTheUserSaysSo)
{
    run("quloz").click("O K").ok("souborů").finish();
    const QString saved = contentOf(books);
    test::addInvoice(other, {.casfa = 700});
    const QString others = contentOf(other);

    run("quloz", other).click("O K");
    // Enter alone must mean No, so that a user who hurries through the questions overwrites
    // nothing of another company.
    EXPECT_EQ(test::enterAnswers(user, "Nahradit ji"), "No");
    user.no("Ve složce je záloha jiné firmy: " + mine +
            " ze dne 15.03.2012 / 10:00:00.\nNahradit ji zálohou firmy: " + theirs + "?");
    user.ok("Záloha nebyla provedena !").finish();
    // A refused backup must not leave a date that claims there was one.
    EXPECT_EQ(other.dod.row().dzaldatd, QDate());

    run("qobnov", other).click("O K");
    EXPECT_EQ(test::enterAnswers(user, "jiné firmy"), "No");
    user.no("Záloha je z jiné firmy: " + mine + ".\nObnovením přepíšete data firmy: " + theirs + ".").finish();
    EXPECT_TRUE(contentOf(other) == others);
    // The added invoice makes the books differ from the set, so the equality below proves that the
    // set is still the first company's.
    test::addInvoice(books, {.casfa = 100});
    run("qobnov").click("O K").yes("Zaloha ze dne 15.03.2012").no("opravu struktur").finish();
    EXPECT_TRUE(contentOf(books) == saved);

    // The other way round: the user lets the other company's set replace this one's, and keeps his books.
    run("quloz", other).click("O K").yes("Nahradit ji zálohou firmy: " + theirs).ok("souborů").finish();
    EXPECT_EQ(other.dod.row().dzaldatd, QDate(2012, 3, 15));
    // The set now belongs to the other company, so the same command that passed without a warning
    // above must ask.
    run("qobnov")
        .click("O K")
        .no("Záloha je z jiné firmy: " + theirs + ".\nObnovením přepíšete data firmy: " + mine)
        .finish();
    EXPECT_TRUE(contentOf(books) == saved);
    run("qobnov").click("O K").yes("jiné firmy").yes("Zaloha ze dne").no("opravu struktur").finish();
    // The restore brings the whole settings record along, the company's name included.
    EXPECT_EQ(books.dod.row().dna1.trimmed(), "Kovo Brno");
}

// A descriptor without the lines that name its owner gives nothing to compare, so neither command
// may warn about another company.
TEST_F(TwoCompanies, ASetThatCannotTellWhoseItIsIsRestoredAndReplacedAsEver)
{
    run("quloz").click("O K").ok("souborů").finish();
    const QString descriptor = startFolder / "zal/ZAL.CFG";
    QString text = QString::fromUtf8(test::readFile(descriptor));
    text.remove(QRegularExpression("^zal_(cis|naz|ico) = .*\n",
                                   QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption));
    // Makes sure that the pattern really took the lines out; otherwise the rest would test an
    // ordinary descriptor.
    ASSERT_FALSE(text.contains("CIS"));
    formats::writeBytes(descriptor, text.toUtf8());

    run("qobnov", other).click("O K").no("Zaloha ze dne 15.03.2012 / 10:00:00. Obnovit data?").finish();
    run("quloz", other).click("O K").ok("souborů").finish();
}

// Both the name and the IČO change while the folder stays the same, and that must be enough to
// know the set as the company's own. The restore then brings back the name of the second backup,
// Kovo Jih.
TEST_F(Backup, ACompanyRenamedSinceItsBackupKeepsTakingItsOwnSetWithoutBeingWarned)
{
    const auto rename = [this](const QString& name, int ico) {
        books.dod.edit([&](Dod& settings) {
            settings.dna1 = name;
            settings.dico = ico;
        });
    };
    run("quloz").click("O K").ok("souborů").finish();
    rename("Kovo Jih", 12345678);
    run("quloz").click("O K").ok("souborů").finish();
    const QString saved = contentOf(books);
    rename("Kovo Sever", 87654321);
    run("qobnov").click("O K").yes("Zaloha ze dne 15.03.2012").no("opravu struktur").finish();
    EXPECT_TRUE(contentOf(books) == saved);
}

// Two Enters carry the form from the choice of target through O K, whether the target was left
// alone, changed with the arrows or picked as a folder with F4.
TEST_F(Backup, EnterLeadsFromTheChoiceOfTargetToOK)
{
    run("quloz").type("\n\n").ok("Počet vytvořených souborů:          1").finish();
    run("qobnov").press(Qt::Key_Down, 2).type("\n\n").no("Obnovit data?").finish();
    run("quloz").press(Qt::Key_F4).pick(startFolder / "PRAC").type("\n\n").ok("Počet vytvořených").finish();
    EXPECT_THAT(filesIn(startFolder / "PRAC"), Contains("ZAL_1.CAB"));
}

// Writes a set over three diskettes, restores it, then damages one volume and tries again.
TEST_F(Backup, ToDiskettesAndBack)
{
    // The drive is a link in the start folder that insertDiskette() points at one folder after
    // another.
    startFolder.write("obrix.cfg", "disketa_a = \"drive\"");
    // The amount matters: it has to fill exactly three volumes, the number that the answers here
    // and in restoreFromDiskettes() expect.
    test::addBulk(books, 3'000'000);
    run("quloz")
        .click("Disketa A:")
        .click("O K")
        .ok("souborů:          3")
        .ok("Založte disketu pro soubor ZAL_1.CAB a stiskněte OK");
    // The first request was confirmed with the drive still empty, so the program now asks whether
    // to go on; for the other two the diskette is in before the answer.
    insertDiskette(1);
    user.yes("Není založena disketa! Vložte disketu! Pokračovat?");
    for (const int number : {2, 3}) {
        insertDiskette(number);
        user.ok(QString("ZAL_%1.CAB").arg(number));
    }
    user.finish();
    EXPECT_THAT(filesIn(diskette(1)), UnorderedElementsAre("ZAL_1.CAB", "ZAL.CFG"));
    EXPECT_THAT(filesIn(diskette(3)), ElementsAre("ZAL_3.CAB"));
    for (const int number : {1, 2, 3})
        EXPECT_LE(QFileInfo(diskette(number) + '/' + volumeName(number)).size(), disketteVolumeSize) << number;
    // The listing starts from the first volume and must reach the third, which shows that the
    // volumes are chained into one cabinet.
    EXPECT_THAT(test::runProgram("cabextract", {"-t", startFolder / "zal/ZAL_1.CAB"}).toStdString(),
                AllOf(HasSubstr("ZAL_3.CAB"), HasSubstr("All done, no errors")));

    const QString saved = contentOf(books);
    // Emptying a table makes the books differ from the snapshot, so the restore has something to
    // bring back.
    books.use<Akce>("AKCE").zap();
    restoreFromDiskettes();
    user.no("opravu struktur").finish();
    EXPECT_TRUE(contentOf(books) == saved);

    test::addInvoice(books, {.casfa = 100});
    const QString changed = contentOf(books);
    const QString second = diskette(2) + "/ZAL_2.CAB";
    // Seven bytes are overwritten by seven others, so the volume keeps its size and only its
    // content betrays the damage.
    formats::writeBytes(second, test::readFile(second).replace(500'000, 7, "scratch"));
    restoreFromDiskettes();
    user.ok("ZAL_2.CAB: je poškozený").finish();
    // The first volume was sound, yet nothing of the set may have reached the books: damage in a
    // later volume has to be found before they are replaced.
    EXPECT_TRUE(contentOf(books) == changed);
    test::runProgram("cabextract", {"-t", startFolder / "zal/ZAL_1.CAB"});
}

// Tries a cancelled form, a missing diskette and a folder that cannot be made. None of them may
// leave a backup date.
TEST_F(Backup, IsNotRecordedUnlessItWasStored)
{
    run("quloz").click("K O N E C").ok("Záloha nebyla provedena !").finish();
    run("quloz").click("Disketa B:").click("O K").ok("souborů").ok("ZAL_1.CAB").no("Není založena disketa!");
    user.ok("Záloha nebyla uložena na diskety! Zopakujte zálohování!").finish();
    // The target lies below an ordinary file, so its folder cannot be created.
    configure([&](Dod& settings) { settings.dzaldata = startFolder.write("file", "") + "/zal"; });
    run("quloz").click("O K").ok("Chyba při komprimaci - záloha nebyla vytvořena !").finish();
    EXPECT_EQ(books.dod.row().dzaldatd, QDate());

    run("qobnov").closeWindow().ok("Data ze zálohy nebyla obnovena !").finish();
    // No attempt above left a descriptor in the target, so there is nothing to restore from.
    run("qobnov").click("O K").ok("Nenašel jsem definiční soubor zálohy.").finish();
}

TEST_F(Backup, ThePickerChoosesTheFolderAndKeepsItWhenCancelled)
{
    const test::TempFolder other;
    // Picking a folder also moves the target away from the diskette chosen just before, and the
    // empty pick stands for a cancelled picker.
    run("quloz").click("Disketa A:").click("...").pick(other.path()).doubleClick("Cesta se zálohou").pick("");
    EXPECT_EQ(user.value("Cesta se zálohou"), other.path());
    user.click("O K").ok("souborů").finish();
    EXPECT_THAT(filesIn(other.path()), Contains("ZAL_1.CAB"));
}

TEST_F(Backup, ThePackingWindowShowsTheStepAndStays)
{
    fm_zalp window(zq);
    // 300 of 300 done has to read as 100,0%, and the volume appears without its folder.
    window.progress()({"/zal/ZAL_12.CAB", "obrix.db", 300, 300});
    EXPECT_THAT(test::textsIn(window), IsSupersetOf({"obrix.db", "ZAL_12.CAB", "100,0%"}));
    if (const QString stem = test::shotPath(1, "fm_zalp"); !stem.isEmpty())
        window.grab().save(stem + ".png");
    // The user cannot close the window while the packing runs.
    EXPECT_FALSE(window.close());
}

TEST_F(Backup, KeysTypedWhilePackingReachNoOtherWindow)
{
    QLineEdit behind;
    behind.show();
    {
        fm_zalp window(zq);
        // The keys go to the window behind, once before and once after a progress step, and both
        // must be lost rather than kept until the packing window is gone.
        QTest::keyClick(behind.windowHandle(), Qt::Key_A);
        window.progress()({"/zal/ZAL_1.CAB", "obrix.db", 100, 300});
        QTest::keyClick(behind.windowHandle(), Qt::Key_Return);
    }
    // With the packing window gone, typing works again, so this key is the only one that arrives.
    QTest::keyClick(behind.windowHandle(), Qt::Key_C);
    EXPECT_EQ(behind.text(), "c");
}

// Four backups succeed and leave three files: the two without a name get separate ones, and the
// two with the same name share one.
TEST_F(Backup, QuickOnesAccumulateUnlessOthersAreRegistered)
{
    station.store.create(station.commonFolder(), "PRIHLASENI", Prihlaseni::structure().fields());
    Table<Prihlaseni> registry = books.use<Prihlaseni>("PRIHLASENI");
    // The registry holds this station itself and a blank row, and neither counts as another user.
    registry.append({.stanice = station.name});
    registry.append({});
    run("zaloha_aut").finish();
    run("zaloha_aut").finish();
    for (int time = 0; time < 2; ++time)
        user.start([&] { EXPECT_TRUE(zaloha_aut(books, " obrix_zal ")); }).finish();
    registry.append({.stanice = "PC2 # eva"});
    // A real second station stops the backup, so the list of files below does not grow.
    run("zaloha_aut").ok("Jsou přihlášení další uživatelé:\n\nPC2 # eva").finish();

    // In 20120315_1000_1_1.cab the first 1 is the number that sets it apart within the minute and
    // the last belongs to the volume. The blanks around obrix_zal are trimmed.
    EXPECT_THAT(filesIn(startFolder / "ZALOHA_AUT"),
                UnorderedElementsAre("20120315_1000_1.cab", "20120315_1000_1_1.cab", "obrix_zal_1.cab"));
    test::runProgram("cabextract", {"-t", startFolder / "ZALOHA_AUT/20120315_1000_1.cab"});
}

// Another copy of the program at this station ends its quick backup of the same minute while this one packs, and the
// packing goes on into the next minute.
TEST_F(Backup, AQuickBackupLeavesTheArchiveOfTheSameMinuteThatAnotherCopyMadeMeanwhile)
{
    const QString other = startFolder / "ZALOHA_AUT/20120315_1000_1.cab";
    QStringList shown;
    const QString archive = writeQuickBackup(station, books.folder, {}, [&](const formats::PackStep& step) {
        shown << QFileInfo(step.volume).fileName();
        // The first progress step comes after the free name was chosen, so the file written here
        // takes exactly that name and the finished archive has to move on to the next number.
        if (!QFileInfo::exists(other))
            formats::writeBytes(other, "druhá kopie");
        // The name must still say 10:00, because the start time is read once, before the packing.
        clock.time = QDateTime(QDate(2012, 3, 15), QTime(10, 1));
    });
    EXPECT_EQ(QFileInfo(archive).fileName(), "20120315_1000_1_1.cab");
    // The progress shows the name that was free when the packing began.
    EXPECT_THAT(shown, AllOf(Not(IsEmpty()), Each(Eq("20120315_1000_1.cab"))));
    EXPECT_EQ(test::readFile(other), "druhá kopie");
    EXPECT_THAT(filesIn(startFolder / "ZALOHA_AUT"),
                UnorderedElementsAre("20120315_1000_1.cab", "20120315_1000_1_1.cab"));
    test::runProgram("cabextract", {"-t", archive});
}

TEST_F(Backup, AZipArchiveHoldsTheChosenKindsButNoKey)
{
    // Sealing a secret gives the folder a key, which the listing of the archive below must not
    // contain.
    formats::sealSecret(books.folder, "secret");
    const QString note = startFolder.write("CIS/note.txt", QByteArray(1001, 'x'));
    const QString saved = contentOf(books);
    zip_zaloha zip(zq, "CIS", "data.zip");
    zip.pridej_typ("*.TXT");
    zip.pridej_typ("*.none");
    // The pattern that matches no file is not kept, and *.TXT finds note.txt in spite of the case.
    EXPECT_EQ(zip.pole_hvezd().size(), 1);
    // The 1001 bytes of the note, one more than a full thousand, count as 2.
    EXPECT_EQ(zip.pocet_kb(), 2);
    zip.pridej_typ("*");
    user.start([&] { EXPECT_TRUE(zip.vytvor_zalohu()); }).finish();
    // The note matches both *.TXT and *, yet it is in the archive once.
    EXPECT_EQ(test::runProgram("unzip", {"-Z1", startFolder / "data.zip"}), "note.txt\nobrix.db\n");

    test::addInvoice(books, {.casfa = 100});
    QFile::remove(note);
    // One byte is no valid table, so this backup must fail. The restore below still finds the
    // earlier archive, which the failed attempt must not have spoiled.
    const QString damagedTable = startFolder.write("CIS/cut.dbf", "x");
    user.start([&] { EXPECT_FALSE(zip.vytvor_zalohu()); });
    user.ok("Záloha dat nebude provedena.").ok("Chyba při komprimaci").finish();
    QFile::remove(damagedTable);

    user.start([&] { EXPECT_TRUE(zip.obnov_ze_zalohy()); }).finish();
    EXPECT_TRUE(contentOf(books) == saved);
    // Only data files come back, as from a backup set: the archive may come from anywhere.
    EXPECT_FALSE(QFile::exists(note));
}

} // namespace
} // namespace obrix::admin
