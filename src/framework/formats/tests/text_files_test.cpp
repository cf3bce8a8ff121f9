/*
 * Checks the text side of the formats: code pages, the replacing of files, INI files, saved
 * variable sets and sealed secrets. The tests share no state; those that need files make a
 * temporary folder of their own. Most go there and back, writing a value and reading it again, and
 * then try damaged or foreign input, which has to be refused or read as empty without changing
 * anything.
 */
#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "framework/formats/ini_file.h"
#include "framework/formats/secrets.h"
#include "framework/formats/variable_set.h"
#include "framework/values/errors.h"
#include "support/core/files.h"
#include "support/core/printers.h"

#include <gmock/gmock.h>

namespace obrix::formats {
namespace {

using namespace testing;

TEST(CodePage, GivesEveryByteBack)
{
    // Windows-1250 leaves some bytes, such as 0x81, without a character. They have to survive too,
    // or reading a file and writing it back would lose data.
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    for (const auto page : {CodePage::Windows1250, CodePage::Dos852, CodePage::Kamenicky, CodePage::Iso8859_2})
        EXPECT_EQ(encode(decode(all, page), page), all);
}

TEST(CodePage, ConvertsCzechLetters)
{
    // Code page 1250 has no ñ, which falls back to its plain letter, and nothing near 中, which
    // becomes a question mark.
    EXPECT_EQ(encode(u"Řůž€ñ中"), "\xD8\xF9\x9E\x80n?");
    // A letter that is no letter with an accent, and the minus sign, take their plain form.
    EXPECT_EQ(encode(u"Ørsted −5 Æ"), "Orsted -5 ?");
    EXPECT_EQ(encode(u"Ørsted −5", CodePage::Dos852), "Orsted -5");
    EXPECT_EQ(encode(u"řč", CodePage::Dos852), "\xFD\x9F");
    // The same two letters have other bytes in each DOS page. Byte A9 is ř here and Š in ISO
    // 8859-2 below, so a wrong page gives wrong letters and no error.
    EXPECT_EQ(encode(u"řč", CodePage::Kamenicky), "\xA9\x87");
    EXPECT_EQ(encode(u"ŠťŽ", CodePage::Iso8859_2), "\xA9\xBB\xAE");
    // The bytes are written in page 852 and decoded as 1250 on purpose; latwin then puts the
    // garbled letters right. Only Ź loses its accent on the way.
    EXPECT_EQ(latwin(decode(encode(u"PŘÍLIŠ žluťoučký É Ź", CodePage::Dos852))), "PŘÍLIŠ žluťoučký É Z");
    // The Czech accents go, but the ü of Müller stays.
    EXPECT_EQ(winnic("Příliš ŽLUŤOUČKÝ Müller"), "Prilis ZLUTOUCKY Müller");
    // E8 would open a sequence of three bytes in UTF-8, but the text ends there, so it is read in
    // code page 1250.
    EXPECT_EQ(decodeUtf8Or1250("K\xE8"), "Kč");
    EXPECT_EQ(decodeUtf8Or1250("\xEF\xBB\xBFKč"), "Kč");
    EXPECT_EQ(decodeUtf8Or1250("Růžena"), "Růžena");
    // Letters of code page 1250 whose bytes happen to be valid UTF-8, where they would read as Arabic marks.
    EXPECT_EQ(decodeUtf8Or1250(encode(u"RŮŽENA")), "RŮŽENA");
}

// Text in UTF-8 with no letter of code page 1250 is still UTF-8; text in code page 1250 whose bytes happen to be valid
// UTF-8 is not.
TEST(CodePage, TellsUtf8FromCodePage1250ThatFormsIt)
{
    // In code page 1250, Ů and Ž are D9 8E, which is also valid UTF-8 for U+064E. Ě and Š are CC
    // 8A, which is U+030A, the same ring that the case of Růžena above writes over its u. Valid
    // bytes, or the mark by itself, therefore do not settle the question.
    const std::pair<QByteArray, bool> cases[] = {
        {QString("plocha 50 m²").toUtf8(), true},
        {QString("cena 100 £").toUtf8(), true},
        {QString("Strana → 2").toUtf8(), true},
        {QString("hotovo ✓").toUtf8(), true},
        {QString("Ru\u030Az\u030Cena").toUtf8(), true}, // ů and ž written as letters and accents
        {encode(u"RŮŽENA"), false},
        {encode(u"KNÍŽKA ÚŽINA"), false},
        {encode(u"VĚŠET"), false},
    };
    for (const auto& [bytes, utf8] : cases) {
        // meantAsUtf8 gets the text already decoded as UTF-8. The next check makes sure that the
        // decoder follows its verdict.
        EXPECT_EQ(meantAsUtf8(QString::fromUtf8(bytes)), utf8) << bytes.toStdString();
        EXPECT_EQ(decodeUtf8Or1250(bytes), utf8 ? QString::fromUtf8(bytes) : decode(bytes)) << bytes.toStdString();
    }
}

TEST(NewFile, LeavesTheOldFileUntilItIsCommitted)
{
    const test::TempFolder folder;
    const QString path = folder.write("a.txt", "old");
    // The temporary object dies at the end of this statement without a commit, so its content must
    // vanish, and the listing below must show no leftover beside a.txt.
    NewFile(path).write("abandoned");
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files), ElementsAre("a.txt"));

