#include "framework/ui/boxes.h"
#include "issuing/forms/documents_forms.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/forms/pickers.h"

namespace obrix::issuing {

ui::Box customerBox(Books& books, qint64& partner, std::function<void(const Afm&)> found)
{
    return masterdata::knownPartnerBox(books, partner, found)
        .onKey(Qt::CTRL | Qt::Key_Return, [&books, &partner, found] {
            if (const auto picked = masterdata::hledafm(books)) {
                partner = picked->fcis;
                found(*picked);
            }
        });
}

} // namespace obrix::issuing
