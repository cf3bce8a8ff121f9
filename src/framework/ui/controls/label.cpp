#include "framework/ui/controls/label.h"

#include "framework/ui/form.h"

#include <QLabel>

namespace obrix::ui {

QString Label::text() const
{
    return form().tx(source_());
}

void Label::refresh()
{
    static_cast<QLabel*>(widget())->setText(text());
}

QWidget* Label::createWidget()
{
    // A page behind another would not count a text that is set later into the size of the form.
    auto* label = new QLabel(text());
    label->setTextFormat(Qt::PlainText);
    QFont font;
    if (style_ == TextStyle::Bold || style_ == TextStyle::Heading || style_ == TextStyle::Alert)
        font.setBold(true);
    if (style_ == TextStyle::Heading)
        font.setPointSizeF(font.pointSizeF() * 1.25);
    label->setFont(font);
    if (style_ == TextStyle::Hint || style_ == TextStyle::Alert) {
        QPalette colours;
        colours.setColor(QPalette::WindowText, style_ == TextStyle::Hint ? QColor(96, 96, 96) : QColor(176, 32, 32));
        label->setPalette(colours);
    }
    return label;
}

QWidget* Gap::createWidget()
{
    return new QWidget;
}

} // namespace obrix::ui
