#include "saldo/commands.h"

#include "framework/data/access.h"
#include "framework/ui/messages.h"
#include "saldo/rules/automatic_pairing.h"

namespace obrix::saldo {

namespace {

/// Pairs all unposted payments with their invoices.
void autspar(Books& books)
{
    prginit(books, 'F', 'U');
    if (!ui::jistota(books, "Přejete si automaticky zaúčtovat platby ?"))
        throw Refusal("Účtování nebylo provedeno !");
    books.open(books.dod, books.pokl, books.uctyb, books.faktury, books.pokladna, books.platby, books.hlaknif,
               books.plafa, books.predkb);

    const int left = [&] {
        ui::ProgressWindow window(books, "Automatické spárování");
        return pairAllPayments(books, [&](const QString& text, qint64 done, qint64 total) {
            window.setText(text);
            window.report(done, total);
        });
    }();
    if (left == 0)
        ui::oznam(books, "Platby byly zaúčtovány");
    else
        ui::warn(books, QString("Platby byly zaúčtovány, kromě dokladů, se kterými pracuje jiný uživatel nebo kterým "
                                "chybí nastavení účtu.\nPočet vynechaných dokladů: %1")
                            .arg(left));
}

} // namespace

void addCommands(Commands& commands)
{
    commands["autspar"] = autspar;
}

} // namespace obrix::saldo
