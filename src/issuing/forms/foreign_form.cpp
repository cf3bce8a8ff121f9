/*
 * Enters, corrects and prints foreign-language invoices and keeps the list of forms that give them
 * their texts and layouts. nastcjf picks or edits a form, and tifaktur writes its texts through to
 * the stored record. tifaktcw runs ForeignForm, whose boxes and grid edit the caller's document in
 * place; it stores nothing itself but answers what the caller should do next. Printing and the
 * layout designer both get their rows and values from foreignPrintRows and foreignPrintValues, so
 * a layout is designed against the same fields that it later prints.
 */
#include "framework/report/layout_files.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/print/designer.h"
#include "framework/ui/print/print_job.h"
#include "framework/ui/printing.h"
#include "framework/values/paths.h"
#include "issuing/forms/documents_forms.h"
#include "issuing/forms/foreign_layouts.h"
#include "issuing/forms/goods_invoice_form.h"
#include "issuing/rules/issued_parts.h"
#include "masterdata/forms/boxes.h"
#include "posting/rules/currency_units.h"

namespace obrix::issuing {

using namespace ui;

report::Document foreignPrint(Books& books, const ForeignDocument& document)
{
    // The user's layout is taken only while it exists; a form whose suffix has no layout yet
    // prints with the standard "tifaktc".
    const QString user = foreignLayout(document.run.form);
    return {layoutExists(books, user) ? user : "tifaktc",
            Dataset::of(foreignPrintRows(document.head)),
            foreignPrintValues(books, document),
            {}};
}

void printForeign(Books& books, const ForeignDocument& document)
{
    tiskw(books, {foreignPrint(books, document)});
}

namespace {

/// Opens the designer on the form's layout, made first from the user's template or as the standard one.
void editLayout(Books& books, const Faktvz& form)
{
    const QString name = foreignLayout(form);
    // The layout must exist before the designer opens it by name. An existing one is left as it
    // is, so editing twice does not lose the first changes.
    makeForeignLayout(books.station.searchFolders(), books.station.startFolder, name);
    // A new document of this form serves as sample data and is not stored here.
    ForeignDocument sample = newForeign(books, foreignRun(books, form), books.station.datum);
    const auto rows = foreignPrintRows(sample.head);
    const PrintJob job(books, {report::Document{name, Dataset::of(rows), foreignPrintValues(books, sample), {}}});
    design(job, name);
}

/// "Nastavení textů pro fakturu v cizím jazyku": every box edits its field of the form at once.
void tifaktur(Books& books, Faktvz& form)
{
    Form editor(books, "Nastavení textů pro fakturu v cizím jazyku");
    // Changes reach the stored record while the editor is open, and "konec" does not take them
    // back. The caller therefore holds the record's lock for the whole call.
    editor.writeThrough(books.faktvz, form);
    editor.page("Hlavička", [&] {
        editor.row("Titulek (FAKTURA):", text(form.napfak));
        editor.row("Dodavatel", text(form.napdod), caption("Č.fakt."), text(form.napcis));
        editor.row("Odběratel", text(form.napodb));
        editor.row("DIČ", text(form.napdic), caption("IČO"), text(form.napico));
        editor.row("Obch.rejstř.", text(form.napdor1));
        editor.row("", text(form.napdor2));
        editor.row("Banka", text(form.napbank), caption("Účet"), text(form.napuct));
        editor.row("Tel.", text(form.naptel), "Fax:", text(form.napfax));
        editor.row("E-mail", text(form.napemail));
        editor.row("DIČ odb.", text(form.napdico), caption("D.odesl."), text(form.napdato));
        editor.row("D.splat.", text(form.napdats));
    });
    editor.page("Položky a patička", [&] {
        editor.row("Popis zboží a služeb", text(form.napozn1), caption("Množství"), text(form.napozn2));
        editor.row("Cena", text(form.napozn3), caption("Celkem"), text(form.napozn4));
        editor.row("Částka celkem", text(form.napozn5), caption("Zaokrouhlení"), text(form.napozn6));
        editor.row("Záloha", text(form.napozn7), caption("K úhradě"), text(form.napozn8));
        editor.row("Měna:", text(form.napmena).upper());
        editor.row("Patička:", memo(form.napdfap1).lines(4).wide());
    });
    editor.page("Ostatní", [&] {
        editor.row("Tyto položky se využívají pouze na uživatelských sestavách:");
        editor.row("Vystavil:", text(form.nappat1));
        editor.row("", text(form.nappat2));
        editor.row("", text(form.nappat3));
        // The same field as "Banka" on the first page, not a second bank; the line below it is the
        // one that is separate.
        editor.row("Banka:", text(form.napbank));
        editor.row("", text(form.napbank2));
        editor.row("SWIFT:", text(form.napswift));
        editor.row("Paym.form:", text(form.nappayf));
        editor.row("Report:", "TIFAKTC", text(form.faktfrx).upper().onLeave([&] {
            if (const auto fault = layoutSuffixFault(form.faktfrx))
                throw Refusal(*fault);
        }),
                   button("Editovat", [&] {
                       // Tested again because the suffix is about to become part of a file name,
                       // whether or not the box has made its own check. "A1" passes, "A-1" is
                       // refused, and an empty suffix passes too.
                       if (const auto fault = layoutSuffixFault(form.faktfrx))
                           throw Refusal(*fault);
                       editLayout(books, form);
                   }));
    });
    editor.buttons(closeButton("konec"));
    editor.run();
}

} // namespace

std::optional<Faktvz> nastcjf(Books& books)
{
    const Grid grid(books.faktvz.all(), {});
    grid.column("Označení faktury", Faktvz::Oznfak);
    grid.column("DR.", Faktvz::Drufak).upper();
    grid.column("Stř.", Faktvz::Strfak).blankZero();
    grid.column("DD", Faktvz::Danfak).upper();
    grid.editable();
    Form form(books, "Formuláře cizojazyčných faktur");
    // Set only when "vyber-tisk" finds a current row, so confirming an empty list gives no form
    // instead of a missing row.
    bool chosen = false;
    form.row(grid);
    form.buttons(okButton("vyber-tisk", [&] { chosen = grid.current().has_value(); }),
                 button("vymaž",
                        [&] {
                            const auto row = grid.current();
                            if (!row)
                                throw Refusal("Není co mazat !");
                            if (jistota(books, "Vymazat aktuální formulář faktury ?")) {
                                books.faktvz.remove(*row);
                                grid.reload();
                            }
                        }),
                 button("oprava",
                        [&] {
                            auto row = grid.current();
                            if (!row)
                                throw Refusal("Není co opravovat !");
                            // Held until the lambda ends, thus over the whole editing and the
                            // reload after it, because tifaktur writes to the record as the user
                            // types.
                            const Lock held = books.faktvz.lock(*row);
                            tifaktur(books, *row);
                            grid.reload();
                        })
                     .returnsFocus(),
                 button("nový",
                        [&] {
                            if (!jistota(books, "Založit nový formulář faktury ?"))
                                return;
                            // The blank form is stored at once, before anything is typed into it,
                            // and stays in the list even if the user leaves it empty. The cursor
                            // goes to it by its record number.
                            grid.goTo(books.faktvz.append({}).recno);
                            grid.focus();
                        }),
                 cancelButton("konec"));
    if (!form.run() || !chosen)
        return std::nullopt;
    return grid.current();
}

namespace {

// The form of one foreign-language document, built for a single run. Its controls are bound to
// fields of `document_`, so the document has to outlive the form, and what was typed stays in it
// whatever the answer is.
class ForeignForm {
public:
    ForeignForm(Books& books, ForeignDocument& document)
        : books_(books), document_(document), settings_(books.dodf.row())
    {}

