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

QString base36(quint64 number, int width)
{
    return QString::number(number, 36).toUpper().rightJustified(width, u'0');
}

} // namespace

QString uniqueName()
{
    constexpr qint64 secondsPerYear = 31'556'952;
    return u'_' + base36(QDateTime::currentSecsSinceEpoch() / secondsPerYear % 36, 1) + zqsys3();
}

QString zqsys3()
{
    return base36(nextKey(), 8);
}

} // namespace obrix::inline values
