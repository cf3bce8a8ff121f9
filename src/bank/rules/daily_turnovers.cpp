/*
 * Sums the fiscal year's bank items into daily rows with running balances. dailyTurnovers picks
 * the account codes, and addAccount groups the items of each and carries its balance from row to
 * row. The conditions are applied last, to finished rows. rowConditions decides which of them
 * count, for the filter and the printed text alike.
 */
#include "bank/rules/daily_turnovers.h"

#include "framework/store/sql.h"
#include "framework/values/text.h"

#include <set>

namespace obrix::bank {

namespace {

StatementConditions rowConditions(const StatementConditions& all)
{
    return {.period = all.period, .statement = all.account.on ? all.statement : Bounds<int>(), .date = all.date};
}

// Payments are summed without their sign: -200 raises `payments` by 200. A zero amount changes
// neither sum.
void add(const Decimal& amount, Decimal& receipts, Decimal& payments)
{
    (amount < 0 ? payments : receipts) += amount.abs();
}

void addAccount(const Query<Platby>& items, const Uctyb& account, std::vector<DailyTurnover>& rows)
{
    // The order of the key, period before date before statement, is the order in which the
    // balances are carried below.
    std::map<std::tuple<Period, QDate, int>, DailyTurnover> days;
    items.forEach([&](const Platby& item) {
        // The division drops the last three digits, so 12003 and 12017 both belong to statement
        // 12.
        DailyTurnover& day = days[{item.obdpl, item.datpl, item.cvupl / 1000}];
        add(item.caspl, day.prijem, day.vydej);
        // A crown item on a foreign-currency account holds nothing in its currency, as the recount of the balance
        // has it, whatever its currency field says.
        add(!account.cizmuc ? item.caspl : item.cizmpl ? item.casplm : Decimal(), day.cm_prijem, day.cm_vydej);
    });

    // On a crown account both balances start from the crowns, so the currency columns repeat the
    // crown ones.
    Decimal balance = account.poc_rok, currencyBalance = account.cizmuc ? account.poc_rokm : account.poc_rok;
    for (auto& [key, day] : days) {
        std::tie(day.obdobi, day.datum, day.vypis) = key;
        day.banka = account.druuc;
        day.cm = account.cizmuc;
        day.mena = account.cizmuc ? account.menauc : "Kč";
        day.pocatek = balance;
        day.cm_poc = currencyBalance;
        // Moves the running balance on as well: 1000 with receipts of 500 and payments of 200
        // closes at 1300, which opens the next row.
        day.konec = balance += day.prijem - day.vydej;
        day.cm_konec = currencyBalance += day.cm_prijem - day.cm_vydej;
        rows.push_back(day);
    }
}

} // namespace

std::vector<DailyTurnover> dailyTurnovers(Books& books, const StatementConditions& conditions)
{
    const Dod company = books.dod.row();
    const auto ofYear = books.platby.where(between(Platby::Obdpl, company.dobdu1, company.dobdu2));
    std::set<QString, CzechLess> codes;
    if (const QString chosen = conditions.account.value(); !chosen.isEmpty())
        codes.insert(chosen);
    else
        Sql("SELECT DISTINCT BANPL FROM items").with("items", ofYear).forEach([&](const SqlRow& row) {
            codes.insert(row.text(0));
        });

    std::vector<DailyTurnover> rows;
    // Items whose code is missing from the register still get their rows, under a card that has
    // only the code filled in.
    for (const QString& code : codes)
        addAccount(ofYear.where(Platby::Banpl == code),
                   books.uctyb.find(Uctyb::Druuc == code).value_or(Uctyb{.druuc = code}), rows);
    // Must follow the balances: leaving out earlier days sooner would open the later ones without
    // their movements.
    std::erase_if(rows, [wanted = rowConditions(conditions)](const DailyTurnover& day) {
        return !wanted.period.admits(day.obdobi) || !wanted.statement.admits(day.vypis) ||
               !wanted.date.admits(day.datum);
    });
    return rows;
}

QString turnoverConditionText(const StatementConditions& conditions)
{
    const QString account = conditions.account.value();
    QStringList parts{account.isEmpty() ? QString() : "Účet=" + account, conditionText(rowConditions(conditions))};
    parts.removeAll(QString());
    return parts.join(", ");
}

} // namespace obrix::bank
