/*
 * Turns three older VAT returns into printable documents and shows the windows in which their
 * figures are completed. The document builders flatten a return into PrintedLine rows and join
 * them with heading values under the name of a layout. The window functions edit the return they
 * are given in place, recompute it through a derive callback and leave the loop to untilDone,
 * which prints and reopens the window until the user leaves without printing. Since window and
 * document read the same object, a printout carries what was typed, and the caller keeps the edits
 * afterwards.
 */
#include "vat/forms/earlier_returns.h"

#include "framework/ui/form_window.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "vat/rules/filing.h"

namespace obrix::vat {
namespace {

/// A row of section C, as the layout of the later forms prints it.
struct PrintedLine {
    // Number of value columns in the section this row belongs to; the head of a section and its
    // lines carry the same number.
    int columns = 0;
    bool isHead = false, startsItem = true;
    // In these forms number holds "ř." on a head and stays empty on a line, whose number is part
    // of text.
    QString text, number;
    // May hold fewer than three cells; linesOf leaves the rest blank.
    QStringList cells;
};

/// A section of an earlier form: its heading, the heads of its columns and its lines.
struct Section {
    QString heading;
    QStringList columns;
    std::vector<int> lines;
};

// Zero becomes an empty string, so an unused line prints blank instead of 0.
QString amount(const Decimal& value)
{
    return value.isZero() ? QString() : value.grouped(0);
}

Dataset linesOf(const std::vector<PrintedLine>& lines)
{
    // value(at) returns an empty string past the end of the list, which lets rows with one or two
    // cells, or with none, go through the same three columns a, b and c.
    const auto cell = [](int at) { return [at](const PrintedLine& line) { return line.cells.value(at); }; };
    // pozn, popis_a and popis_b are supplied empty, because a PrintedLine has nothing to put
    // there.
    const auto none = [](const PrintedLine&) { return QString(); };
    return Dataset::of(lines, {{"sloupcu", &PrintedLine::columns},
                               {"hlava", &PrintedLine::isHead},
                               {"prvni", &PrintedLine::startsItem},
                               {"text", &PrintedLine::text},
                               {"pozn", none},
                               {"radek", &PrintedLine::number},
                               {"a", cell(0)},
                               {"b", cell(1)},
                               {"c", cell(2)},
                               {"popis_a", none},
                               {"popis_b", none}});
}

void addSection(std::vector<PrintedLine>& printed, const Section& section,
                const std::function<QStringList(int line)>& cells)
{
    // Counted from the column heads, so heads and cells have to agree: the deduction section has
    // three heads and its callback returns three cells.
    const int columns = int(section.columns.size());
    printed.push_back({columns, true, true, section.heading, "ř.", section.columns});
    // The number column of the later forms holds two digits; these lines have three, so their text names them.
    for (const int line : section.lines)
        printed.push_back({columns, false, true, "ř. " + QString::number(line), QString(), cells(line)});
}

// Fills the values that the three documents share. kind counts from 1, so callers that hold a
// zero-based dp_druh add 1. The date in found goes through for kind 3 alone and is an empty date
// otherwise. The whole text of the period goes into napobd_od, and napobd_do stays empty.
report::Values heading(Books& books, int kind, const PeriodHeading& period, const QDate& found)
{
    return {{"dp_platce", 1},
            {"dp_druh", kind},
            {"napm", period.napm},
            {"napq", period.napq},
            {"napr", period.napr},
            {"napobd_od", period.napo.trimmed()},
            {"napobd_do", QString()},
            {"dp_dat", kind == 3 ? found : QDate()},
            {"udaje_ne", false},
            {"nap_kod", QString()},
            {"dp_sestavil", books.station.uz_jmeno},
            {"dp_telefon", books.dod.row().dtlf},
            {"dic", ownVatNumber(books.dod.row())},
            {"datum", books.station.datum}};
}

// The main dataset is the single current row of dodn; the lines of the return travel separately as
// the table "radky". values is taken by value and moved on, so callers hand theirs over with
// std::move.
report::Document documentOf(Books& books, const QString& layout, report::Values values,
                            const std::vector<PrintedLine>& lines)
{
    return {.layout = layout,
            .rows = Dataset::of(std::vector{books.dodn.row()}),
            .values = std::move(values),
            .tables = {{"radky", linesOf(lines)}}};
}

/// Captions of the oldest sheet's lines. The pairs of lines from 12 to 19 and from 35 to 38 are the lower and the
/// higher rate.
const std::map<QString, QString>& sheetCaptions()
{
    static const std::map<QString, QString> captions{
        {"2", "ODPOČET PŘI ZMĚNĚ REŽ.:"},
        {"11", "Dovoz - režim doč.použ.:"},
        {"12", "5%:"},
        {"13", "22%:"},
        {"14", "5%:"},
        {"15", "22%:"},
        {"16", "5%:"},
        {"17", "22%:"},
        {"18", "5%:"},
        {"19", "22%:"},
        {"31", "Osvobozená:"},
        {"32", "Vývoz se zm.vlast.pr.:"},
        {"32a", "Vývoz bez zm.vlast.pr.:"},
        {"33", "Vývoz služeb:"},
        {"34", "Mezin.přepr.:"},
        {"35", "5%:"},
        {"36", "22%:"},
        {"35a", "vrác.daň:"},
        {"36a", "vrác.daň:"},
        {"37", "5%:"},
        {"38", "22%:"},
        {"37a", "vrác.daň:"},
        {"38a", "vrác.daň:"},
        {"41", "VYPOŘÁDÁNÍ:"},
        {"51", "CELK. SOUČET:"},
        {"53", "DAŇ. POVINNOST:"},
        {"54", "NADM. ODPOČET:"},
    };
    return captions;
}

/// The headings that open before a line of the oldest sheet.
const std::map<QString, QStringList>& sheetGroups()
{
    static const std::map<QString, QStringList> groups{{"2", {"PŘIJATÁ PLNĚNÍ:"}}, {"12", {"z dovozu:"}},
                                                       {"14", {"z tuzemska"}},     {"16", {"ODPOČET:", "z dovozu:"}},
                                                       {"18", {"z tuzemska"}},     {"31", {"USKUTEČNĚNÁ PLNĚNÍ:"}}};
    return groups;
}

} // namespace

report::Document return13Document(Books& books, const Return13& made)
{
    const QStringList outputHeads{"ZÁKLAD", "DAŇ"}, deductionHeads{"ZÁKLAD", "plný nárok", "krácený nárok"};
    std::vector<PrintedLine> lines;
    const auto twoCells = [&](int line) {
        return QStringList{amount(made.at(made.base, line)), amount(made.at(made.tax, line))};
    };
    // The order matches the deduction heads: the base, the tax as the full claim, then the reduced
    // claim.
    const auto threeCells = [&](int line) {
        return QStringList{amount(made.at(made.base, line)), amount(made.at(made.tax, line)),
                           amount(made.at(made.reduced, line))};
    };
    // Lines 380 and 390 sum the reduced and the full claims above them, each in its own column.
    const auto deductionCells = [&](int line) {
        // Both totals are kept in amount, not in the maps of the three columns, so threeCells
        // would not find them.
        if (line != 380 && line != 390)
            return threeCells(line);
        // Starts with three empty cells: 380 becomes empty, empty, amount, and 390 becomes empty,
        // amount, empty.
        QStringList cells(3);
        cells[line == 380 ? 2 : 1] = amount(made.at(made.amount, line));
        return cells;
    };
    // From section IV on each line has a single figure, kept in amount.
    const auto oneCell = [&](int line) { return QStringList{amount(made.at(made.amount, line))}; };
    addSection(lines,
               {"I. a II. Daň na výstupu",
                outputHeads,
                {210, 215, 220, 225, 230, 235, 240, 245, 250, 255, 260, 265, 270, 275}},
               twoCells);
    addSection(lines,
               {"III. Odpočet daně",
                deductionHeads,
                {310, 315, 320, 325, 330, 335, 340, 345, 350, 355, 360, 365, 370, 380, 390}},
               deductionCells);
    addSection(lines, {"IV. Osvobozená plnění s nárokem na odpočet", {"Částka za plnění"}, {410, 420, 425, 430, 440}},
               oneCell);
    addSection(lines, {"V. Plnění celkem", {"Hodnota"}, {510, 520, 530, 540}}, oneCell);
    addSection(lines, {"VI. a VII. Výpočet daně", {"Částka"}, {550, 560, 570, 580, 600, 710, 730, 750, 753, 754, 780}},
               oneCell);
    addSection(lines, {"VIII. Ostatní", {"Hodnota"}, {810, 815}}, oneCell);
    report::Values values = heading(books, int(made.dp_druh) + 1, made.period, made.dp_dat);
    // Form 13 carries its own payer type, preparer and telephone, so these replace the values that
    // heading() has set. They have to come after that call.
    values["dp_platce"] = int(made.dp_platce) + 1;
    values["dp_sestavil"] = made.dp_sestavil;
    values["dp_telefon"] = made.dp_telefon;
    values["koef_z"] = made.koef_z;
    values["koef_v"] = made.koef_v;
    return documentOf(books, "r4dane13", std::move(values), lines);
}

report::Document return03Document(Books& books, const Return03& made)
{
    std::vector<PrintedLine> lines;
    const QStringList heads{"Základ daně", "Daň"};
    const auto cells = [&](int line) {
        return QStringList{amount(made.at(made.base, line)), amount(made.at(made.tax, line))};
    };
    addSection(lines, {"201-210", heads, {201, 202, 203, 204, 210}}, cells);
    addSection(lines, {"301-310", heads, {301, 302, 303, 304, 305, 310}}, cells);
    addSection(lines, {"321-325", heads, {321, 322, 323, 324, 325}}, cells);
    addSection(lines, {"331-360", heads, {331, 332, 333, 334, 335, 340, 360}}, cells);
    addSection(lines, {"400-451", heads, {400, 410, 411, 420, 430, 444, 445, 450, 451}}, cells);
    addSection(lines, {"534-535", heads, {534, 535}}, cells);
    // The document gives these results both columns, while the window of r21danew shows their tax
    // alone.
    addSection(lines, {"CELKEM", heads, {651, 652, 753, 754, 780}}, cells);
    report::Values values = heading(books, int(made.dp_druh) + 1, made.period, made.dp_dat);
    values["r360k"] = made.r360k;
    return documentOf(books, "r21danew", std::move(values), lines);
}

report::Document oldestSheetDocument(Books& books, const OldestSheet& sheet)
{
    // The sheet is one section with a single value column. Its head is written out here because
    // the group headings between the lines, and line names with letters, do not fit addSection.
    std::vector<PrintedLine> lines{{1, true, true, "PŘIJATÁ PLNĚNÍ, ODPOČET, USKUTEČNĚNÁ PLNĚNÍ", "ř.", {"Hodnota"}}};
    // The names are strings since some lines carry a letter, such as 32a; their order here is the
    // print order.
    for (const char* line :
         {"2",  "11", "12",  "13", "14",  "15", "16",  "17", "18",  "19", "20", "31", "32", "32a", "33",
          "34", "35", "35a", "36", "36a", "37", "37a", "38", "38a", "41", "42", "51", "52", "53",  "54"}) {
        // Group headings go in as ordinary rows without cells, ahead of the line that opens them.
        if (const auto groups = sheetGroups().find(line); groups != sheetGroups().end())
            for (const QString& group : groups->second)
                lines.push_back({1, false, true, group, QString(), {}});
        const auto caption = sheetCaptions().find(line);
        const QString text = QString("ř. ") + line + (caption != sheetCaptions().end() ? "  " + caption->second : "");
        lines.push_back({1, false, true, text, QString(), {amount(sheet.at(line))}});
    }
    // The sheet hands over neither a kind nor a period, so it goes out as kind 1 with an empty
    // period and no date.
    report::Values values = heading(books, 1, {}, {});
    values["rkoef"] = sheet.rkoef;
    return documentOf(books, "r2danew", std::move(values), lines);
}

void printEarlierReturn(Books& books, const report::Document& document)
{
    ui::tiskw(books, document.layout, document.rows, document.values, document.tables);
}

namespace {

/// How a form shows its whole crowns: form 13 in plain digits, the return until April 2004 in groups of three.
enum class Digits { Plain, Grouped };

/// A box of a whole number of crowns in a line of the return.
ui::Box lineBox(std::map<int, Decimal>& column, int line, bool computed, Digits digits)
{
    const Field field{.name = "R" + QString::number(line), .type = FieldType::Number, .width = 11};
    // Reading looks the line up without adding it, so a line not yet filled shows zero and the map
    // stays as it was. Writing creates the entry and rounds it to whole crowns. The map is
    // captured by reference and has to outlive the form, while the line number is copied.
    ui::Box box =
        ui::number(ui::Binding(
                       field, [&column, line] { return Value(column.contains(line) ? column.at(line) : Decimal()); },
                       [&column, line](const Value& value) { column[line] = value.toNumber().round(0); }))
            .grouped(digits == Digits::Grouped);
    // A computed line keeps the same binding but cannot be typed into; its figure comes from the
    // recalculation of the return.
    return computed ? box.readOnly() : box;
}

/// The headings over the boxes of a page, a row of them for each list, one heading for each column.
using Headings = std::vector<QStringList>;

/// A computed line that sums one column of the lines of its page, and has its one box in that column.
struct SumLine {
    int line;
    // The map that holds the total, which need not be one of the page's columns: 380 and 390 take
    // theirs from amount, under the columns base, tax and reduced.
    std::map<int, Decimal>* values;
    // Zero-based position among the page's columns. It has to be smaller than their number, or the
    // row would get no box at all.
    std::size_t column;
};

/// Rows of a page: each line with its boxes, one for each column given, under the headings of the columns.
void linePage(ui::Form& form, Digits digits, const QString& title, const std::vector<int>& lines,
              const std::vector<std::map<int, Decimal>*>& columns, const std::set<int>& computed,
              const Headings& headings, const std::function<void()>& above = {}, const std::vector<SumLine>& sums = {})
{
    // The callbacks hold the parameters by reference and callers pass temporaries for them, so
    // page and table have to run them before this function returns.
    form.page(title, [&] {
        // Extra rows come before the table and so stay outside its columns.
        if (above)
            above();
        form.table([&] {
            for (const QStringList& heads : headings) {
                // The empty first item stands over the line numbers and moves the headings onto
                // the columns of the boxes.
                std::vector<ui::Item> items{ui::Item(QString())};
                for (const QString& head : heads)
                    items.emplace_back(ui::label(head, ui::TextStyle::Bold));
                form.addRow(items);
            }
            for (const int line : lines) {
                std::vector<ui::Item> items{ui::Item("ř. " + QString::number(line))};
                for (std::map<int, Decimal>* column : columns)
                    items.emplace_back(lineBox(*column, line, computed.contains(line), digits));
                form.addRow(items);
            }
            for (const SumLine& sum : sums) {
                std::vector<ui::Item> items{ui::Item("ř. " + QString::number(sum.line))};
                // The other cells stay empty so that the box lands under its heading: for 380 with
                // column 2 the row is the label, two empty cells and the box.
                for (std::size_t at = 0; at < columns.size(); ++at)
                    items.emplace_back(at == sum.column ? ui::Item(lineBox(*sum.values, sum.line, true, digits))
                                                        : ui::Item(QString()));
                form.addRow(items);
            }
        });
    });
}

/// "tisk" closes the form to print it; the other button only closes it.
void printButtons(ui::Form& form, bool& print, const QString& printCaption, const QString& endCaption,
                  const std::function<void()>& beforePrint = {})
{
    // beforePrint is copied into the handler, which runs after this function has returned. form
    // and print are held by reference and have to live until the form ends.
    form.buttons(ui::button(printCaption,
                            [&form, &print, beforePrint](ui::Key) {
                                // Runs before the form closes, so that the return is complete by
                                // the time untilDone builds the document.
                                if (beforePrint)
                                    beforePrint();
                                print = true;
                                form.close();
                            }),
                 ui::closeButton(endCaption));
}

/// Shows the form until it is left without a print; after each print it comes back as the user left it.
void untilDone(Books& books, const std::function<void(bool& print)>& show,
               const std::function<report::Document()>& document)
{
    // print starts as true just to enter the loop and is cleared before each showing, so a form
    // closed in a way that does not set it ends the loop. The document is built after the form has
    // closed, from the edited return. Two prints mean three showings, the last one left without
    // printing.
    for (bool print = true; print;) {
        print = false;
        show(print);
        if (print)
            printEarlierReturn(books, document());
    }
}

} // namespace

void t4danew(Books& books, Return13& made)
{
    untilDone(
        books,
        [&](bool& print) {
            // The form is built anew on each round, so local state such as platce is read again
            // from made.
            ui::Form form(books, "Přiznání k DPH vzor č. 13");
            // prepocet recalculates made itself, so the read-only boxes show the results through
            // their bindings.
            form.derive([&] { made.prepocet(); });
            // Form 13 knows no groups: its third choice is the non-payer.
            int platce = made.dp_platce == Taxpayer::NonPayer ? 3 : int(made.dp_platce) + 1;
            form.page("A. Oddíl", [&] {
                form.row("PŘIZNÁNÍ k dani z přidané hodnoty");
                form.row("", ui::options(platce, {"1. Plátce daně § 94", "2. Identifikovaná osoba k dani § 96",
                                                  "3. Neplátce daně § 19/5,6, § 108"}));
                // Read-only, so the kind cannot change while the form is open. The set of locked
                // lines on the page 550-780 relies on this, being chosen once as the page is
                // built.
                form.row("Přiznání:", ui::options(made.dp_druh, {"řádné", "opravné", "dodatečné"}).readOnly());
                form.row("za zdaňovací období:", "měsíc:", ui::shown([&] { return made.period.napm; }),
                         "čtvrtletí:", ui::shown([&] { return made.period.napq; }),
                         "rok:", ui::shown([&] { return made.period.napr; }));
                form.row("Jestliže nedošlo k plnění proškrtněte:", ui::text(made.r001, 1).upper());
                // The date can be entered for any kind here, but heading() passes it on for kind 3
                // alone.
                form.row("Důvody pro podání dod. DP zjištěny dne:", ui::date(made.dp_dat));
                form.row("Přiznání sestavil:", ui::text(made.dp_sestavil, 30),
                         "Telefon:", ui::text(made.dp_telefon, 30));
            });
            const std::set<int> computed{380, 390, 550, 730, 750, 753, 754, 780};
            const Headings output{{"ZÁKLAD", "DAŇ"}};
            // The second row of headings starts with an empty one, which keeps the full and the
            // reduced claim over the columns tax and reduced.
            const Headings deduction{{"ZÁKLAD", "DAŇ NA VSTUPU"}, {"", "plný nárok", "krácený nárok"}};
            linePage(form, Digits::Plain, "ř. 210-245", {210, 215, 220, 225, 230, 235, 240, 245},
                     {&made.base, &made.tax}, {}, output);
            linePage(form, Digits::Plain, "ř. 250-275", {250, 255, 260, 265, 270, 275}, {&made.base, &made.tax}, {},
                     output);
            linePage(form, Digits::Plain, "ř. 310-345", {310, 315, 320, 325, 330, 335, 340, 345},
                     {&made.base, &made.tax, &made.reduced}, {}, deduction);
            // 380 and 390 are left out of the lines and added as sum rows. Each shows one
            // read-only figure from amount: 380 under the reduced claim, column 2, and 390 under
            // the full claim, column 1.
            linePage(form, Digits::Plain, "ř. 350-390", {350, 355, 360, 365, 370},
                     {&made.base, &made.tax, &made.reduced}, {}, deduction, {},
                     {{380, &made.amount, 2}, {390, &made.amount, 1}});
            linePage(form, Digits::Plain, "ř. 410-540", {410, 420, 425, 430, 440, 510, 520, 530, 540}, {&made.amount},
                     computed, {{"Částka za plnění"}});
            // The kind of return decides which of the last lines can be typed. In a supplementary
            // return 753 and 754 are open and 780 is locked; in the other kinds 753 and 754 are
            // locked and 780 is open.
            linePage(form, Digits::Plain, "ř. 550-780", {550, 560, 570, 580, 600, 710, 730, 750, 753, 754, 780},
                     {&made.amount},
                     made.dp_druh == ReturnKind::Supplementary ? std::set<int>{380, 390, 550, 730, 750, 780}
                                                               : std::set<int>{380, 390, 550, 730, 750, 753, 754},
                     {{"Daň na výstupu / Odpočet daně"}}, [&] {
                         form.row("Koeficient zálohový:", ui::number(made.koef_z, 8, 2),
                                  "vypořádací:", ui::number(made.koef_v, 8, 2));
                     });
            linePage(form, Digits::Plain, "ř. 810-815", {810, 815}, {&made.amount}, {}, {{"Hodnota"}});
            // platce is a local number, so the choice has to be carried back into made before the
            // document is built: 3 becomes NonPayer, while 1 and 2 become the enumerators with the
            // values 0 and 1. This happens on "Tisk" alone; after "Konec" dp_platce keeps its
            // earlier value.
            printButtons(form, print, "Tisk", "Konec",
                         [&] { made.dp_platce = platce == 3 ? Taxpayer::NonPayer : Taxpayer(platce - 1); });
            form.run();
        },
        [&] { return return13Document(books, made); });
}

void r21danew(Books& books, Return03& made)
{
    untilDone(
        books,
        [&](bool& print) {
            ui::Form form(books, "Doplnění údajů pro přiznání");
            form.derive([&] { made.prepocet(); });
            const std::vector<std::map<int, Decimal>*> both{&made.base, &made.tax};
            const Headings heads{{"Základ daně", "Daň"}};
            // All five lines are results, so the whole table of this page is read-only; the lines
            // to type are on the pages after it.
            linePage(form, Digits::Grouped, "CELKEM", {651, 652, 753, 754, 780}, {&made.tax}, {651, 652, 753, 754, 780},
                     {{"Daň"}}, [&] {
                         form.row("Jestliže nedošlo k plnění proškrtněte:", ui::text(made.r001, 1).upper());
                         form.row("Přiznání:", ui::options(made.dp_druh, {"Řádné", "Opravné", "Dodatečné"}).readOnly());
                         form.row("Plnění do EU:", ui::options(made.dp_eu, {"Ano", "Ne"}).across());
                         // Enabled for the supplementary kind alone, in step with heading(), which
                         // prints the date for no other kind.
                         form.row("Důvody pro podání dod. DP zjištěny dne:", ui::date(made.dp_dat).enabledIf([&] {
                             return made.dp_druh == ReturnKind::Supplementary;
                         }));
                         form.row("Koeficient:", ui::shown([&] { return made.r360k.toString(4); }));
                     });
            linePage(form, Digits::Grouped, "201-210", {201, 202, 203, 204, 210}, both, {210}, heads);
            linePage(form, Digits::Grouped, "301-310", {301, 302, 303, 304, 305, 310}, both, {310}, heads);
            linePage(form, Digits::Grouped, "321-325", {321, 322, 323, 324, 325}, both, {}, heads);
            // 340 and 360 are locked as results, as 210 and 310 are on their own pages.
            linePage(form, Digits::Grouped, "331-360", {331, 332, 333, 334, 335, 340, 360}, both, {340, 360}, heads);
            linePage(form, Digits::Grouped, "400-451", {400, 410, 411, 420, 430, 444, 445, 450, 451}, both, {}, heads);
            linePage(form, Digits::Grouped, "534-535", {534, 535}, both, {}, heads);
            form.onOpen([&](ui::Key) {
                // Closing the window prints, as "tisk" does; "konec" and Esc end.
                form.window().cancel = [&](bool byMouse) {
                    // A close by mouse sets print, so untilDone prints and opens the form again;
                    // any other cancel clears it and ends the loop.
                    print = byMouse;
                    form.close();
                };
            });
            printButtons(form, print, "tisk", "konec");
            form.run();
        },
        [&] { return return03Document(books, made); });
}

void r2danew(Books& books, OldestSheet& sheet)
{
    untilDone(
        books,
        [&](bool& print) {
            ui::Form form(books, "Doplnění údajů pro přiznání");
            form.derive([&] { sheet.prepdph(); });
            // The results of prepdph, shown read-only. They are matched by name, as the other
            // lines are.
            static const std::set<QString> computed{"20", "51", "52", "53", "54"};
            form.row("Jestliže nedošlo k plnění proškrtněte:", ui::text(sheet.rad1, 1).upper());
            const auto lines = [&](std::initializer_list<const char*> names) {
                form.table([&] {
                    for (const char* line : names) {
                        // Both binding callbacks capture this copy by value, because they are
                        // still in use after this pass of the loop.
                        const QString name = line;
                        if (const auto groups = sheetGroups().find(name); groups != sheetGroups().end())
                            for (const QString& group : groups->second)
                                form.row(group);
                        const Field field{.name = "RAD" + name.toUpper(), .type = FieldType::Number, .width = 13};
                        // Reading goes through sheet.at, while a typed figure is rounded to whole
                        // crowns and written straight into sheet.lines.
                        ui::Box box = ui::number(ui::Binding(
                                                     field, [&sheet, name] { return Value(sheet.at(name)); },
                                                     [&sheet, name](const Value& value) {
                                                         sheet.lines[name] = value.toNumber().round(0);
                                                     }))
                                          .grouped();
                        const auto caption = sheetCaptions().find(name);
                        form.row(name + ":", computed.contains(name) ? box.readOnly() : box,
                                 caption != sheetCaptions().end() ? caption->second : QString());
                    }
                });
            };
            // Two columns, so that the sheet fits the screen.
            form.beside([&] {
                // The two lists together hold the same 30 lines as the printed sheet, in another
                // order: 41 and 42 stand under 20 on the left. A new line has to be added both
                // here and in oldestSheetDocument.
                lines({"2", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "41", "42"});
                lines({"31", "32", "32a", "33", "34", "35", "35a", "36", "36a", "37", "37a", "38", "38a", "51", "52",
                       "53", "54"});
            });
            form.row("KOEFICIENT:", ui::shown([&] { return sheet.tkoef.toString(4); }));
            printButtons(form, print, "tisk", "konec");
            form.run();
        },
        [&] { return oldestSheetDocument(books, sheet); });
}

} // namespace obrix::vat
