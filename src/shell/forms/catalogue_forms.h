#pragma once

#include "shell/rules/saved_views.h"

namespace obrix::inline data {
class Books;
}

namespace obrix::shell {

class FormManager;

/// Makes the forms of saved filters and views over the catalogue, of the query over them and of the report variants
/// known to the manager, by the names that run_form() takes: FMFILTRY, FMPOHLEDY, FMFILTR1 and FMPOHL1 (whose
/// parameter is the ID of the filter or view), FMZPR_POHL and FMREPORTY.
void addCatalogueForms(FormManager& manager, Books& books, const Catalogue& catalogue);

} // namespace obrix::shell
