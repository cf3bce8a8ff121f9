/*
 * Asks the user to pick one import setting by name and returns a copy of it; an empty list returns
 * no value without showing the form.
 */
#include "masterdata/forms/import_choice.h"

#include "framework/ui/forms.h"

namespace obrix::masterdata {

using namespace ui;

std::optional<Nastimp> chooseImport(Books& books, const QString& title, const std::vector<Nastimp>& settings)
{
    if (settings.empty())
        return std::nullopt;
    Choices names;
    for (const Nastimp& setting : settings)
        names.emplace_back(setting.nazev);
    QString chosen = settings.front().nazev;
    Form form(books, title);
    form.row("Vyberte druh importu:", list(chosen, names));
    form.buttons(okButton("import"), cancelButton("konec"));
    if (!form.run())
        return std::nullopt;
    // The choice comes back as a name, so of two settings with the same name the earlier one is
    // returned.
    const auto found = std::ranges::find(settings, chosen, &Nastimp::nazev);
    if (found == settings.end())
        return std::nullopt;
    return *found;
}

} // namespace obrix::masterdata
