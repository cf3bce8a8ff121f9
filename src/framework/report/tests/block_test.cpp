/*
 * Checks how blocks are laid out, by printing small YAML layouts with sample data. The tests
 * compare the text of the pages, and they use rectOf() to find a box by its text and check its
 * position in millimetres. They cover grids and spans, two copies on a sheet, texts that run over
 * pages, blocks repeated for rows, and pictures.
 */
#include "framework/report/box.h"
#include "framework/report/tests/samples.h"
#include "support/core/printers.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace obrix::test {
namespace {

using namespace report;

const QByteArray receipt = R"yaml(
twice: true
body:
  - row:
      - rows: [{text: "{dna1}", bold: true}, {dna2}, "Dlouhá 12", "110 00 Praha"]
      - {text: "Příjmový pokladní doklad č. {cvupo}", size: 13, bold: true, align: right}
  - space: 3
  - grid: true
    widths: [30, auto, 40]
    rows:
      - ["Přijato od:", Jan Novák, {label: Datum, text: 15.03.2012}]
      - [{text: "Slovy: tisícdvěstě", span: 2}, {text: "{castka:2}", bold: true, shade: true}]
      - ["Účel:", Tržba v hotovosti]
  - {text: Kopie, if: copy == 2, italic: true}
  - space: 3
  - table: doklad
    columns: [{field: ucet, head: Účet, format: account}, {field: pozn, head: Text}, {field: md, head: Má dáti, sum: true}]
  - space: 12
  - {row: [{text: Vydal, border: top}, {text: Přijal, border: top}], gap: 30, align: center}
)yaml";

// `dna2` holds nothing but blanks. The expected text goes from the name straight to "Dlouhá 12",
// so such a line must leave no row behind.
const Values receiptValues{{"dna1", "Kůň s.r.o."}, {"dna2", "  "}, {"cvupo", 1042}, {"castka", 1200}};

// Gives the first match on the page, which for a receipt printed twice is the upper copy. A text
// that isn't there gives an empty rectangle at 0, 0.
QRectF rectOf(const Report& report, int page, const QString& text)
{
    for (const Band& band : report.sheet(page).bands)
        for (const Box& box : band.boxes)
            if (box.plainText() == text)
                return box.rect;
    return {};
}

TEST(Blocks, PutAReceiptTwiceOnASheetWhileItFits)
{
    // With 30 ledger lines the two copies no longer share a sheet and take a page each; with 2
    // lines, below, both stand on one page.
    const Report tall = reportOf(receipt, {}, receiptValues, {{"doklad", ledgerLines(1, 30)}});
    EXPECT_EQ(tall.pageCount(), 2);

    const Report report = reportOf(receipt, {}, receiptValues, {{"doklad", ledgerLines(1, 2)}});
    expectTidy(report);
    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_EQ(report.text().count("Kůň s.r.o. | Příjmový pokladní doklad č. 1042\nDlouhá 12\n"), 2);
    EXPECT_EQ(report.text().count("Slovy: tisícdvěstě | 1 200,00\n"), 2);
    // "Kopie" depends on copy == 2, so it is printed once, and the next check wants it in the
    // lower half of the sheet: 297 / 2 is 148 in whole numbers.
    EXPECT_EQ(report.text().count("Kopie"), 1);
    EXPECT_GT(rectOf(report, 1, "Kopie").top(), 297 / 2);
    // The cell that spans two columns has to end where the second column does. The row with "Tržba
    // v hotovosti" has two cells for three columns, so its last cell stretches to the right edge
    // at 198 mm.
    EXPECT_NEAR(rectOf(report, 1, "Slovy: tisícdvěstě").right(), rectOf(report, 1, "Jan Novák").right(), 0.01);
    EXPECT_NEAR(rectOf(report, 1, "Tržba v hotovosti").right(), 198, 0.01);
}

