#include "payorders/rules/files/file_text.h"

#include "framework/values/text.h"

namespace obrix::payorders::files {

QString cleaned(QString text)
{
    // A letter and its accent typed or pasted as two characters are one letter of the code page, not a letter and "?".
    text = text.normalized(QString::NormalizationForm_C);
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return text;
}

QString held(const QString& text)
{
    return inCodePage(cleaned(text), formats::CodePage::Windows1250);
}

QString plain(const QString& text)
{
    return plainUpper(cleaned(text).trimmed());
}

QString plainUpper(const QString& text)
{
    // A plain field is read by the bank as plain letters: ü, ł or ß would reach it as a byte of another code page.
    return inAscii(formats::winnic(text)).toUpper();
}

QString inAscii(const QString& text)
{
    static const std::pair<QStringView, QStringView> plainForms[] = {
        {u"ł", u"l"},  {u"Ł", u"L"},  {u"đ", u"d"},  {u"Đ", u"D"},   {u"ß", u"ss"},     {u"€", u"EUR"},
        {u"–", u"-"},  {u"—", u"-"},  {u"‒", u"-"},  {u"―", u"-"},   {u"−", u"-"},      {u"‘", u"'"},
        {u"’", u"'"},  {u"‚", u"'"},  {u"‹", u"'"},  {u"›", u"'"},   {u"“", u"\""},     {u"”", u"\""},
        {u"„", u"\""}, {u"«", u"\""}, {u"»", u"\""}, {u"…", u"..."}, {u"\u00a0", u" "}, {u"×", u"x"},
        {u"ø", u"o"},  {u"Ø", u"O"},  {u"æ", u"ae"}, {u"Æ", u"AE"},  {u"œ", u"oe"},     {u"Œ", u"OE"},
        {u"ð", u"d"},  {u"Ð", u"D"},  {u"þ", u"th"}, {u"Þ", u"TH"},  {u"ı", u"i"},      {u"ħ", u"h"}};
    QString plain;
    for (const QChar c : withoutDiacritics(text)) {
        if (c.unicode() < 128) {
            plain += c;
            continue;
        }
        const auto* found =
            std::ranges::find(plainForms, QStringView(&c, 1), &std::pair<QStringView, QStringView>::first);
        plain += found != std::end(plainForms) ? found->second.toString() : QString(u'?');
    }
    return plain;
}

QString inCodePage(const QString& text, formats::CodePage page)
{
    QString fitted;
    for (const QChar c : text) {
        const bool held = c == u'?' || formats::encode(QStringView(&c, 1), page) != "?";
        fitted += held ? QString(c) : inAscii(QString(c));
    }
    return fitted;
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
