/*
 * Builds a form part that fills an invoice from a template or keeps the invoice as one. The list
 * is read once, and `save` then updates it alongside the stored templates, so that `choices`
 * offers the new state.
 */
#include "invoices/forms/template_bar.h"

#include "framework/ui/forms.h"
#include "invoices/rules/templates.h"

namespace obrix::invoices {

using namespace ui;

namespace {

// Cancelling and a blank name both throw, which ends `save` before anything is stored.
QString askName(Books& books)
{
    QString name;
    Form form(books, "Uložit");
    form.row("Zadejte název šablony", text(name).like(FaVzory::Nazev));
    form.buttons(okButton(), cancelButton());
    if (!form.run() || name.trimmed().isEmpty())
        throw Refusal("Zadejte název šablony.");
    return name.trimmed();
}

struct TemplateBar {
    void describe(Form& form)
    {
        // Kept by name because its handler needs the button's own control, under which `save`
        // opens the menu.
        const Button keep = button("Uložit jako šablonu").tip("Uloží aktuálně zadaný doklad jako šablonu");
        keep.tabStop(false).onClick([this, &control = keep.control()] { save(control); });
        form.row("Podle šablony:", list(chosen, [this] { return choices(); }).chars(30),
                 button("Načíst", [this] { load(); }).tip("Načte vybranou šablonu").tabStop(false), keep);
    }

    // The placeholder fills an empty list, so `chosen` can be 1 with no template behind it; `load`
    // and `save` test for that.
    Choices choices() const
    {
        Choices entries;
        for (const FaVzory& pattern : templates)
            entries.push_back(pattern.nazev);
        return entries.empty() ? Choices{"Žádná šablona"} : entries;
    }

    void load()
    {
        // The template is read again by its code; with `chosen` 3 that is `templates[2]`. One no
        // longer found changes nothing.
        const auto pattern =
            templates.empty() ? std::nullopt : books.fa_vzory.find(FaVzory::Kodfa == templates[chosen - 1].kodfa);
        if (!pattern || !jistota(books, "Přepsat aktuální údaje šablonou " + pattern->nazev + " ?", true))
            return;
        applyTemplate(books, *pattern, invoice);
        loaded();
    }

    void save(const Control& under)
    {
        // With no templates this starts as true and the overwriting entry leaves it so, which
        // keeps `templates[chosen - 1]` from being reached on an empty list.
        bool asNew = templates.empty();
        popup(books, {{"Uložit jako nový vzor", [&] { asNew = true; }}, {"Přepsat zvolený vzor", [] {}}}, &under);
        const QString name = askName(books);
        if (asNew)
            templates.push_back(addTemplate(books, name, side, invoice));
        else
            templates[chosen - 1] = overwriteTemplate(books, templates[chosen - 1].kodfa, name, side, invoice);
    }

    Books& books;
    QString side;
    BufferedInvoice& invoice;
    std::function<void()> loaded;
    std::vector<FaVzory> templates;
    /// The place in the list, from 1.
    int chosen = 1;
};

} // namespace

Part templateBar(Books& books, const QString& side, const std::optional<QString>& type, BufferedInvoice& invoice,
                 std::function<void()> loaded)
{
    // The handlers hold the bar's address, so it is shared with the part instead of living on this
    // stack.
    const auto bar = std::make_shared<TemplateBar>(
        TemplateBar{books, side, invoice, std::move(loaded), templatesOf(books, side, type)});
    return block([bar](Form& form) { bar->describe(form); });
}

} // namespace obrix::invoices
