/*
 * Lets the user put together a fixed-width text layout from constants, formulas and fields. The
 * work is done on a layout in memory, parsed from the export row when the designer opens; saving
 * writes it back to the row and the table, and leaving without saving drops the changes. Each
 * insertion, removal, move or change of width is followed by a renumbering of the items, and one
 * that changes the number or order of items also by a reload of the grid. The formatting options
 * below the grid show the current item and write back into it.
 */
#include "payorders/forms/layout_designer.h"

#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"
#include "payorders/rules/files/formula.h"
#include "payorders/rules/files/text_layout.h"

namespace obrix::payorders {

using namespace ui;
using files::TextLayout;

namespace {

// The values are the places of "Hodnota:", "Vzorec:" and "Pole:" in the option group, counted from
// 1, so the two orders must stay the same.
enum Source { Constant = 1, FormulaSource = 2, FieldSource = 3 };

/// `nast_t1`: the encoding and the decimal separator of the layout.
void nast_t1(Books& books, TextLayout& layout)
{
    Form form(books, "Vlastnosti");
    form.row("Kódování:", options(layout.encoding, {"1250 (Win - EE)", "852 (Latin-2)", "Bez diakritiky"}));
    form.row("Desetinný oddělovač:", options(layout.decimalPoint, {"čárka", "tečka"}));
    form.buttons(closeButton());
    form.run();
}

// Holds the layout being edited together with the form and the two grids over it. It lives for one
// showing of the form, and the export row it refers to belongs to the caller.
class Designer {
public:
    Designer(Books& books, Nastimp& row) : books_(books), row_(row)
    {
        try {
            layout_ = files::parseLayout(row.popis1, "POPIS1");
        } catch (const Refusal& refusal) {
            // A damaged layout opens empty, and "Uložit" replaces it; the user is told which line it was first.
            stop(books_, refusal.text());
        }
    }

    void show()
    {
        items_.editable().lines(12).onRowChange([this] { showItem(); });
        items_.column("Poř.", Pexport::Poradi).readOnly();
        items_.column("Hodnota", Pexport::Pole).readOnly();
        items_.column("Typ", Pexport::Typ).readOnly();
        items_.column("Poč.", Pexport::Zac).readOnly();
        items_.column("Délka", Pexport::Delka).onLeave([this](Pexport& item) { fitWidth(item); });
        items_.column("Des.", Pexport::Des).onLeave([this](Pexport& item) { fitWidth(item); });
        fields_.lines(12).onEnter([this] { source_ = FieldSource; });
        fields_.onChoose([this] { add(false); });
        fields_.columns(
            {{"Pole", Seznam::Pole}, {"Typ", Seznam::Typ}, {"Délka", Seznam::Delka}, {"Des.", Seznam::Des}});

        // These conditions are evaluated while the form runs, not once here, so they follow the
        // current item and the chosen source. Each one that reads an item tests the place first,
        // because the place is negative when there is no current item.
        const auto isTyped = [this] { return source_ != FieldSource; };
        const auto hasItem = [this] { return items_.place() >= 0; };
        const auto isDate = [this] { return items_.place() >= 0 && layout_.items[items_.place()].typ == "D"; };
        form_.beside([&] {
            form_.section([&] {
                form_.row(items_);
                form_.row("Popis:", shown([this] { return itemDescription(); }).wide());
                form_.row("Zarovnat:", options(alignment_, {"Doleva", "Doprava"}).enabledIf(hasItem).onChange([this] {
                    setFormatting();
                }));
                form_.row("Doplnit:", options(fill_, {"Mezery", "Nuly"})
                                          .enabledIf([this] {
                                              return items_.place() >= 0 && layout_.items[items_.place()].typ != "D";
                                          })
                                          .onChange([this] { setFormatting(); }));
                form_.row("Tvar data:", options(dateForm_, {"DD.MM.RRRR", "DD.MM.RR", "DDMMRRRR", "DDMMRR"})
                                            .enabledIf(isDate)
                                            .onChange([this] { setFormatting(); }));
            });
            form_.buttonColumn(button(">", [this] { add(true); }).tip("Vloží položku před aktuální"),
                               button("\\->", [this] { add(false); }).tip("Přidá položku na konec"),
                               button("X", [this] { removeItem(); }).tip("Vymaže položku"),
                               button("/\\", [this] { moveItem(-1); }).tip("Posune položku nahoru"),
                               button("\\/", [this] { moveItem(1); }).tip("Posune položku dolů"));
            form_.section([&] {
                form_.row(fields_.tip("Enter nebo dvojklik přidá pole na konec"));
                form_.row("", shown([this] { return fieldDescription(); }).wide());
                form_.row(options(source_, {"Hodnota:", "Vzorec:", "Pole:"}).named("Zdroj"));
                // Entering the text while a field is chosen as the source switches to a constant,
                // as the text would otherwise be ignored. A chosen formula stays chosen.
                form_.row("", text(typed_, 29).named("Text").onEnter([this] {
                    if (source_ == FieldSource)
                        source_ = Constant;
                }));
                form_.row("délka:", spinner(width_, 0, 20).enabledIf(isTyped),
                          "typ:", list(type_, {"C", "N"}).enabledIf(isTyped));
            });
        });
        form_.buttons(button("Uložit", [this] { save(); }), button("Vlastnosti", [this] { nast_t1(books_, layout_); }),
                      gap(), label("soubor:"), button("Exp.", [this] { exportFile(); }),
                      button("Imp.", [this] { importFile(); }), button("Tisk", [this] { print(); }), gap(),
                      cancelButton("konec"));
        // Fills the formatting options from the current item before the form appears; later
        // changes of row do the same.
        showItem();
        form_.run();
    }

private:
    QString itemDescription() const { return items_.place() >= 0 ? layout_.items[items_.place()].popis : QString(); }
    QString fieldDescription() const
    {
        const auto field = fields_.current();
        return field ? field->popis : QString();
    }

