/*
 * Builds the pages of a VAT return from its sheet description, so that one set of functions serves
 * both form versions. showReturn makes a page for the header and one for each page name in the
 * sheet; describePage, describeSection and boxOf then go down from sections to single boxes. The
 * boxes are bound to the caller's TaxReturn, so what is typed there is what prepocet recomputes
 * and what printing and the XML export read.
 */
#include "vat/forms/return_form.h"

#include "framework/ui/forms.h"
#include "vat/forms/return_print.h"
#include "vat/forms/save_filing.h"

namespace obrix::vat {

using namespace ui;

namespace {

constexpr int textChars = 62;

bool isFiled(const TaxReturn& made)
{
    // Compares addresses, not contents: made.sheet has to refer to the very object that sheet17()
    // returns. An equal copy would count as the older form and hide the XML button.
    return &made.sheet == &sheet17();
}

void describeHeader(Form& form, TaxReturn& made)
{
    form.row(label("PŘIZNÁNÍ", TextStyle::Heading), label("k dani z přidané hodnoty", TextStyle::Heading));
    form.section([&] {
        form.row("Přiznání:", options(made.dp_druh, {"řádné", "opravné", "dodatečné"}).readOnly());
        form.row("za zdaňovací období:", caption("měsíc:"), number(made.napm, 2).blankZero().named("měsíc"),
                 "čtvrtletí:", number(made.napq, 1).blankZero(), "rok:", number(made.napr, 4));
    });
    form.section([&] {
        form.row("období:", text(made.napobd_od, 10), "-", text(made.napobd_do, 10),
                 "Důvody pro podání dod. DP zjištěny dne:", date(made.dp_dat));
    });
    form.group("A. ODDÍL", [&] {
        form.row(options(made.dp_platce, {"1. Plátce daně § 94", "2. Identifikovaná osoba k dani § 96",
                                          "3. Skupina § 95a", "4. Neplátce daně § 19 nebo § 108"}));
        form.row(check(made.udaje_ne, "5. Neexistují-li údaje pro C oddíl, proškrtněte"));
        form.row("6, Kód zdaňovacího období následujícího roku:", list(made.nap_kod, {"", "Q2", "M10", "Q", "M"}));
        if (isFiled(made))
            form.row(check(made.dp_vyporadani, "Vypořádání a změna odpočtu"));
    });
    form.group("B. ODDÍL", [&] {
        Compiler& compiler = made.compiler;
        if (isFiled(made))
            form.row("Přiznání sestavil - příjm.:", text(compiler.surname, 36).chars(24),
                     "Jméno:", text(compiler.firstName, 20));
        else
            form.row("Přiznání sestavil:", text(compiler.surname, 57).chars(36));
        form.row("Telefon:", text(compiler.telephone, 30).chars(24));
    });
    form.row(label("Ostatní údaje se nastavují v nabídce Číselníky / Informace o firmě.", TextStyle::Hint));
}

Item boxOf(TaxReturn& made, const ReturnSheet::Cell& cell)
{
    // A nameless cell still yields an item, so the boxes after it keep their columns.
    if (cell.name.isEmpty())
        return "";
    // Taken by reference, so the box edits the return itself. The map must already hold an entry
    // for the name, as at() does not add one.
    Decimal& value = made.values.at(cell.name);
    // Coefficients leave before the isComputed test and so stay editable; they show three
    // decimals, where amounts are bound with none given.
    if (cell.isCoefficient())
        return number(value, 7, 3).named(cell.name);
    const Box box = number(value, 10).grouped().named(cell.name);
    return made.sheet.isComputed(cell.name) ? box.readOnly() : box;
}

void describeSection(Form& form, TaxReturn& made, const ReturnSheet::Section& section)
{
    // The first column head decides for the whole section, so a section needs at least one column,
    // even if its head is blank.
    const bool hasHeads = !section.columns.front().isEmpty();
    if (hasHeads) {
        // Three leading items match the text, note and number that start each line below, which
        // puts every head over its own box.
        std::vector<Item> heads{"", "", "ř."};
        for (const QString& head : section.columns)
            heads.push_back(head);
        form.addRow(heads);
    }
    for (const ReturnSheet::Item& item : section.items) {
        for (const ReturnSheet::Line& line : item.lines) {
            std::vector<Item> row{paragraph(item.textBeside(line), textChars), line.note,
                                  label(QString::number(line.number), TextStyle::Bold)};
            for (const ReturnSheet::Cell& cell : line.cells) {
                // Without heads each cell brings its caption along and takes two places: two cells
                // make a row of 3 + 4 = 7 items, against 3 + 2 = 5 under heads.
                if (!hasHeads)
                    row.push_back(cell.caption);
                row.push_back(boxOf(made, cell));
            }
            form.addRow(row);
        }
    }
}

void describePage(Form& form, TaxReturn& made, const QString& page)
{
    // The title of section C stands once, on the page of the sheet's first section.
    if (page == made.sheet.sections.front().page)
        form.row(label("C. ODDÍL - daň z přidané hodnoty", TextStyle::Bold));
    for (const ReturnSheet::Section& section : made.sheet.sections)
        if (section.page == page)
            form.group(section.heading, [&] { form.table([&] { describeSection(form, made, section); }); });
}

} // namespace

void showReturn(Books& books, TaxReturn& made)
{
    // The older form has one box for the whole name.
    if (!isFiled(made))
        made.compiler = {books.station.uz_jmeno, {}, made.compiler.telephone};
    QStringList pages;
    for (const ReturnSheet::Section& section : made.sheet.sections)
        pages << section.page;
    // Several sections can share a page. The first occurrence stays, so pages follow the order of
    // the sections: A, A, B becomes A, B. The page callbacks below refer to these strings, so the
    // list must not change while the form lives.
    pages.removeDuplicates();

    Form form(books, "Daň z přidané hodnoty");
    form.derive([&] { made.prepocet(); });
    form.page("ODDÍL A, B", [&] { describeHeader(form, made); });
    for (const QString& page : pages)
        form.page(page, [&] { describePage(form, made, page); });
    form.buttons(filingButton([&] { saveFiling(books, "DPH", generuj_xml(books, made)); }).visibleIf(isFiled(made)),
                 gap(), button("Tisk přiznání", [&] { printReturn(books, made); }).icon("printer").tabStop(false),
                 cancelButton(" Konec bez tisku").tabStop(false));
    form.run();
}

} // namespace obrix::vat
