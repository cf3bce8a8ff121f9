#include "saldo/commands.h"

#include "framework/data/access.h"
#include "framework/ui/messages.h"
#include "saldo/forms/balances.h"
#include "saldo/forms/carry_over.h"
#include "saldo/forms/foreign_open.h"
#include "saldo/forms/offsets.h"
#include "saldo/forms/pairing_log.h"
#include "saldo/forms/reposting.h"
#include "saldo/forms/write_off.h"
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

/// Prints or exports the open remainders of the saldo.
void zustfa(Books& books)
{
    prginit(books, 'F', 'K');
    books.open(books.dod, books.drufakt, books.faktury, books.anucty);
    if (!books.faktury.all().exists())
        return ui::oznam(books, "Soubor faktur neobsahuje data.");
    printBalances(books);
}

/// Browses the pairing log.
void plafa(Books& books)
{
    prginit(books, 'F', 'K');
    books.open(books.dod, books.plafa);
    showPairingLog(books);
}

/// Moves open remainders from one receivable or payable account to another.
void uctfass(Books& books)
{
    prginit(books, 'F', 'U');
    books.open(books.dod, books.drufakt, books.dandok, books.anucty, books.syucty, books.str, books.faktury,
               books.hlaknif);
    repostReceivablesAndPayables(books);
}

/// Prints the open invoices in foreign currencies.
void t0faktz(Books& books)
{
    prginit(books, 'F', 'K');
    books.open(books.dod, books.drufakt, books.meny, books.faktury);
    printForeignOpenItems(books);
}

/// Writes off open remainders of invoices without a payment.
void uctfas(Books& books)
{
    prginit(books, 'F', 'U');
    books.open(books.dod, books.hlaknif, books.drufakt, books.dandok, books.anucty, books.syucty, books.str,
               books.uzakaz, books.faktury, books.pokladna, books.platby, books.plafa);
    if (!books.faktury.where(!Faktury::Zrufa && Faktury::Casfa != 0).exists())
        return ui::oznam(books, "Nejsou žádné faktury k zaúčtování !");
    showWriteOffs(books);
}

/// The register of offsets of receivables against payables.
void t0zapoc(Books& books)
{
    prginit(books, 'O', 'K');
    books.open(books.dod, books.dodn, books.faktury, books.plafa, books.hlaknif, books.zapocty, books.drufakt,
               books.syucty, books.anucty, books.str, books.uzakaz, books.afm);
    showOffsets(books);
}

/// Brings the invoices carried into the year up to date with the previous year's register.
void fminrok(Books& books)
{
    prginit(books, 'F', 'U');
    updateFromPreviousYear(books);
}

} // namespace

void addCommands(Commands& commands)
{
    commands["autspar"] = autspar;
    commands["fminrok"] = fminrok;
    commands["plafa"] = plafa;
    commands["t0faktz"] = t0faktz;
    commands["t0zapoc"] = t0zapoc;
    commands["uctfas"] = uctfas;
    commands["uctfass"] = uctfass;
    commands["zustfa"] = zustfa;
}

} // namespace obrix::saldo
