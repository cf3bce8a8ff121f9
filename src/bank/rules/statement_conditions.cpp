/*
 * Selects the bank items for a print and puts the same conditions into words for it. Ranges and
 * the account narrow the database query; the statement number and the two text parts are tested on
 * each item read. A condition that is off neither filters nor appears in the text.
 */
#include "bank/rules/statement_conditions.h"

namespace obrix::bank {

namespace {

// An empty Where adds no restriction, so selectItems can join all its ranges with && whether they
// are on or not.
template <class T>
Where<Platby> within(Column<Platby, T> column, const Bounds<T>& bounds)
{
    return bounds.on ? between(column, bounds.from, bounds.last()) : Where<Platby>();
}

} // namespace

StatementConditions StatementConditions::usual(Books& books)
{
    const Period open = books.dod.row().dobdb;
    // The bounds are only suggestions, as the leading false leaves both ranges off.
    return {.period = {false, open, open}, .date = {false, QDate(1999, 1, 1), books.station.datum}};
}

std::vector<Platby> selectItems(Books& books, const StatementConditions& conditions)
{
    auto selected =
        books.platby.where(within(Platby::Obdpl, conditions.period) && within(Platby::Datpl, conditions.date) &&
                           within(Platby::Caspl, conditions.amount) && within(Platby::Cispl, conditions.symbol));
    // The account must match whole, unlike the two texts below, which may be any part.
    if (const QString account = conditions.account.value(); !account.isEmpty())
        selected = selected.where(Platby::Banpl == account);

    const QString text = conditions.text.value(), counterAccount = conditions.counterAccount.value();
    std::vector<Platby> items;
    // The statement number is cvupl without its last three digits: 12003 belongs to statement 12.
    // A blank text is contained in every string, so it lets all items through.
    selected.orderBy(Platby::Banpl).forEach([&](const Platby& item) {
        if (conditions.statement.admits(item.cvupl / 1000) && item.adrpl.contains(text, Qt::CaseInsensitive) &&
            item.uctpl.contains(counterAccount, Qt::CaseInsensitive))
            items.push_back(item);
    });
    return items;
}

QString conditionText(const StatementConditions& conditions)
{
    QStringList terms;
    // Equal bounds print as one value, "VÝPIS=12", and a real range as "12<=VÝPIS<=15". An upper
    // bound below the lower one is left out too.
    const auto range = [&](const QString& name, const auto& bounds, const auto& format) {
        if (bounds.on)
            terms << (bounds.from < bounds.to ? format(bounds.from) + "<=" + name + "<=" + format(bounds.to)
                                              : name + '=' + format(bounds.from));
    };
    const auto wanted = [&](const QString& prefix, const Wanted& text) {
        if (!text.value().isEmpty())
            terms << prefix + text.value();
    };
    const auto plain = [](const Value& value) { return value.toString(); };
    const auto withHundredths = [](const Decimal& number) { return number.toString(2); };

    range("OBDOBĺ", conditions.period, plain);
    wanted("BANK=", conditions.account);
    range("VÝPIS", conditions.statement, plain);
    range("DATUM", conditions.date, plain);
    range("ČÁSTKA", conditions.amount, withHundredths);
    range("VARS", conditions.symbol, withHundredths);
    wanted("TEXT-", conditions.text);
    wanted("ÚČET-", conditions.counterAccount);
    return terms.join(" & ");
}

} // namespace obrix::bank
