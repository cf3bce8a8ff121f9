#include "payorders/rules/files/text_file.h"

#include "framework/values/errors.h"
#include "framework/values/text.h"
#include "payorders/rules/files/file_text.h"
#include "payorders/rules/files/formula.h"
#include "payorders/rules/files/multicash.h"

#include <stdexcept>

namespace obrix::payorders::files {

namespace {

QString dateForm(QDate date, int form)
{
    switch (form) {
    case 2:
        return dated(date, "dd.MM.yy");
    case 3:
        return dated(date, "ddMMyyyy");
    case 4:
        return dated(date, "ddMMyy");
    default:
        return date.isNull() ? QString(10, u' ') : date.toString("dd.MM.yyyy");
    }
}

/// Whether an item of that width cuts a date of that form inside its day, month or year. Cut after the day or after
/// the month it is still a whole part of the date, as a layout may want the day alone or the day and month.
bool cutsDateApart(const QString& date, int width)
{
    const int afterMonth = date.size() > 2 && date.at(2) == u'.' ? 5 : 4;
    return width < date.size() && width != 2 && width != afterMonth;
}

/// How many decimals an item writes a number with.
int decimalsOf(const Pexport& item)
{
    return item.typ == "N" && item.des > 0 ? item.des : 0;
}

QString numberText(const Pexport& item, const Decimal& number, int decimalPoint)
{
    const QChar point = decimalPoint == 2 ? u'.' : u',';
    const int decimals = decimalsOf(item);
    return number.round(decimals).toString(decimals, point);
}

/// The code page of the file; one without diacritics is plain ASCII, which code page 1250 holds.
formats::CodePage pageOf(const TextLayout& layout)
{
    return layout.encoding == 2 ? formats::CodePage::Dos852 : formats::CodePage::Windows1250;
}

} // namespace

QString formattedItem(const Pexport& item, const Value& value, int decimalPoint)
{
    QString text;
    QChar fill = item.doplnit == 1 ? u' ' : u'0';
    if (value.is<QDate>()) {
        text = dateForm(value.toDate(), item.doplnit);
        fill = u' ';
    } else if (value.is<Decimal>()) {
        text = numberText(item, value.toNumber(), decimalPoint);
    } else {
        text = rtrim(cleaned(value.toString()));
    }
    const int width = std::max(0, item.delka);
    if (text.size() > width)
        return text.left(width);
    return item.zarovnat == 1 ? text.leftJustified(width, fill) : text.rightJustified(width, fill);
}

QByteArray gentxt(const std::vector<Uhradyo>& payments, const QString& ownAccount, const TextLayout& layout)
{
    const QStringList names = layoutFieldNames();
    std::vector<std::optional<Formula>> formulas;
    for (const Pexport& item : layout.items) {
        // A layout read from a file may name a field that payments do not have; the bank would get a blank there.
        if (!item.pole.startsWith(u'"') && !item.pole.startsWith(u'=') &&
            !names.contains(item.pole.trimmed(), Qt::CaseInsensitive))
            throw Refusal("Položka " + QString::number(item.poradi) + " formátu uvádí pole " + item.pole.trimmed() +
                              ", které platba nemá. Soubor nebyl vytvořen.",
                          Refusal::Style::Stop);
        formulas.push_back(item.pole.startsWith(u'=') ? Formula::parse(item.pole.mid(1), names) : std::nullopt);
    }

    QString file;
    for (const Xplatby& row : xplatby(payments, ownAccount)) {
        const auto field = [&](const QString& name) {
            return Xplatby::structure().get(&row, indexOf(Xplatby::structure().fields(), name));
        };
        QString line;
        for (std::size_t at = 0; at < layout.items.size(); ++at) {
            const Pexport& item = layout.items[at];
            Value value;
            if (item.pole.startsWith(u'"')) {
                value = item.pole.mid(1);
            } else if (item.pole.startsWith(u'=')) {
                try {
                    const std::optional<Formula>& formula = formulas[at];
                    if (!formula.has_value())
                        throw std::domain_error("formula");
                    value = formula.value().evaluate(field);
                } catch (const std::domain_error&) {
                    throw Refusal("Vzorec " + item.pole.mid(1) + " nelze vyhodnotit.", Refusal::Style::Stop);
                }
            } else {
                value = field(item.pole.trimmed());
            }
            // An item of fewer decimals than the amount would have the bank pay it rounded; one of no width writes
            // nothing.
            if (value.is<Decimal>() && item.delka > 0 && value.toNumber().round(decimalsOf(item)) != value.toNumber())
                throw Refusal("Hodnota " + value.toNumber().toString() + " platby s var. symbolem " +
                                  QString::number(row.var_s) + " by se v položce " + QString::number(item.poradi) +
                                  " zaokrouhlila. Soubor nebyl vytvořen.",
                              Refusal::Style::Stop);
            // Without diacritics each text is made plain before it is fitted, as "ß" takes two places then.
            if (layout.encoding == 3 && value.is<QString>())
                value = inAscii(value.toString());
            else if (value.is<QString>())
                value = inCodePage(value.toString(), pageOf(layout));
            const QString text = formattedItem(item, value, layout.decimalPoint);
            // A date cut inside a part would reach the bank as another day, or as none it can read.
            if (value.is<QDate>() && item.delka > 0 &&
                cutsDateApart(dateForm(value.toDate(), item.doplnit), item.delka))
                throw Refusal("Datum " + dateForm(value.toDate(), item.doplnit) + " platby s var. symbolem " +
                                  QString::number(row.var_s) + " se nevejde do položky " +
                                  QString::number(item.poradi) + ". Soubor nebyl vytvořen.",
                              Refusal::Style::Stop);
            if (value.is<Decimal>() && item.delka > 0 &&
                numberText(item, value.toNumber(), layout.decimalPoint).size() > item.delka)
                throw Refusal("Hodnota " + numberText(item, value.toNumber(), layout.decimalPoint) +
                                  " platby s var. symbolem " + QString::number(row.var_s) + " se nevejde do položky " +
                                  QString::number(item.poradi) + ". Soubor nebyl vytvořen.",
                              Refusal::Style::Stop);
            line += text;
        }
        file += line + crlf;
    }
    return encoded(file, pageOf(layout));
}

} // namespace obrix::payorders::files
