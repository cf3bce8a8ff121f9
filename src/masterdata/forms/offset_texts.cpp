/*
 * Lets the user edit an offset's title and its two texts. The boxes work on the by-value copy, so
 * saying no leaves the caller's texts untouched.
 */
#include "masterdata/forms/offset_texts.h"

#include "framework/ui/forms.h"

namespace obrix::masterdata {

using namespace ui;

std::optional<OffsetTexts> edit_zap(Books& books, OffsetTexts texts)
{
    Form form(books, "Oprava textů zápočtu");
    form.row("Nadpis:", text(texts.title, 60).chars(60).wide());
    form.row("Text nad seznamem faktur:", memo(texts.above, 6));
    form.row("Text pod seznamem faktur:", memo(texts.below, 6));
    form.buttons(ano_ne());
    return form.run() ? std::optional(texts) : std::nullopt;
}

} // namespace obrix::masterdata
