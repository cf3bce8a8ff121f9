/*
 * Describes two versions of the VAT return form as data: the texts and cells of their lines, the
 * lines where amounts may be placed, and the lines that are sums. Small helpers build lines, items
 * and sections, and sectionsOf17 and sectionsOf16 put these together, passing in what differs
 * between the versions. sheet17 and sheet16 add the placement tables and the limits that
 * isComputed reads. Line numbers in the sections, tables and limits depend on one another, so a
 * change to one has to be carried through the rest.
 */
#include "vat/rules/return_sheet.h"

#include "framework/values/text.h"

#include <algorithm>

namespace obrix::vat {

namespace {

using Item = ReturnSheet::Item;
using Line = ReturnSheet::Line;
using Section = ReturnSheet::Section;

/// `columns` has a letter for each cell, and "-" for a free one.
Line line(int number, std::string_view columns, const QString& note = {})
{
    Line made{number, note};
    for (const char column : columns)
        made.cells.push_back({column == '-' ? QString() : valueName(number, std::string(1, column).c_str())});
    return made;
}

Item single(int number, std::string_view columns, const QString& text)
{
    return {text, {line(number, columns)}};
}

// The standard rate takes the given line and the reduced rate the next: 1 with "ZD" gives R01Z and
// R01D, then R02Z and R02D.
Item byRate(int number, std::string_view columns, const QString& text)
{
    return {text, {line(number, columns, "základní"), line(number + 1, columns, "snížená")}};
}

Section taxableSupplies(const QString& services, const QString& imports, const Item& reverseCharge, const Item& others)
{
    return {
        "I. Zdan. plnění",
        "I. Zdanitelná plnění",
        {"Základ daně", "Daň na výstupu"},
        {byRate(1, "ZD", "Dodání zboží nebo poskytnutí služby s místem\nplnění v tuzemsku (např. § 13, § 14, § 18)"),
         byRate(3, "ZD", "Pořízení zboží z jiného členského státu\n(§ 16; § 17 odst. 6 písm. e); § 19 odst. 3)"),
         byRate(5, "ZD", services), byRate(7, "ZD", imports),
         single(9, "ZD", "Pořízení nového dopravního prostředku (§ 19 odst. 4)"), reverseCharge, others}};
}

/// `rest` are the texts of the lines from 25 on.
Section exemptSupplies(const QString& heading, const QString& services, const QStringList& rest)
{
    const QStringList texts{
        "Dodání zboží do jiného členského státu (§ 64)", services, "Vývoz zboží (§ 66)",
        "Dodání nového dopravního prostředku osobě neregistrované k dani v jiném členském státě (§ 19 odst. 4)",
        "Zasílání zboží do jiného členského státu (§ 18)"};
    Section section{"II. a III.", heading, {"Hodnota"}};
    // The order of the texts decides the numbers: the five above take 20 to 24 and the first of
    // rest gets 25. A text put in between would shift the lines after it.
    int number = 20;
    for (const QString& text : texts + rest)
        section.items.push_back(single(number++, "Z", text));
    return section;
}

// The cells of the triangular trade keep the names R30PZ and R30DZ whatever number the sale's line
// has, 31 in one form and 30 in the other. The filing reads the values by these names.
Section supplementaryData(int triangularSale, const std::vector<Item>& rest)
{
    Section section{"II. a III.", "III. Doplňující údaje", {""}};
    section.items.push_back(
        {"Zjednodušený postup při dodání zboží formou třístranného obchodu\n(§ 17) prostřední osobou",
         {{30, "Pořízení zboží:", {{"R30PZ"}}}, {triangularSale, "Dodání zboží:", {{"R30DZ"}}}}});
    section.items.insert(section.items.end(), rest.begin(), rest.end());
    return section;
}

Section deductions(std::vector<Item> items)
{
    items.insert(items.begin(), byRate(40, "ZDK", "Z přijatých zdanitelných plnění od plátců"));
    return {"IV. Odpočet", "IV. Nárok na odpočet daně", {"Základ daně", "V plné výši", "Krácený odpočet"}, items};
}

// One column holds different things from line to line, a base on 51 and a coefficient on 52, so
// these cells carry captions of their own.
Section reduction(const QString& excluded, const QString& reduced, const QString& coefficient)
{
    return {"V. Krácení",
            "V. Krácení nároku na odpočet daně",
            {"", ""},
            {single(50, "Z-", "Plnění osvobozená od daně bez nároku na odpočet daně"),
             {excluded, {{51, {}, {{"R51NO", "S nárokem na odpočet"}, {"R51BO", "Bez nároku na odpočet"}}}}},
             {reduced, {{52, {}, {{"koef_z", coefficient}, {"R52D", "Odpočet:"}}}}},
             {"Vypořádání odpočtu daně (§ 76 odst. 7 az 10)",
              {{53, {}, {{"koef_v", coefficient}, {"R53D", "Odpočet:"}}}}}}};
}

Section computation(const QStringList& texts)
{
    Section section{"VI. Výpočet", "VI. Výpočet daňové povinnosti", {""}};
    // The place of a text decides its line: seven texts end at 66, eight at 67. refundLine has to
    // name the line that the refund gets this way.
    int number = 60;
    for (const QString& text : texts)
        section.items.push_back(single(number++, "D", text));
    return section;
}

// In an item with two lines, the line break in the text is where textBeside divides it between
// them.
std::vector<Section> sectionsOf17()
{
    return {
        taxableSupplies(
            "Přijetí služby s místem plnění podle § 9 odst. 1\nod osoby registrované k dani v jiném členském státě",
            "Dovoz zboží (§ 23 odst. 3 - 5)",
            byRate(10, "ZD", "Režim přenesení daňové povinnosti (§92a)\n- odběratel zboží nebo příjemce služeb"),
            byRate(12, "ZD",
                   "Ostatní zdanitelná plnění, u kterých je povinen přiznat\ndaň plátce při jejich přijetí (§ 108)")),
        exemptSupplies(
            "II. Ostatní plnění a plnění s místem plnění mimo tuzemsko s nárokem na odpočet daně",
            "Poskytnutí služeb s místem plnění v jiném čl. státě vymezených v § 102 odst. 1 písm. d)",
            {"Režnim přenesené daňové povinnosti (§92a) - dodavatel zboží nebo poskytovatel služeb",
             "Ostatní uskut. plnění s nárokem na odpočet daně (např. §24a, §67, §68, §69, §70, §89, §90, §92)"}),
        supplementaryData(31, {single(32, "Z", "Dovoz osvobozený podle § 71g"),
                               {"Oprava výše daně u pohledávek za dlužníky v insolvenčním řízení (§ 44)",
                                {line(33, "D", "Věřitel"), line(34, "D", "Dlužník")}}}),
        deductions({single(42, "ZDK", "Při dovozu zboží, kdy je správcem daně celní úřad"),
                    byRate(43, "ZDK", "Ze zdanitených plnění vykázaných na řádcích 3 až 13"),
                    single(45, "-DK", "Korekce odpočtů daně podle § 75 odst. 4, § 77 a § 79"),
                    single(46, "-DK", "Odpočet daně celkem (40 + 41 + 42 + 43 + 44 + 45)"),
                    single(47, "ZDK", "Hodnota pořízeného majetku vymezeného v § 4 odst. 3 písm. d) a e)")}),
        reduction("Hodnota plnění nezapočítávaných do výpočtu koeficientu (§ 76 odst. 4)",
                  "Část odpočtu daně v krácené výši", "Koeficient (%)"),
        computation(
            {"Úprava odpočtu daně (§ 78 až § 78c)", "Vrácení daně (§ 84)",
             "Daň na výstupu (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 +13 - 61)",
             "Odpočet daně (46 V plné výši + 52 Odpočet + 53 Změna odpočtu + 60)", "Vlastní daňová povinnost (62 - 63)",
             "Nadměrný odpočet (63 - 62)",
             "Rozdíl proti poslední známé daňové povinnosti při podání\ndodatečného daňového přiznání (62 - 63)"})};
}

std::vector<Section> sectionsOf16()
{
    return {
        taxableSupplies(
            "Přijetí služby od osoby registrované\nk dani v jiném členském státě (§ 15)",
            "Dovoz zboží (§ 23 odst. 3 a 4)", single(10, "ZD", "Dodání zlata podle zvláštního režimu (§ 92a odst. 2)"),
            byRate(11, "ZD",
                   "Ostatní zdanitelná plnění, u kterých je povinen přiznat\ndaň plátce při jejich přijetí (§ 15)")),
        exemptSupplies(
            "II. Plnění osvobozená s místem plnění mimo tuzemsko s nárokem na odpočet daně",
            "Poskytnutí služeb s místem plnění mimo tuzemsko osobě registrované k dani v jiném čl. státě (§ 24a)",
            {"Ostatní uskut. plnění s nárokem na odpočet daně (např. §24a, §67, §68, §69, §70, §89, §90, §92, §92a)"}),
        supplementaryData(30, {}),
        deductions({byRate(42, "ZDK", "Při dovozu zboží, kdy je správcem daně celní úřad"),
                    byRate(44, "ZDK", "Ze zdanitených plnění vykázaných na řádcích 3 až 12"),
                    single(46, "-DK", "Odpočet při změně režimu (§ 74)"),
                    single(47, "-DK", "Odpočet daně celkem (40 + 41 + 42 + 43 + 44 + 45 + 46)"),
                    single(48, "ZDK", "z toho hodnota pořízeného majetku vymezeného v § 78 odst. 2")}),
        reduction("Hodnota plnění nezapočítávaných do výpočtu koeficientu (§ 76 odst. 3)",
                  "Vypočtená poměrná část odpočtu daně (§ 76)", "Koeficient:"),
        computation(
            {"Úprava odpočtu daně (§ 78)", "Vyrovnání odpočtu daně (§ 79)", "Vrácení daně (§ 84)",
             "Daň na výstupu (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 - 62)",
             "Odpočet daně (47 V plné výši + 52 Odpočet + 53 Změna odpočtu + 60 + 61)",
             "Vlastní daňová povinnost (63 - 64)", "Nadměrný odpočet (64 - 63)",
             "Rozdíl proti poslední známé daňové povinnosti při podání\ndodatečného daňového přiznání (63 - 64)"})};
}

} // namespace

QString ReturnSheet::Item::textBeside(const Line& line) const
{
    // The position comes from the address, so line must be an element of this item's own lines,
    // not a copy. With two lines and a text without a break, the second line gets an empty string.
    return lines.size() == 1 ? text : text.split('\n').value(&line - lines.data());
}

int ReturnSheet::Placement::lineFor(int named, bool hasTax) const
{
    const bool fits = std::ranges::count(allowed, named) || (!hasTax && std::ranges::count(allowedWithoutTax, named));
    return fits ? named : fallback;
}

bool ReturnSheet::isComputed(const QString& name) const
{
    // Drops the R and reads the digits, so R46K gives 46. R62D is computed on sheet17, where
    // refundLine is 61, but not on sheet16, where it is 62.
    const qint64 line = leadingNumber(QStringView(name).mid(1));
    return line == deductionTotalLine || line == 52 || line > refundLine;
}

QString valueName(int line, const char* column)
{
    return 'R' + zeroFilled(line, 2) + column;
}

const ReturnSheet& sheet17()
{
    static const std::vector<int> exempt{20, 21, 22, 23, 24, 25, 26};
    static const ReturnSheet sheet{
        .number = 17,
        .sections = sectionsOf17(),
        .deduction = {{{{30}}, {{41, 42, 44, 45}, 41}, {{40, 42, 43, 45}, 40}}},
        .selfAssessed = {{{}, {{4, 6, 8, 11, 13}, 4}, {{3, 5, 7, 10, 12}, 3}}},
        .sale = {{{{31, 50, 51}, 0, exempt}, {{2, 11, 13}, 2, exempt}, {{1, 10, 12}, 1, exempt}}},
        .hasInsolvencyLines = true,
        .coefficientUnit = 100,
        .lastOutputLine = 13,
        .deductionTotalLine = 46,
        .refundLine = 61};
    return sheet;
}

const ReturnSheet& sheet16()
{
    static const ReturnSheet sheet{.number = 16,
                                   .sections = sectionsOf16(),
                                   .deduction = {{{}, {{41, 43, 45, 46}, 41}, {{40, 42, 44, 46}, 40}}},
                                   .selfAssessed = {{{}, {{4, 6, 8, 12}, 4}, {{3, 5, 7, 11}, 3}}},
                                   .sale = {{{{20, 21, 22, 23, 24, 25, 50, 51}}, {{2, 10, 12}, 2}, {{1, 10, 11}, 1}}},
                                   .lastOutputLine = 12,
                                   .deductionTotalLine = 47,
                                   .refundLine = 62};
    return sheet;
}

} // namespace obrix::vat
