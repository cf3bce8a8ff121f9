/*
 * Writes pages of a report as an RTF document in which each page is a section with its own paper
 * and margins. gridsOf() divides a sheet into grids, and their rows become RTF table rows. The
 * body and the list of colours grow together while pages are added, because a colour gets its
 * number when it is first used. So file() has to come after the last addPage(): it puts the fonts,
 * the finished colour table and the title before the body.
 */
#include "framework/report/cell_grid.h"
#include "framework/report/painting.h"
#include "framework/report/text_writers.h"
#include "framework/report/typeface.h"

#include <QImage>

namespace obrix::report {
namespace {

// Adds nothing after the number, so whatever follows must not begin with a digit. A single space
// there ends the word and is not printed.
QByteArray word(const char* name, qint64 number)
{
    return '\\' + QByteArray(name) + QByteArray::number(number);
}

// RTF measures in twips, twentieths of a point, so 10 mm come to 567.
QByteArray length(const char* name, double millimetres)
{
    constexpr double twipsPerPoint = 20;
    return word(name, std::lround(millimetres / millimetresPerPoint * twipsPerPoint));
}

QByteArray escaped(const QString& text)
{
    QByteArray bytes;
    for (const QChar letter : text) {
        if (letter == u'\n')
            bytes += "\\line ";
        else if (letter.unicode() > 126)
            bytes += word("u", static_cast<qint16>(letter.unicode())) + '?';
        else if (letter == u'\\' || letter == u'{' || letter == u'}')
            bytes.append('\\').append(letter.toLatin1());
        else
            bytes += letter.toLatin1();
    }
    return bytes;
}

QByteArray paperOf(const Sheet& sheet, const char* width, const char* height)
{
    return length(width, sheet.paper.width()) + length(height, sheet.paper.height());
}

class RtfWriter {
public:
    void addPage(const Sheet& sheet)
    {
        // A word processor sets lines a little higher than we do, so it gets the lower margin as a reserve.
        constexpr double lowerMargin = 4;
        // An empty body marks the first page, which also sets the paper of the whole document.
        // Later pages begin with \sect, which ends the section before them. The \sectd after it
        // resets the section, so a landscape page does not turn the next one.
        body_ += body_.isEmpty() ? paperOf(sheet, "paperw", "paperh") : QByteArray("\\sect");
        body_ += "\\sectd" + paperOf(sheet, "pgwsxn", "pghsxn") + length("marglsxn", sheet.area.left()) +
                 length("margrsxn", sheet.paper.width() - sheet.area.right()) + length("margtsxn", sheet.area.top()) +
                 length("margbsxn", lowerMargin) +
                 (sheet.paper.width() > sheet.paper.height() ? "\\lndscpsxn\n" : "\n");
        for (const CellGrid& grid : gridsOf(sheet)) {
            // A gap of 0.2 mm or less gets no paragraph, and the rows of the two grids follow each
            // other directly.
            if (grid.spaceAbove > 0.2)
                addSpace(grid.spaceAbove);
            for (const CellGrid::Row& row : grid.rows)
                addRow(row, grid.edges);
        }
        // A table can't be the last thing in a section or a document, so a paragraph of almost no
        // height closes it.
        addSpace(0.1);
    }

    QByteArray file(const QString& title) const
    {
        // The semicolon right after \colortbl leaves entry 0 to the automatic colour, which is why
        // colorNumber() counts from 1.
        QByteArray colors = "{\\colortbl;";
        for (const QRgb color : colors_)
            colors += word("red", qRed(color)) + word("green", qGreen(color)) + word("blue", qBlue(color)) + ';';
        // The order of the fonts matters: content() writes `mono` as the font number, 0 for the
        // proportional font and 1 for the fixed one.
        return "{\\rtf1\\ansi\\ansicpg1250\\uc1\\deff0\\deflang1029\n"
               "{\\fonttbl{\\f0\\fswiss Liberation Sans{\\*\\falt Arial};}"
               "{\\f1\\fmodern Liberation Mono{\\*\\falt Courier New};}}\n" +
               colors + "}\n{\\info{\\title " + escaped(title) + "}}\n" + body_ + "}\n";
    }

private:
    // A negative \sl sets the exact line height, where a positive one would be a minimum. The
    // one-point font keeps the paragraph mark from asking for more.
    void addSpace(double height) { body_ += "\\pard\\plain\\fs2" + length("sl", -height) + "\\slmult0\\par\n"; }

