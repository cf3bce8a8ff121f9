/*
 * Tests the partner register through its picker, card and note box, and through the merge of a
 * table from elsewhere. Three partners are stored before each test, and a picker run leaves its
 * choice in a member that is read once the form has finished. Merge tests write ADRESY.DBF or an
 * application, enter its path in the company record, run the command and answer its boxes. Several
 * tests change the same data from a second workstation while a form is open.
 */
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "framework/ui/control.h"
#include "masterdata/commands.h"
#include "masterdata/forms/offset_texts.h"
#include "masterdata/forms/partner_forms.h"
#include "masterdata/forms/pickers.h"
#include "masterdata/rules/partner_merge.h"
#include "masterdata/rules/partners.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace obrix::masterdata {
namespace {

class Partners : public test::FormTest {
public:
    void SetUp() override
    {
        // By name the partners run 3, 2, 1, by number 1, 2, 3, so a test can tell from the order
        // which sorting is in force.
        books.afm.append({.fcis = 1, .fna1 = "Novostav", .fobe = "Brno", .ftel = "541"});
        books.afm.append({.fcis = 2, .fna1 = "Čermák", .fobe = "Kolín", .fico = 25596641});
        books.afm.append({.fcis = 3, .fna1 = "Beta", .fobe = "Nový Bor"});
    }

    // Each run overwrites picked. A picker left without a choice yields an empty Afm, so fcis 0
    // means that nobody was chosen and no earlier choice can linger.
    test::User& openPicker()
    {
        return user.start([this] { picked = hledafm(books).value_or(Afm{}); });
    }

    // The command takes no path itself; it reads dcafm of the company record, which therefore has
    // to be stored before the command starts.
    test::User& merge(const QString& path)
    {
        configure([&](Dod& dod) { dod.dcafm = path; });
        return user.run(addCommands, "pzatrid");
    }

    /// The sales program's table, with the partner number as text.
    QString writeSource(std::vector<std::vector<Value>> rows)
    {
        const Fields fields{{"FCIS", FieldType::Text, 12},  {"FNA1", FieldType::Text, 80},
                            {"FICO", FieldType::Text, 8},   {"FPOZN", FieldType::Memo, 4},
                            {"FPSC", FieldType::Number, 7}, {"SLEVA", FieldType::Number, 2}};
        // The memo field FPOZN brings a second file, ADRESY.FPT, which the test of the size limit
        // enlarges.
        formats::writeDbf(station.path("ADRESY.DBF"), Dataset(fields, std::move(rows)));
        return station.path("ADRESY.DBF");
    }

