/*
 * Registers with the manager a maker function for each form name. A form is built only when its
 * maker is called, with the caption and a parameter in text form.
 */
#include "shell/forms/catalogue_forms.h"

#include "framework/data/books.h"
#include "shell/forms/filter_editor.h"
#include "shell/forms/form_manager.h"
#include "shell/forms/query_builder.h"
#include "shell/forms/report_variants.h"
#include "shell/forms/saved_views.h"
#include "shell/forms/view_editor.h"

namespace obrix::shell {

void addCatalogueForms(FormManager& manager, Books& books, const Catalogue& catalogue)
{
    Station& station = books.station;
    // One maker serves both lists; the kind is captured by value because the loop variable ends
    // with its round. The catalogue is copied too, while manager and station are held by reference
    // and must outlive the makers.
    for (const auto& [name, kind] : {std::pair("FMFILTRY", SavedRows::Filters), {"FMPOHLEDY", SavedRows::Views}})
        manager.addForm(name, [&manager, &station, catalogue, kind](const QString& caption, const QString&) {
            return savedList(manager, station, catalogue, kind, caption);
        });
    // The parameter is the ID as text; toLongLong turns "15" into 15 and text that is no number
    // into 0.
    manager.addForm("FMFILTR1", [&manager, &station, catalogue](const QString& caption, const QString& id) {
        return fmfiltr1(manager, station, catalogue, caption, id.toLongLong());
    });
    manager.addForm("FMPOHL1", [&manager, &station, catalogue](const QString& caption, const QString& id) {
        return fmpohl1(manager, station, catalogue, caption, id.toLongLong());
    });
    manager.addForm("FMZPR_POHL", [&manager, &station, catalogue](const QString& caption, const QString&) {
        return fmzpr_pohl(manager, station, catalogue, caption);
    });
    manager.addForm("FMREPORTY", [&manager, &books](const QString& caption, const QString&) {
        return fmreporty(manager, books, caption);
    });
}

} // namespace obrix::shell