    DocumentAnswer run()
    {
        IssuedDocument& head = document_.head;
        // The crowns are worked out under the units of the currency as the list gives them now, until the form is
        // shown again.
        document_.run.units = posting::unitsShownFor(books_, head.pp_mena);
        // Read once as the form is built, unlike `typed` below, which is asked again as the
        // partner changes.
        const bool payer = books_.station.cfdph;
        // The total shows rounded as the settings say now, which another station may change before the store.
        document_.roundedTo = settings_.dzaokrc;
        form_.row("FAKTURA:", number(head.fakp, 10), "Datum odeslání:", date(head.datod),
                  check(document_.proforma, "PROFORMAFAKTURA").tabStop().visibleIf(!head.iopisy));
        form_.row(" Hlavička: ", memo(head.pdfa1).lines(2).wide());
        const auto typed = [this] { return document_.head.llcfm == 0; };
        form_.row("Odběratel:",
                  customerBox(books_, head.llcfm, [this](const Afm& found) { takeForeignPartner(document_, found); }),
                  "Splatnost:", number(head.llspl, 3), "dnů");
        form_.row("", text(head.llna1, 70).enabledIf(typed));
        form_.row("", text(head.llna2, 70).enabledIf(typed));
        form_.row("Ulice:", text(head.lluli, 30).enabledIf(typed),
                  "PSČ:", number(head.llpsc, 5).blankZero().enabledIf(typed));
        form_.row("Obec:", text(head.llobe, 30).enabledIf(typed), "Země:", text(head.llzeme, 40).enabledIf(typed));
        form_.row("IČO:", number(head.llico, 8).blankZero().enabledIf(typed),
                  "DIČ:", text(head.lldic, 14).enabledIf([payer, typed] { return typed() && payer; }));
        form_.row("Smlouva:", text(head.llsml, 30).enabledIf(payer), "Obj.:", text(head.llobj, 30).enabledIf(payer));
        // Adds the grid as the next row of the form, so the place of this call decides that the
        // items stand between the customer and the totals.
        items();
        // The total is wide enough for the largest line, a full quantity at a full price, with its groups.
        form_.row(
            "Ceny v:", shown(head.pp_mena), "Kurs:", rate_, "Záloha:", number(head.llzal, 12, 2), "Celkem:",
            shown([this] { return foreignPrintTotal(settings_, document_.head); }).like(Opisy::Ocastka).chars(19));
        const Button store = button("uložit", [this] { answer(); }).key(Qt::Key_F2).tip("Uložit fakturu");
        form_.buttons(
            store,
            button("tisk",
                   [this, store] {
                       printForeign(books_, document_);
                       store.focus();
                   })
                .tip("Vytisknout fakturu"),
            button("vložit", [this] { items_.insertBefore(); }).tip("Vložit řádek před aktuální").returnsFocus(),
            button("vymazat", [this] { items_.remove(); }).tip("Vymazat aktuální řádek").returnsFocus(),
            button("patička", [this] { fmpata(books_, document_.head, Faktvz::Nappat1.field()); }).returnsFocus(),
            button("auto", [this] { takePrepared(); }).visibleIf(!head.iopisy && !preparedGroups(books_).empty()),
            cancelButton("konec", [this] { leave(); }).tip("Konec bez uložení"));
        form_.run();
        return answer_;
    }

private:
    // Sets up the item grid. The amount is worked out from the other cells by foreignLine, so
    // leaving the quantity or the price recomputes it, and its own column is read-only.
    void items()
    {
        const auto line = [this](IssuedItem& item) { foreignLine(settings_, item); };
        const auto choose = [this](IssuedItem& item) {
            // Giving up the price list leaves the item untouched. A chosen entry is cut to 30
            // characters and its rate is replaced by 0, then the amount is worked out from the new
            // price.
            if (const auto entry = hledcen(books_)) {
                item.znar = entry->cnar.left(30);
                item.zjme = entry->cjme;
                item.zcen = entry->ccen;
                item.zsaz = 0;
                foreignLine(settings_, item);
            }
        };
        items_.editable().appendable();
        // An item's text keeps to the 30 characters that a prepared item has, so that an invoice taking over the items
        // of its proforma gets them whole; a text typed on stays in its cell rather than running into the quantity.
        items_.column("Názvy zboží a služeb", IssuedItem::Znar)
            .like(Vstup::Znar)
            .movesOnWhenFull(false)
            .onDoubleClick(choose)
            .onKey(Qt::CTRL | Qt::Key_Return, choose)
            .onRightClick([this](IssuedItem& item) {
                // A nameless item is not offered. The new price list entry gets no rate, since the
                // items here carry none from the list.
                if (!item.znar.trimmed().isEmpty() && jistota(books_, "Uložit tuto položku do ceníku ?", true))
                    books_.ccenik.append({.cnar = item.znar, .cjme = item.zjme, .ccen = item.zcen});
            });
        items_.column("Množství", IssuedItem::Zmno, settings_.d3des ? "999999.999" : "999999.99")
            .blankZero()
            .onLeave(line);
        items_.column("Jm", IssuedItem::Zjme);
        items_.column("Cena/Jm", IssuedItem::Zcen, "99999999.99").blankZero().onLeave(line);
        items_.column("Částka", IssuedItem::Zcas, "99999999.99").blankZero().readOnly();
        form_.row(items_);
    }

