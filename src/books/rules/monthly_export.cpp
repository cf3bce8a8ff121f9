#include "books/rules/monthly_export.h"

#include "books/rules/indicator_groups.h"
#include "framework/data/logs.h"
#include "framework/values/text.h"
#include "masterdata/rules/account_names.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/company_layouts.h"
#include "posting/rules/turnover.h"

#include <QHash>
#include <map>

namespace obrix::books {

using namespace posting;

namespace {

/// A row of the sheet: the opening balance in column 0, then each month. A column that was never added to is 0.
struct ExportRow {
    int sku = 0;
    int ucet = 0;
    QString nazev;
    std::vector<Decimal> m;

    Decimal& at(std::size_t column)
    {
        if (m.size() <= column)
            m.resize(column + 1);
        return m[column];
    }
    Decimal of(std::size_t column) const { return column < m.size() ? m[column] : Decimal(); }
};

struct Turnover0 {
    Period obdobi;
    int ucet = 0, str = 0;
    Decimal castka;
};

QString caption(const Station& station, const char* czech, const char* german, const char* english)
{
    return QString::fromUtf8(station.txjazyk == 1 ? german : station.txjazyk == 2 ? english : czech);
}

/// The account's row, and its sign, in the company's layout of that shape.
std::pair<int, bool> statementRowOf(const Anucty& account, int volxx)
{
    switch (volxx) {
    case 4:
        return {account.vysl1, account.zvysl1.trimmed().toUpper() == "D"};
    case 5:
        return {account.vysl2, account.zvysl2.trimmed().toUpper() == "D"};
    case 6:
        return {account.rozv1, account.zrozv1.trimmed().toUpper() == "D"};
    default:
        return {account.rozv2, account.zrozv2.trimmed().toUpper() == "D"};
    }
}

} // namespace

QString periodColumnName(const Station& station, Period period)
{
    static const char* const czech[] = {"POC", "LED", "UNO", "BRE", "DUB", "KVE", "CEN",
                                        "CEC", "SRP", "ZAR", "RIJ", "LIS", "PRO"};
    static const char* const german[] = {"BEG", "JAN", "FEB", "MAZ", "APR", "MAI", "JUN",
                                         "JUL", "AUG", "SEP", "OKT", "NOV", "DEZ"};
    static const char* const english[] = {"BEG", "JAN", "FEB", "MAR", "APR", "MAI", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const int month = std::clamp(period.month(), 0, 12);
    const char* const* codes = station.txjazyk == 1 ? german : station.txjazyk == 2 ? english : czech;
    return QString(codes[month]) + '_' + QString::number(period.year());
}

std::optional<Dataset> monthlyBalances(Books& books, const MonthlyExportConditions& c)
{
    Station& station = books.station;
    LedgerSelection year = yearUpTo(station, station.urok2);
    year.closingDocument = false;
    if (station.cfstr && c.qqstr != anyCentre)
        year.centres = centreRange(c.qqstr);
    std::vector<Turnover0> graf0;
    Period last;
    for (const Turnover& sum : hk_obraty(books, year, Split::ByCentre)) {
        graf0.push_back({sum.obdobi, sum.ucet, sum.str, sum.md - sum.dal});
        last = std::max(last, sum.obdobi);
    }
    if (last.month() > 12)
        last = Period(last.year(), 12);

    // The columns: the opening balance, then each month from the first up to the last with turnover, however many.
    std::vector<Period> columns{station.urokp};
    for (Period month = station.urok1; month <= last; month = month.next())
        columns.push_back(month);
    const auto columnOf = [&](Period period) {
        const auto found = std::ranges::find(columns, period);
        return found == columns.end() ? -1 : static_cast<int>(found - columns.begin());
    };

    std::vector<ExportRow> rows;
    std::map<int, std::size_t> rowOfAccount;
    const auto pridejc = [&](int account, Period period, const Decimal& amount) {
        if (c.qq56 && (c.volxx == 1 || c.volxx == 2)) {
            const int klass = c.volxx == 1 ? account / station.cfktr : account / 100;
            if (klass != 5 && klass != 6)
                return;
        }
        const auto [at, isNew] = rowOfAccount.try_emplace(account, rows.size());
        if (isNew)
            rows.push_back({.ucet = account});
        if (period.month() > 12)
            period = Period(period.year(), 12);
        period = std::min(period, station.urok2);
        const int column = columnOf(period);
        if (column < 0) {
            logError(station, {0, "EXPORTY - chyba v přiřazení období"});
            return;
        }
        rows[at->second].at(column) += amount;
    };

    QHash<int, Anucty> chart;
    books.anucty.all().forEach([&](const Anucty& account) { chart[account.aucet] = account; });
    if (c.volxx == 1 || c.statementShape()) {
        for (const Turnover0& sum : graf0)
            pridejc(sum.ucet, sum.obdobi, sum.castka);
    } else if (c.volxx == 2) {
        for (const Turnover0& sum : graf0)
            pridejc(sum.ucet / station.cfksu, sum.obdobi, sum.castka);
    } else {
        for (int group = 3; group <= indicatorGroupCount; ++group) {
            const IndicatorGroup indicator = skuctu(station, group, 0, c.qqstr);
            ExportRow row{.sku = group, .nazev = indicator.napis.left(30)};
            for (const Turnover0& sum : graf0)
                if (const int column = columnOf(sum.obdobi); column >= 0 && indicator.podm(sum.ucet, sum.str))
                    row.at(column) += indicator.imin ? -sum.castka : sum.castka;
            rows.push_back(row);
        }
    }

    std::map<int, Vykazy> layout;
    if (c.statementShape()) {
        const auto statement = c.volxx <= 5 ? masterdata::Statement::Income : masterdata::Statement::BalanceSheet;
        const auto which =
            c.volxx % 2 == 0 ? masterdata::StatementLayout::CompanyA : masterdata::StatementLayout::CompanyB;
        for (const Vykazy& line : masterdata::openCompanyLayout(books, statement, which, Access::Shared).rows())
            layout.try_emplace(line.radek, line);
        for (ExportRow& row : rows) {
            const auto account = chart.find(row.ucet);
            const auto [sku, negated] =
                account == chart.end() ? std::pair(0, false) : statementRowOf(*account, c.volxx);
            row.sku = sku;
            if (negated)
                for (Decimal& amount : row.m)
                    amount = -amount;
        }
        for (const auto& [radek, line] : layout)
            rows.push_back({.sku = radek});
    }
    if (c.qqkumul)
        for (ExportRow& row : rows)
            for (std::size_t n = 1; n < columns.size(); ++n)
                row.at(n) += row.of(n - 1);

    // The rows of the file.
    std::vector<ExportRow> sheetRows;
    if (c.statementShape()) {
        if (rows.empty())
            return std::nullopt;
        std::map<int, ExportRow> totals;
        std::map<int, std::map<int, ExportRow>> accounts;
        for (ExportRow& row : rows) {
            if (row.sku == 0)
                continue;
            const auto line = layout.find(row.sku);
            row.nazev = line == layout.end() ? QString() : (line->second.ozn + line->second.nazev).left(30);
            ExportRow& total = totals.try_emplace(row.sku, ExportRow{.sku = row.sku, .nazev = row.nazev}).first->second;
            for (std::size_t n = 0; n < columns.size(); ++n)
                total.at(n) += row.of(n);
            if (row.ucet != 0)
                accounts[row.sku][row.ucet] = row;
        }
        for (const auto& [sku, total] : totals) {
            sheetRows.push_back(total);
            if (c.qqucty)
                for (const auto& [account, row] : accounts[sku])
                    sheetRows.push_back(row);
        }
    } else {
        sheetRows = rows;
        if (c.volxx != 3)
            std::ranges::sort(sheetRows, {}, &ExportRow::ucet);
        for (ExportRow& row : sheetRows)
            if (c.volxx == 1)
                row.nazev = masterdata::txanazev(station, chart.value(row.ucet)).left(30);
            else if (c.volxx == 2)
                row.nazev =
                    masterdata::txsnazev(station, books.syucty.find(Syucty::Sucet == row.ucet).value_or(Syucty{}))
                        .left(30);
    }

    Fields fields;
    const auto field = [&](const QString& name, FieldType type, int width, int decimals = 0) {
        fields.push_back({.name = name, .type = type, .width = width, .decimals = decimals});
    };
    const QString radek = caption(station, "RADEK", "ZEILE", "ROW"),
                  ucet = caption(station, "UCET", "KONTO", "ACCOUNT"),
                  nazev = caption(station, "NAZEV", "NAME", "NAME");
    if (c.statementShape())
        field(radek, FieldType::Number, 4);
    // An account is a code: a text keeps its leading zeros in the sheet.
    const int accountDigits = c.volxx == 2 ? 3 : masterdata::accountDigits(station);
    if (c.volxx <= 2 || (c.statementShape() && c.qqucty))
        field(ucet, FieldType::Text, accountDigits);
    field(nazev, FieldType::Text, 40);
    for (const Period period : columns)
        field(periodColumnName(station, period), FieldType::Number, 16, 2);
    std::vector<std::vector<Value>> values;
    for (const ExportRow& row : sheetRows) {
        std::vector<Value> line;
        if (c.statementShape())
            line.push_back(Value(row.sku));
        if (c.volxx <= 2 || (c.statementShape() && c.qqucty))
            line.push_back(Value(row.ucet == 0 ? QString() : zeroFilled(row.ucet, accountDigits)));
        line.push_back(Value(row.nazev));
        for (std::size_t n = 0; n < columns.size(); ++n)
            line.push_back(Value(row.of(n)));
        values.push_back(std::move(line));
    }
    return Dataset(std::move(fields), std::move(values));
}

} // namespace obrix::books
