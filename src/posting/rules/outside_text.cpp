#include "posting/rules/outside_text.h"

#include "framework/formats/code_page.h"

#include <QStringDecoder>
#include <algorithm>

namespace obrix::posting {

std::optional<qint64> firstUtf8Line(QByteArrayView bytes)
{
    const auto high = std::ranges::find_if(bytes, [](char c) { return static_cast<uchar>(c) >= 0x80; });
    if (high == bytes.end())
        return std::nullopt;
    // The mark of UTF-8 says what the file is all by itself, whatever follows it; read in code page 1250, its three
    // bytes would move every column of the first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return 1;
    // Most such files are in code page 1250, whose first letter with a diacritic already begins no sequence of UTF-8
    // or is followed by a byte that no sequence holds there: the whole file need not be decoded to know it.
    const auto lead = static_cast<uchar>(*high);
    if (lead < 0xC2 || lead > 0xF4)
        return std::nullopt;
    const qsizetype following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    for (qsizetype at = 1; at <= following && high + at != bytes.end(); ++at)
        if ((static_cast<uchar>(high[at]) & 0xC0) != 0x80)
            return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError() || !formats::meantAsUtf8(text))
        return std::nullopt;
    qint64 line = 1;
    for (auto at = bytes.begin(); at != high; ++at)
        line += *at == '\n' || (*at == '\r' && *(at + 1) != '\n');
    return line;
}

} // namespace obrix::posting
