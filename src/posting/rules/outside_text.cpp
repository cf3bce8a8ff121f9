#include "posting/rules/outside_text.h"

#include <QStringDecoder>
#include <algorithm>

namespace obrix::posting {

std::optional<qint64> firstUtf8Line(QByteArrayView bytes)
{
    const auto high = std::ranges::find_if(bytes, [](char c) { return static_cast<uchar>(c) >= 0x80; });
    if (high == bytes.end())
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(utf8(bytes));
    if (utf8.hasError())
        return std::nullopt;
    qint64 line = 1;
    for (auto at = bytes.begin(); at != high; ++at)
        line += *at == '\n' || (*at == '\r' && *(at + 1) != '\n');
    return line;
}

} // namespace obrix::posting
