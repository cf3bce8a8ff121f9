/*
 * Turns a finished return into the data of a printed report. printReturn sends the header fields
 * and the values of the return as named values, and passes section C as a separate set of rows
 * built by linesOf. That function flattens sections, items and lines into one list, in sheet
 * order, with a head row before each section.
 */
#include "vat/forms/return_print.h"

#include "framework/ui/printing.h"

namespace obrix::vat {

namespace {

/// A row of section C: a line of the return, or the heads of a section.
struct PrintedLine {
    // linesOf fills these fields by position, so their order is part of how rows are built.
    int columns = 0;
    bool isHead = false, startsItem = true;
    QString text, note, number;
    QStringList cells, captions;
};

QString textOf(const TaxReturn& made, const ReturnSheet::Cell& cell)
{
    // A nameless cell is one that takes no value, and prints as a cross; a zero amount prints
    // blank instead.
    if (cell.name.isEmpty())
        return "x";
    const Decimal value = made.value(cell.name);
    if (!cell.isCoefficient())
        return value.isZero() ? QString() : value.grouped(0);
    // A coefficient shows its third decimal only when it has one: 0.95 gets two decimals, 0.955
    // gets three. Zero is printed, too, unlike a zero amount.
    return value.toString(value == value.round(2) ? 2 : 3);
}

Dataset linesOf(const TaxReturn& made)
{
    std::vector<PrintedLine> lines;
    for (const ReturnSheet::Section& section : made.sheet.sections) {
        const int columns = static_cast<int>(section.columns.size());
        // The head row uses the same cells as a line, with the column heads in place of the
        // amounts.
        lines.push_back({columns, true, true, section.heading, {}, "ř.", section.columns});
        for (const ReturnSheet::Item& item : section.items) {
            for (const ReturnSheet::Line& line : item.lines) {
                // startsItem is found by comparing addresses with the item's first line, so the
                // loop has to run over references; with copies no line would match.
                lines.push_back({columns, false, &line == &item.lines.front(), item.textBeside(line), line.note,
                                 QString::number(line.number)});
                for (const ReturnSheet::Cell& cell : line.cells) {
                    // back() is the line just added above, so nothing may be pushed between the
                    // two steps.
                    lines.back().cells << textOf(made, cell);
                    lines.back().captions << cell.caption;
                }
            }
        }
    }
    // value() gives an empty string past the end, so a line with one cell leaves columns b and c
    // blank.
    const auto cell = [](int at) { return [at](const PrintedLine& line) { return line.cells.value(at); }; };
    const auto caption = [](int at) { return [at](const PrintedLine& line) { return line.captions.value(at); }; };
    return Dataset::of(lines, {{"sloupcu", &PrintedLine::columns},
                               {"hlava", &PrintedLine::isHead},
                               {"prvni", &PrintedLine::startsItem},
                               {"text", &PrintedLine::text},
                               {"pozn", &PrintedLine::note},
                               {"radek", &PrintedLine::number},
                               {"a", cell(0)},
                               {"b", cell(1)},
                               {"c", cell(2)},
                               {"popis_a", caption(0)},
                               {"popis_b", caption(1)}});
}

} // namespace

void printReturn(Books& books, const TaxReturn& made)
{
    // The enumerations count from 0 and the report from 1, hence the + 1. The date of the reasons
    // is passed on for a supplementary return only; for other kinds the report gets a null date,
    // even if the form holds one.
    report::Values values{{"dp_platce", static_cast<int>(made.dp_platce) + 1},
                          {"dp_druh", static_cast<int>(made.dp_druh) + 1},
                          {"napm", made.napm},
                          {"napq", made.napq},
                          {"napr", made.napr},
                          {"napobd_od", made.napobd_od},
                          {"napobd_do", made.napobd_do},
                          {"dp_dat", made.dp_druh == ReturnKind::Supplementary ? made.dp_dat : QDate()},
                          {"udaje_ne", made.udaje_ne},
                          {"nap_kod", made.nap_kod},
                          {"dp_sestavil", QString(made.compiler.surname + ' ' + made.compiler.firstName).trimmed()},
                          {"dp_telefon", made.compiler.telephone},
                          {"dic", ownVatNumber(books.dod.row())},
                          {"datum", books.station.datum}};
    values.insert(made.values.begin(), made.values.end());
    ui::tiskw(books, "r4dane" + QString::number(made.sheet.number), Dataset::of(std::vector{books.dodn.row()}), values,
              {{"radky", linesOf(made)}});
}

} // namespace obrix::vat