    // Copies the formatting of the current item into the option variables. With no current item
    // they keep their last values.
    void showItem()
    {
        if (items_.place() < 0)
            return;
        const Pexport& item = layout_.items[items_.place()];
        alignment_ = item.zarovnat;
        // One member, doplnit, serves two meanings: the form of the date for type D and the
        // filling for the other types. The option that does not apply is set to 1, so a date with
        // doplnit 3 shows "DDMMRRRR" and filling 1.
        fill_ = item.typ == "D" ? 1 : item.doplnit;
        dateForm_ = item.typ == "D" ? item.doplnit : 1;
    }

    // The reverse of showItem: writes the options into the current item, taking doplnit from the
    // date form for type D and from the filling otherwise.
    void setFormatting()
    {
        if (items_.place() < 0)
            return;
        Pexport& item = layout_.items[items_.place()];
        item.zarovnat = alignment_;
        item.doplnit = item.typ == "D" ? dateForm_ : fill_;
    }

    // Brings a typed width and number of decimals into range. A text item loses its decimals, and
    // a number with 12 decimals gets 9.
    void fitWidth(Pexport& item)
    {
        item.delka = std::clamp(item.delka, 0, files::widestItem);
        if (item.typ == "C")
            item.des = 0;
        item.des = std::clamp(item.des, 0, 9);
        // The edited item is stored before the renumbering, so that the new width counts, and read
        // back after it, so that the grid's row carries the same values as the layout.
        layout_.items[items_.place()] = item;
        files::renumber(layout_.items);
        item = layout_.items[items_.place()];
    }

    // Builds an item from the chosen source without adding it. Nothing is returned for a missing
    // field, a field of a type other than C, N or D, or a width of zero, and add then does
    // nothing.
    std::optional<Pexport> newItem() const
    {
        Pexport item;
        if (source_ == FieldSource) {
            const auto field = fields_.current();
            if (!field || (field->typ != "C" && field->typ != "N" && field->typ != "D"))
                return std::nullopt;
            item = {.pole = field->pole,
                    .popis = field->popis,
                    .typ = field->typ,
                    .delka = field->delka,
                    .des = field->des};
        } else {
            if (width_ <= 0)
                return std::nullopt;
            const QString typeText = type_ == 2 ? "N" : "C";
            if (source_ == Constant) {
                // A constant is marked by a leading quote and has no closing one. The text is
                // padded or cut to the width: "AB" with width 4 becomes a quote, AB and two
                // spaces, and "ABCDE" becomes a quote and ABCD.
                const QString constant = "\"" + typed_.leftJustified(width_, u' ', true);
                item = {.pole = constant, .popis = constant, .typ = typeText, .delka = width_};
            } else {
                // A formula is marked by a leading equals sign, which is added only after the bare
                // text has been parsed.
                const QString formula = typed_.trimmed().left(29);
                // The export could not compute it: the user hears so while the formula is before him.
                if (!files::Formula::parse(formula, files::layoutFieldNames()))
                    throw Refusal("Vzorec " + formula + " nelze vyhodnotit.", Refusal::Style::Stop);
                item = {.pole = "=" + formula, .popis = "=" + formula, .typ = typeText, .delka = width_};
            }
        }
        // A new item starts with the first option of filling or date form. Numbers are aligned to
        // the right, the other types to the left.
        item.doplnit = 1;
        item.zarovnat = item.typ == "N" ? 2 : 1;
        return item;
    }

