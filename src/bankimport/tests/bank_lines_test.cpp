// Lines as the banks write them, built from each format's layout: every way a bank pads, signs and ends its numbers and
// lines reads the same figures, and only a line that cannot be read is refused, with its file and line.
#include "bankimport/rules/readers/readers.h"
#include "bankimport/rules/staging.h"
#include "framework/formats/code_page.h"
#include "framework/values/errors.h"

#include <gtest/gtest.h>

namespace obrix::bankimport {
namespace {

/// A line of `length` blanks with the texts at their 1-based positions.
QByteArray record(int length, const std::vector<std::pair<int, QByteArray>>& fields)
{
    // Columns count from 1, as bank layouts do, and a text overwrites just as many blanks as it is
    // long, so the line keeps its length while the text ends inside it. For example, {4,
    // "0000001000000005"} fills columns 4 to 19, and the next field can start at 20.
    QByteArray line(length, ' ');
    for (const auto& [from, text] : fields)
        line.replace(from - 1, text.size(), text);
    return line;
}

// The bank setting for the readers that look up the own account in it. The files' account
// 1000000005 is held in two pieces, 1000000 and 5, its last three digits apart, just as B.DAT and
// B.RSA write it in two fields. None of the files names the second account; it gives the lookup a
// wrong choice to make.
BankSetting books()
{
    BankSetting setting;
    setting.accounts = {Uctyb{.druuc = "01", .ucetb2 = 1000000, .ucetb3 = 5},
                        Uctyb{.druuc = "PO", .ucetb1 = 1, .ucetb2 = 999, .ucetb3 = 999}};
    return setting;
}

// QDate::toString gives an empty text for an invalid date, which in a joined line would show only
// as a doubled blank. The words make a lost date plain in a failure message.
QString dateOf(QDate day)
{
    return day.isValid() ? day.toString("dd.MM.yyyy") : "bez data";
}

/// The rows that the bridge keeps (those of an own account), with the figures they carry.
QStringList figures(const std::vector<ReaderRow>& rows)
{
    QStringList lines;
    for (const ReaderRow& row : rows) {
        // Both halves of the own account must be zero for a row to be skipped; a row with only one
        // of them zero is kept, so an account without a prefix still counts.
        if (row.kl_predc == 0 && row.kl_nucet == 0)
            continue;
        const QString own = QString::number(row.kl_predc) + u'/' + QString::number(row.kl_nucet);
        // A header row prints its two balances and no symbols, an item row its amount, currency,
        // partner account and symbols. The leading word keeps the two kinds apart, so a header
        // read as an item fails the comparison.
        if (row.hlavicka) {
            lines << QStringList{"hlavička",
                                 own,
                                 "č." + QString::number(row.c_vypisu),
                                 dateOf(row.d_vypisu),
                                 row.pocatek.toString(2),
                                 row.konec.toString(2)}
                         .join(u' ');
            continue;
        }
        // The order and the single blanks are part of what the cases below expect: "VS2012007
        // KS308 SS5" is searched for as one text, and a blank currency turns " CZK " into two
        // blanks. Moving or renaming a piece here means changing those cases too.
        lines << QStringList{own,
                             "č." + QString::number(row.c_vypisu),
                             dateOf(row.d_vypisu),
                             row.castka.toString(2),
                             row.mena,
                             row.ps_ucet,
                             "VS" + QString::number(row.vs),
                             "KS" + QString::number(row.ks),
                             "SS" + QString::number(row.ss),
                             row.text1}
                     .join(u' ');
    }
    return lines;
}

// The same layout for the readers that return items instead of rows. It differs at the start,
// where the account's code stands in place of its number; from the statement number on, the pieces
// follow in the same order, so one form of expected text serves both kinds.
QStringList figures(const std::vector<Platbyd>& items)
{
    QStringList lines;
    for (const Platbyd& item : items) {
        lines << QStringList{item.banpl,
                             "č." + QString::number(item.cvupl),
                             dateOf(item.datpl),
                             item.caspl.toString(2),
                             item.menapl,
                             item.uctpl,
                             "VS" + QString::number(item.cispl),
                             "KS" + QString::number(item.konpl),
                             "SS" + QString::number(item.spepl),
                             item.adrpl}
                     .join(u' ');
    }
    return lines;
}

// Headers come first, each with the account's code and two balances, as in "hlavička 01 -1234,56
// 2000,00"; the items follow through the overload above. The B.CSV case of the plus sign looks for
// such a header line.
QStringList figures(const Staging& staging)
{
    QStringList lines;
    for (const Pomuct& header : staging.headers)
        lines << QStringList{"hlavička", header.druuc, header.szustuc.toString(2), header.nzustuc.toString(2)}.join(
            u' ');
    return lines + figures(staging.items);
}

// One bank format: a small valid file and the reader for it. The lines are kept without line ends,
// so that a test can add whichever it wants. `file` is also the name that a refusal quotes, as in
// "Soubor B.GPC nelze nahrát", and `fixedWidth` is handed on to StatementFile::fromBytes.
struct Format {
    const char* file;
    bool fixedWidth;
    std::vector<QByteArray> lines;
    std::function<QStringList(const StatementFile&)> read;
};

/// The figures of the file, or the reason of its refusal.
QString figuresOf(const Format& format, const QByteArray& bytes)
{
    // The try spans both the splitting into lines and the reading, so a Refusal from either
    // becomes text that can be compared like the figures. Any other exception passes through and
    // fails the test.
    try {
        return format.read(StatementFile::fromBytes(format.file, bytes, format.fixedWidth)).join(u'\n');
    } catch (const Refusal& refusal) {
        return refusal.text();
    }
}

// The separated part that follows the fixed columns of an R.ACE line. Field n stands between
// separators n - 1 and n, each the byte 0x04: with {3, "KOMB"} the tail starts with two
// separators, then KOMB, then the third. Fields not given stay empty but keep their separator,
// sixteen in all, so the later ones keep their numbers. Keys outside 2 to 16 are not written.
QByteArray tailOf(const std::map<int, QByteArray>& fields)
{
    QByteArray tail = "\x04";
    for (int n = 2; n <= 16; ++n)
        tail += (fields.contains(n) ? fields.at(n) : QByteArray()) + '\x04';
    return tail;
}

// The literals here are UTF-8, while the reader must meet the bytes of the code page. Only the
// S.CSV labels need this, as they have Czech letters; the other lines are plain ASCII, which is
// why they write Truhlarstvi and Zasilky without accents.
QByteArray cp1250(const char* text)
{
    return formats::encode(QString::fromUtf8(text));
}

const std::vector<Format>& formats()
{
    static const std::vector<Format> all{
        {"B.GPC",
         true,
         {record(128, {{1, "074"},
                       {4, "0000001000000005"},
                       {20, "Truhlarstvi"},
                       {40, "140312"},
                       {46, "00000000012345"},
                       {60, "+"},
                       {61, "00000000100000"},
                       {75, "+"},
                       {106, "004"},
                       {109, "150312"}}),
          record(128, {{1, "075"},
                       {4, "0000001000000005"},
                       {20, "0000192000000018"},
                       {36, "0000000000001"},
                       {49, "000000121040"},
                       {61, "2"},
                       {62, "0002012007"},
                       {72, "00"},
                       {74, "0100"},
                       {78, "0308"},
                       {82, "0000000005"},
                       {92, "150312"},
                       {98, "Uhrada faktury"},
                       {118, "00203150312"}})},
         [](const StatementFile& f) { return figures(readers::gpc(f, 2)); }},
        {"B.KMO",
         true,
         {record(136, {{1, "51"},
                       {3, "000000"},
                       {9, "1000000005"},
                       {19, "20120315"},
                       {27, "004"},
                       {43, "000000000012345"},
                       {58, "-"},
                       {59, "000000000100000"},
                       {74, "+"},
                       {107, "Truhlarstvi"}}),
          record(259, {{1, "52"},
                       {8, "000000"},
                       {14, "1000000005"},
                       {24, "000019"},
                       {30, "2000000018"},
                       {43, "0100"},
                       {47, "1"},
                       {48, "CZK"},
                       {51, "000000000121040"},
                       {118, "0002012007"},
                       {144, "0308"},
                       {158, "0000000005"},
                       {210, "Uhrada faktury"},
                       {240, "Druhy text"}}),
          "TO"},
         [](const StatementFile& f) { return figures(readers::best(f)); }},
        {"B.DAT",
         true,
         {record(254, {{1, "000000"},
                       {7, "1000000"},
                       {14, "005"},
                       {18, "Prvni text"},
                       {55, "0000001210"},
                       {65, ","},
                       {66, "40"},
                       {84, "15032012"},
                       {92, "0800"},
                       {96, "000019"},
                       {102, "2000000"},
                       {109, "018"},
                       {112, "0002012007"},
                       {122, "0000000308"},
                       {132, "0000000005"},
                       {142, "Druhy text"},
                       {192, "11"},
                       {222, "0000004"}})},
         [](const StatementFile& f) { return figures(readers::homeBanking(f, books(), 0)); }},
        {"B.ACE",
         true,
         {record(426, {{1, "0100"},
                       {26, "000000"},
                       {33, "1000000005"},
                       {43, "CZK"},
                       {50, "00004"},
                       {159, "           1 210,40"},
                       {178, "C"},
                       {227, "20120315"},
                       {262, "000019"},
                       {268, "2000000018"},
                       {309, "0100"},
                       {317, "Uhrada faktury"},
                       {358, "0308"},
                       {362, "0002012007"},
                       {372, "0000000005"},
                       {392, "Druhy text"}})},
         [](const StatementFile& f) { return figures(readers::interbanka(f)); }},
        {"B.RSA",
         true,
         {record(277, {{1, "1000000"},
                       {8, "005"},
                       {19, "CZK"},
                       {61, "15.03.2012"},
                       {82, "             1210.40"},
                       {103, "CR"},
                       {108, "2000000018"},
                       {154, "Uhrada faktury"},
                       {190, "0100"},
                       {226, "0308"},
                       {237, "0002012007"},
                       {248, "FA 2012/0045"}})},
         [](const StatementFile& f) {
             // The reader wants a list for its messages. They are left out of the comparison,
             // which looks at figures and refusals only.
             QStringList messages;
             return figures(readers::rsa(f, books(), 0, messages).items);
         }},
        {"R.ACE",
         true,
         {record(176, {{1, "1000000005"},
                       {36, "CZK"},
                       {44, "00004"},
                       {49, "20120315"},
                       {73, "C "},
                       {75, "000000001210"},
                       {87, "."},
                       {88, "40"}}) +
          tailOf({{3, "KOMB"}, {6, "0308"}, {7, "192000000018"}, {8, "Uhrada faktury"}, {15, "2012007"}})},
         [](const StatementFile& f) { return figures(readers::raiffeisen(f, {})); }},
        {"P.TXT",
         true,
         {record(11, {{1, "1"}, {2, "15.03.2012"}}),
          record(51, {{1, "2"}, {2, "Balik 4001"}, {31, "   1 210,40"}, {42, "0002012007"}})},
         [](const StatementFile& f) { return figures(readers::cashOnDelivery(f, 15)); }},
        {"L.TXT",
         false,
         {"Zasilky;;;;;;15.03.2012", "4001;1210,40;CZK;2012007;Novak"},
         [](const StatementFile& f) {
             // The line-end test adds empty and blank lines to this file, and each of them may add
             // a row ending in a bare " Bal.:". Such rows are dropped from the expected and the
             // read figures alike; rows that end in any other way must still match.
             QStringList rows = figures(readers::cashOnDelivery(f, 13));
             // A blank line is a parcel of nothing, which takes no figure out of the total.
             rows.removeIf([](const QString& row) { return row.endsWith(" Bal.:"); });
             return rows;
         }},
        {"B.CSV",
         false,
         {"1,1000000005,,,,,1234.56,-,2000.00,", "2,,,,,15032012,1210.40,2,19,2000000018,0100,0308,2012007,5,Uhrada"},
         [](const StatementFile& f) { return figures(readers::citibank(f, books())); }},
        {"B.DSK",
         false,
         {"01,1000000005,Truhlarstvi,15/03/12,4,1234.56,-,CZK",
          "02,,Uhrada faktury,1000000005,192000000018,0100,,1210.40,,,,,,,02,,,,,,,2012007,0308,5,Druhy",
          "03,,2000.00,"},
         [](const StatementFile& f) { return figures(readers::citiDirect(f)); }},
        {"S.CSV",
         false,
         {cp1250("\"Číslo účtu\";\"1000000005/0800\""), cp1250("\"Počáteční zůstatek\";\"1 234,56\""),
          cp1250("\"Konečný zůstatek\";\"2 000,00\""), "\"Datum splatnosti\";\"Typ\"",
          "\"20120315\";\"Platba\";\"19-2000000018/0100\";\"1210,40\";\"CZK\";"
          "\"\";\"Druhy\";\"Uhrada\";\"2012007\";\"\";\"0308\";\"5\""},
         [](const StatementFile& f) {
             QStringList messages;
             return figures(readers::savingsCsv(f, messages));
         }},
        {"B.XML",
         false,
         {"<?xml version=\"1.0\" encoding=\"windows-1250\"?>", "<FINSTA>", "<FINSTA03>",
          "<S25_CISLO_UCTU>1000000005/0300</S25_CISLO_UCTU>", "<S28_CISLO_VYPISU>4</S28_CISLO_VYPISU>",
          "<S62_DATUM>15.03.2012</S62_DATUM>", "</FINSTA03>", "<FINSTA05>", "<DPROCD>15.03.2012</DPROCD>",
          "<PART_ACCNO>19-2000000018</PART_ACCNO>", "<PART_BANK_ID>0100</PART_BANK_ID>",
          "<S61_CASTKA>1210,40</S61_CASTKA>", "<S61_MENA>CZK</S61_MENA>", "<S86_VARSYMPAR>2012007</S86_VARSYMPAR>",
          "<S86_KONSTSYM>0308</S86_KONSTSYM>", "<S86_SPECSYMPAR>5</S86_SPECSYMPAR>", "<PART_ACC_ID>Novak</PART_ACC_ID>",
          "</FINSTA05>", "</FINSTA>"},
         [](const StatementFile& f) { return figures(readers::csobXml(f)); }},
        {"B.STA",
         false,
         {":20:STARTUMS", ":25:0300/1000000005", ":28C:00004/1", ":60F:C120314CZK1000,00",
          ":61:1203150315C1210,40NMSCNONREF", ":86:?00Uhrada faktury?2019-2000000018/0100",
          "?21VS:2012007?22SS:5?23KS:0308", ":62F:C120315CZK2210,40", "-"},
         [](const StatementFile& f) {
             // The callback hands back the rate it was given, so the figures do not depend on any
             // rate list.
             return figures(readers::mt940(f, 6, books(), [](const QString&, QDate, Decimal rate) { return rate; }));
         }},
    };
    return all;
}

// `file` must be one of the names in the table, as the iterator found is dereferenced directly.
// The name is wrapped in a QByteArray so that the characters are compared and not the two
// pointers.
const Format& format(const char* file)
{
    return *std::ranges::find_if(formats(), [&](const Format& f) { return QByteArray(f.file) == file; });
}

// The last line gets a break too. That is what lets a caller cut it off with chopped(1) after LF
// or chopped(2) after CR LF.
QByteArray joined(const std::vector<QByteArray>& lines, const QByteArray& breakBytes = "\n")
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + breakBytes;
    return bytes;
}

// The files that a bank really writes differ in their line ends and in what follows the last line: none of it may
// change a figure or refuse the file.
TEST(BankLines, EveryLineEndReadsTheSameFigures)
{
    for (const Format& format : formats()) {
        const QByteArray lf = joined(format.lines);
        // The file with plain LF ends is the yardstick for all other endings. It must not itself
        // be a refusal: a file refused the same way each time would give equal texts and pass
        // without one figure read.
        const QString expected = figuresOf(format, lf);
        ASSERT_FALSE(expected.startsWith("Soubor")) << expected.toStdString();
        // Some of these also touch the content. A blank after each line makes a fixed-width line
        // one column longer, 129 instead of 128 for B.GPC; blanks after the last break form a last
        // line without an end; and the empty line after mixes CR LF into an LF file.
        for (const auto& [what, bytes] : std::vector<std::pair<const char*, QByteArray>>{
                 {"CR LF", joined(format.lines, "\r\n")},
                 {"CR", joined(format.lines, "\r")},
                 {"no break at the end", lf.chopped(1)},
                 {"CR LF, no break at the end", joined(format.lines, "\r\n").chopped(2)},
                 {"an empty line after", lf + "\r\n"},
                 {"a blank line after", lf + "   \r\n"},
                 {"blanks after the last break", lf + "  "},
                 {"Ctrl+Z at the end", lf + "\x1A"},
                 {"a blank after each line", joined(format.lines, " \r\n")},
             }) {
            // EXPECT lets the other endings and formats run on after a difference. The texts are
            // compared as std::string so that a failure prints them readably.
            EXPECT_EQ(figuresOf(format, bytes).toStdString(), expected.toStdString()) << format.file << ": " << what;
        }
    }
}

// One edit of a file and its effect. `line` counts from 1 and `what` names the case in a failure.
// A case that gives neither `from` nor `to` expects the figures unchanged: an empty text is found
// in every text, and replacing it by an empty one alters nothing.
struct Change {
    const char* what;
    int line;
    /// Texts put at positions of a fixed-width line, or the whole line when the position is 0.
    std::vector<std::pair<int, QByteArray>> at;
    /// The figures read: those of the unchanged file, with this text replaced by that one; or the refusal.
    QString from, to;
};

QString changed(const Format& format, const Change& change)
{
    // A copy, because the table is shared by all the tests and an edit left in it would reach the
    // next case.
    std::vector<QByteArray> lines = format.lines;
    QByteArray& line = lines[change.line - 1];
    // Edits apply in order, and one at a position overwrites only as many characters as it has. To
    // replace a field fully, its text must be as wide as the field; anything shorter leaves the
    // old characters behind it.
    for (const auto& [from, text] : change.at) {
        if (from == 0)
            line = text;
        else
            line.replace(from - 1, text.size(), text);
    }
    return figuresOf(format, joined(lines));
}

// Runs each change against the unchanged file of one format. ASSERT leaves only this function, so
// a badly written case skips the rest of its format while the calling test goes on to the next.
void expectFigures(const char* file, const std::vector<Change>& changes)
{
    const Format& statement = format(file);
    const QString unchanged = figuresOf(statement, joined(statement.lines));
    for (const Change& change : changes) {
        // A `from` that begins like a refusal is the whole expected text, and `to` is not used
        // then.
        const bool refused = change.from.startsWith("Soubor");
        // Without this check a mistyped `from` would replace nothing, and the case would silently
        // expect unchanged figures.
        ASSERT_TRUE(refused || unchanged.contains(change.from)) << file << ": " << change.what;
        // The replacement takes every occurrence, so `from` has to be distinctive: "SS5" meets
        // only the symbol, while a bare "5" would also hit the account number and the date.
        const QString expected = refused ? change.from : QString(unchanged).replace(change.from, change.to);
        EXPECT_EQ(changed(statement, change).toStdString(), expected.toStdString()) << file << ": " << change.what;
    }
}

// Each case overwrites columns in place, so all other fields keep their positions. Bad digits are
// the letter O in the place of a zero, which the reader must refuse and not skip over.
TEST(BankLines, FixedWidthNumbersPaddedAnyWayReadTheSame)
{
    // GPC amounts are hundredths without a separator: 000000121040 is 1210,40, so a comma inside
    // the field is refused and not taken for a decimal mark. A blank sign counts as plus. Blank
    // and zero symbols both read as 0.
    expectFigures(
        "B.GPC",
        {
            {"symbols padded with blanks", 2, {{62, "   2012007"}, {78, " 308"}, {82, "         5"}}},
            {"a symbol written from the left", 2, {{62, "2012007   "}, {82, "5         "}}},
            {"an amount padded with blanks", 2, {{49, "      121040"}}},
            {"balances padded with blanks", 1, {{46, "         12345"}, {61, "        100000"}}},
            {"a blank sign", 1, {{60, " "}}},
            {"a minus sign", 1, {{60, "-"}}, "123,45", "-123,45"},
            {"symbols of blanks", 2, {{62, "          "}, {78, "    "}}, "VS2012007 KS308", "VS0 KS0"},
            {"symbols of zeros", 2, {{62, "0000000000"}, {82, "0000000000"}}, "VS2012007 KS308 SS5", "VS0 KS308 SS0"},
            {"a debit", 2, {{61, "1"}}, "1210,40", "-1210,40"},
            {"a symbol with a letter",
             2,
             {{62, "20120O7   "}},
             "Soubor B.GPC nelze nahrát: variabilní symbol se nedá přečíst (řádek 2)."},
            {"an amount with a decimal comma",
             2,
             {{49, "0000001210,4"}},
             "Soubor B.GPC nelze nahrát: částka se nedá přečíst (řádek 2)."},
        });
    expectFigures("B.KMO", {
                               {"numbers padded with blanks",
                                2,
                                {{51, "         121040"}, {118, "   2012007"}, {144, " 308"}, {158, "         5"}}},
                               {"a blank currency", 2, {{48, "   "}}, " CZK ", "  "},
                               {"symbols of blanks",
                                2,
                                {{118, "          "}, {158, "          "}},
                                "VS2012007 KS308 SS5",
                                "VS0 KS308 SS0"},
                               {"a balance with a letter",
                                1,
                                {{50, "O"}},
                                "Soubor B.KMO nelze nahrát: počáteční zůstatek se nedá přečíst (řádek 1)."},
                           });
    // The amount is in pieces: crowns in columns 55 to 64, a comma in 65 and the hundredths from
    // 66. The cases change the crowns alone, and the ",40" left in place completes 1210,40.
    expectFigures("B.DAT", {
                               {"numbers padded with blanks",
                                1,
                                {{55, "      1210"}, {112, "   2012007"}, {122, "       308"}, {222, "      4"}}},
                               {"symbols of blanks",
                                1,
                                {{112, "          "}, {132, "          "}},
                                "VS2012007 KS308 SS5",
                                "VS0 KS308 SS0"},
                               {"a debit", 1, {{192, "12"}}, "1210,40", "-1210,40"},
                               {"a crown amount with a letter",
                                1,
                                {{55, "000000121O"}},
                                "Soubor B.DAT nelze nahrát: částka se nedá přečíst (řádek 1)."},
                           });
    // The amount field is 19 wide, from column 159 to just before the C or D at 178, and each
    // replacement fills it. "1210.40" without its trailing blanks would leave the old "1 210,40"
    // standing behind it. A blank may group the thousands, but a point may not: "1.210,40" has two
    // separators and is refused.
    expectFigures("B.ACE",
                  {
                      {"an amount with a point from the left", 1, {{159, "1210.40            "}}},
                      {"an amount of one decimal", 1, {{159, "             1210,4"}}},
                      {"an amount padded with zeros", 1, {{159, "0000000000001210,40"}}},
                      {"symbols padded with blanks", 1, {{358, " 308"}, {362, "   2012007"}, {372, "5         "}}},
                      {"a debit", 1, {{178, "D"}}, "1210,40", "-1210,40"},
                      {"an amount with a second separator",
                       1,
                       {{159, "           1.210,40"}},
                       "Soubor B.ACE nelze nahrát: částka se nedá přečíst (řádek 1)."},
                  });
    // With the symbol's own column blank, the expected symbol comes from "FA 2012/0045" at column
    // 248, its digits run together as 20120045. The S at column 105 follows the CR at 103, making
    // CRS, and turns the credit negative.
    expectFigures("B.RSA", {
                               {"an amount with a comma", 1, {{82, "1210,40             "}}},
                               {"an amount grouped by blanks", 1, {{82, "            1 210.40"}}},
                               {"a symbol padded with blanks", 1, {{237, "   2012007"}, {226, " 308"}}},
                               {"a symbol of blanks", 1, {{237, "          "}}, "VS2012007", "VS20120045"},
                               {"a reversed credit", 1, {{105, "S"}}, "1210,40", "-1210,40"},
                           });
    // The edits at column 75 touch only the whole units; the point at 87 and the 40 after it stay.
    // The symbols lie in the separated tail behind column 176, so they cannot shift.
    expectFigures("R.ACE",
                  {
                      {"whole units padded with blanks", 1, {{75, "        1210"}}},
                      {"an own account written from the right", 1, {{1, "                         1000000005"}}},
                      {"whole units with a letter",
                       1,
                       {{75, "00000000121O"}},
                       "Soubor R.ACE nelze nahrát: částka se nedá přečíst (řádek 1)."},
                  });
    expectFigures("P.TXT", {
                               {"an amount with a point from the left", 2, {{31, "1210.40    "}}},
                               {"a symbol padded with blanks", 2, {{42, "   2012007"}}},
                               {"a symbol of blanks", 2, {{42, "          "}}, "VS2012007", "VS0"},
                           });
}

// Here a field's place depends on the separators before it, so each case gives the whole new line
// at position 0 and not a patch at a column.
TEST(BankLines, SeparatedNumbersWrittenAnyWayReadTheSame)
{
    expectFigures("L.TXT", {
                               {"an amount with a point", 2, {{0, "4001;1210.40;CZK;2012007;Novak"}}},
                               {"a symbol between blanks", 2, {{0, "4001; 1 210,40 ;CZK; 2012007 ;Novak"}}},
                               {"an empty symbol", 2, {{0, "4001;1210,40;CZK;;Novak"}}, "VS2012007", "VS0"},
                           });
    // The balance sign is a field of its own, so only the "-" becomes "+" and the header goes from
    // -1234,56 to 1234,56. Quotes and blanks around a field must leave its value alone, while
    // empty symbols read as 0.
    expectFigures("B.CSV",
                  {
                      {"quoted fields",
                       2,
                       {{0, "2,,,,,15032012,\"1210.40\",2,19,2000000018,0100,\"0308\",\"2012007\",5,\"Uhrada\""}}},
                      {"blanks around the fields",
                       2,
                       {{0, "2,,,,,15032012, 1210.40 ,2,19,2000000018,0100, 0308 , 2012007 , 5 ,Uhrada"}}},
                      {"a plus sign",
                       1,
                       {{0, "1,1000000005,,,,,1234.56,+,2000.00,"}},
                       "hlavička 01 -1234,56",
                       "hlavička 01 1234,56"},
                      {"empty symbols",
                       2,
                       {{0, "2,,,,,15032012,1210.40,2,19,2000000018,0100,,,,Uhrada"}},
                       "VS2012007 KS308 SS5",
                       "VS0 KS0 SS0"},
                      {"a symbol with a letter",
                       2,
                       {{0, "2,,,,,15032012,1210.40,2,19,2000000018,0100,0308,2012O07,5,Uhrada"}},
                       "Soubor B.CSV nelze nahrát: variabilní symbol se nedá přečíst (řádek 2)."},
                  });
    // A comma separates the fields, so the amount "1210,40" has to be quoted; bare, it would split
    // in two and push every later field one place on. In the debit case the 02 that opens the line
    // stays, and only the later 02, after the amount, becomes 01.
    expectFigures("B.DSK",
                  {
                      {"symbols between blanks",
                       2,
                       {{0, "02,,Uhrada faktury,1000000005,192000000018,0100,,1210.40,,,,,,,02,,,,,,, 2012007 , "
                            "0308,5 ,Druhy"}}},
                      {"an amount with a comma in quotes",
                       2,
                       {{0, "02,,Uhrada faktury,1000000005,192000000018,0100,,\"1210,40\",,,,,,,02,,,,,,,2012007,"
                            "0308,5,Druhy"}}},
                      {"symbols of blanks",
                       2,
                       {{0, "02,,Uhrada faktury,1000000005,192000000018,0100,,1210.40,,,,,,,02,,,,,,,   ,  ,  "
                            ",Druhy"}},
                       "VS2012007 KS308 SS5",
                       "VS0 KS0 SS0"},
                      {"a debit",
                       2,
                       {{0, "02,,Uhrada faktury,1000000005,192000000018,0100,,1210.40,,,,,,,01,,,,,,,2012007,"
                            "0308,5,Druhy"}},
                       "1210,40",
                       "-1210,40"},
                      {"an amount with a letter",
                       2,
                       {{0, "02,,Uhrada faktury,1000000005,192000000018,0100,,121O.40,,,,,,,02,,,,,,,2012007,"
                            "0308,5,Druhy"}},
                       "Soubor B.DSK nelze nahrát: částka se nedá přečíst (řádek 2)."},
                  });
    expectFigures("S.CSV",
                  {
                      {"a signed amount with a point",
                       5,
                       {{0, "\"20120315\";\"Platba\";\"19-2000000018/0100\";\"-1210.40\";\"CZK\";\"\";\"Druhy\";"
                            "\"Uhrada\";\"2012007\";\"\";\"0308\";\"5\""}},
                       "1210,40",
                       "-1210,40"},
                      {"an amount with a minus behind",
                       5,
                       {{0, "\"20120315\";\"Platba\";\"19-2000000018/0100\";\"1210,40-\";\"CZK\";\"\";\"Druhy\";"
                            "\"Uhrada\";\"2012007\";\"\";\"0308\";\"5\""}},
                       "Soubor S.CSV nelze nahrát: částka se nedá přečíst (řádek 5)."},
                      {"symbols between blanks",
                       5,
                       {{0, "\"20120315\";\"Platba\";\"19-2000000018/0100\";\"1 210,40\";\"CZK\";\"\";\"Druhy\";"
                            "\"Uhrada\";\" 2012007 \";\"\";\" 0308\";\"5 \""}}},
                      {"empty symbols",
                       5,
                       {{0, "\"20120315\";\"Platba\";\"19-2000000018/0100\";\"1210,40\";\"CZK\";\"\";\"Druhy\";"
                            "\"Uhrada\";\"\";\"\";\"\";\"\""}},
                       "VS2012007 KS308 SS5",
                       "VS0 KS0 SS0"},
                  });
    expectFigures(
        "B.XML",
        {
            {"an amount with a point", 12, {{0, "<S61_CASTKA>1210.40</S61_CASTKA>"}}},
            {"numbers between blanks",
             12,
             {{0, "<S61_CASTKA> 1 210,40 </S61_CASTKA><S86_VARSYMPAR> 2012007 </S86_VARSYMPAR>"}}},
            {"a debit", 12, {{0, "<S61_CASTKA>-1210,40</S61_CASTKA>"}}, "1210,40", "-1210,40"},
            {"empty symbols",
             14,
             {{0, "<S86_VARSYMPAR></S86_VARSYMPAR><S86_KONSTSYM></S86_KONSTSYM><S86_SPECSYMPAR> </S86_SPECSYMPAR>"}},
             "VS2012007 KS308 SS5",
             "VS0 KS0 SS0"},
            {"a symbol with a letter",
             14,
             {{0, "<S86_VARSYMPAR>2012O07</S86_VARSYMPAR>"}},
             "Soubor B.XML nelze nahrát: variabilní symbol se nedá přečíst (řádek 8)."},
        });
}

} // namespace
} // namespace obrix::bankimport
