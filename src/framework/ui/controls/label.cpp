#include "framework/ui/controls/label.h"

#include "framework/ui/form.h"

#include <QLabel>

namespace obrix::ui {

QString Label::text() const
{
    return form().tx(source_());
}

namespace {

/// The text with its access key underlined: the first word that begins with the letter, or else its first occurrence.
QString marked(const QString& text, Qt::Key letter)
{
    const qsizetype at = accessKeyPlace(text, letter);
    if (at < 0)
        return text.toHtmlEscaped();
    return text.left(at).toHtmlEscaped() + "<u>" + QString(text[at]).toHtmlEscaped() + "</u>" +
           text.mid(at + 1).toHtmlEscaped();
}

} // namespace

void Label::refresh()
{
    auto* label = static_cast<QLabel*>(widget());
    const Qt::Key letter = underlined();
    if (letter == Qt::Key_unknown) {
        label->setText(text());
        return;
    }
    label->setTextFormat(Qt::RichText);
    label->setText(marked(text(), letter));
}

void Label::showLetter(Qt::Key letter)
{
    shownLetter_ = letter;
    if (isBuilt())
        refresh();
}

QWidget* Label::createWidget()
{
    // A page behind another would not count a text that is set later into the size of the form.
    auto* label = new QLabel(text());
    label->setTextFormat(Qt::PlainText);
    if (const Qt::Key letter = underlined(); letter != Qt::Key_unknown) {
        label->setTextFormat(Qt::RichText);
        label->setText(marked(text(), letter));
    }
    QFont font;
    if (style_ == TextStyle::Bold || style_ == TextStyle::Heading || style_ == TextStyle::Alert ||
        style_ == TextStyle::Good)
        font.setBold(true);
    if (style_ == TextStyle::Heading)
        font.setPointSizeF(font.pointSizeF() * 1.25);
    label->setFont(font);
    if (style_ == TextStyle::Hint || style_ == TextStyle::Alert) {
        QPalette colours;
        colours.setColor(QPalette::WindowText, style_ == TextStyle::Hint ? QColor(96, 96, 96) : QColor(176, 32, 32));
        label->setPalette(colours);
    }
    if (style_ == TextStyle::Good) {
        QPalette colours;
        colours.setColor(QPalette::WindowText, QColor(0, 128, 0));
        label->setPalette(colours);
    }
    return label;
}

QWidget* Gap::createWidget()
{
    return new QWidget;
}

} // namespace obrix::ui