TEST(Blocks, SetABoxedForm)
{
    // The nested grid spans the last four columns and repeats their widths, 20, 10, 32 and 32, so
    // its lines meet those of the outer grid. The product of `r01z` with itself has 13 digits and
    // goes into a column of 10 mm, which still has to come out tidy.
    const Report report = reportOf(R"yaml(
body:
  - {text: PŘIZNÁNÍ, size: 18, bold: true, align: center}
  - {grid: true, row: [{label: Finančnímu úřadu v, text: Praze 1}, {label: řádné, text: "{radne:mark}", width: 20, align: center}]}
  - rule: thick
  - grid: true
    widths: [auto, 20, 10, 32, 32]
    format: 0 blank
    valign: middle
    rows:
      - {row: [{text: I. Zdanitelná plnění, span: 3}, Základ daně, Daň na výstupu], bold: true, shade: true}
      - - Dodání zboží nebo poskytnutí služby s místem plnění v tuzemsku (např. § 13, § 14, § 18)
        - span: 4
          grid: true
          widths: [20, 10, 32, 32]
          rows: [[základní, "1", {r01z}, {r01d}], [snížená, "2", "{r02z}", "{r02z}"]]
      - [{text: Příliš velké číslo, span: 2}, "{r01z * r01z}", "", ""]
  - space: fill
  - {rows: [Otisk razítka], border: all, height: 30, pad: 2}
)yaml",
                                   {}, {{"radne", true}, {"r01z", 1234567}, {"r01d", 246913}, {"r02z", 0}});
    expectTidy(report);
    // `r02z` is 0 and the format has "blank", so both amounts of the second row vanish from the
    // text, separators included.
    EXPECT_TRUE(report.text().contains("základní | 1 | 1 234 567 | 246 913\nsnížená | 2\n"));
    // The filling space pushes the last block to the foot of the page: 297 less a margin of 10 and
    // the height of 30, plus the padding of 2, puts the text at 259 mm.
    EXPECT_NEAR(rectOf(report, 1, "Otisk razítka").top(), 297 - 10 - 30 + 2, 0.01);
}

TEST(Blocks, CarryALongTextOverPages)
{
    QString letter;
    // Every fiftieth sentence ends in a line break and the others in a space, so the text has to
    // be cut both between paragraphs and within them. The sign "<" occurs once in a sentence and
    // serves to count them.
    for (int sentence = 0; sentence < 900; ++sentence)
        letter += QString("Věta číslo <%1>.%2").arg(sentence).arg(sentence % 50 == 49 ? "\r\n" : " ");
    // The same text is cut in three places: as a plain block, in a nested column beside another
    // cell within a border, and in a cell of a list.
    for (const QByteArray layout :
         {"body: [Úvod, {dopis}, Konec]", "body: [Úvod, {row: [Vedle, {rows: [{dopis}, Konec]}], border: all}]",
          "{title: Seznam, columns: [{text: '{dopis}', head: Text}], after: Konec}"}) {
        const Report report = reportOf(layout, ledgerLines(1, 1), {{"dopis", letter}});
        EXPECT_GT(report.pageCount(), 1);
        expectTidy(report);
        const QString text = report.text();
        // Exactly 900 means that no sentence was lost or printed twice where a page ends. What
        // follows the text must also come after its last sentence.
        EXPECT_EQ(text.count(u'<'), 900);
        EXPECT_GT(text.indexOf("Konec"), text.indexOf("<899>"));
    }
}

TEST(Blocks, RepeatForEachRowWithItsOwnItems)
{
    const Report report = reportOf(R"yaml(
body:
  - each: rows
    rows:
      - "Účet {ucet}"
      - {table: pohyby, where: ucet == rows.ucet, columns: [{field: md, sum: true}], total: false}
      - break: page
)yaml",
                                   ledgerLines(2, 1), {}, {{"pohyby", ledgerLines(2, 2)}});
    // Both rows end with a page break, yet there are two pages, so the last break adds no empty
    // one. The second page shows just the movements of its own account, because `rows.ucet` in the
    // condition is the outer row's.
    ASSERT_EQ(report.pageCount(), 2);
    EXPECT_EQ(report.text(2), "Účet 322002\n100,50\n0,00\n");
}

TEST(Blocks, ShowAPictureThatIsThere)
{
    const TempFolder folder;
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    logo.save(folder / "logo.png");
    const QByteArray layout = "body: [{picture: '{logo}', height: 20}, Text]";
    const Report with = reportOf(layout, {}, {{"logo", folder / "logo.png"}});
    // With an empty path the picture takes no room, so the text below it stands exactly the
    // picture's 20 mm higher.
    EXPECT_NEAR(rectOf(with, 1, "Text").top() - rectOf(reportOf(layout, {}, {{"logo", ""}}), 1, "Text").top(), 20,
                0.01);

    // At 210 × 297 pixels one pixel is one millimetre, so the point checked below can be read as a
    // place on the sheet. The image is filled first because a new QImage is uninitialised and
    // paint() leaves the paper alone.
    QImage page(210, 297, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    with.paint(painter, 1, page.rect());
    EXPECT_EQ(page.pixelColor(30, 22), QColor(Qt::red));
}

} // namespace
} // namespace obrix::test
