#pragma once

#include "framework/data/books.h"
#include "framework/data/tables/issuing.table.h"
#include "issuing/rules/issued_item.table.h"

// The document that issuing composes in memory: the forms edit it, the print and the store take it.

namespace obrix::issuing {

/// A row whose text, quantity and unit price are all empty.
inline bool isFree(const IssuedItem& item)
{
    return item.znar.trimmed().isEmpty() && item.zmno.isZero() && item.zcen.isZero();
}

/// The kinds of a goods invoice; a user's type is 1000 + its number.
enum Kind { Invoice = 1, DebitNote = 2, CreditNote = 3, UserType = 1000 };

/// The number of item rows a new document offers.
inline constexpr int blankRows = 60;

struct IssuedDocument {
    qint64 fakp = 0;
    int lltypp = Invoice;
    int lltyp = Invoice;
    QString lltxt;
    qint64 llcis = 0;
    QDate lldat;
    qint64 llcfm = 0;
    QString llna1, llna2, lluli, llobe;
    int llpsc = 0;
    QString llzeme;
    int llico = 0;
    QString lldic, lluct, llsuli, llsobe;
    QString llkprijemce = " ";
    Decimal llzal;
    QDate datpl, datvy, datod;
    int llspl = 0;
    int llpla = 1;
    int llbank_ucet = 0;
    QString pdfa1, pdfap1, llpata1, llpata2, llpata3;
    QString llsml, llobj, llduvod;
    bool lbrezim_pdp = false;
    QString pp_mena = "Kč";
    Decimal pp_kurs = 1;
    int pp_jazyk = 1;
    /// The correction of a stored copy.
    bool iopisy = false;
    /// Whether the form worked its rows out from prices with VAT; none when no form has shown them.
    std::optional<bool> pricesWithVat;
    /// Whether the number of a new document was taken from its type's own series, once a kind has been chosen.
    std::optional<bool> ownSeries;
    /// The decimals of the amount and whether the VAT is left unrounded, as the form took them from the settings; none
    /// when no form has shown the document.
    struct Rounding {
        int decimals = 2;
        bool vatAsIs = false;
        bool operator==(const Rounding&) const = default;
    };
    std::optional<Rounding> roundedAs;
    /// The units that the list quoted the rate of `pp_mena` for when the form worked the crowns out; none when no form
    /// has shown the document.
    std::optional<int> currencyUnits;
    std::vector<IssuedItem> items;

    /// Blank, "Kč" and "CZK" are Czech crowns.
    bool isCzk() const;
    /// The prepared items that rows of the document still hold: a row deleted or replaced gives its item back.
    std::vector<RecordNumber> preparedItems() const;
};

/// The title of a goods invoice before the print sets its own.
inline const QString invoiceTitle = QStringLiteral("F A K T U R A  -  D A Ň O V Ý    D O K L A D");

/// A new goods invoice of the usual kind, dated `today`, numbered from the settings, with its blank rows. The date of
/// the document it corrects is the calendar's.
IssuedDocument newGoodsInvoice(Books& books, QDate today);

/// The document a copy holds, with its items read back.
IssuedDocument documentOf(const Opisy& copy);

/// What `counter` holds after the document numbered `number` of the series that `series` names ("faktur za zboží"),
/// whose copy of the kind `kind` is stored already. The last number that the counter holds is issued once and the
/// counter stays at it: a second copy of it that `ofSeries` counts (all of the kind unless it is given) ends the series
/// and is refused, so that the counter never starts again from a number that copies already have.
qint64 numberAfter(Books& books, const Field& counter, qint64 number, const QString& kind, const QString& series,
                   const std::function<bool(const Opisy&)>& ofSeries = {});

} // namespace obrix::issuing