    void takePrepared()
    {
        // Cleared before the choice, so that after giving up the list the document no longer
        // refers to a group taken earlier.
        document_.takenCustomer = document_.takenProforma = 0;
        const auto group = vybvstup(books_, preparedGroups(books_));
        if (!group)
            return;
        // A proforma whose copy does not read leaves the invoice as it was.
        ForeignDocument taken = document_;
        if (const auto partner = books_.afm.find(Afm::Fcis == group->customer))
            takeForeignPartner(taken, *partner);
        // Set apart from takeForeignPartner, because a customer missing from the register still
        // has to be recorded with the prepared items.
        taken.head.llcfm = group->customer;
        takeGroup(books_, taken, *group);
        // The document takes the result only after takeGroup has succeeded. The grid stays bound
        // to the same list of items but must reload, as its contents were replaced.
        document_ = std::move(taken);
        items_.reload();
        items_.first();
    }

    void answer()
    {
        // Reads the settings afresh rather than from `settings_`, which dates from the opening of
        // the form, so a change made meanwhile counts here. The cursor goes to the rate before the
        // refusal is thrown.
        if (needsRate(books_.dodf.row(), document_, document_.proforma)) {
            rate_.focus();
            throw Refusal(rateMissing);
        }
        checkSending(document_.head);
        // A correction of a copy is stored without a question. For a new document "no" does not
        // return to the form: it answers Next, which drops the document.
        if (!document_.head.iopisy && !jistota(books_, "Přejete si tento doklad uložit ?", true))
            answer_ = DocumentAnswer::Next;
        else
            answer_ = DocumentAnswer::Store;
        form_.close();
    }

    void leave()
    {
        // Only a new document with at least one row asks. If the user wants to stay, confirmDrop
        // keeps the form open and the answer below must not be set.
        if (!document_.head.iopisy && !document_.head.items.empty())
            confirmDrop(books_);
        answer_ = DocumentAnswer::End;
    }

    Books& books_;
    ForeignDocument& document_;
    // The settings as they were when the form opened; the lines and the shown total are worked out
    // from this one copy, so they agree with each other.
    const Dodf settings_;
    Form form_{books_, "Zadání a tisk faktury v cizím jazyku"};
    // Bound to `document_`, as is the rate box below, so both must stay declared after it: members
    // are initialised in the order of their declaration.
    Grid<IssuedItem> items_{document_.head.items};
    const Box rate_ = number(document_.head.pp_kurs, 8, 3);
    DocumentAnswer answer_ = DocumentAnswer::Next;
};

} // namespace

// The document is changed in place, also when the answer is Next or End, so the caller must go by
// the answer before using it.
DocumentAnswer tifaktcw(Books& books, ForeignDocument& document)
{
    return ForeignForm(books, document).run();
}

} // namespace obrix::issuing
