/*
 * Measures texts in millimetres and breaks them into lines. Widths are sums of letter advances,
 * kept in ems so that one table serves every font size. textWidth() and wrapped() both add up
 * advance(), so they agree on what fits. wrapped() marks its breaks inside the text, and linesOf()
 * later splits it there.
 */
#include "framework/report/typeface.h"

#include <QFontMetricsF>

namespace obrix::report {
namespace {

constexpr int measuringSize = 2048;
constexpr int latinLetters = 0x180;
constexpr int faces = 8;

using Advances = std::array<float, latinLetters>;

double measured(const QFontMetricsF& metrics, QChar letter)
{
    return metrics.horizontalAdvance(letter) / measuringSize;
}

const Advances& advancesOf(const Style& style)
{
    // Filled once, at the first call, for all eight faces. Letters that do not print keep a width
    // of 0.
    static const auto all = [] {
        std::array<Advances, faces> tables{};
        for (int face = 0; face < faces; ++face) {
            const Style sample{.bold = (face & 1) != 0, .italic = (face & 2) != 0, .mono = (face & 4) != 0};
            const QFont font = fontOf(sample, measuringSize);
            const QFontMetricsF metrics(font);
            for (char16_t letter = u' '; letter < latinLetters; ++letter)
                if (QChar::isPrint(letter))
                    tables[face][letter] = static_cast<float>(measured(metrics, letter));
        }
        return tables;
    }();
    // The same bits as in the loop above: bold is 1, italic 2 and mono 4, so bold mono is table 5.
    return all[style.bold + 2 * style.italic + 4 * style.mono];
}

double advance(QChar letter, const Style& style, const Advances& advances)
{
    // Letters from U+0180 on are not in the tables; each builds a font and its metrics anew, which
    // is much slower.
    const double ems = letter.unicode() < latinLetters ? advances[letter.unicode()]
                                                       : measured(QFontMetricsF(fontOf(style, measuringSize)), letter);
    return ems * style.size * millimetresPerPoint;
}

bool isBreak(QChar letter)
{
    return letter == u'\n' || letter == QChar::LineSeparator;
}

} // namespace

QString familyOf(const Style& style)
{
    return style.mono ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Sans");
}

QFont fontOf(const Style& style, int pixelSize)
{
    QFont font(familyOf(style));
    font.setPixelSize(pixelSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    // Kerning or shaping would make a text's width differ from the sum of its letters, and hinting
    // would keep widths from growing evenly with the size.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoSubpixelAntialias));
    return font;
}

double lineHeight(const Style& style)
{
    return 1.2 * style.size * millimetresPerPoint;
}

double baseline(const Style& style)
{
    return 0.94 * style.size * millimetresPerPoint;
}

double textWidth(QStringView text, const Style& style)
{
    const Advances& advances = advancesOf(style);
    double widest = 0, width = 0;
    for (const QChar letter : text) {
        // A break starts a new line at 0. Spaces at the end of a line do count here.
        width = isBreak(letter) ? 0 : width + advance(letter, style, advances);
        widest = std::max(widest, width);
    }
    return widest;
}

QString wrapped(const QString& text, const Style& style, double width)
{
    const Advances& advances = advancesOf(style);
    QString result;
    qsizetype lineStart = 0, wordStart = 0;
    double used = 0, word = 0;
    for (const QChar letter : text) {
        const double step = advance(letter, style, advances);
        // Spaces may run past the width, so a line does not begin with the space that ended a
        // word. A low surrogate stays with its other half, and `used > 0` keeps a letter wider
        // than the whole column from leaving an empty line before it. The small tolerance lets a
        // text fit a width equal to its own.
        if (letter != u' ' && !isBreak(letter) && !letter.isLowSurrogate() && used > 0 && used + step > width + 1e-6) {
            // The word began this line, so moving it down would not help: it is broken right here,
            // before the current letter.
            if (wordStart == lineStart) {
                wordStart = result.size();
                word = 0;
            }
            // With letters 1 wide and a width of 4, "aa bb" overflows at its last letter. The
            // break goes in at 3, before the first b, and the new line starts at 4 with 1 already
            // used.
            result.insert(wordStart, QChar::LineSeparator);
            lineStart = ++wordStart;
            used = word;
        }
        result += letter;
        used += step;
        word += step;
        if (letter == u' ' || isBreak(letter)) {
            wordStart = result.size();
            word = 0;
        }
        if (isBreak(letter)) {
            lineStart = wordStart;
            used = 0;
        }
    }
    return result;
}

// The views point into the given text, which must outlive them. An empty text gives one empty
// line, and a break at the very end gives an empty line after it.
QList<QStringView> linesOf(QStringView text)
{
    QList<QStringView> lines;
    for (const auto* start = text.begin();;) {
        const auto* end = std::find_if(start, text.end(), isBreak);
        lines << QStringView(start, end);
        if (end == text.end())
            return lines;
        start = end + 1;
    }
}

} // namespace obrix::report