    Afm picked;
};

TEST_F(Partners, PickerSearchesNumbersNamesAndTowns)
{
    // "nov" matches Novostav by name and Beta by its town Nový Bor, and Beta comes first in name
    // order. "STAVbr" runs from the end of the name Novostav into the town Brno. A trailing letter
    // does not spoil the search by identification number.
    const std::pair<QString, qint64> cases[] = {{"25596641x", 2}, {"nov", 3}, {"STAVbr", 1}, {"nikdo", 0}, {"0", 1}};
    for (const auto& [typed, first] : cases) {
        openPicker().fill("Hledej / vlož:", typed).press(Qt::Key_Return).finish();
        EXPECT_EQ(picked.fcis, first) << typed.toStdString();
    }
}

TEST_F(Partners, LetterTabsFileNamesUnderTheirBaseLetter)
{
    // The partner is renamed while the tab C is listed. It must stay selected although its new
    // name no longer belongs under that letter.
    openPicker().click("C").click("oprav").enter("Admira").click("OK").click("vyber").finish();
    EXPECT_EQ(std::pair(picked.fcis, picked.fna1), std::pair(2LL, QString("Admira")));

    QString initials;
    for (const char* name : {"3M", "", "alfa", "Chmel", "Řehák", "Žák"})
        initials += initialOf({.fna1 = name});
    // A digit and an empty name both give a blank, and "Chmel" goes under C, not under a letter of
    // its own.
    EXPECT_EQ(initials, "  ACRZ");
}

TEST_F(Partners, LetterTabsAreReachedByTheKeys)
{
    // The list has the focus first, and the tabs stand before it. A letter presses its tab, "č" that of "C", and the
    // arrows step to the next one; each tab lists its partners and hands the focus back to the list. Typed letters
    // go to the tabs, "\b" stands for Shift+Tab and ">" for the right arrow. A star lists all partners again.
    const std::pair<QString, qint64> cases[] = {{"", 1}, {"\bč", 2}, {"\bb", 3}, {"\bb\b>", 2}, {"\bb\b*", 1}};
    // Traced for the fourth case: Shift+Tab reaches the tabs, "b" lists Beta and returns to the
    // list, Shift+Tab goes back to the tab B, and the arrow moves on to C, which lists Čermák,
    // number 2.
    for (const auto& [keys, first] : cases) {
        openPicker();
        for (const QChar key : keys) {
            if (key == u'\b')
                user.press(Qt::SHIFT | Qt::Key_Backtab);
            else if (key == u'>')
                user.press(Qt::Key_Right);
            else
                user.type(key);
        }
        user.press(Qt::Key_Return).finish();
        EXPECT_EQ(picked.fcis, first) << keys.toStdString();
    }
}

TEST_F(Partners, AClickOnAHeadSortsTheWholeRegisterFromTheSmallestEveryTime)
{
    openPicker();
    const test::GridUser grid(user);
    // The second click must keep the ascending order and not reverse it. Čermák between Beta and
    // Novostav also shows that Č is sorted as a Czech letter, not by its code.
    for (int click = 1; click <= 2; ++click) {
        grid.clickHead("Název partnera");
        EXPECT_THAT(grid.column("Název partnera"), testing::ElementsAre("Beta", "Čermák", "Novostav")) << click;
    }
    // What a search or a letter tab lists keeps the order it was found in, and the click says so.
    user.fill("Hledej / vlož:", "o");
    grid.clickHead("Číslo");
    EXPECT_EQ(user.shownNotice(), "Data nelze přetřídit ... ");
    user.readNotice();
    // An "o" occurs in Novostav, Kolín and Nový Bor, so all three rows are found, in name order.
    // Had the click sorted them, the numbers would run 1, 2, 3.
    EXPECT_THAT(grid.column("Číslo"), testing::ElementsAre("3", "2", "1"));
    // The star lists all partners by number again, but it is still a tab's list, so a sort by name
    // is refused too.
    user.press(Qt::SHIFT | Qt::Key_Backtab).type("*");
    grid.clickHead("Název partnera");
    EXPECT_EQ(user.shownNotice(), "Data nelze přetřídit ... ");
    user.readNotice();
    EXPECT_THAT(grid.column("Číslo"), testing::ElementsAre("1", "2", "3"));
    user.takeNotices();
    user.fill("Hledej / vlož:", "nikdo");
    grid.clickHead("Číslo");
    EXPECT_THAT(user.takeNotices(), testing::Contains("Tabulka neobsahuje záznamy ... "));
    user.press(Qt::Key_Escape).finish();
}

TEST_F(Partners, TheCardsCheckBoxesAreTickedByTheKeysOfTheirTips)
{
    openPicker().click("oprav");
    // Kept for comparison: Alt+P and Alt+F must tick the boxes without leaving a letter in this
    // field.
    const QString typed = user.value("DIČ");
    for (const char* box : {"Plátce DPH", "Fyzická osoba"})
        EXPECT_THAT(user.control(box).widget()->toolTip().toStdString(), testing::StartsWith("Alt+")) << box;
    user.press(Qt::ALT | Qt::Key_P).press(Qt::ALT | Qt::Key_F);
    EXPECT_EQ(user.value("DIČ"), typed);
    user.click("OK").click("vyber").finish();
    EXPECT_EQ(std::pair(picked.fdph, picked.ffyz), std::pair(true, true));
}

TEST_F(Partners, PickerInsertsOnlyValidNumbers)
{
    // With 9 in every stored partner, the 0 checked below must come from the new record and not
    // from a listed one.
    books.afm.all().edit([](Afm& partner) { partner.fico = 9; });
    // Neither 0 nor a number of eleven digits may lead to an offer to insert; the question
    // answered below is the one for 44.
    openPicker().fill("Hledej / vlož:", "0").fill("Hledej / vlož:", "10000000000");
    user.fill("Hledej / vlož:", "44").yes("Vložit partnera číslo         44").enter("Gama").click("OK").finish();
    EXPECT_EQ(std::tuple(picked.fcis, picked.fna1, picked.fico), std::tuple(44, "Gama", 0));
    // Three partners from the setup and Gama make four, so the two refused numbers left no record
    // behind.
    EXPECT_EQ(books.afm.all().count(), 4);
}

TEST_F(Partners, NoteAndOffsetTextsAreKeptOnlyWhenConfirmed)
{
    user.start([&] { pafmpozn(books, 1); }).type("Platí pozdě").click("Uložit").finish();
    user.start([&] { pafmpozn(books, 1); }).type("x").click("Zpět").finish();
    EXPECT_EQ(findPartner(books, 1).value().fpozn, "Platí pozdě");

    std::optional<OffsetTexts> texts;
    // Typing goes to the title, the first field. The text below was passed in and must come back
    // untouched.
    user.start([&] { texts = edit_zap(books, {.below = "Podpis"}); }).enter("Dohoda").click("ano").finish();
    EXPECT_EQ(std::pair(texts.value().title, texts.value().below), std::pair(QString("Dohoda"), QString("Podpis")));
    // Escape returns an empty optional, which replaces the texts of the confirmed run.
    user.start([&] { texts = edit_zap(books, {}); }).press(Qt::Key_Escape).finish();
    EXPECT_FALSE(texts);
}

TEST_F(Partners, ANoteLeftAsShownKeepsWhatAnotherStationNotedMeanwhile)
{
    test::Workstation second(*this);
    user.start([&] { pafmpozn(books, 1); });
    second.books.afm.where(Afm::Fcis == 1).edit([](Afm& partner) { partner.fpozn = "Platí pozdě"; });
    // Nothing was typed, so the box still holds the blank note it was opened with. Writing that
    // back would wipe out the text stored by the second station.
    user.click("Uložit").finish();
    EXPECT_EQ(findPartner(books, 1).value().fpozn, "Platí pozdě");
}

TEST_F(Partners, TheNoteOfAPartnerDeletedMeanwhileIsRefusedAndStaysInTheBox)
{
    user.start([&] { pafmpozn(books, 1); }).type("Platí pozdě");
    test::Workstation second(*this);
    second.books.afm.remove(findPartner(second.books, 1).value());
    user.click("Uložit").ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.");
    // The box has to stay open after the refusal, or the typed text would be lost.
    EXPECT_EQ(user.value("Poznámka"), "Platí pozdě");
    user.click("Zpět").finish();
    // The record is merely marked as deleted, so withDeleted is needed to see that the refused
    // note did not reach it.
    EXPECT_EQ(books.afm.where(Afm::Fcis == 1).withDeleted().first().value().fpozn, "");
}

TEST_F(Partners, MergeInsertsRestoresAndOverwritesSharedFields)
{
    // Partner 2 is left with a deleted record alone, which the merge has to restore. Partner 3
    // gets a live record beside the deleted one, and the merge must update the live one instead of
    // reviving a second number 3.
    books.afm.remove(findPartner(books, 2).value());
    books.afm.remove(findPartner(books, 3).value());
    books.afm.append({.fcis = 3, .fna1 = "Beta nová"});
    // A number with a leading blank still finds partner 2. The numbers "0" and "abc" name no
    // partner, and their records are passed by.
    writeSource({{"1", "", "1", "", 60200, 5},
                 {" 2", "Černý", "1", "", 0, 0},
                 {"3", "Beta 2", "", "", 0, 0},
                 {"9", QString(80, u'x'), "", "", 0, 0},
                 {"0", "Nikdo", "", "", 0, 0},
                 {"abc", "Nikdo", "", "", 0, 0}});
    merge("adresy").yes("Přejete si zatřídit").ok("Zatřídění bylo provedeno !").finish();

    QStringList merged;
    for (const Afm& row : books.afm.all().orderBy(Afm::Fcis).rows())
        merged << QString("%1|%2|%3|%4|%5").arg(row.fcis).arg(row.fna1, row.ftel).arg(row.fico).arg(row.fpsc);
    // Partner 1 takes the blank name and the FPSC of the table but keeps its phone, for which the
    // table has no column. Identification numbers stay as they were, because FICO is text in this
    // table and a number in the register. The name of 80 characters is cut to 70.
    EXPECT_EQ(merged, QStringList({"1||541|0|60200", "2|Černý||25596641|0", "3|Beta 2||0|0",
                                   "9|" + QString(70, u'x') + "||0|0"}));
}

TEST_F(Partners, MergeReadsAnUnmarkedTableAsCodePage852)
{
    const QString text = formats::decode(formats::encode(u"Žluťoučký", formats::CodePage::Dos852));
    const QString file = writeSource({{"1", text, "", text, 0, 0}});
    // This byte of a DBF header names the code page, and 0 states none. The merge must then assume
    // 852 for the name in the table and for the note in the memo file alike.
    constexpr int codePageMark = 29;
    QByteArray bytes = formats::readBytes(file);
    bytes[codePageMark] = 0;
    formats::writeBytes(file, bytes);

    merge("ADRESY.DBF").yes("Přejete").ok("provedeno").finish();
    const Afm partner = findPartner(books, 1).value();
    EXPECT_EQ(partner.fna1 + ' ' + partner.fpozn, "Žluťoučký Žluťoučký");
}

TEST_F(Partners, FailedMergeChangesNothing)
{
    // Compared once at the end, so it covers each refusal in this test.
    const auto before = books.afm.rows();
    merge("").ok("Není zadaná cesta").finish();
    merge("zatrid.app").ok("Nenašel jsem aplikaci zatrid.app").finish();

    // A value that the register cannot hold is refused with its record before anything is asked.
    const QString file = writeSource({{"1", "Jiný", "", "", 0, 0}, {"2", "Dlouhé PSČ", "", "", 1234567, 0}});
    // Record 1 is valid and would rename partner 1. The unchanged register therefore shows that
    // the whole table is checked before the first record is stored.
    merge("ADRESY.DBF").ok("ADRESY.DBF: věta 2: pole FPSC").finish();
    // 2^32 + 12345678, which a narrowing would take for an identification number that fits.
    formats::writeDbf(file, Dataset({{"FCIS", FieldType::Number, 10}, {"FICO", FieldType::Number, 12}},
                                    {{Value(qint64(1)), Value(qint64(4'307'312'974))}}));
    merge("ADRESY.DBF").ok("věta 1: pole FICO").finish();
    // Days due would be rounded.
    formats::writeDbf(file, Dataset({{"FCIS", FieldType::Number, 10}, {"FSPL", FieldType::Number, 5, 1}},
                                    {{Value(qint64(3)), Value(Decimal(14))}, {Value(qint64(1)), Value(12.5_d)}}));
    // A column with a decimal place is not refused as such: 14 in record 1 passes, and the message
    // names record 2 with its 12.5.
    merge("ADRESY.DBF").ok("věta 2: pole FSPL").finish();
    // A partner number that the register cannot hold is no blank to pass by: that partner would go missing. Nor is
    // one read short at a stray character, which would overwrite another partner.
    for (const char* stated : {"-5", "12345678901", "1a", "3.5", "2 4"}) {
        // Read up to the stray character, "1a", "3.5" and "2 4" would become 1, 3 and 2, the
        // numbers of partners that exist here.
        writeSource({{"1", "Jiný", "", "", 0, 0}, {stated, "Mimo", "", "", 0, 0}});
        merge("ADRESY.DBF").ok(QString("ADRESY.DBF: věta 2: pole FCIS má nepřípustnou hodnotu ") + stated).finish();
    }
    // Cut to a whole number, 0.5 would become 0 and be passed by as a blank instead of being
    // refused.
    formats::writeDbf(file, Dataset({{"FCIS", FieldType::Number, 10, 1}}, {{Value(0.5_d)}}));
    merge("ADRESY.DBF").ok("věta 1: pole FCIS má nepřípustnou hodnotu").finish();
    // A table whose end is missing must be refused as a whole, not merged as far as it goes.
    formats::writeBytes(file, formats::readBytes(file).chopped(20));
    merge("ADRESY.DBF").ok("ADRESY.DBF").finish();
    EXPECT_EQ(books.afm.rows(), before);
}

TEST_F(Partners, MergeRefusesATableTooLargeToHoldUnread)
{
    // A table whose header counts records to fill 300 MB, laid out sparse, so that it takes no room on the disk.
    const QString file = writeSource({{"1", "Jiný", "", "", 0, 0}});
    constexpr qint64 huge = qint64(300) << 20;
    QByteArray bytes = formats::readBytes(file);
    // Both sizes are stored low byte first. The casts to uchar matter where char is signed: a byte
    // above 127 would turn negative and spoil the sum.
    const int headerSize = uchar(bytes[8]) | uchar(bytes[9]) << 8, recordSize = uchar(bytes[10]) | uchar(bytes[11])
                                                                                                       << 8;
    const quint32 records = quint32((huge - headerSize) / recordSize);
    // The record count takes four bytes from offset 4, the lowest first.
    for (int at = 0; at < 4; ++at)
        bytes[4 + at] = char(records >> (8 * at));
    formats::writeBytes(file, bytes);
    QFile table(file);
    // The length must agree with the header, plus one byte for the end mark, so that the size
    // alone is left as a ground for refusal.
    ASSERT_TRUE(table.resize(headerSize + qint64(records) * recordSize + 1));

    const auto before = books.afm.rows();
    merge("ADRESY.DBF").ok("Soubor " + file + ": je větší než 256 MB.").finish();
    EXPECT_EQ(books.afm.rows(), before);

    // The memo file counts too.
    writeSource({{"1", "Jiný", "", "", 0, 0}});
    // The table itself is small again here, so the refusal can come from the memo file alone.
    QFile memos(station.path("ADRESY.FPT"));
    ASSERT_TRUE(memos.exists() && memos.resize(huge));
    merge("ADRESY.DBF").ok("je větší než 256 MB.").finish();
    EXPECT_EQ(books.afm.rows(), before);
}

TEST_F(Partners, OnlyAnApplicationOfTheStartOrCompanyFolderRunsAndOnlyOnceTheStationAgreed)
{
    const test::TempFolder outside;
    const auto writeApplication = [&](const QString& path) {
        // Each script appends its own name to ran.txt in the folder it runs in. The file later
        // tells which applications ran, in what order, and that they ran in the start folder.
        formats::writeBytes(path, "#!/bin/sh\necho " + QFileInfo(path).fileName().toUtf8() + " >> ran.txt\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    for (const QString& path :
         {startFolder / "zatrid.app", startFolder / "CIS/firma.APP", startFolder / "x.sh", outside / "cizi.app"})
        writeApplication(path);
    // A folder with an application's ending, so that the path below contains ".app" but leads to
    // x.sh.
    QDir(startFolder.path()).mkdir("q.app");
    QFile::link(outside / "cizi.app", startFolder / "odkaz.app");

    // Read as a table, which it is not.
    merge("q.app/../x.sh").ok("x.sh").finish();
    // Three ways to be refused: a path with ".." even though it ends at a permitted application, a
    // file in a foreign folder, and a link that stands in the start folder but points out of it.
    for (const QString& path : {QString("CIS/../zatrid.app"), outside / "cizi.app", QString("odkaz.app")})
        merge(path).ok("Aplikaci " + path + " pro zatřídění adresáře nelze spustit").finish();

    const QString question = "Spustit aplikaci " + startFolder / "zatrid.app" + " pro zatřídění adresáře ?";
    merge("zatrid.app");
    const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // With No as the default, an Enter pressed without reading does not start the application.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    user.no(question).finish();
    EXPECT_FALSE(QFile::exists(startFolder / "ran.txt"));
    merge("zatrid.app").yes(question).finish();
    // No question is expected this time, since the station has already agreed to this application.
    merge("zatrid.app").finish();
    // The agreement holds for one application, so another one asks again. An ending in capitals
    // counts as well.
    merge("CIS/firma.APP").yes("Spustit aplikaci " + startFolder / "CIS/firma.APP").finish();
    EXPECT_EQ(test::readFile(startFolder / "ran.txt"), "zatrid.app\nzatrid.app\nfirma.APP\n");

    // Another station asks for itself.
    Station other(clock, station.interaction, "JINA", startFolder.path());
    EXPECT_FALSE(isConfirmedApplication(other, startFolder / "zatrid.app"));
    EXPECT_TRUE(isConfirmedApplication(station, startFolder / "zatrid.app"));
}

TEST_F(Partners, PickerChoosesNoPartnerThatAnotherStationDeletedMeanwhile)
{
    openPicker().fill("Hledej / vlož:", "nov");
    // Partner 3 is the current row of the open list, with partner 1 below it. The choice must come
    // out empty and not slip to that next row.
    books.afm.remove(findPartner(books, 3).value());
    user.press(Qt::Key_Return).finish();
    EXPECT_EQ(picked.fcis, 0);

    // Chosen by the button, which the list leaves first; its next row was not chosen.
    openPicker().fill("Hledej / vlož:", "2").click("X").press(Qt::Key_Down);
    books.afm.remove(findPartner(books, 2).value());
    user.click("vyber").finish();
    EXPECT_EQ(picked.fcis, 0);

    openPicker().fill("Hledej / vlož:", "nov");
    // The list was read before this change, so the new phone number in picked shows that the
    // partner is read again when chosen.
    books.afm.all().edit([](Afm& partner) { partner.ftel = "777"; });
    user.press(Qt::Key_Return).finish();
    EXPECT_EQ(std::pair(picked.fcis, picked.ftel), std::pair(1LL, QString("777")));
}

} // namespace
} // namespace obrix::masterdata
