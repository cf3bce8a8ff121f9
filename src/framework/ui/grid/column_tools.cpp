/*
 * Loads, saves and changes a grid's column layout, and exports or sums its cells. Every change of
 * layout takes the view's present layout, alters it and hands it back whole, so that columns not
 * touched keep their places. Both exports meet in `writeExport`, which wraps the listed rows in a
 * Dataset that reads them on demand; they differ in how fields are named and in whether a schema
 * goes along.
 */
#include "framework/ui/grid/column_tools.h"

#include "framework/data/books.h"
#include "framework/formats/ini_file.h"
#include "framework/formats/table_export.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/grid/grid_control.h"
#include "framework/ui/grid/grid_view.h"
#include "framework/values/paths.h"

namespace obrix::ui {
namespace {

const QString attention = "Upozornění ... ";

QString layoutFile(const Station& station)
{
    return resolvePath(station.commonFolder(), QString::number(station.uz_cislo) + ".INI");
}

/// Each letter of `from` that the text holds becomes the one at its place in `to`.
QString replaced(QString text, const QString& from, const QString& to)
{
    // `to` must be at least as long as `from`, since a place found in one is used in the other. In
    // `uprav_head`, "ř" is at place 8 and so becomes the "r" at place 8.
    for (QChar& letter : text)
        if (const auto at = from.indexOf(letter); at >= 0)
            letter = to[at];
    return text;
}

/// The columns shown, in the rows listed, named by `naming`. They are read as they are asked for.
Dataset shownCells(GridControl& grid, QString (*naming)(const QString&))
{
    Fields fields;
    std::vector<RowValue> values;
    for (const int column : grid.view().shownColumns()) {
        const ColumnSetup& setup = *grid.setup.columns[column];
        QString name = naming(grid.view().rows().head(column));
        if (name.isEmpty())
            name = "x";
        // A code such as an account is written as the list shows it, so that its leading zeros stay.
        if (setup.box.box().format.zeroFilled) {
            fields.push_back({{}, FieldType::Text});
            values.push_back([&setup](const void* row) { return Value(setup.text(row)); });
        } else {
            fields.push_back(setup.source.field);
            values.push_back(setup.source.get);
        }
        // The head takes the place of the name the field came with. Three columns named "castka"
        // end as "castka", "castka_2" and "castka_3".
        fields.back().name = name;
        // Two columns may have the same head.
        for (int twin = 2; indexOf(fields, fields.back().name) < std::ssize(fields) - 1; ++twin)
            fields.back().name = name + "_" + QString::number(twin);
    }
    // The Dataset keeps references to the list and to the column setups, so it must not outlive
    // the grid. A row that cannot be had gives an empty Value in each field.
    return {fields, grid.list().size(), [&list = grid.list(), values](int place, int field) {
                const auto row = list.rowAt(place);
                return row ? values[field](row.get()) : Value();
            }};
}

/// False, after saying why, when nothing was written. An XML file goes with its schema, for readers that check the
/// types, when `schema` asks for it.
bool writeExport(GridControl& grid, const QString& file, QString (*naming)(const QString&),
                 formats::XmlSchema schema = formats::XmlSchema::None)
{
    Zq& zq = grid.form().zq();
    notice(zq, "Připravuji data");
    const Dataset cells = shownCells(grid, naming);
    if (cells.isEmpty()) {
        notice(zq, "Žádná data nebyla exportována");
        return false;
    }
    notice(zq, "Exportuji data");
    // Stays empty on success, so it serves both as the message and as the result. An unknown file
    // type and a FileError both fill it.
    QString failure;
    try {
        if (!formats::exportTable(file, cells, {.title = grid.view().window()->windowTitle(), .schema = schema}))
            failure = "Neznámý typ souboru.";
    } catch (const FileError& error) {
        failure = "Export nebyl proveden\n" + error.text();
    }
    // The wait notice goes away on success and on failure alike, before the error message comes
    // up.
    zq.clearWait();
    if (!failure.isEmpty())
        stop(zq, failure);
    return failure.isEmpty();
}

void exportFromMenu(GridControl& grid)
{
    Zq& zq = grid.form().zq();
    // When no file was picked, nothing is written or said. `writeExport` reports its own failures,
    // so only success is told here.
    const auto file = pickNewFile(zq, {"Zadejte soubor pro export", "EXPORT", {"XLS", "XML", "CSV", "TXT"}});
    if (file && writeExport(grid, *file, menuExportName))
        oznam(zq, "Export byl uložen do souboru " + *file + " .", attention);
}

// Adds up the source values of the rows listed, not the texts of the cells. In a column without
// decimals, three rows of 1.4 each show 1 but sum to 4.2, shown as 4.
void showSum(GridControl& grid, int column)
{
    const ColumnSetup& summed = *grid.setup.columns[column];
    Decimal sum;
    grid.list().forEach([&](const void* row) { sum += summed.source.get(row).toNumber(); });
    oznam(grid.form().zq(),
          "Součet sloupce s názvem " + summed.head.trimmed() + " je " + sum.grouped(summed.field().decimals),
          attention);
}

void hideColumn(GridView& view, int column)
{
    ColumnLayout layout = view.columnLayout();
    layout[column].visible = false;
    view.setColumnLayout(layout, false);
}

} // namespace

// `grid.setup.memory` must be set, here and in `saveLayout`. The saved text is laid over the
// present layout, so a column or property that the text lacks keeps what the form gave it.
void loadLayout(GridControl& grid)
{
    const auto& [books, section, key, widthsBySetting] = *grid.setup.memory;
    ColumnLayout layout = grid.view().columnLayout();
    try {
        applyLayoutText(layout, formats::readIni(layoutFile(books.station), section, key));
    } catch (const FileError& error) {
        // A layout that cannot be read is no reason to keep the list closed: it opens as the form lays it out.
        notice(books, error.text());
        return;
    }
    // The flag is false only when `widthsBySetting` is on and `grid_sl` is off.
    grid.view().setColumnLayout(layout, !widthsBySetting || books.dod.row().grid_sl);
}

void saveLayout(GridControl& grid)
{
    const GridSetup::Memory& memory = *grid.setup.memory;
    try {
        // The section and key must be those that `loadLayout` reads. Hidden columns are written
        // too, so that they come back hidden.
        formats::writeIni(layoutFile(memory.books.station), memory.section, memory.key,
                          layoutText(grid.view().columnLayout()));
    } catch (const FileError& error) {
        // A common folder that cannot be written is no reason to fail what the form has done.
        notice(memory.books, error.text());
    }
}

// Works on its own list of entries and touches the view only once the form was confirmed, so
// leaving it in another way changes nothing.
void fmgrid(GridControl& grid)
{
    struct Entry {
        bool zapnuto = false;
        QString popis;
        // The column's index in the layout. It is kept because the columns offered need not be all
        // of them, so an entry's place in the list may differ from it.
        int sloupec = 0;
    };
    GridView& view = grid.view();
    std::vector<Entry> entries;
    for (const int column : view.offeredColumns())
        entries.push_back({!view.isColumnHidden(column), view.rows().head(column), column});

    const Grid<Entry> chooser(entries);
    // Three columns give a list of 5 lines, and forty give 22.
    chooser.withoutHeads().lines(std::clamp(static_cast<int>(entries.size()), 5, 22));
    chooser.column("", &Entry::zapnuto).editable();
    chooser.column("", &Entry::popis);
    const auto tickAll = [&] {
        for (Entry& entry : entries)
            entry.zapnuto = true;
        chooser.focus();
    };

    Form form(grid.form().zq(), "Nastavení mřížky");
    form.row(label("Vyberte sloupce, které mají být přístupné v mřížce", TextStyle::Hint));
    form.row(chooser);
    form.buttons(iconButton("check-all", "Označit všechny sloupce mřížky pro zobrazení.", tickAll), gap(),
                 okButton("").icon("check-lg").tip("Potvrzení výběru sloupců pro zobrazení v mřížce"));
    if (!form.run())
        return;
    // Columns that were not offered have no entry, and keep the visibility they have in this
    // layout.
    ColumnLayout layout = view.columnLayout();
    for (const Entry& entry : entries)
        layout[entry.sloupec].visible = entry.zapnuto;
    view.setColumnLayout(layout, false);
}

void prave_tl_header(GridControl& grid, int column)
{
    Zq& zq = grid.form().zq();
    if (grid.list().size() == 0)
        return warn(zq, "Tabulka musí obsahovat data, pak bude možné s těmito daty pracovat.", attention);
    const ColumnSetup& clicked = *grid.setup.columns[column];
    // A column with an order of its own can be sorted even when the grid as a whole cannot.
    const bool sortable = grid.setup.sortable || clicked.order;
    // A period such as 2024/05 is held as a number too, but adding periods up means nothing.
    const bool summable = clicked.field().type == FieldType::Number && !clicked.field().period;
    // The entries refer to `column`, which belongs to this call, so they may run only until it
    // returns.
    popup(zq, {{"Setřídit sestupně", [&] { grid.sortBy(&clicked, true); }, sortable},
               {"Setřídit vzestupně", [&] { grid.sortBy(&clicked, false); }, sortable},
               {},
               {"Skrýt sloupec", [&] { hideColumn(grid.view(), column); }},
               {"Zobrazení sloupců", [&] { fmgrid(grid); }},
               {},
               {"Vysčítat", [&] { showSum(grid, column); }, summable},
               {},
               {"Exportovat", [&] { exportFromMenu(grid); }}});
}

void exportColumns(GridControl& grid)
{
    Zq& zq = grid.form().zq();
    // The station's own list of types goes before the default one. Empty parts are dropped when it
    // is split, so a closing ";" adds no nameless type.
    const QString types = zq.station.zq_exp_poradi.value_or("XLS;CSV;HTM;HTML;XML;TXT");
    const auto file = pickNewFile(zq, {"Exportní soubor", "EXPORT", types.split(u';', Qt::SkipEmptyParts)});
    if (!file)
        notice(zq, "Export nebyl proveden");
    else if (writeExport(grid, *file, uprav_head, formats::XmlSchema::Beside))
        oznam(zq, "Export byl uložen do souboru:" + *file);
}

QString uprav_head(const QString& head)
{
    // Lower case has to come first, since both the letter table and the test for a to z know small
    // letters only.
    QString name = replaced(head.trimmed().toLower(), "áčďéěíňóřšťůúýž", "acdeeinorstuuyz");
    for (QChar& character : name)
        if (!(character >= u'a' && character <= u'z') && !(character >= u'0' && character <= u'9'))
            character = u'_';
    return name.isEmpty() || name.front() < u'1' || name.front() > u'9' ? name : "_" + name;
}

// Unlike `uprav_head`, this keeps capitals and leaves other signs alone: "Cena/ks" stays as it is.
QString menuExportName(const QString& head)
{
    return replaced(head, "ěščřžýáíéúůČ", "escrzyaieuuC").replace(u' ', u'_').remove(u'.');
}

} // namespace obrix::ui
