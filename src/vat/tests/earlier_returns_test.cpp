/*
 * Checks the returns of earlier forms: form 13, the return valid until April 2004 and the oldest
 * sheet. The rule tests feed a few rows or lines to the calculation and compare results worked out
 * by hand; the form tests type values and check that dependent boxes are computed again and
 * printed. All returns reduce deductions by a coefficient, yet they treat its limits differently,
 * which the tests for the edge values pin down. The fixture supplies the rates and a small list of
 * kinds, on which the expected line numbers depend.
 */
#include "framework/ui/printing.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/files.h"
#include "support/ui/user.h"
#include "vat/forms/earlier_returns.h"
#include "vat/rules/earlier_returns.h"

namespace obrix::vat {
namespace {

/// Rates 14 % and 20 %, and the kinds that the earlier returns read their lines from.
class EarlierReturns : public testing::Test, public test::Company {
protected:
    EarlierReturns()
    {
        station.cfsd1 = 14;
        station.cfsd2 = 20;
        station.cfsd3 = station.cfsd4 = 0;
        // The kinds take different ways to a line: SP names none and is placed by its rate, NK has
        // a reduced claim, NS is both owed and claimed, P0 and N1 use the columns of the return
        // until April 2004, and XX must not be counted.
        books.dandok.append({.drudd = "SP", .smedd = "P"});
        books.dandok.append({.drudd = "NK", .smedd = "N", .rad1o = 325, .kratit = true});
        books.dandok.append({.drudd = "NS", .smedd = "N", .rad2p = 220, .rad2o = 325});
        books.dandok.append({.drudd = "P0", .smedd = "P", .rad0 = "400"});
        books.dandok.append({.drudd = "N1", .smedd = "N", .rad1 = "332", .rad2 = "333"});
        books.dandok.append({.drudd = "XX", .smedd = "P", .nepriznat = true});
    }

    // The first letter of the kind gives the direction: "NK" is a purchase, and whatever does not
    // start with N is a sale.
    static Dane row(const char* kind, int rate, Decimal base, Decimal tax)
    {
        return {.np = QString(kind).startsWith('N') ? "N" : "P", .drd = kind, .saz = rate, .cas = base, .dan = tax};
    }

