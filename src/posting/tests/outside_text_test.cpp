#include "posting/rules/outside_text.h"

#include "framework/formats/code_page.h"

#include <gtest/gtest.h>

namespace obrix::posting {
namespace {

TEST(OutsideText, TakesAFileAsUtf8OnlyWhenItsLettersReadAsMeant)
{
    const std::pair<QByteArray, std::optional<qint64>> cases[] = {
        {"plain\r\ntext\n", std::nullopt},
        {"A\r\nB\n" + QString("Růžena").toUtf8(), 3},
        {"A\rB\r\n" + QString("Łódź €").toUtf8(), 3},
        {"A\n" + QString("Иван").toUtf8(), 2},
        {"A\n" + QString("🙂").toUtf8(), 2},
        // The mark alone says so: taken as a line of code page 1250, it would hide the kind of the first record.
        {"\xEF\xBB\xBF"
         "1 plain\n",
         1},
        // Letters of code page 1250 whose bytes happen to form UTF-8 (Arabic marks, a combining mark).
        {"A\n" + formats::encode(u"RŮŽENA"), std::nullopt},
        {"A\n" + formats::encode(u"KNÍŽKA ÚŽINA"), std::nullopt},
        {"A\n" + formats::encode(u"Růžena"), std::nullopt},
        {"A\n" + formats::encode(u"Věra"), std::nullopt},
        // Bytes that begin as UTF-8 and break off further on, or at the end.
        {"A\n" + formats::encode(u"RŮŽENA Věra"), std::nullopt},
        {"A\n" + QString("Růž").toUtf8().chopped(1), std::nullopt},
    };
    for (const auto& [bytes, line] : cases)
        EXPECT_EQ(firstUtf8Line(bytes), line) << bytes.toStdString();
}

} // namespace
} // namespace obrix::posting
