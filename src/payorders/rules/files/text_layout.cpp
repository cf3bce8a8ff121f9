/*
 * Turns the text of a payment file layout into a TextLayout and back, and supplies the catalogue
 * of payment fields that such a layout may name. Reading goes from bounded bytes through decoding
 * to parseLayout, which checks the lines one by one and throws a Refusal at the first bad one.
 * Order and start positions are not part of the text, so renumber derives them after parsing. The
 * resulting items drive gentxt, which writes them side by side for each payment.
 */
#include "payorders/rules/files/text_layout.h"

#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"
#include "framework/values/text.h"

#include <QFileInfo>

namespace obrix::payorders::files {

namespace {

constexpr qint64 largestLayoutFile = 64 << 10;
// Counted in characters without the line end. An item line from layoutText stays well below it: 30
// + 30 for the two texts, 6 tabs and a few digits make about 72.
constexpr int longestLine = 128;
/// The widths of the layout's name and of an item's field and description, as a saved layout keeps them.
constexpr int widestText = 30;

} // namespace

// gentxt looks up these names in a payment's Xplatby record and refuses a layout naming any other,
// so an entry added here needs a field of that name there.
std::vector<Seznam> layoutFields()
{
    return {
        {.pole = "por_cis", .popis = "Pořadové číslo", .typ = "N", .delka = 3, .des = 0},
        {.pole = "od_ucetp", .popis = "Účet plátce - jen předčíslí", .typ = "N", .delka = 6, .des = 0},
        {.pole = "od_ucetk", .popis = "Účet plátce - bez předčíslí", .typ = "N", .delka = 10, .des = 0},
        {.pole = "od_banka", .popis = "Kód banky plátce", .typ = "N", .delka = 4, .des = 0},
        {.pole = "kam_ucetp", .popis = "Účet příjemce - jen předčíslí", .typ = "N", .delka = 6, .des = 0},
        {.pole = "kam_ucetk", .popis = "Účet příjemce - bez předčíslí", .typ = "N", .delka = 10, .des = 0},
        {.pole = "kam_banka", .popis = "Kód banky příjemce", .typ = "N", .delka = 4, .des = 0},
        {.pole = "datum", .popis = "Datum úhrady", .typ = "D", .delka = 10, .des = 0},
        {.pole = "castka", .popis = "Částka k úhradě", .typ = "N", .delka = 14, .des = 2},
        {.pole = "var_s", .popis = "Variabilní symbol", .typ = "N", .delka = 10, .des = 0},
        {.pole = "konst_s", .popis = "Konstantní symbol", .typ = "N", .delka = 4, .des = 0},
        {.pole = "specif_s", .popis = "Specifický symbol", .typ = "N", .delka = 10, .des = 0},
    };
}

QStringList layoutFieldNames()
{
    QStringList names;
    for (const Seznam& field : layoutFields())
        names << field.pole;
    return names;
}

TextLayout parseLayout(const QString& text, const QString& source)
{
    TextLayout layout;
    // A layout file written by another program may end its lines in CR or LF alone.
    const QStringList lines = QString(text).replace("\r\n", "\n").replace(u'\r', u'\n').split(u'\n');
    // Text without a single line break, empty text included, gives the default layout with no
    // items instead of a refusal.
    if (lines.size() < 2)
        return layout;
    // Throws, so the code after a call runs for accepted lines only; the number counts from 1,
    // header included.
    const auto refuse = [&](int line) {
        throw Refusal("Řádek " + QString::number(line) + " souboru " + source + " není položkou formátu.",
                      Refusal::Style::Stop);
    };
    const QStringList header = lines[0].split(u'\t');
    if (lines[0].size() > longestLine)
        refuse(1);
    // Without the "#" mark the defaults stay, yet the first line is still skipped as a header.
    // Encoding and decimal point are forced into their known codes, so an encoding of 9 becomes 3.
    if (header.value(0) == "#") {
        layout.alias = header.value(1).trimmed();
        if (layout.alias.size() > widestText)
            refuse(1);
        layout.type = static_cast<int>(leadingNumber(header.value(2)));
        layout.encoding = std::clamp(static_cast<int>(leadingNumber(header.value(3))), 1, 3);
        layout.separator = static_cast<int>(leadingNumber(header.value(4)));
        layout.decimalPoint = std::clamp(static_cast<int>(leadingNumber(header.value(5))), 1, 2);
    }
    // The first empty line ends the items, as the piece after the last line break does; whatever
    // follows it is not checked.
    for (int at = 1; at < lines.size() && !lines[at].isEmpty(); ++at) {
        const QStringList parts = lines[at].split(u'\t');
        const QString type = parts.value(2).trimmed().toUpper();
        if (lines[at].size() > longestLine || parts.size() < 7 || (type != "C" && type != "N" && type != "D"))
            refuse(at + 1);
        // Numbers out of range are pulled in rather than refused: a width of 45 becomes 30, and 12
        // decimals become 9.
        Pexport item{.pole = rtrim(parts[0]),
                     .popis = rtrim(parts[1]),
                     .typ = type,
                     .delka = std::clamp(static_cast<int>(leadingNumber(parts[3])), 0, widestItem),
                     .des = std::clamp(static_cast<int>(leadingNumber(parts[4])), 0, 9),
                     .zarovnat = static_cast<int>(leadingNumber(parts[5])),
                     .doplnit = static_cast<int>(leadingNumber(parts[6]))};
        // A longer formula would be cut when the layout is saved again, and then compute something else.
        if (item.pole.size() > widestText || item.popis.size() > widestText)
            refuse(at + 1);
        if (item.typ == "C")
            item.des = 0;
        layout.items.push_back(item);
    }
    renumber(layout.items);
    return layout;
}

TextLayout readLayoutFile(const QString& path)
{
    const QByteArray bytes = formats::readBytes(path, largestLayoutFile);
    return parseLayout(formats::decodeUtf8Or1250(bytes), QFileInfo(path).fileName());
}

QString layoutText(const TextLayout& layout)
{
    QString text = "#\t" + layout.alias + u'\t' + QString::number(layout.type) + u'\t' +
                   QString::number(layout.encoding) + u'\t' + QString::number(layout.separator) + u'\t' +
                   QString::number(layout.decimalPoint) + "\r\n";
    // The padding to 30 places is taken off again by rtrim in parseLayout.
    for (const Pexport& item : layout.items)
        text += padRight(item.pole, widestText) + u'\t' + padRight(item.popis, widestText) + u'\t' + item.typ + u'\t' +
                QString::number(item.delka) + u'\t' + QString::number(item.des) + u'\t' +
                QString::number(item.zarovnat) + u'\t' + QString::number(item.doplnit) + "\r\n";
    return text;
}

void renumber(std::vector<Pexport>& items)
{
    // Positions count from 1: widths 3, 6 and 10 start at 1, 4 and 10. An item of width 0 shares
    // its start with the next one.
    int start = 1;
    for (std::size_t at = 0; at < items.size(); ++at) {
        items[at].poradi = static_cast<int>(at) + 1;
        items[at].zac = start;
        start += items[at].delka;
    }
}

QString zarovnani(const Pexport& item)
{
    // For a date doplnit picks the form instead of the fill character: 3 takes index 2,
    // "DDMMRRRR", matching dateForm in the export. A number outside 1 to 4 shows a blank.
    if (item.typ == "D") {
        static const QStringList forms{"DD.MM.RRRR", "DD.MM.RR", "DDMMRRRR", "DDMMRR"};
        return forms.value(item.doplnit - 1, " ");
    }
    if (item.zarovnat == 1 && item.doplnit == 1)
        return "L<__";
    if (item.zarovnat == 2 && item.doplnit == 1)
        return "__>P";
    if (item.zarovnat == 1 && item.doplnit == 2)
        return "L<00";
    if (item.zarovnat == 2 && item.doplnit == 2)
        return "00>P";
    return " ";
}

} // namespace obrix::payorders::files