    void addRow(const CellGrid::Row& row, const std::vector<double>& edges)
    {
        // A positive \trrh is a minimum, so the row can still grow if the word processor needs
        // more room for the text.
        body_ += "\\trowd" + length("trgaph", sidePadding * 0.7) + length("trrh", row.height);
        // RTF wants the definitions of a whole row before its contents, so both loops have to go
        // through the same cells in the same order. A cell is defined by its right edge: one in
        // column 1 that spans 2 columns ends at edges[3].
        for (const CellGrid::Cell& cell : row.cells)
            body_ += definition(cell) + length("cellx", edges[cell.column + cell.columns]);
        body_ += '\n';
        // A cell that continues one from the row above still needs its own \cell, or the contents
        // after it would slip one column to the left.
        for (const CellGrid::Cell& cell : row.cells)
            body_ += "\\pard\\plain\\intbl" + (cell.continues ? QByteArray("\\fs2") : content(cell.box)) + "\\cell\n";
        body_ += "\\row\n";
    }

    QByteArray definition(const CellGrid::Cell& cell)
    {
        // These two lists are indexed by VerticalAlign and by the bits of Side, so their order has
        // to follow the enums. With sides = 10, bits 1 and 3 are set and the cell gets its top and
        // bottom lines.
        static const QByteArrayList verticals{"\\clvertalt", "\\clvertalc", "\\clvertalb"};
        static const QByteArrayList sides{"\\clbrdrl", "\\clbrdrt", "\\clbrdrr", "\\clbrdrb"};
        const Frame& frame = cell.box.style.frame;

        // The top cell of a vertical merge carries \clvmgf and the ones below it \clvmrg.
        QByteArray words = cell.continues ? "\\clvmrg" : cell.rows > 1 ? "\\clvmgf" : "";
        words += verticals[int(cell.box.style.verticalAlign)];
        for (int side = 0; side < sides.size(); ++side)
            if (frame.sides & (1 << side))
                words += sides[side] + (frame.dashed ? "\\brdrdash" : "\\brdrs") + length("brdrw", frame.pen);
        if (frame.shade)
            words += word("clcbpat", colorNumber(frame.shade));
        return words;
    }

    QByteArray content(const Box& box)
    {
        // Indexed by Align, with Natural written as left.
        static const QByteArrayList aligns{"\\ql", "\\ql", "\\qc", "\\qr"};
        const Style& style = box.style;
        if (box.picture) {
            // \picw and \pich are in pixels and the goals in twips, which set the printed size.
            // The space before the data ends \pichgoal; without it the first hexadecimal digits
            // would be read as part of its number.
            const QSizeF size = pictureRect(box).size();
            return aligns[int(style.align)] + "{\\pict\\pngblip" + word("picw", box.picture->width()) +
                   word("pich", box.picture->height()) + length("picwgoal", size.width()) +
                   length("pichgoal", size.height()) + ' ' + pngOf(box).toHex() + '}';
        }
        // An empty cell in the default font could be higher than its row, so it gets a font of one
        // point.
        if (box.text.isEmpty())
            return "\\fs2";
        // \fs counts half points, so a size of 9.5 is written as 19. Both branches for italics end
        // in a space, without which a text such as "5" after \cf1 would turn it into \cf15.
        return aligns[int(style.align)] + length("li", style.frame.indent) + word("f", style.mono) +
               word("fs", static_cast<int>(style.size * 2)) + word("cf", colorNumber(style.color)) +
               (style.bold ? "\\b" : "") + (style.italic ? "\\i " : " ") + escaped(box.plainText());
    }

    // Colours are only ever appended, so a number already written into the body stays right.
    qsizetype colorNumber(QRgb color)
    {
        if (!colors_.contains(color))
            colors_ << color;
        return colors_.indexOf(color) + 1;
    }

    QByteArray body_;
    QList<QRgb> colors_;
};

} // namespace

QByteArray rtfOf(const Report& report, const std::vector<int>& pages, const Progress& progress)
{
    RtfWriter writer;
    // The page is taken by reference because its index comes from its address in the vector; a
    // copy would give a meaningless difference.
    for (const int& page : pages) {
        progress(&page - pages.data(), std::ssize(pages));
        writer.addPage(report.sheet(page));
    }
    return writer.file(report.title());
}

} // namespace obrix::report
