/*
 * Pins down by example the value types and text helpers that rows are built on: periods, dates,
 * Czech text, generated names, paths, field limits and rows read by member name. Each test builds
 * its own values, so none depends on another having run. The last tests go from single values to
 * whole rows: a field decides what fits, then rows are copied, shown and viewed through shared
 * roles. Where a bound matters, a test holds the last accepted value beside the first refused one.
 */
#include "framework/values/dataset.h"
#include "framework/values/dates.h"
#include "framework/values/errors.h"
#include "framework/values/paths.h"
#include "framework/values/tests/sample.table.h"
#include "framework/values/text.h"
#include "framework/values/unique_names.h"
#include "support/core/files.h"
#include "support/core/printers.h"

#include <QRegularExpression>
#include <QSet>
#include <limits>
#include <utility>

namespace obrix {

TEST(Period, StepsOverTheOpeningAndClosingMonths)
{
    // Month 13 closes a year and month 00 opens one, and stepping skips both: December and month
    // 13 each lead to January.
    EXPECT_EQ(Period(201212).next(), Period(201301));
    EXPECT_EQ(Period(201213).next(), Period(201301));
    EXPECT_EQ(Period(201201).previous(), Period(201112));
    // Only calendar months count: twelve back from March 2012 is March 2011, three more is
    // December 2010.
    EXPECT_EQ(Period(201203).plusMonths(-15), Period(201012));
    EXPECT_EQ(Period(201202).lastDay(), QDate(2012, 2, 29));
    // Month 13 has no days of its own, so it ends with December.
    EXPECT_EQ(Period(201213).lastDay(), QDate(2012, 12, 31));
}

TEST(Dates, AnEmptyDateStaysEmpty)
{
    EXPECT_TRUE(obdobi({}).isEmpty());
    EXPECT_FALSE(Period().lastDay().isValid());
    EXPECT_FALSE(daysBetween({}, QDate(2012, 1, 1)));
    // An impossible day gives an invalid date and does not roll over into March.
    EXPECT_FALSE(parseDate(u"30.02.2012").isValid());
    EXPECT_EQ(parseDate(u"5.3.2012"), QDate(2012, 3, 5));
}

TEST(Dates, AreWrittenWithAllTheirDigits)
{
    EXPECT_EQ(dateText(QDate(2012, 3, 5)), "05.03.2012");
    EXPECT_EQ(dateText(QDate(987, 12, 31)), "31.12.0987");
    EXPECT_EQ(dateText({}), "");
    EXPECT_EQ(Period(201203).toString(), "2012/03");
    EXPECT_EQ(Period(201113).toString(), "2011/13");
    // 9900 is month 00 of the year 99. It is still written out with its zeros, as only the default
    // period gives an empty text.
    EXPECT_EQ(Period(9900).toString(), "0099/00");
    EXPECT_EQ(Period().toString(), "");
}

TEST(Text, SortsInCzechOrder)
{
    QStringList names{"Chalupa", "čaj", "Ivan", "", "Hora", "cukr", "Dům"};
    std::ranges::sort(names, CzechLess());
    // The blank name comes first, "č" follows all of "c", and "Ch" counts as a letter after "H".
    EXPECT_EQ(names.join(u','), ",cukr,čaj,Dům,Hora,Chalupa,Ivan");
    EXPECT_EQ(Value("Hora  "), Value("Hora"));
}

TEST(Text, LeadingNumberHoldsAnOverlongNumberAtItsBound)
{
    // The greatest qint64 still parses as itself. One digit more fails to convert and gives the
    // bound, while a sign without digits gives 0.
    const std::pair<QString, qint64> cases[] = {
        {" 42/2012", 42},
        {"-7 Kč", -7},
        {"abc", 0},
        {"-", 0},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"12345678901234567890", std::numeric_limits<qint64>::max()},
        {"-12345678901234567890x", std::numeric_limits<qint64>::min()},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(leadingNumber(text), number) << text.toStdString();
}

TEST(Text, AlltstrWritesAnyValue)
{
    // 0.001 is not whole, so it gets two decimals although they show only zeros. A period is
    // written as its plain number, without the slash.
    const std::pair<Value, QString> cases[] = {
        {1234.5_d, "1234,50"}, {2.0_d, "2"},  {0.001_d, "0,00"}, {Period(201201), "201201"},
        {"  a b ", "a b"},     {true, "ANO"}, {QDate(), ".  ."}, {QDate(2012, 3, 5), "05.03.2012"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(alltstr(value), text);
}

TEST(UniqueNames, DoNotRepeatInATightLoop)
{
    QSet<QString> keys;
    // The loop draws many keys within one millisecond, so the clock alone could not keep them
    // apart.
    for (int i = 0; i < 200'000; ++i)
        keys.insert(zqsys3());
    EXPECT_EQ(keys.size(), 200'000);
    // After the underscore come one digit for the year and eight for the key, which makes nine.
    EXPECT_TRUE(QRegularExpression("^_[0-9A-Z]{9}$").match(uniqueName()).hasMatch());
}

TEST(Paths, FindNamesInAnyLetterCaseAndKeepNewOnes)
{
    const test::TempFolder folder;
    folder.write("Firma1/dod.dbf", "");
    EXPECT_EQ(resolvePath(folder.path(), "FIRMA1\\DOD.DBF"), folder / "Firma1/dod.dbf");
    // The part that exists takes its spelling from the disk, the new part keeps the one given, and
    // the final separator goes.
    EXPECT_EQ(resolvePath(folder.path(), "firma1\\Nová\\"), folder / "Firma1/Nová");
    EXPECT_EQ(relativePath(folder.path(), folder / "Firma1"), "Firma1");
    // A path outside the folder comes back whole, not as steps upwards.
    EXPECT_EQ(relativePath(folder / "Firma1", folder / "Jiná"), folder / "Jiná");
    for (const QString name : {"", "..", "a/b", "a\\b", "C:a", "a\nb"})
        EXPECT_FALSE(isBareFileName(name)) << name;
    // An empty folder must not become the root of the drive.
    EXPECT_EQ(withFinalSeparator("  "), "");
    // The separator added is the kind the path already uses, and a path that ends in one gets no
    // second.
    EXPECT_EQ(withFinalSeparator(" C:\\Banka "), "C:\\Banka\\");
    EXPECT_EQ(withFinalSeparator("/data/"), "/data/");
}

TEST(Field, CutsTextButRefusesNumbersAndPaths)
{
    EXPECT_EQ(Sample::Code.field().fitted("ab cd").toString(), "ab");
    // Rounding comes before the check: 9999.994 becomes 9999.99 and fits, while 9999.995 becomes
    // 10000.00 and is refused.
    EXPECT_EQ(Sample::Amount.field().fitted(9999.994_d).toString(), "9999,99");
    EXPECT_EQ(Sample::Amount.field().fitted(-999.99_d).toString(), "-999,99");
    EXPECT_THROW(Sample::Amount.field().fitted(9999.995_d), Refusal);
    EXPECT_THROW(Sample::Amount.field().fitted(-1000), Refusal);
    // A path cut short would name another folder, so it is refused and not cut as a code is.
    EXPECT_THROW(Sample::Folder.field().fitted("FIRMA1"), Refusal);

    // The largest number of each layout fits and the next one does not, however wide the field.
    struct Case {
        // The width includes the decimal point: 16 with 2 decimals leaves 13 digits before it.
        // Width 2 with 1 decimal leaves none, so 0.9 fits and 1 does not.
        int width, decimals;
        const char *largest, *tooLarge;
    };
    for (const auto& [width, decimals, largest, tooLarge] : std::vector<Case>{
             {1, 0, "9", "10"},
             {2, 1, "0.9", "1"},
             {10, 0, "9999999999", "10000000000"},
             {16, 2, "9999999999999.99", "9999999999999.995"},
             {19, 0, "9999999999999999999", "10000000000000000000"},
             {22, 2, "9999999999999999999.99", "9999999999999999999.995"},
         }) {
        const Field field{.name = "N", .type = FieldType::Number, .width = width, .decimals = decimals};
        // The numbers are kept as texts because nineteen nines exceed a qint64 and a double would
        // round them.
        const Decimal fits = *Decimal::parse(QString(largest)), wide = *Decimal::parse(QString(tooLarge));
        EXPECT_TRUE(field.fits(fits)) << width << "." << decimals;
        EXPECT_FALSE(field.fits(wide)) << width << "." << decimals;
        // A minus takes the place of a digit.
        EXPECT_FALSE(field.fits(-fits)) << width << "." << decimals;
    }
}

TEST(Rows, CopyAndShowTheirFieldsByName)
{
    const Sample sample{.code = "A", .amount = 12, .month = Period(201203), .export_ = true, .recno = 7};
    // Members pair up by name alone, so the code "A" has no counterpart and the note stays empty.
    EXPECT_EQ(convertRow<Other>(sample), (Other{.month = 201203, .amount = 12}));

    // An added column hides a member of the same name: "code" shows the record number 7, not "A".
    const auto rows = Dataset::of(
        std::vector{sample}, {{"twice", [](const Sample& row) { return row.amount * 2; }}, {"code", &Sample::recno}});
    EXPECT_EQ(rows.at(0, u"amount").toString(), "12,00");
    EXPECT_EQ(rows.at(0, u"TWICE"), Value(24));
    EXPECT_EQ(rows.at(0, u"code"), Value(7));
    EXPECT_THROW(rows.at(0, u"missing"), Error);
}

TEST(Rows, ReachTheFieldsOfARoleByItsNames)
{
    Sample sample{.code = "A", .amount = 12};
    // The role refers to the members of the row itself, so 12 + 3 arrives in the sample.
    sample.pair().amount += 3;
    EXPECT_EQ(sample.amount, 15);

    Other other{.amount = 1};
    // Assigning between roles copies the values across, here the code into the note, though the
    // two rows name them differently.
    other.pair() = std::as_const(sample).pair();
    EXPECT_EQ(other, (Other{.amount = 15, .note = "A"}));
    EXPECT_EQ(Pair(other.pair()), (Pair{.label = "A", .amount = 15}));

    Pair pair = other.pair();
    // A Pair standing alone is written through its view in the same way and can then be assigned
    // to a row.
    pair.view().label = "B";
    sample.pair() = pair;
    EXPECT_EQ(sample.code, "B");
}

} // namespace obrix