    void add(bool beforeCurrent)
    {
        const auto item = newItem();
        if (!item)
            return;
        // Places count from 0 and goTo from 1. In a layout of four items with the second current,
        // inserting before it uses place 1 and goes to row 2; adding at the end uses place 4 and
        // goes to row 5. Without a current item both add at the end.
        const int place = beforeCurrent && items_.place() >= 0 ? items_.place() : std::ssize(layout_.items);
        layout_.items.insert(layout_.items.begin() + place, *item);
        files::renumber(layout_.items);
        items_.reload();
        items_.goTo(place + 1);
    }

    void removeItem()
    {
        if (items_.place() < 0)
            return;
        layout_.items.erase(layout_.items.begin() + items_.place());
        files::renumber(layout_.items);
        items_.reload();
    }

    // Swaps the current item with its neighbour, by being -1 for up and 1 for down. The first item
    // moved up would need place -1 and the last one a place past the end, so both stay put. The
    // cursor follows the moved item.
    void moveItem(int by)
    {
        const int place = items_.place();
        const int other = place + by;
        if (place < 0 || other < 0 || other >= std::ssize(layout_.items))
            return;
        std::swap(layout_.items[place], layout_.items[other]);
        files::renumber(layout_.items);
        items_.reload();
        items_.goTo(other + 1);
    }

    void save()
    {
        // The caller's row gets the text as well as the table, so the two agree after saving. In
        // the stored row only POPIS1 is assigned.
        row_.popis1 = files::layoutText(layout_);
        books_.nastimp.edit(row_, [this](Nastimp& stored) { stored.popis1 = row_.popis1; });
    }

    void exportFile()
    {
        const auto path = pickNewFile(books_, {.title = "Ulož popis EXPORTU", .types = {"TXT"}});
        if (!path)
            return;
        // Writes the layout as it is on the screen, saved or not.
        refusingFileErrors([&] { formats::writeBytes(*path, formats::encode(files::layoutText(layout_))); });
    }

    void importFile()
    {
        const auto path = pickFile(books_, {.title = "Načti popis EXPORTU", .types = {"TXT"}});
        if (!path)
            return;
        // The layout is replaced only once the file has been read, so one that fails to read
        // leaves the current layout alone. The import changes nothing in the table until the user
        // saves.
        refusingFileErrors([&] { layout_ = files::readLayoutFile(*path); });
        items_.reload();
        items_.first();
        showItem();
    }

    void print()
    {
        // The print gets one computed column, zarovnani, beside the members of the items.
        tiskw(books_, "nast_txt",
              Dataset::of(layout_.items, {{"zarovnani", [](const Pexport& item) { return files::zarovnani(item); }}}));
    }

    Books& books_;
    Nastimp& row_;
    TextLayout layout_;
    std::vector<Seznam> seznam_ = files::layoutFields();
    Form form_{books_, "Formát souboru - pevný formát TXT"};
    // The grids are built over layout_.items and seznam_. Members are initialized in the order of
    // their declaration, so both lists must stay declared above the grids.
    const Grid<Pexport> items_{layout_.items};
    const Grid<Seznam> fields_{seznam_};
    int source_ = Constant;
    QString typed_;
    int width_ = 1;
    int type_ = 1;
    int alignment_ = 1, fill_ = 1, dateForm_ = 1;
};

} // namespace

// The row is changed in place when the user saves, and is left as it was otherwise.
void nast_txt(Books& books, Nastimp& row)
{
    Designer(books, row).show();
}

} // namespace obrix::payorders
