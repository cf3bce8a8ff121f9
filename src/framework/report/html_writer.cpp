/*
 * Writes the chosen pages of a report as one self-contained HTML document, with a section for each
 * page and a table for each grid on it. The body grows page by page while every distinct set of
 * cell rules is collected under a class number. The style sheet in the head needs all those
 * classes, so the document is put together only after the last page has been added.
 */
#include "framework/formats/spreadsheet_text.h"
#include "framework/report/cell_grid.h"
#include "framework/report/painting.h"
#include "framework/report/text_writers.h"
#include "framework/report/typeface.h"

#include <QColor>

namespace obrix::report {
namespace {

constexpr auto commonRules = R"(body{font-family:"Liberation Sans",Arial,sans-serif;line-height:1.2}
section{margin:8mm auto}
section+section{break-before:page}
table{border-collapse:collapse;table-layout:fixed;width:100%}
td,th{padding:0 1mm;overflow-wrap:anywhere}
)";

QString millimetres(double length)
{
    return QString::number(length, 'f', 2) + "mm";
}

// The result doubles as the key by which cells share a class, so equal styles must give exactly
// the same string.
QString rulesOf(const Style& style)
{
    // Indexed by the enumerations' numeric values, so the order here must follow theirs; the first
    // two alignments both come out as left.
    static const QStringList aligns{"left", "left", "center", "right"}, verticals{"top", "middle", "bottom"};
    static const QStringList sides{"left", "top", "right", "bottom"};
    const Frame& frame = style.frame;

    QString rules =
        QString("font-size:%1pt;font-weight:%2;text-align:%3;vertical-align:%4;white-space:%5")
            .arg(QString::number(style.size, 'f', 1), style.bold ? "bold" : "normal", aligns[int(style.align)],
                 verticals[int(style.verticalAlign)], style.wrap ? "pre-wrap" : "pre");
    if (style.italic)
        rules += ";font-style:italic";
    if (style.mono)
        rules += ";font-family:\"" + familyOf(style) + "\",monospace";
    if (style.color != black)
        rules += ";color:" + QColor(style.color).name();
    if (frame.shade)
        rules += ";background:" + QColor(frame.shade).name();
    // This replaces the left padding of the common rules, so the usual side padding is added back
    // to the indent.
    if (frame.indent > 0)
        rules += ";padding-left:" + millimetres(frame.indent + sidePadding);
    // Bit 0 is left, 1 top, 2 right and 3 bottom: a value of 5 draws the left and right borders.
    for (int side = 0; side < sides.size(); ++side)
        if (frame.sides & (1 << side))
            rules +=
                QString(";border-%1:%2 %3").arg(sides[side], millimetres(frame.pen), frame.dashed ? "dashed" : "solid");
    return rules;
}

class HtmlWriter {
public:
    void addPage(const Sheet& sheet)
    {
        body_ += "<section style=\"width:" + millimetres(sheet.area.width()) + "\">\n";
        for (const CellGrid& grid : gridsOf(sheet))
            addTable(grid);
        body_ += "</section>\n";
    }

    QByteArray file(const QString& title) const
    {
        QString head = "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" +
                       title.toHtmlEscaped() + "</title>\n<style>\n" + commonRules;
        // The map runs in the order of the rule texts, not of the numbers. That does no harm, as a
        // cell has just one class.
        for (const auto& [rules, number] : classes_)
            head += ".c" + QString::number(number) + u'{' + rules + "}\n";
        return (head + "</style>\n</head>\n<body>\n" + body_ + "</body>\n</html>\n").toUtf8();
    }

private:
    void addTable(const CellGrid& grid)
    {
        constexpr double mostSpace = 15;
        body_ += "<table style=\"margin-top:" + millimetres(std::min(grid.spaceAbove, mostSpace)) + "\">\n<colgroup>";
        // Edges at 0, 30 and 50 give two columns, 30 and 20 mm wide.
        for (std::size_t i = 1; i < grid.edges.size(); ++i)
            body_ += "<col style=\"width:" + millimetres(grid.edges[i] - grid.edges[i - 1]) + "\"/>";
        body_ += "</colgroup>\n";
        for (const CellGrid::Row& row : grid.rows) {
            body_ += "<tr style=\"height:" + millimetres(row.height) + "\">";
            // A cell that continues another gets no tag, because the colspan or rowspan of the
            // first one already covers its place.
            for (const CellGrid::Cell& cell : row.cells)
                if (!cell.continues)
                    addCell(cell, row.isHeads ? "th" : "td");
            body_ += "</tr>\n";
        }
        body_ += "</table>\n";
    }

    // The text is escaped before its line breaks become tags; the other way round, the tags would
    // be printed as text.
    void addCell(const CellGrid::Cell& cell, const QString& tag)
    {
        // For known rules emplace() inserts nothing and gives back the entry with its old number.
        // New rules get the size before insertion: 0, then 1, and so on.
        const auto style = classes_.emplace(rulesOf(cell.box.style), classes_.size()).first;
        body_ += u'<' + tag + " class=\"c" + QString::number(style->second) + u'"';
        if (cell.columns > 1)
            body_ += QString(" colspan=\"%1\"").arg(cell.columns);
        if (cell.rows > 1)
            body_ += QString(" rowspan=\"%1\"").arg(cell.rows);
        // A spreadsheet opens a page as well, and would run a cell that begins with "=".
        body_ += u'>' + formats::keptFromFormulaOnPage(cell.box.plainText()).toHtmlEscaped().replace("\n", "<br/>");
        // The picture is embedded as data, so the document needs no other file.
        if (cell.box.picture)
            body_ += QString("<img alt=\"\" style=\"width:%1\" src=\"data:image/png;base64,%2\"/>")
                         .arg(millimetres(pictureRect(cell.box).width()), pngOf(cell.box).toBase64());
        body_ += "</" + tag + u'>';
    }

    QString body_;
    std::map<QString, std::size_t> classes_;
};

} // namespace

QByteArray htmlOf(const Report& report, const std::vector<int>& pages, const Progress& progress)
{
    HtmlWriter writer;
    for (const int& page : pages) {
        // The loop variable is a reference into the vector, so its address gives the index.
        // Progress is told before the page is built and so runs from 0 to one less than the count.
        progress(&page - pages.data(), std::ssize(pages));
        writer.addPage(report.sheet(page));
    }
    return writer.file(report.title());
}

} // namespace obrix::report
