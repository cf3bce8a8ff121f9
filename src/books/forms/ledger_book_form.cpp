/*
 * Prints or exports the general ledger book in one of nine shapes. A single table holds, for each
 * shape, its caption, its print layout and its spreadsheet columns, and the shape's enumerator
 * value is the index into that table. The form builds its list of choices from the same table, so
 * what the user picks leads straight to the row that `tiskni` uses. Reordering the table or the
 * enumeration alone would join captions to the wrong layouts without any error.
 */
#include "books/forms/ledger_book_form.h"

#include "books/rules/ledger_book.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/spreadsheets.h"
#include "framework/values/projection.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/forms/pickers.h"
#include "masterdata/rules/accounts.h"
#include "posting/forms/report_conditions.h"

namespace obrix::books {

using namespace ui;
using enum BookLayout;

namespace {

// One shape of the book. The columns are a single string of names parted by one space, because
// `tiskni` splits it there; a doubled space would yield an empty column name.
struct Variant {
    const char* caption;
    const char* layout;
    /// The layout tells centres apart.
    bool tstr;
    /// The columns of the spreadsheet.
    const char* columns;
};

/// In the order of BookLayout.
constexpr Variant variants[] = {
    {"Syntetické účty", "r1hkw", false, "syn snazev zustr zustm pohybmmd pohybmdal zustk"},
    {"Syntetické účty / střediska", "r1hkws", true, "syn snazev str zustr zustm pohybmmd pohybmdal zustk"},
    {"Analytické účty", "r2hkw", false, "ucet anazev zustr zustm pohybmmd pohybmdal zustk"},
    {"Analytické účty / skupiny AU", "r2hkwsk", false, "ucet anazev zustr zustm pohybmmd pohybmdal zustk"},
    {"Analytické účty / střediska", "r2hkws", true, "ucet anazev str zustr zustm pohybmmd pohybmdal zustk"},
    {"Položky v období", "r0hkw", false, "dat_prip dat_uct obdobi ucet str md dal pozn dtyp ddruh dintcis dpor"},
    {"Položky v období / střediska", "r0hksw", true, "ucet str md dal pozn dtyp ddruh dintcis dpor"},
    {"Položky od začátku roku", "r0hkwo", false, "ucet str md dal pozn dtyp ddruh dintcis dpor"},
    {"Anal. účty /střediska / partneři", "r2hkwsp", true, "ucet anazev str cfm zustr zustm pohybmmd pohybmdal zustk"},
};

// The choices keep the order of the table, so a layout's number also finds its choice here.
Choices layoutChoices(const Station& station)
{
    Choices choices;
    for (const Variant& variant : variants)
        choices.emplace_back(variant.caption);
    // These shapes are offered only at a station that keeps centres. The condition holds a
    // reference to the station, which therefore has to outlive the choices.
    for (const BookLayout layout : {SyntheticByCentre, AnalyticByCentre, ItemsByCentre})
        choices[static_cast<int>(layout)].enabledIf = [&station] { return station.cfstr; };
    return choices;
}

/// While the upper bound is still that of all accounts, its picker opens on the lower one.
Box upperAccountBox(Books& books, LedgerConditions& conditions)
{
    return number(conditions.qqucet2, masterdata::accountDigits(books.station)).zeroFilled().onDoubleClick([&] {
        // The division takes off the leading digit. If cfktr were 100000, 999999 / 100000 gives 9
        // and the picker opens on the lower bound, whereas 321000 gives 3 and it opens on the
        // upper bound itself. A picker left without a choice changes nothing.
        const bool open = conditions.qqucet2 / books.station.cfktr == 9;
        if (const auto picked = masterdata::hledau(books, open ? conditions.qqucet1 : conditions.qqucet2))
            conditions.qqucet2 = picked->aucet;
    });
}

bool tiskni(Books& books, const LedgerConditions& conditions, BookLayout layout, bool tmes, const QString& file)
{
    const Station& station = books.station;
    const Variant& variant = variants[static_cast<int>(layout)];
    const Dataset rows = ledgerBook(books, conditions, layout);
    if (!file.isEmpty()) {
        QString columns = variant.columns;
        // Turns snazev into snazeva and anazev into anazeva, the other-language name columns. The
        // shapes of single items name neither column, so their list stays as it is.
        if (station.sest_en || station.txjazyk == 2)
            columns.replace("nazev", "nazeva");
        return copytoxls(books, masterdata::withAccountTexts(station, projection(rows, columns.split(' '))), file);
    }
    // `tstr` comes from the table and `cfstr` from the station, so the layout receives both
    // whether it tells centres apart and whether the station keeps them at all.
    tiskw(books, variant.layout, rows,
          {{"qqobd", conditions.qqobd},
           {"qrok", conditions.qqobd.year()},
           {"tmes", tmes},
           {"tstr", variant.tstr},
           {"cfstr", station.cfstr},
           {"podminky", posting::conditionsText(station, bookSelection(station, conditions))}});
    return true;
}

} // namespace

void showLedgerBook(Books& books)
{
    LedgerConditions conditions(books);
    BookLayout volxx = Synthetic;
    bool tmes = false, english = false;
    // Relies on the order of the enumeration: the shapes placed before Items can be had in
    // English, the later ones cannot.
    const auto hasEnglish = [&] { return volxx < Items; };

    Form form(books, posting::withFiscalYear(books.station, "Hlavní kniha"));
    form.translated();
    form.row("Období:", period(conditions.qqobd, posting::fiscalMonths(books.station)));
    form.row("Pro účty:", masterdata::accountBox(books, conditions.qqucet1), "-", upperAccountBox(books, conditions));
    // Changing to a shape without English also clears the tick; greying the box alone would leave
    // `english` set while the report bar still reads it.
    form.row("Tvar:",
             options(volxx, layoutChoices(books.station)).onChange([&] { english = english && hasEnglish(); }));
    form.row("Středisko:", masterdata::centreBox(books, conditions._pstr));
    form.row("Zakázka:", masterdata::jobBox(books, conditions.qzak).enabledIf(books.station.cfzak));
    form.row("", check(tmes, "Uvádět MD-DAL v měsíci (pro SU a AU)"));
    form.row("", check(english, "Anglicky").enabledIf(hasEnglish));
    // The bar receives the address of `english` and the callback refers to the local conditions,
    // so these variables have to live until `run` returns.
    form.row(posting::reportBar(
        books, [&](const QString& file) { return tiskni(books, conditions, volxx, tmes, file); }, &english));
    form.run();
}

} // namespace obrix::books
