#include "framework/values/unique_names.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace obrix::inline values {
namespace {

constexpr quint64 keyCount = 2'821'109'907'456; // 36 to the 8th
/// Shares no factor with keyCount, so stepping by it visits every key before it repeats one.
constexpr quint64 stride = 1'743'541'808'807;

/// A run starts at a place that time and chance choose and then walks through all keys, so it never draws one twice.
quint64 nextKey()
{
    thread_local quint64 key =
        (QRandomGenerator::system()->generate64() + QDateTime::currentMSecsSinceEpoch()) % keyCount;
    return key = (key + stride) % keyCount;
}

/// Appends the number in upper-case base 36, with leading zeros up to `width` digits.
void appendBase36(QString& text, quint64 number, int width)
{
    char16_t digits[13];
    int count = 0;
    for (; number > 0 || count < width; number /= 36)
        digits[count++] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[number % 36];
    while (count > 0)
        text += QChar(digits[--count]);
}

} // namespace

QString uniqueName()
{
    constexpr qint64 secondsPerYear = 31'556'952;
    QString name;
    name.reserve(10);
    name += u'_';
    appendBase36(name, QDateTime::currentSecsSinceEpoch() / secondsPerYear % 36, 1);
    appendBase36(name, nextKey(), 8);
    return name;
}

QString zqsys3()
{
    QString name;
    name.reserve(8);
    appendBase36(name, nextKey(), 8);
    return name;
}

} // namespace obrix::inline values
