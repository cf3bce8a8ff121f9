#include "framework/values/text.h"

#include <limits>

#include <QCollator>

namespace obrix::inline values {
namespace {

QStringView withoutTrailingBlanks(QStringView text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

QString rtrim(QString text)
{
    if (text.endsWith(u' '))
        text.truncate(withoutTrailingBlanks(text).size());
    return text;
}

QString padRight(const QString& text, int width)
{
    return text.leftJustified(width, u' ', true);
}

QString padLeft(const QString& text, int width, QChar fill)
{
    return text.rightJustified(width, fill);
}

QString padLeft(qint64 number, int width, QChar fill)
{
    return padLeft(QString::number(number), width, fill);
}

QString zeroFilled(qint64 number, int width)
{
    return QString::asprintf("%0*lld", width, number);
}

QString codeText(qint64 number, int width)
{
    return number == 0 ? QString() : zeroFilled(number, width);
}

QString withoutDiacritics(const QString& text)
{
    return text.normalized(QString::NormalizationForm_D).removeIf([](QChar c) { return c.isMark(); });
}

qint64 leadingNumber(QStringView text)
{
    text = text.trimmed();
    qsizetype end = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    bool fits = false;
    const qint64 number = text.left(end).toLongLong(&fits);
    if (fits || end == 0 || (end == 1 && !text[0].isDigit()))
        return number;
    // Too many digits to hold: the nearest number held, so that it matches nothing rather than everything blank.
    return text.startsWith(u'-') ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

int czechCompare(QStringView a, QStringView b)
{
    // A collator may not be shared between threads, and stations of one process may run in threads of their own.
    thread_local const QCollator czech{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
    a = withoutTrailingBlanks(a);
    b = withoutTrailingBlanks(b);
    if (a.isEmpty() || b.isEmpty())
        return !a.isEmpty() - !b.isEmpty();
    return czech.compare(a, b);
}

} // namespace obrix::inline values
