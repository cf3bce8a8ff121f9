#include "invoices/forms/revaluation.h"

#include "framework/ui/forms.h"
#include "invoices/rules/revaluation.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/currency.h"

namespace obrix::invoices {

using namespace ui;

namespace {

bool isKnownAccount(Books& books, int account)
{
    return account != 0 && masterdata::findAccount(books, account).has_value();
}

/// An account that is not in the chart keeps the focus, without a picker; a double click opens that.
Box knownAccountBox(Books& books, int& account)
{
    return masterdata::accountBox(books, account).onLeave([&books, &account] {
        if (!isKnownAccount(books, account))
            stay();
    });
}

/// The form `kursfa` for one currency. True when the user asks for the revaluation.
bool confirmRate(Books& books, InvoiceRevaluation& revaluation)
{
    const auto save = [&] {
        if (revaluation.rate.isZero())
            stay();
        if (revaluation.rate < 0)
            throw Refusal(masterdata::negativeRate);
        if (!isKnownAccount(books, revaluation.lossAccount) || !isKnownAccount(books, revaluation.gainAccount))
            throw Refusal("Chybné zadání účtu", Refusal::Style::Passing);
    };
    const auto skip = [&] {
        if (!jistota(books, "Přeskočit přepočet kursu měny ?"))
            stay();
    };
    Form form(books, "Kursové rozdíly pohledávek a závazků");
    form.row("Dne:", date(revaluation.date));
    form.row("Kurs:", number(revaluation.rate, 9, 3), "Kč / ", shown(revaluation.units).chars(5),
             shown(revaluation.currency).chars(3));
    form.row("Mena:", shown(revaluation.currency).chars(3));
    form.row("Rozdíl zaúčtovat proti účtu do nákladů", knownAccountBox(books, revaluation.lossAccount));
    form.row("Rozdíl zaúčtovat proti účtu do výnosů:", knownAccountBox(books, revaluation.gainAccount));
    form.buttons(okButton("uložit", save), cancelButton("konec", skip));
    return form.run();
}

} // namespace

void revalueOpenInvoices(Books& books, const QString& side)
{
    const bool customers = side != "D";
    if (!jistota(books, customers ? "Přejete si přepočítat kursové rozdíly ODBĚRATELŮ ?"
                                  : "Přejete si přepočítat kursové rozdíly DODAVATELŮ ?"))
        return oznam(books, customers ? "Kursové rozdíly odběratelů nebyly vypočítány !"
                                      : "Kursové rozdíly dodavatelů nebyly vypočítány !");
    const QStringList currencies = revaluedCurrencies(books, side);
    if (currencies.isEmpty())
        return oznam(books, "Nejsou neuhrazené faktury v cizích měnách.");

    // The accounts and the date typed for one currency are offered again for the next; the rate is not.
    InvoiceRevaluation revaluation{.side = side, .date = books.station.datum};
    QStringList revalued;
    for (const QString& currency : currencies) {
        revaluation.currency = currency;
        revaluation.rate = masterdata::kurs_kc(books, currency);
        revaluation.units = masterdata::meny_mno(books, currency);
        if (!confirmRate(books, revaluation))
            continue;
        // The locks are taken only now, so that no station waits while the user types; the invoices are read again.
        if (!books.zq.attempt([&] { revalueInvoices(books, revaluation, posting::zamkni_hkf(books, "F")); }))
            // Each currency is stored on its own: those before the failure stay revalued, and the user hears which.
            return stop(books, revalued.isEmpty() ? QString("Přepočet nebyl proveden.")
                                                  : "Přepočet nebyl proveden.\nKursové rozdíly v " +
                                                        QString(revalued.size() == 1 ? "měně " : "měnách ") +
                                                        revalued.join(", ") + " již byly přepočítány.");
        revalued << currency;
    }
}

} // namespace obrix::invoices
