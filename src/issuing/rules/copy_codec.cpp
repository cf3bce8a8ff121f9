#include "issuing/rules/copy_codec.h"

#include "framework/values/errors.h"
#include "framework/values/text.h"

namespace obrix::issuing {

namespace {

constexpr QChar lineEnd = u'\r';
constexpr QChar priceListMark = u'#';

/// One column of a line: where it starts (counted from 0), how wide it is, and, for a number, its decimals and the
/// digits its field holds before the point.
struct Column {
    int start, width, decimals = 0, wholeDigits = 0;
};
constexpr Column text{0, 40}, quantity{40, 12, 3, 6}, unit{52, 4}, price{56, 12, 2, 7}, rate{68, 3, 0, 2},
    amount{71, 12, 2, 13}, advance{83, 1}, mark{84, 1}, number{85, 5, 0, 3};
constexpr int lineWidth = 90;

class Line {
public:
    explicit Line(qsizetype row) : row_(row) {}

    void put(const Column& column, const QString& value)
    {
        if (value.size() > column.width)
            refuse();
        out_ += value.leftJustified(column.width);
    }
    void put(const Column& column, const Decimal& value)
    {
        if (value.round(column.decimals) != value || !fits(column, value))
            refuse();
        const QString digits = value.toString(column.decimals);
        if (digits.size() > column.width)
            refuse();
        out_ += digits.rightJustified(column.width);
    }
    QString text() const { return out_; }

private:
    [[noreturn]] void refuse() const
    {
        throw Refusal(QString("Řádek %1 dokladu má hodnotu, která se do opisu nevejde.").arg(row_ + 1));
    }
    static bool fits(const Column& column, const Decimal& value)
    {
        Decimal limit = 1;
        for (int i = 0; i < column.wholeDigits; ++i)
            limit *= 10;
        return value.abs() < limit;
    }

    qsizetype row_;
    QString out_;
};

/// The columns up to the amount, which both kinds of copy share.
void putPriced(Line& line, const IssuedItem& item, const Decimal& total)
{
    line.put(text, item.znar);
    line.put(quantity, item.zmno);
    line.put(unit, item.zjme);
    line.put(price, item.zcen);
    line.put(rate, Decimal(item.zsaz));
    line.put(amount, total);
}

/// One line of `width` characters an item, each filled by `fill`; refused when the copy cannot hold them all.
QString encoded(const std::vector<IssuedItem>& items, int width, void fill(Line&, const IssuedItem&))
{
    QString out;
    out.reserve(std::ssize(items) * (width + 1));
    for (const IssuedItem& item : items) {
        Line line(&item - items.data());
        fill(line, item);
        out += line.text() + lineEnd;
    }
    if (out.size() > maxCopyText)
        throw Refusal("Doklad má příliš mnoho řádků, do opisu se nevejde.");
    return out;
}

} // namespace

QString encodeItems(const std::vector<IssuedItem>& items)
{
    return encoded(items, lineWidth, [](Line& line, const IssuedItem& item) {
        putPriced(line, item, item.zcastka);
        line.put(advance, item.zaloha);
        line.put(mark, QString(priceListMark));
        line.put(number, Decimal(item.zcis));
    });
}

namespace {

/// A number of the column: blank is 0, inner blanks and more decimals than the column has do not read.
std::optional<Decimal> numberIn(QStringView line, const Column& column)
{
    const QStringView cell = line.mid(column.start, column.width).trimmed();
    if (cell.isEmpty())
        return Decimal();
    if (std::ranges::any_of(cell, [](QChar c) { return c.isSpace(); }))
        return std::nullopt;
    const auto value = Decimal::parse(cell);
    if (!value || value->decimals() > column.decimals)
        return std::nullopt;
    Decimal limit = 1;
    for (int i = 0; i < column.wholeDigits; ++i)
        limit *= 10;
    if (value->abs() >= limit)
        return std::nullopt;
    return value;
}

} // namespace

std::vector<IssuedItem> decodeItems(const QString& copy, qint64 copyNumber)
{
    const auto bad = [&](qsizetype line) {
        return Refusal(QString("Opis dokladu %1 má chybný řádek %2.").arg(copyNumber).arg(line));
    };
    if (copy.size() > maxCopyText)
        throw bad(1);
    std::vector<IssuedItem> items;
    // A copy that went through an editor of another system may end its lines in CR LF or LF: a line feed left at the
    // start of a line would move every column behind it.
    QString lines = copy;
    if (lines.contains(u'\n'))
        lines.replace("\r\n", "\r").replace(u'\n', lineEnd);
    const QStringView whole(lines);
    qsizetype lineNumber = 0;
    for (const QStringView line : whole.split(lineEnd)) {
        ++lineNumber;
        if (line.size() <= text.width)
            continue;
        if (line.size() > lineWidth)
            throw bad(lineNumber);
        // Numbers stand to the right of their columns, so a line that stops inside one has lost its lowest digits.
        for (const Column& column : {quantity, price, rate, amount, number})
            if (line.size() > column.start && line.size() < column.start + column.width)
                throw bad(lineNumber);
        IssuedItem item;
        item.znar = rtrim(line.left(text.width).toString());
        item.zjme = line.mid(unit.start, unit.width).trimmed().toString();
        const auto zmno = numberIn(line, quantity), zcen = numberIn(line, price), zsaz = numberIn(line, rate),
                   zcastka = numberIn(line, amount);
        if (!zmno || !zcen || !zsaz || !zcastka || !zsaz->isWhole() || zsaz->sign() < 0)
            throw bad(lineNumber);
        item.zmno = *zmno;
        item.zcen = *zcen;
        item.zsaz = static_cast<int>(zsaz->toInteger());
        item.zcastka = *zcastka;
        if (line.size() > advance.start)
            item.zaloha = line.mid(advance.start, 1).trimmed().toString();
        if (line.size() > mark.start + 1 && line[mark.start] == priceListMark) {
            const auto zcis = numberIn(line, number);
            if (!zcis || !zcis->isWhole() || zcis->sign() < 0)
                throw bad(lineNumber);
            item.zcis = static_cast<int>(zcis->toInteger());
        }
        items.push_back(item);
    }
    return items;
}

} // namespace obrix::issuing

namespace obrix::issuing {

QString encodeForeignItems(const std::vector<IssuedItem>& items)
{
    return encoded(items, advance.start, [](Line& line, const IssuedItem& item) { putPriced(line, item, item.zcas); });
}

} // namespace obrix::issuing
