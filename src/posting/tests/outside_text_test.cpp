#include "posting/rules/outside_text.h"

#include "framework/formats/code_page.h"

#include <QStringDecoder>
#include <cmath>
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
        // Behind the mark, letters that are no UTF-8: the mark still moves the columns of the first line.
        {"\xEF\xBB\xBF"
         "1 " +
             formats::encode(u"Věra"),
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

TEST(OutsideText, AnswersAsTheDecoderOfTheWholeFileForEveryFirstLetter)
{
    // The verdict of decoding all of it, against which a shortcut taken at the first letter must not differ.
    const auto decoded = [](const QByteArray& bytes) -> std::optional<qint64> {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        if (utf8.hasError() || !formats::meantAsUtf8(text))
            return std::nullopt;
        return 2;
    };
    // Bytes that end a letter, begin one, or are a continuation at the edges of the narrower ranges after E0, ED,
    // F0 and F4.
    const char follow[] = {'A', '\x80', '\x8F', '\x90', '\x9F', '\xA0', '\xBF', '\xC0', '\xC3'};
    int differences = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        std::vector<QByteArray> letters{QByteArray(1, char(lead))};
        for (int length = 1; length <= 3; ++length)
            for (std::size_t from = letters.size() - std::size_t(std::pow(9, length - 1)), to = letters.size();
                 from < to; ++from)
                for (const char next : follow)
                    letters.push_back(letters[from] + next);
        for (const QByteArray& letter : letters)
            for (const QByteArray& after : {QByteArray(), QByteArray(" x\r\n"), QString(" Věra").toUtf8()}) {
                const QByteArray bytes = "A\n" + letter + after;
                if (firstUtf8Line(bytes) != decoded(bytes) && ++differences <= 10)
                    ADD_FAILURE() << bytes.toHex().toStdString();
            }
    }
    EXPECT_EQ(differences, 0);
}

} // namespace
} // namespace obrix::posting
