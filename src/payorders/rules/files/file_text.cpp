#include "payorders/rules/files/file_text.h"

namespace obrix::payorders::files {

QString cleaned(QString text)
{
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return text;
}

QString plain(const QString& text)
{
    return formats::winnic(cleaned(text).trimmed()).toUpper();
}

QString hundredths(const Decimal& amount)
{
    return QString::number(amount.round(2).toScaled(2));
}

QString dated(QDate date, const QString& format)
{
    return date.isNull() ? QString(format.size(), u'0') : date.toString(format);
}

QByteArray encoded(const QString& text, formats::CodePage page)
{
    return formats::encode(text, page);
}

} // namespace obrix::payorders::files
