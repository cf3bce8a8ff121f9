/*
 * Compares the grid's own text drawing with Qt's, pixel by pixel, and fixes which texts it takes
 * on. layOutLine prepares a line once, advanceOf gives its width, and drawLine paints it at any
 * alignment; isNumberText decides whether numberFont is used. For some texts and fonts layOutLine
 * returns nothing.
 */
#include "framework/ui/grid/text_line.h"
#include "framework/ui/look.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace obrix::ui {
namespace {

/// A cell's text drawn on a ground that shows every pixel of it.
QImage cell(const QRect& room, const std::function<void(QPainter&)>& draw)
{
    // The image is 8 pixels larger than the room on each side, so text running out of a narrow
    // room is compared too. This needs rooms that start at 8, 8.
    QImage image(room.adjusted(-8, -8, 8, 8).size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(250, 240, 200));
    QPainter painter(&image);
    painter.setFont(QApplication::font());
    painter.setPen(QColor(20, 40, 120));
    draw(painter);
    return image;
}

TEST(GridText, IsDrawnWhereAndAsQtDrawsItFromTheShapeOfItsMeasuring)
{
    setUpLook();
    // A number is laid out without shaping, and still comes out as Qt draws it.
    const QStringList texts{"27 240,00",  "FO-OF-1 /Vestavěné skříně",
                            "   12",      "poznámka  ",
                            "  a  b  ",   "0",
                            "Wi-Fi ffi",  "-1 234 567,89",
                            "7.1.2012",   "2012/03",
                            "1/11-7,4",   "111",
                            "0000000047", "15.03.2012 "};
    const QList<Qt::Alignment> across{Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter},
        down{Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // Rooms of either parity of height, one lower than the text, and one narrower than the text.
    const QList<QRect> rooms{{8, 8, 200, 19}, {8, 8, 200, 20}, {8, 8, 61, 10}, {8, 8, 30, 19}};
    const QFont usual = QApplication::font();
    // A line's height is rounded at some sizes and not at others.
    for (const int points : {9, 10, 11, 13}) {
        QFont font = usual;
        font.setPointSize(points);
        // cell() paints with the application's font, so it has to change along with the font used
        // for the layout.
        QApplication::setFont(font);
        for (const QString& text : texts) {
            // The width is checked against the plain font even for numbers, so numberFont must not
            // change any advance.
            const auto layout = layOutLine(text, isNumberText(text) ? numberFont(font) : font);
            ASSERT_TRUE(layout) << qPrintable(text);
            EXPECT_EQ(advanceOf(*layout), QFontMetrics(font).horizontalAdvance(text)) << qPrintable(text);
            for (const Qt::Alignment sideways : across)
                for (const Qt::Alignment upright : down)
                    for (const QRect& room : rooms) {
                        // One layout serves all 3 x 3 x 4 = 36 drawings of a text at a given size;
                        // alignment and room matter only when it is drawn.
                        const Qt::Alignment alignment = sideways | upright;
                        const QImage byQt = cell(room, [&](QPainter& painter) {
                            painter.drawText(room, int(alignment | Qt::TextSingleLine), text);
                        });
                        const QImage ours =
                            cell(room, [&](QPainter& painter) { drawLine(painter, room, alignment, *layout); });
                        EXPECT_TRUE(ours == byQt)
                            << qPrintable(text) << " in " << room.width() << " x " << room.height() << " aligned "
                            << alignment.toInt() << " at " << points << " pt";
                    }
        }
    }
    // The font belongs to the whole application, and other tests in the same process would
    // otherwise run at 13 points.
    QApplication::setFont(usual);
}

TEST(GridText, TakesForANumberOnlyDigitsBlanksAndTheSignsOfNumbersAndDates)
{
    for (const QString number : {"0", "-1 234,56", "31.12.2012", "2012/03", " 7 "})
        EXPECT_TRUE(isNumberText(number)) << qPrintable(number);
    // The no-break space and the Arabic-Indic digits look like parts of a number, and
    // QChar::isDigit accepts the latter, so a check built on it alone would fail here.
    for (const QString other : {"", "12a", "1 234,56 Kč", "+5", "1\u00a0234", "١٢"})
        EXPECT_FALSE(isNumberText(other)) << qPrintable(other);
}

TEST(GridText, LeavesToQtWhatItPreparesBeforeLayingItOut)
{
    QFont underlined = QApplication::font();
    underlined.setUnderline(true);
    EXPECT_FALSE(layOutLine("", QApplication::font()));
    // Qt treats tabs and line breaks specially, and character 0x9c separates a longer and a
    // shorter variant of one text.
    for (const QString& text : QStringList{"a\tb", "a\nb", "a\rb", QString("long") + QChar(0x9c) + "short",
                                           QString("a") + QChar(QChar::LineSeparator) + "b"})
        EXPECT_FALSE(layOutLine(text, QApplication::font())) << qPrintable(text);
    EXPECT_FALSE(layOutLine("text", underlined));
}

} // namespace
} // namespace obrix::ui
