#include "bankimport/forms/settings_form.h"

#include "bankimport/rules/settings.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"

namespace obrix::bankimport {

using namespace ui;

namespace {

class SettingsForm {
public:
    explicit SettingsForm(Books& books) : books_(books) {}

    void show()
    {
        grid_.editable().lines(8).onRowChange([this] { current_ = grid_.current().value_or(Nastimp{}); });
        grid_.column("Název importu z banky", Nastimp::Nazev);
        form_.writeThrough(books_.nastimp, current_);
        form_.beside([this] {
            form_.row(grid_);
            form_.buttonColumn(button("vlož", [this] { add(true); }), button("přidej", [this] { add(false); }),
                               button("vymaž", [this] { remove(); }));
        });
        Choices formats;
        for (int format = 1; format <= formatCount; ++format)
            formats.push_back(Choice(formatCaptions()[format - 1], format));
        form_.group("Formát",
                    [&] { form_.row(options(current_.druhimp, formats).enabledIf([this] { return hasRow(); })); });
        form_.row("Cesta k souborům (dvojklik pro vyhledání):",
                  text(current_.soubvf)
                      .wide()
                      .tip("Dvojklik nebo F4 vyhledá složku")
                      .onChange([this] { current_.soubvf = withFinalSeparator(current_.soubvf); })
                      .onDoubleClick([this] { chooseFolder(); })
                      .onKey(Qt::Key_F4, [this] { chooseFolder(); })
                      .enabledIf([this] { return hasRow(); }));
        form_.row(check(current_.mazat, "Přejmenovat soubor po nahrání na *.BAK")
                      .tabStop()
                      .onKey(Qt::Key_Return, [this] { current_.mazat = !current_.mazat; })
                      .enabledIf([this] { return hasRow(); }));
        form_.buttons(gap(), closeButton());
        form_.run();
    }

private:
    bool hasRow() const { return current_.recno != 0; }

    void add(bool before)
    {
        const Nastimp fresh{.nazev = "Nový import", .typimp = bankImport, .druhimp = 1};
        // On an empty list "vlož" adds as "přidej" does.
        before&& hasRow() ? grid_.insertBefore(fresh) : grid_.append(fresh);
        current_ = grid_.current().value_or(Nastimp{});
        grid_.focus();
    }

    void remove()
    {
        if (!hasRow() || !jistota(books_, "Vymazat nastavený import ?"))
            return;
        grid_.remove();
        current_ = grid_.current().value_or(Nastimp{});
    }

    void chooseFolder()
    {
        if (!hasRow())
            return;
        if (auto folder = pickFolder(books_, "Nastavte cestu pro hledání", current_.soubvf))
            current_.soubvf = withFinalSeparator(*folder);
    }

    Books& books_;
    Form form_{books_, "Nastavení importů banky"};
    const Grid<Nastimp> grid_{books_.nastimp.where(Nastimp::Typimp == bankImport)};
    Nastimp current_;
};

} // namespace

void showImportSettings(Books& books)
{
    SettingsForm(books).show();
}

} // namespace obrix::bankimport
