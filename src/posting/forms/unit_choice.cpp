/*
 * Shows the units as "code - name" in a list and turns the pick into an index into the caller's
 * vector.
 */
#include "posting/forms/unit_choice.h"

#include "framework/ui/forms.h"
#include "framework/values/text.h"

namespace obrix::posting {

using namespace ui;

std::optional<std::size_t> chooseUnit(Books& books, const QString& title, const QString& caption,
                                      const std::vector<std::pair<QString, QString>>& units)
{
    Choices choices;
    for (const auto& [code, name] : units)
        choices.emplace_back(padRight(code, 2) + " - " + name);
    // The list counts from 1, so the first unit is preselected and the third gives index 2. An
    // empty vector disables OK, so no index comes back for it.
    int chosen = 1;
    Form form(books, title);
    form.row(caption, list(chosen, choices).chars(26));
    form.buttons(okButton().enabledIf(!units.empty()), cancelButton());
    return form.run() ? std::optional<std::size_t>(chosen - 1) : std::nullopt;
}

} // namespace obrix::posting
