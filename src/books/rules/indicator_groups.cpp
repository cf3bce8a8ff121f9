/*
 * Defines the indicator groups as predicates over an account and a centre, each with a caption and
 * a sign. The group number ties everything together: it picks the label and the suffix by position
 * and the rule in the switch. Callers pass their debit less credit amounts through podm and negate
 * the result when imin is set. Labels go through txg, which translates them by the station's
 * language.
 */
#include "books/rules/indicator_groups.h"

#include "framework/values/text.h"

#include <QStringList>

namespace obrix::books {

namespace {

struct Label {
    const char* czech;
    const char* german;
    const char* english;
};

// The position is the group number less one. A new group needs an entry here and in the suffixes,
// a case in skuctu and a higher indicatorGroupCount, all in the same order.
const Label labels[] = {{"Analytický účet", "Hilfskonto", "Sub-account"},
                        {"Syntetický účet", "Sammelkonto", "Control Account"},
                        {"Hospod.výsledek", "Gewinn", "Profit"},
                        {"Náklady celkem", "Gesamtkosten", "Total Costs"},
                        {"Spotřeba", "Verbrauch", "Consumption"},
                        {"Hrubé mzdy", "Bruttolohn", "Gross Wages"},
                        {"Osobní náklady", "Personalkosten", "Personal Costs"},
                        {"Finanční náklady", "Finanzkosten", "Financial Costst"},
                        {"Výnosy celkem", "Gesamterträge", "Total Income"},
                        {"Tržby", "Umsatz", "Sales"},
                        {"Uprav.výkony", "Leistungen", "Results"},
                        {"Přidaná hodnota", "Mehrwert", "Value Added"},
                        {"Marže", "Marge", "Margin"},
                        {"Finanční výnosy", "Finanzerträge", "Financial Income"},
                        {"Invest.majetek", "Anlagevermögen", "Fixed Assets"},
                        {"Zásoby", "Vorräte", "Inventory"},
                        {"Finance", "Finanzen", "Financions"},
                        {"Pohledávky", "Forderungen", "Debts"},
                        {"Závazky", "Verbindlichkeiten", "Liabilities"},
                        {"Vlastní jmění", "Eigengut", "Net Assets"},
                        {"Cizí jmění", "Fremdgut", "External Assets"}};

/// The suffix of each group in the list and in the caption; groups 1 and 2 name their account instead.
const std::pair<const char*, const char*> suffixes[] = {{"", ""},
                                                        {"", ""},
                                                        {" (6xx-5xx)", ""},
                                                        {" (5xx)", " (5xx)"},
                                                        {" (50x+51x)-504", " (50x+51x)-504"},
                                                        {" (521)", " (521)"},
                                                        {" (52x)", " (52x)"},
                                                        {" (56x)", " (56x)"},
                                                        {" (tř.6)", " (6xx)"},
                                                        {" (60x-61x)", " (60x-61x)"},
                                                        {" (60x-61x)-504", " (60x-61x)-504"},
                                                        {" (60,61-50,51)", " (60,61-50,51)"},
                                                        {" (604-504)", " (604-504)"},
                                                        {" (66x)", " (sk.66)"},
                                                        {" (0xx)", " (0xx)"},
                                                        {" (1xx)", " (1xx)"},
                                                        {" (2xx)", " (2xx)"},
                                                        {" (311,315)", " (311,315)"},
                                                        {" (321,325)", " (321,325)"},
                                                        {"", ""},
                                                        {"", ""}};

/// Whether a single account of that group of the chart is shown as credit less debit.
bool negatedAccountGroup(int group)
{
    // The number is the first two digits of the synthetic account: 321 gives 32 and is turned, 311
    // gives 31 and is not.
    return (group >= 7 && group <= 9) || group == 19 || (group >= 23 && group <= 25) || group == 29 ||
           (group >= 32 && group <= 34) || (group >= 36 && group <= 49) || (group >= 60 && group <= 69);
}

} // namespace

QString txg(const Station& station, const QString& czech, const QString& german, const QString& english)
{
    // Any language code other than 1 and 2 counts as Czech.
    const int language = station.txjazyk == 1 || station.txjazyk == 2 ? station.txjazyk : 0;
    if (language == 0)
        return czech;
    // A translation given by the caller goes before the table; an empty one leaves the search to
    // the table.
    const QString& given = language == 1 ? german : english;
    if (!given.isEmpty())
        return given;
    // Letter case is ignored in the search, but the answer has the table's own: "tržby" gives
    // "Sales" in language 2.
    for (const Label& label : labels)
        if (czech.compare(QString::fromUtf8(label.czech), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(language == 1 ? label.german : label.english);
    return czech;
}

QStringList indicatorList(const Station& station)
{
    QStringList list;
    for (int group = 1; group <= indicatorGroupCount; ++group) {
        // The capitals are applied after translation and before the suffix, so the pattern keeps
        // its small letters: "NÁKLADY CELKEM (5xx)".
        QString label = txg(station, QString::fromUtf8(labels[group - 1].czech));
        if (group == 4 || group == 9)
            label = label.toUpper();
        list << label + QString::fromUtf8(suffixes[group - 1].first);
    }
    return list;
}

IndicatorGroup skuctu(const Station& station, int group, int account, int centre)
{
    // Whole-number division strips an analytic account down to its levels. With cfksu 1000,
    // account 321005 gives synthetic account 321, group 32 and class 3.
    const int ksu = station.cfksu;
    const auto sucet = [ksu](int ucet) { return ucet / ksu; };
    const auto skupina = [ksu](int ucet) { return ucet / ksu / 10; };
    const auto trida = [ksu](int ucet) { return ucet / ksu / 100; };
    const auto in = [](int value, std::initializer_list<int> values) { return std::ranges::count(values, value) > 0; };

    IndicatorGroup result;
    // The group must lie between 1 and indicatorGroupCount, as it indexes both tables without a
    // check.
    result.napis =
        txg(station, QString::fromUtf8(labels[group - 1].czech)) + QString::fromUtf8(suffixes[group - 1].second);
    // The rules below capture by value, because they live on in the returned podm after this
    // function's variables are gone.
    std::function<bool(int)> accounts;
    switch (group) {
    case 1:
        accounts = [account](int ucet) { return ucet == account; };
        result.napis += ' ' + QString::number(account).rightJustified(station.cfpic.size());
        result.imin = negatedAccountGroup(account / ksu / 10);
        break;
    // The account is synthetic already, so dividing by 10 gives its group, while group 1 must
    // first divide by cfksu.
    case 2:
        accounts = [=](int ucet) { return sucet(ucet) == account; };
        result.napis += ' ' + zeroFilled(account, 3);
        result.imin = negatedAccountGroup(account / 10);
        break;
    // Costs come as positive and revenues as negative amounts, so one sum is enough: costs of 700
    // and revenues of -1000 make -300, which imin turns into a profit of 300.
    case 3:
        accounts = [=](int ucet) { return in(trida(ucet), {5, 6}); };
        break;
    case 4:
        accounts = [=](int ucet) { return trida(ucet) == 5; };
        break;
    // Account 504 belongs to group 50 and has to be taken out by name.
    case 5:
        accounts = [=](int ucet) { return in(skupina(ucet), {50, 51}) && sucet(ucet) != 504; };
        break;
    case 6:
        accounts = [=](int ucet) { return sucet(ucet) == 521; };
        break;
    case 7:
        accounts = [=](int ucet) { return skupina(ucet) == 52; };
        break;
    case 8:
        accounts = [=](int ucet) { return skupina(ucet) == 56; };
        break;
    case 9:
        accounts = [=](int ucet) { return trida(ucet) == 6; };
        break;
    case 10:
        accounts = [=](int ucet) { return in(skupina(ucet), {60, 61}); };
        break;
    // Account 504 joins the sales with the opposite sign, so it lowers the result once the sum is
    // turned.
    case 11:
        accounts = [=](int ucet) { return in(skupina(ucet), {60, 61}) || sucet(ucet) == 504; };
        break;
    case 12:
        accounts = [=](int ucet) { return in(skupina(ucet), {60, 61, 50, 51}); };
        break;
    case 13:
        accounts = [=](int ucet) { return in(sucet(ucet), {604, 504}); };
        break;
    case 14:
        accounts = [=](int ucet) { return skupina(ucet) == 66; };
        break;
    // Groups 15, 16 and 17 take the classes 0, 1 and 2.
    case 15:
    case 16:
    case 17:
        accounts = [=](int ucet) { return trida(ucet) == group - 15; };
        break;
    case 18:
        accounts = [=](int ucet) { return in(sucet(ucet), {311, 315}); };
        break;
    case 19:
        accounts = [=](int ucet) { return in(sucet(ucet), {321, 325}); };
        break;
    // Classes 5 and 6 are included, so the result of the current year counts in before it is
    // booked to an account of group 41, 42, 43 or 49.
    case 20:
        accounts = [=](int ucet) { return in(trida(ucet), {5, 6}) || in(skupina(ucet), {41, 42, 43, 49}); };
        break;
    default:
        accounts = [=](int ucet) { return in(skupina(ucet), {45, 46, 47, 36}); };
        break;
    }
    // Groups 1 and 2 have taken their sign from the account and must keep it. Of the others, those
    // where credit is the natural side are turned: liabilities (19) are, receivables (18) are not.
    if (group >= 3)
        result.imin = in(group, {3, 9, 10, 11, 12, 13, 14, 19, 20, 21});

    std::function<bool(int)> centres = [](int) { return true; };
    // 999 has to be excluded first: it ends in 99 too and would otherwise limit the group to
    // centres 900 to 999. Centre 299 takes 200 to 299, while 205 takes itself alone. In a company
    // without centres the code is ignored and left out of the caption.
    if (station.cfstr && centre != 999) {
        centres = centre % 100 == 99 ? std::function<bool(int)>([centre](int str) { return str / 100 == centre / 100; })
                                     : std::function<bool(int)>([centre](int str) { return str == centre; });
        result.napis += " & stř. " + QString::number(centre);
    }
    result.podm = [accounts, centres](int ucet, int str) { return accounts(ucet) && centres(str); };
    return result;
}

} // namespace obrix::books
