#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"
#include "issuing/forms/documents_forms.h"
#include "issuing/forms/goods_invoice_form.h"
#include "issuing/rules/invoice_print.h"
#include "issuing/rules/issued_parts.h"
#include "issuing/rules/preparation_store.h"
#include "masterdata/forms/boxes.h"

namespace obrix::issuing {

using namespace ui;

report::Document proformaPrint(Books& books, const IssuedDocument& customer, const std::vector<IssuedItem>& items)
{
    ProformaPrint print = prepareProforma(books, customer, items);
    return {layoutExists(books, "FAKTURA") ? "FAKTURA" : "tifaktw", Dataset::of(std::move(print.rows)),
            std::move(print.values), std::move(print.tables)};
}

namespace {

constexpr const char* nothingPrepared = "Není zadána žádná položka";
/// A full quantity at a full price takes all the digits that a line's amount keeps, 9 999 999 999 999,99: its column
/// has the room from the start, as one widened later would push itself out of the form.
constexpr int lineAmountChars = 20;

class PreparationForm {
public:
    explicit PreparationForm(Books& books) : books_(books), settings_(books.dodf.row())
    {
        items_.emplace_back();
        reloadSaved();
    }

    void run()
    {
        // The preparation alone takes a customer by the company number too.
        const auto found = [this](const Afm& partner) { takeCustomer(partner); };
        form_.row("Odběratel:", customerBox(books_, customer_.llcfm, found, true).onLeave([this] { reloadSaved(); }));
        const auto typed = [this] { return customer_.llcfm == 0; };
        form_.row("", text(customer_.llna1, 70).enabledIf(typed));
        form_.row("", text(customer_.llna2, 70).enabledIf(typed));
        form_.row("Ulice:", text(customer_.lluli, 30).enabledIf(typed),
                  "PSČ:", number(customer_.llpsc, 5).blankZero().enabledIf(typed));
        form_.row("Obec:", text(customer_.llobe, 30).enabledIf(typed));
        form_.page("Příprava", [&] { preparePage(); });
        form_.page("Uloženo", [&] { savedPage(); });
        form_.buttons(cancelButton("konec", [this] { leave(); }).tip("Zpět do hlavní nabídky"));
        form_.run();
    }

private:
    void takeCustomer(const Afm& partner)
    {
        customer_.llna1 = partner.fna1;
        customer_.llna2 = partner.fna2;
        customer_.lluli = partner.fuli;
        customer_.llpsc = partner.fpsc;
        customer_.llobe = partner.fobe;
    }

    void reloadSaved()
    {
        saved_ = books_.vstup.where(Vstup::Zcfm == customer_.llcfm).rows();
        if (savedGrid_)
            savedGrid_->reload();
    }

    void preparePage()
    {
        const bool d3 = settings_.d3des;
        const auto line = [this](IssuedItem& item) { preparedLine(settings_, item); };
        const auto choose = [this](IssuedItem& item) {
            if (const auto entry = hledcen(books_)) {
                item.znar = entry->cnar.left(30);
                item.zjme = entry->cjme;
                item.zsaz = entry->csaz;
                item.zcen = entry->ccen;
                preparedLine(settings_, item);
            }
        };
        items_grid_.editable().appendable();
        // A prepared item keeps 30 characters of its text: no more are typed, so that none is cut when it is saved,
        // and a text typed on stays in its cell rather than running into the quantity.
        items_grid_.column("Názvy zboží a služeb", IssuedItem::Znar)
            .like(Vstup::Znar)
            .movesOnWhenFull(false)
            .onDoubleClick(choose)
            .onKey(Qt::CTRL | Qt::Key_Return, choose)
            .onRightClick([this](IssuedItem& item) {
                if (!item.znar.trimmed().isEmpty() && jistota(books_, "Uložit tuto položku do ceníku ?", true))
                    books_.ccenik.append({.cnar = item.znar, .cjme = item.zjme, .csaz = item.zsaz, .ccen = item.zcen});
            });
        items_grid_.column("Množství", IssuedItem::Zmno, d3 ? "999999.999" : "999999.99").blankZero().onLeave(line);
        items_grid_.column("Jm", IssuedItem::Zjme);
        items_grid_.column("Cena/Jm", IssuedItem::Zcen, "99999999.99").blankZero().onLeave(line);
        // Nearly every rate fills the box, so it waits for the Enter that ends the row.
        items_grid_.column("%", IssuedItem::Zsaz).blankZero().movesOnWhenFull(false).onLeave(line);
        items_grid_.column("Částka", IssuedItem::Zcas, "99999999.99").blankZero().chars(lineAmountChars).readOnly();
        form_.row(items_grid_);
        form_.buttons(iconButton("save", "Uložení pro fakturaci.", [this] { save(); }),
                      iconButton("plus-square", "Vloží řádek před aktuální.", [this] { items_grid_.insertBefore(); })
                          .returnsFocus(),
                      iconButton("dash-square", "Zruší řádek.", [this] { removeItem(); }).returnsFocus(),
                      iconButton("printer", "Tisk proformafaktury.", [this] { printProforma(); }));
    }