    const TaxPeriod march{Period(2012, 3), Period(2012, 3)};
};

TEST_F(EarlierReturns, Form13PlacesByLineColumnsAndComputesTheResult)
{
    books.dod.edit([](Dod& company) { company.dph_kz = 0.8_d; });
    // The haléře of the SP row must disappear in rounding, and the XX row must change nothing.
    const std::vector rows{row("SP", 20, 10000.40_d, 2000.08_d), row("NK", 14, 5000.00_d, 700.00_d),
                           row("NS", 20, 20000.00_d, 4000.00_d), row("XX", 20, 100.00_d, 20.00_d)};
    Return13 made = dp_2004(books, rows, march, ReturnKind::Regular);
    const auto values = [&](int line) {
        return QString("%1/%2/%3")
            .arg(made.at(made.base, line).toString(0), made.at(made.tax, line).toString(0),
                 made.at(made.reduced, line).toString(0));
    };
    EXPECT_EQ(values(210), "10000/2000/0");
    // The NS row appears twice with equal amounts, on 220 as tax owed and on 310 as a full claim,
    // so it cancels itself out in the result.
    EXPECT_EQ(values(220), "20000/4000/0");
    EXPECT_EQ(values(310), "20000/4000/0");
    EXPECT_EQ(values(325), "5000/0/700");
    const auto amounts = [&] {
        QStringList texts;
        for (const int line : {510, 380, 390, 550, 730, 750, 753, 754})
            texts << made.at(made.amount, line).toString(0);
        return texts.join(u' ');
    };
    EXPECT_EQ(amounts(), "10000 700 4000 560 6000 4560 1440 0");
    made.koef_z = Decimal(1);
    made.base[210] = Decimal(1);
    made.prepocet();
    EXPECT_EQ(amounts(), "10000 700 4000 700 6000 4700 1300 0");

    const Return13 supplementary = dp_2004(books, rows, march, ReturnKind::Supplementary);
    EXPECT_EQ(supplementary.at(supplementary.amount, 780), Decimal(1440));
    EXPECT_EQ(supplementary.at(supplementary.amount, 753), Decimal(0));
    EXPECT_EQ(made.printed().at("r325k"), Value(Decimal(700)));
}

TEST_F(EarlierReturns, ReturnUntilApril2004ReducesTheDeductionByTheSupplies)
{
    const std::vector rows{row("P0", 0, 5000.00_d, 0.00_d),      row("SP", 14, 5000.00_d, 700.00_d),
                           row("SP", 20, 30000.00_d, 6000.00_d), row("N1", 14, 1000.00_d, 140.00_d),
                           row("N1", 20, 10000.00_d, 2000.00_d), row("N1", 19, 999.00_d, 99.00_d)};
    const Return03 made = dp_2003(books, rows, true, march, ReturnKind::Regular);
    EXPECT_EQ(made.at(made.base, 400), Decimal(5000));
    EXPECT_EQ(made.at(made.base, 444), Decimal(5000));
    EXPECT_EQ(made.at(made.tax, 444), Decimal(700));
    EXPECT_EQ(made.at(made.tax, 445), Decimal(6000));
    EXPECT_EQ(made.at(made.tax, 340), Decimal(2140));
    // Taxed supplies of 35000 out of 40000 give 0.875. The deduction of 2140 shrinks to 1872.5,
    // rounded to 1873, and 6700 - 1873 leaves 4827 to pay.
    EXPECT_EQ(made.r360k, 0.875_d);
    QStringList results;
    for (const int line : {360, 651, 652, 753, 754, 780})
        results << made.at(made.tax, line).toString(0);
    EXPECT_EQ(results.join(u' '), "1873 1873 6700 4827 0 0");

    // Both calls pass no rows, so the third argument alone decides about the cross.
    EXPECT_EQ(dp_2003(books, {}, false, march, ReturnKind::Regular).r001, "X");
    EXPECT_EQ(dp_2003(books, {}, true, march, ReturnKind::Regular).r001, " ");
}

TEST_F(EarlierReturns, ReturnUntilApril2004ClampsItsCoefficient)
{
    struct Case {
        Decimal exempt, taxed, coefficient;
    };
    // The limits themselves are kept: a share of 0.05 or 0.95 stays, 0.0499 drops to 0 and 0.9501
    // rises to 1. Rounding to two or three places before the comparison would lose that
    // difference.
    for (const Case& c : {Case{9501.00_d, 499.00_d, 0.00_d}, Case{9500.00_d, 500.00_d, 0.05_d},
                          Case{500.00_d, 9500.00_d, 0.95_d}, Case{499.00_d, 9501.00_d, 1.00_d}}) {
        // The calculation works on the bases alone, so neither books nor rows are needed.
        Return03 made;
        made.base[400] = c.exempt;
        made.base[410] = c.taxed;
        made.prepocet();
        EXPECT_EQ(made.r360k, c.coefficient) << c.taxed.toString();
    }
}

TEST(OldestSheet, ReducesTheDeductionByThePercentage)
{
    struct Case {
        Decimal taxed;
        const char *rkoef, *line20;
    };
    // Here the percentage is shown as it is and only the deduction is clamped. Exactly 5 % already
    // gives none of the 10000, whereas exactly 95 % still gives 9500 and not the full amount; 98 %
    // gives all of it. The coefficient of the return until April 2004 keeps its 0.05 instead.
    for (const Case& c : {Case{50000.00_d, "50,00", "5000"}, Case{5000.00_d, "5,00", "0"},
                          Case{95000.00_d, "95,00", "9500"}, Case{98000.00_d, "98,00", "10000"}}) {
        OldestSheet sheet;
        sheet.lines["2"] = Decimal(10000);
        sheet.lines["31"] = Decimal(100000) - c.taxed;
        sheet.lines["32"] = c.taxed;
        sheet.prepdph();
        EXPECT_EQ(sheet.rkoef.toString(2), c.rkoef);
        EXPECT_EQ(sheet.at("20").toString(0), c.line20);
    }
    OldestSheet sheet;
    sheet.lines = {{"2", Decimal(10000)}, {"31", Decimal(50000)}, {"32", Decimal(50000)}};
    sheet.prepdph();
    EXPECT_EQ(sheet.rkoef, Decimal(50));
    EXPECT_EQ(sheet.at("20"), Decimal(5000));
    EXPECT_EQ(sheet.at("54"), Decimal(5000));
    EXPECT_EQ(sheet.at("53"), Decimal(0));
}

TEST_F(EarlierReturns, EachReturnPrintsItsLines)
{
    books.dod.edit([](Dod& company) { company.dph_kz = 0.8_d; });
    const Return13 form13 = dp_2004(books, {row("SP", 20, 10000.40_d, 2000.08_d)}, march, ReturnKind::Regular);
    Return03 until2004 = dp_2003(books, {row("SP", 20, 30000.00_d, 6000.00_d)}, true, march, ReturnKind::Regular);
    OldestSheet oldest;
    oldest.lines = {{"2", Decimal(10000)}, {"31", Decimal(50000)}, {"32", Decimal(50000)}};
    oldest.prepdph();
    struct Case {
        report::Document document;
        std::vector<const char*> texts;
    };
    // The texts include headings and grouped amounts, so a layout that prints without its values
    // fails as well.
    for (const Case& c : {Case{return13Document(books, form13), {"vzor č. 13", "III. Odpočet daně", "10 000"}},
                          Case{return03Document(books, until2004), {"vzor č. 21", "331-360", "30 000"}},
                          Case{oldestSheetDocument(books, oldest), {"vzor č. 2", "32a", "5 000", "z tuzemska"}}}) {
        // The layout names the file, which keeps the PDF of one return apart from the next.
        const QString pdf = startFolder / (c.document.layout + ".pdf");
        ui::exportReport(books, c.document, pdf);
        // Reads the text back out of the finished PDF, so the test needs the pdftotext program.
        // The final "-" sends the text to standard output.
        const std::string read = test::runProgram("pdftotext", {"-layout", pdf, "-"}).toStdString();
        for (const char* text : c.texts)
            EXPECT_THAT(read, testing::HasSubstr(text)) << c.document.layout.toStdString();
    }
}

class EarlierReturnForms : public EarlierReturns {
protected:
    // The base classes are built before this member, so the books are ready when the user receives
    // them.
    test::User user{*this};
};

TEST_F(EarlierReturnForms, Form13ComputesAgainAsABoxIsLeftAndPrints)
{
    books.dod.edit([](Dod& company) { company.dph_kz = 0.8_d; });
    Return13 made = dp_2004(books, {row("NK", 14, 5000.00_d, 700.00_d)}, march, ReturnKind::Regular);
    // The form works on `made` by reference, so the variable has to live until finish().
    user.start([&] { t4danew(books, made); });
    EXPECT_EQ(user.value("Přiznání:"), "řádné");
    // Form 13 keeps its crowns in plain digits.
    user.page("ř. 310-345");
    EXPECT_EQ(user.value({"ř. 325", 0}), "5000");
    // The sums of the claims close the deductions, on their page and in their section of the print.
    user.page("ř. 350-390");
    EXPECT_EQ(user.value("R380") + '/' + user.value("R390"), "700/0");
    user.page("ř. 550-780");
    EXPECT_EQ(user.value("ř. 550"), "560");
    // The Return key leaves the box, and that sets off the calculation: 700 at 0.8 was 560, at 1
    // it is the full 700.
    user.fill("Koeficient zálohový:", "1").press(Qt::Key_Return);
    EXPECT_EQ(user.value("ř. 550"), "700");
    const QString printed = user.click("Tisk").printed();
    EXPECT_THAT(printed.toStdString(), testing::HasSubstr("vzor č. 13"));
    const qsizetype sums = printed.indexOf("ř. 390");
    // Compares positions in the printed text: the sums must come after the heading of section III
    // and before that of section IV.
    EXPECT_TRUE(printed.indexOf("III. Odpočet daně") < sums && sums < printed.indexOf("IV. Osvobozená plnění"));
    user.click("Konec").finish();
}

TEST_F(EarlierReturnForms, Form13PrintsTheTaxpayerKindAndTheCompilerOfTheForm)
{
    Return13 made = dp_2004(books, {}, march, ReturnKind::Regular);
    user.start([&] { t4danew(books, made); });
    user.click("3. Neplátce daně § 19/5,6, § 108").fill("Přiznání sestavil:", "Eva Malá");
    const std::string printed = user.click("Tisk").printed().toStdString();
    EXPECT_THAT(printed, testing::HasSubstr("Skupina § 95a | Neplátce daně § 19 nebo § 108 | X\n"));
    EXPECT_THAT(printed, testing::HasSubstr("Přiznání sestavil | Telefon\nEva Malá"));
    // A taxpayer without a VAT number leaves its box empty, not with the country's prefix alone.
    EXPECT_THAT(printed, testing::HasSubstr("Daňové identifikační číslo\nřádné"));
    // The form comes back with the choice as it was made.
    EXPECT_EQ(user.value("Přiznání sestavil:"), "Eva Malá");
    // The number is entered while the form is open. The second print must show it, so it is read
    // at printing and not at opening, and the chosen kind of taxpayer must survive.
    books.dod.edit([](Dod& company) { company.ddic = "CZ12345678"; });
    user.click("Tisk");
    EXPECT_THAT(user.printed().toStdString(),
                testing::AllOf(testing::HasSubstr("nebo § 108 | X\n"), testing::HasSubstr("číslo\nCZ12345678\n")));
    user.click("Konec").finish();
}

TEST_F(EarlierReturnForms, TheReturnUntilApril2004ReducesATypedDeduction)
{
    Return03 made = dp_2003(books, {row("N1", 14, 1000.00_d, 140.00_d)}, true, march, ReturnKind::Regular);
    user.start([&] { r21danew(books, made); });
    user.page("400-451").fill({"ř. 400", 0}, "5000").fill({"ř. 444", 0}, "35000").press(Qt::Key_Return);
    EXPECT_EQ(user.value({"ř. 444", 0}), "35 000");
    user.page("331-360");
    EXPECT_EQ(user.value({"ř. 360", 1}), "123");
    user.page("CELKEM");
    EXPECT_EQ(user.value("Přiznání:"), "Řádné");
    // The date of the reasons belongs to a supplementary return, and this one is regular.
    EXPECT_FALSE(user.isEnabled("Důvody pro podání dod. DP zjištěny dne:"));
    user.click("konec").finish();
}

TEST_F(EarlierReturnForms, TheOldestSheetComputesItsResults)
{
    OldestSheet sheet;
    user.start([&] { r2danew(books, sheet); });
    user.fill("2:", "10000").fill("31:", "50000").fill("32:", "50000").press(Qt::Key_Return);
    EXPECT_EQ(user.value("20:"), "5 000");
    EXPECT_EQ(user.value("54:"), "5 000");
    user.click("konec").finish();
}

TEST(PeriodHeading, MonthQuarterOrRange)
{
    const auto heading = [](Period from, Period to) {
        const PeriodHeading made = PeriodHeading::of({from, to});
        // For a month or a quarter napo is a single space, not an empty string, hence the two
        // spaces at the end of the expected texts.
        return QString("%1 %2 %3 %4").arg(made.napm).arg(made.napq).arg(made.napr).arg(made.napo);
    };
    EXPECT_EQ(heading(Period(2012, 3), Period(2012, 3)), "3 0 2012  ");
    EXPECT_EQ(heading(Period(2012, 4), Period(2012, 6)), "0 2 2012  ");
    // Three months that are no calendar quarter are written out as text, and the numbers are zero,
    // the year included, as the range spans two years.
    EXPECT_EQ(heading(Period(2011, 11), Period(2012, 1)), "0 0 0 za období: 2011/11 - 2012/01");
}

} // namespace
} // namespace obrix::vat