    writeBytes(path, "new");
    copyFile(path, folder / "b.txt");
    EXPECT_EQ(readBytes(folder / "b.txt"), "new");
    EXPECT_THROW(writeBytes(folder / "missing/a.txt", "x"), FileError);
}

// The error form and the error log tell the reason in Czech, never in the system's English.
TEST(NewFile, TellsWhyInCzech)
{
    const test::TempFolder folder;
    const QString plain = folder.write("a.txt", "x");
    // 300 characters are more than the 255 that common file systems allow in one name.
    const QString tooLong = folder / QString(300, 'n');
    const std::vector<std::pair<QString, QString>> cases = {
        {folder / "missing/a.txt", "Soubor neexistuje"},
        {plain + "/a.txt", "Neplatná cesta nebo název souboru"},
        {tooLong, "Neplatná cesta nebo název souboru"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            writeBytes(path, "x");
            // Reached only when the write succeeds, as it otherwise leaves by the exception.
            ADD_FAILURE() << path.toStdString();
        } catch (const FileError& error) {
            EXPECT_EQ(error.text(), "Soubor " + path + ": nelze zapsat (" + reason + ").");
        }
    }
}

// Files that an editor saved with other line ends or in UTF-8, with its mark or without, read alike, and setting one
// value keeps the others.
TEST(IniFile, ReadsEveryLineEndAndUtf8)
{
    const test::TempFolder folder;
    const QString name = "Účetní s.r.o.";
    const QByteArray firm = encode(name);
    // In turn: CR LF, CR alone with no end on the last line, LF with an empty line and trailing
    // spaces, UTF-8 with its mark, and UTF-8 without it. The first three hold the name in code
    // page 1250.
    for (const QByteArray& bytes :
         {"[Obrix]\r\nFirma=" + firm + "\r\n[Cesty]\r\nData=C:\\data\r\n",
          "[Obrix]\rFirma=" + firm + "\r[Cesty]\rData=C:\\data",
          "[Obrix]\nFirma=" + firm + "\n\n[Cesty]\nData=C:\\data  \n",
          "\xEF\xBB\xBF[Obrix]\r\nFirma=" + name.toUtf8() + "\r\n[Cesty]\r\nData=C:\\data\r\n",
          "[Obrix]\nFirma=" + name.toUtf8() + "\n[Cesty]\nData=C:\\data\n"}) {
        const QString path = folder.write("OBRIX.INI", bytes);
        // The section and key are asked for in other capitals than the file has.
        EXPECT_EQ(readIni(path, "obrix", "FIRMA"), name) << bytes.toStdString();
        // The section exists and the key does not, so the line has to be added without disturbing
        // Data beside it.
        writeIni(path, "Cesty", "Zaloha", "D:\\zal");
        EXPECT_EQ(readIni(path, "Obrix", "Firma"), name) << bytes.toStdString();
        EXPECT_EQ(readIni(path, "Cesty", "Data"), "C:\\data") << bytes.toStdString();
        EXPECT_EQ(readIni(path, "Cesty", "Zaloha"), "D:\\zal") << bytes.toStdString();
        EXPECT_EQ(readBytes(path).startsWith("\xEF\xBB\xBF"), bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(readBytes(path).contains(name.toUtf8()), bytes.contains(name.toUtf8())) << "written in its own code";
    }
    // Behind the mark, text that is not UTF-8 is read in code page 1250 and written back as it was.
    const QString path = folder.write("OBRIX.INI", "\xEF\xBB\xBF[Obrix]\r\nFirma=" + firm + "\r\n");
    // Here even the section is missing; it is added at the end with the file's own CR LF.
    writeIni(path, "Cesty", "Data", "C:\\data");
    EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF[Obrix]\r\nFirma=" + firm + "\r\n[Cesty]\r\nData=C:\\data\r\n");
}

struct Settings {
    QString text = "default";
    int copies = 1;
    Decimal rate;
    bool flag = false;
    QDate date;
    QDateTime time;
    Period period;
    std::optional<int> optional;

    // The list refers to the fields of this object and must not outlive it. FLAG is in capitals
    // because names in a set are matched without regard to case.
    Variables variables()
    {
        return {{"text", text}, {"copies", copies}, {"rate", rate},     {"FLAG", flag},
                {"date", date}, {"time", time},     {"period", period}, {"optional", optional}};
    }
    bool operator==(const Settings&) const = default;
};

TEST(VariableSet, KeepsEveryType)
{
    const test::TempFolder folder;
    const QDate day(2012, 3, 15);
    // Each object is taken as a copy, since variables() needs one that is not const. The second
    // has a backslash before an n, which must not come back as a line end, and an optional 0,
    // which must not come back as unset.
    for (Settings saved :
         {Settings{},
          Settings{" C:\\nový = \"a\"\r\n", -2, 25.125_d, true, day, {day, {10, 4, 0, 500}}, {2012, 13}, 0}}) {
        saveVariables(folder / "a.cfg", saved.variables());
        // Starts from another text, count, flag and date, so a restore that skipped one of them
        // would show.
        Settings restored{"other", 7, 1, !saved.flag, day.addDays(1)};
        EXPECT_TRUE(restoreVariables(folder / "a.cfg", restored.variables()));
        EXPECT_EQ(restored, saved);
    }
    EXPECT_FALSE(restoreVariables(folder / "missing.cfg", {}));
}

TEST(VariableSet, TakesOnlyDeclaredNames)
{
    Settings settings;
    restoreVariablesFromText(u"# by hand\r\n COPIES=3\r\npr_vse = true\r\n", "a.cfg", settings.variables());
    EXPECT_EQ(settings, (Settings{.copies = 3}));
}

TEST(VariableSet, ADamagedSetChangesNothing)
{
    // Three kinds of damage: lines that do not parse (an open quote, no value, no name), a day
    // that does not exist, and sound literals of the wrong type for flag and rate. The good line
    // for copies comes first, so a restore that set values while reading would leave 3 behind.
    for (const QString damage : {"text = \"cut", "flag", "flag = 1", "date = 2012-02-30", "= 5", "rate = \"1\""}) {
        Settings settings;
        EXPECT_THAT([&] { restoreVariablesFromText(QString("copies = 3\n" + damage), "a.cfg", settings.variables()); },
                    ThrowsMessage<FileError>(HasSubstr("a.cfg")))
            << damage.toStdString();
        EXPECT_EQ(settings, Settings{});
    }
}

TEST(Secrets, OpenOnlyUnchangedAndWithTheirKey)
{
    const test::TempFolder folder, other;
    QString sealed = sealSecret(folder.path(), "heslo ž");
    // Sealing the same text twice gives different results, so equal secrets cannot be told by
    // comparing them.
    EXPECT_NE(sealSecret(folder.path(), "heslo ž"), sealed);
    EXPECT_EQ(openSecret(folder.path(), sealed), "heslo ž");

    EXPECT_EQ(openSecret(other.path(), sealed), "");
    // The failed opening must not leave a key or any other file in the folder.
    EXPECT_TRUE(QDir(other.path()).isEmpty());
    // The second try covers a folder that has sealed something itself, not only an empty one.
    sealSecret(other.path(), "x");
    EXPECT_EQ(openSecret(other.path(), sealed), "");

    // Picks B when the character is already A, so the text really changes whatever stood there.
    sealed[40] = sealed[40] == u'A' ? u'B' : u'A';
    EXPECT_EQ(openSecret(folder.path(), sealed), "");
    EXPECT_EQ(openSecret(folder.path(), "plain"), "");
    EXPECT_EQ(md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

} // namespace
} // namespace obrix::formats