    void savedPage()
    {
        // The saved rows look as they did when they were prepared.
        const Grid<Vstup> grid(saved_, {});
        grid.column("Názvy zboží a služeb", Vstup::Znar).chars(30);
        grid.column("Množství", Vstup::Zmno, settings_.d3des ? "999999.999" : "999999.99").blankZero();
        grid.column("Jm", Vstup::Zjme);
        grid.column("Cena/Jm", Vstup::Zcen, "99999999.99").blankZero();
        grid.column("%", Vstup::Zsaz).blankZero();
        grid.column("Částka", Vstup::Zcas, "99999999.99").blankZero().chars(lineAmountChars);
        savedGrid_ = grid;
        form_.row(grid);
        form_.buttons(iconButton("x-square", "Zruší aktuální řádek.", [this] { removeSaved(); }),
                      iconButton("box-arrow-in-down", "Nahraje z uložených.", [this] { loadBack(); }));
    }

    /// The table keeps a row to type into.
    void removeItem()
    {
        items_grid_.remove();
        if (items_.empty()) {
            items_.emplace_back();
            items_grid_.reload();
        }
    }

    void save()
    {
        // Blank rows alone would be reported as added while nothing was.
        if (std::ranges::none_of(items_, isPreparedItem))
            throw Refusal(nothingPrepared);
        savePrepared(books_, customer_.llcfm, items_);
        items_.assign(1, {});
        items_grid_.reload();
        reloadSaved();
        oznam(books_, "Položky byly přidány k fakturaci", books_.zq.fmtext);
    }

    void removeSaved()
    {
        const auto row = savedGrid_->current();
        if (!row || !jistota(books_, "Smazat aktuální položku ?", true))
            return;
        removePrepared(books_, *row);
        reloadSaved();
    }

    void loadBack()
    {
        // With nothing saved the rows being typed would be dropped for nothing in their place.
        reloadSaved();
        if (saved_.empty())
            throw Refusal(nothingPrepared);
        if (!jistota(books_, "Vrátit uložené položky zpět do přípravy ?", true))
            return;
        items_ = loadPreparedBack(books_, customer_.llcfm);
        items_grid_.reload();
        reloadSaved();
        oznam(books_, "Položky nahrány z uložených dat");
        items_grid_.focus();
    }

    void printProforma() { tiskw(books_, {proformaPrint(books_, customer_, items_)}); }

    void leave()
    {
        if (std::ranges::any_of(items_, [](const IssuedItem& item) { return !item.zcas.isZero(); }))
            confirmDrop(books_);
    }

    Books& books_;
    const Dodf settings_;
    IssuedDocument customer_;
    std::vector<IssuedItem> items_;
    std::vector<Vstup> saved_;
    Form form_{books_, "Příprava dat pro fakturaci"};
    Grid<IssuedItem> items_grid_{items_};
    std::optional<Grid<Vstup>> savedGrid_;
};

} // namespace

void preparationForm(Books& books)
{
    PreparationForm(books).run();
}

} // namespace obrix::issuing
