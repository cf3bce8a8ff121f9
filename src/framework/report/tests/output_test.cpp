/*
 * Prints and exports reports, then reads the results back with outside programs or as raw bytes.
 * The fixture gives each test a folder of its own and the same long report on one account, so
 * tests do not meet in their files. Exports go through exportFile() or exported(), and print() is
 * given a QPrinter that writes a PDF. The tests need pdftotext, pdffonts, pdfinfo and xmllint on
 * the machine.
 */
#include "framework/report/output.h"
#include "framework/report/tests/samples.h"
#include "support/core/printers.h"

#include <QPrinter>
#include <gtest/gtest.h>

namespace obrix::test {
namespace {

using namespace report;

class Output : public testing::Test {
protected:
    QString pdfText(const QString& name) const
    {
        // The "-" sends the text to standard output. simplified() makes one space of every run of
        // white space, so the expected strings do not depend on the page layout.
        return runProgram("pdftotext", {"-layout", folder / name, "-"}).simplified();
    }

    const TempFolder folder;
    // 150 debits of 100,50 make 15 075,00 and 150 credits of 40 make 6 000,00. The value in the
    // subtitle has characters with a meaning in HTML and in RTF, and must come out of both as
    // plain text.
    const Report report = reportOf(R"yaml(
title: Účetní deník
subtitle: "{pozor}"
columns:
  - {field: pozn, head: Text}
  - {field: md, head: Má dáti, over: Obrat, sum: true}
  - {field: dal, head: Dal, over: Obrat, sum: true}
)yaml",
                                   ledgerLines(1, 300), {{"pozor", "<b>A & B</b> {\\par}"}});
};

TEST_F(Output, PdfHasCzechTextInAnEmbeddedFont)
{
    exportFile(report, folder / "a.pdf", FileFormat::Pdf);
    const QString text = pdfText("a.pdf");
    EXPECT_TRUE(text.contains("Příliš žluťoučký kůň 300 0,00 40,00 Celkem 15 075,00 6 000,00")) << text.toStdString();
    EXPECT_TRUE(
        runProgram("pdffonts", {folder / "a.pdf"}).simplified().contains("LiberationSans CID TrueType Identity-H yes"));
}

TEST_F(Output, EachCopyIsAPassOverTheRange)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(folder / "a.pdf");
    print(report, printer, {3, 4}, 2);
    QString pages;
    // mid(1) drops what stands before the first page number. Taking one character of each number
    // is enough for pages below 10.
    for (const QString& rest : pdfText("a.pdf").split("Strana ").mid(1))
        pages += rest.front();
    // The copies are collated, 3 4 3 4 and not 3 3 4 4, and the pages keep the numbers they have
    // in the whole report.
    EXPECT_EQ(pages, "3434");
    // A range wholly past the last page is refused, while {2, 99} in the HTML test is cut to the
    // pages there are.
    EXPECT_THROW(print(report, printer, {99, 999}), Refusal);
}

TEST_F(Output, DocumentsKeepTheirOwnPaperAndNumbers)
{
    folder.write("wide.yaml", "{title: Široká, page: A5 landscape}");
    folder.write("tall.yaml", "{title: Vysoká, copies: 2}");
    const Report job({Document{"wide"}, Document{"tall"}}, {{folder.path()}});
    exportFile(job, folder / "a.pdf", FileFormat::Pdf);
    EXPECT_EQ(pdfText("a.pdf"), "Široká Strana 1 / 1 Vysoká Strana 1 / 1 Vysoká Strana 1 / 1");
    const QString info = runProgram("pdfinfo", {"-l", "2", folder / "a.pdf"}).simplified();
    // In points, A5 landscape is 595 x 420 and A4 upright is 595 x 842.
    EXPECT_TRUE(info.contains("1 size: 595 x 420") && info.contains("2 size: 595 x 842")) << info.toStdString();
}

