#include "framework/formats/spreadsheet_text.h"

#include <QRegularExpression>

namespace obrix::formats {

namespace {

/// A sign, then digits in groups and perhaps a decimal part: a figure or a telephone number, which calls nothing.
bool isSignedFigure(const QString& text)
{
    static const QRegularExpression figure(R"(^[+-][0-9][0-9 ]*([.,][0-9]+)?$)");
    return figure.match(text).hasMatch();
}

} // namespace

QString keptFromFormula(QString text)
{
    if (!text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front()) && !isSignedFigure(text))
        text.prepend(u'\'');
    return text;
}

QString keptFromFormulaOnPage(QString text)
{
    const auto first = std::ranges::find_if_not(text, [](QChar c) { return c.isSpace(); });
    if (first != text.end() && *first == u'=')
        text.insert(first - text.begin(), QChar(0x2060));
    return text;
}

} // namespace obrix::formats
