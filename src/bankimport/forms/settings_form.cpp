/*
 * Builds and runs one form over the list of bank imports. The list holds a current row, and the
 * controls for format, folder and renaming edit that row in place, enabled only while the list has
 * a row. The list is shown first because the controls bind to its current row; the form runs last,
 * when its rows and buttons are set.
 */
#include "bankimport/forms/settings_form.h"

#include "bankimport/rules/settings.h"
#include "framework/ui/forms.h"
#include "framework/values/paths.h"
#include "masterdata/forms/bank_file_list.h"

namespace obrix::bankimport {

using namespace ui;

namespace {

class SettingsForm {
public:
    explicit SettingsForm(Books& books) : books_(books) {}

    void show()
    {
        list_.show("Název importu z banky", 8, {}, [this] { format_->focus(); });
        // The controls and handlers below keep this reference, so it has to stay valid for as long
        // as the form runs.
        Nastimp& current = list_.current();
        const auto hasRow = [this] { return list_.hasRow(); };
        // Formats count from 1 and captions from 0: format 1 takes caption 0.
        Choices formats;
        for (int format = 1; format <= formatCount; ++format)
            formats.push_back(Choice(formatCaptions()[format - 1], format));
        format_ = options(current.druhimp, formats).enabledIf(hasRow);
        form_.group("Formát", [this] { form_.row(*format_); });
        form_.row("Cesta k souborům (dvojklik pro vyhledání):",
                  text(current.soubvf)
                      .wide()
                      .tip("Dvojklik nebo F4 vyhledá složku")
                      .onChange([&current] { current.soubvf = withFinalSeparator(current.soubvf); })
                      .onDoubleClick([this] { list_.chooseFolder(); })
                      .onKey(Qt::Key_F4, [this] { list_.chooseFolder(); })
                      .enabledIf(hasRow));
        form_.row(check(current.mazat, "Přejmenovat soubor po nahrání na *.BAK")
                      .tabStop()
                      .onKey(Qt::Key_Return, [&current] { current.mazat = !current.mazat; })
                      .enabledIf(hasRow));
        form_.buttons(gap(), closeButton());
        form_.run();
    }

private:
    Books& books_;
    // Members are built in the order declared: list_ takes form_ in its initializer, so form_ has
    // to stay above it.
    Form form_{books_, "Nastavení importů banky"};
    std::optional<Box> format_;
    masterdata::BankFileList list_{books_, form_, {.nazev = "Nový import", .typimp = bankImport, .druhimp = 1}};
};

} // namespace

void showImportSettings(Books& books)
{
    SettingsForm(books).show();
}

} // namespace obrix::bankimport