TEST_F(Output, APrintJobIsNamedByTheTitleOrElseByTheLayout)
{
    // A title made of a value that is empty.
    folder.write("nadpis.yaml", "{title: '{nadpis}'}");
    const Report untitled(Document{"nadpis", {}, {{"nadpis", ""}}}, {{folder.path()}});
    for (const auto& [job, name] :
         {std::pair(untitled, QString("nadpis")), std::pair(report, QString("Účetní deník"))}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(folder / "a.pdf");
        print(job, printer, {1, 1});
        EXPECT_EQ(printer.docName(), name);
    }
}

TEST_F(Output, HtmlHasRealEscapedTables)
{
    exportFile(report, folder / "a.htm", *formatOfFile("A.HTM"), {2, 99});
    const auto find = [&](const QString& path) {
        return runProgram("xmllint", {"--xpath", path, folder / "a.htm"}).trimmed();
    };
    // xmllint reads the file as XML, so the markup must be well formed. The range starts at page
    // 2, hence one section less than there are pages.
    EXPECT_EQ(find("count(//section)").toInt(), report.pageCount() - 1);
    EXPECT_EQ(find("string(//tr[td='Celkem']/td[2])"), "15 075,00");
    // "Obrat" spans its two columns; "Text" has nothing over it and spans both lines of heads. The
    // two numbers are joined to "22".
    EXPECT_EQ(find("concat(//th[.='Obrat']/@colspan, //th[.='Text']/@rowspan)"), "22");
    EXPECT_EQ(find("string(//td[contains(., 'A & B')])"), "<b>A & B</b> {\\par}");
}

TEST_F(Output, HtmlKeepsACellThatBeginsWithAnEqualsSignFromRunningInASpreadsheet)
{
    const Report texts =
        reportOf("{title: Partneři, columns: [{field: nazev, head: Název}]}",
                 Dataset({{"NAZEV"}}, {{QString("=HYPERLINK(\"http://x\")")}, {QString("A = B")}, {QString("-5")}}));
    exportFile(texts, folder / "a.htm", FileFormat::Html);
    const QString page = QString::fromUtf8(readFile(folder / "a.htm"));
    // U+2060 is the invisible word joiner; with it the cell no longer begins with "=". The other
    // two texts must follow their tag directly, even the one that begins with a minus.
    EXPECT_TRUE(page.contains(QChar(0x2060) + QString("=HYPERLINK(&quot;http://x&quot;)</td>")));
    EXPECT_TRUE(page.contains(">A = B</td>") && page.contains(">-5</td>"));
}

TEST_F(Output, RtfHasWholeRowsAndEscapedText)
{
    QByteArray rtf = exported(report, *formatOfFile("a.doc"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // Letters outside ASCII are written with their decimal code: Ú is 218, č is 269 and í is 237.
    EXPECT_TRUE(rtf.contains("\\u218?\\u269?etn\\u237? den\\u237?k\\cell"));
    EXPECT_TRUE(rtf.contains("\\{\\\\par\\}\\cell"));
    // \cellx sets the right edge of a cell and \cell ends its content, so a row needs as many of
    // one as of the other.
    EXPECT_EQ(rtf.count("\\cellx"), rtf.count("\\cell\n"));
    EXPECT_EQ(rtf.count("\\sectd"), report.pageCount());
    EXPECT_EQ(rtf.count('{'), rtf.count('}'));
}

TEST_F(Output, AFailedOrCancelledExportLeavesWhatWasThere)
{
    const QString path = folder.write("a.pdf", "old");
    // Throws in the middle of an export, when part of the output has already been made.
    const Progress cancel([](qint64 done, qint64) {
        if (done == 2)
            throw Refusal({}, Refusal::Style::Silent);
    });
    for (const FileFormat format : {FileFormat::Pdf, FileFormat::Html, FileFormat::Rtf})
        EXPECT_THROW(exportFile(report, path, format, {}, cancel), Refusal);
    EXPECT_EQ(readFile(path), "old");
    // QDir::Hidden makes the list include a leftover temporary file whose name begins with a dot.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.pdf"});
    EXPECT_THROW(exportFile(report, folder / "none/a.pdf", FileFormat::Pdf), FileError);
}

} // namespace
} // namespace obrix::test
