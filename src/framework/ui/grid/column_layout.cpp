/*
 * Turns a grid's column layout into one line of text and reads such a text back. Both directions
 * number a column by its place in the vector, from 1, so a saved text fits only a grid whose
 * columns are still set up in the same order.
 */
#include "framework/ui/grid/column_layout.h"

#include <QRegularExpression>

namespace obrix::ui {

QString layoutText(const ColumnLayout& layout)
{
    QString text;
    for (int number = 1; const ColumnPlace& place : layout)
        text += QString("this.Column%1.ColumnOrder;%2#this.Column%1.Width;%3#this.Column%1.Visible;%4#")
                    .arg(number++)
                    .arg(place.order)
                    .arg(place.width)
                    .arg(place.visible ? ".T." : ".F.");
    return text;
}

void applyLayoutText(ColumnLayout& layout, const QString& text)
{
    static const QRegularExpression item(R"(^this\.Column(\d+)\.(\w+);(.*)$)");
    for (const QString& piece : text.split(u'#')) {
        const auto match = item.match(piece.trimmed());
        const int number = match.captured(1).toInt();
        // A piece that does not match leaves the capture empty, so `toInt` gives 0 and this test
        // passes it over too. The empty piece after the last "#" goes this way.
        if (number < 1 || number > std::ssize(layout))
            continue;
        ColumnPlace& place = layout[number - 1];
        const QString property = match.captured(2), value = match.captured(3).trimmed();
        if (property == "ColumnOrder")
            place.order = value.toInt();
        else if (property == "Width")
            place.width = value.toInt();
        else if (property == "Visible")
            place.visible = value.toUpper() == ".T.";
    }
}

} // namespace obrix::ui
