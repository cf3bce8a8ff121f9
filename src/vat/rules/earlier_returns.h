#pragma once

#include "vat/rules/tax_period.h"
#include "vat/rules/tax_return.h"

// The return forms that came before form 16: form 13 from May 2004, the return until April 2004, and the oldest sheet.
// None of them stores anything; the form shows the values and the layout prints them.
namespace obrix::vat {

/// The period heading of the earlier returns.
struct PeriodHeading {
    int napm = 0, napq = 0, napr = 0;
    /// "za období: 2011/11 - 2012/01" for a range that is neither a month nor a quarter, else a blank.
    QString napo = " ";

    static PeriodHeading of(const TaxPeriod& range);
};

/// Form 13. Line values are whole CZK: `base` ("Z"), `tax` ("D", the tax or the full deduction) and `reduced` ("K", the
/// reduced deduction) of lines 210 to 390; `amount` of lines 410 to 815, which hold one value.
struct Return13 {
    ReturnKind dp_druh = ReturnKind::Regular;
    std::map<int, Decimal> base, tax, reduced, amount;
    Decimal koef_z{1}, koef_v{1};
    Taxpayer dp_platce = Taxpayer::Payer;
    QDate dp_dat;
    QString dp_sestavil, dp_telefon, dp_dicz, r001 = " ";
    PeriodHeading period;

    Decimal at(const std::map<int, Decimal>& column, int line) const;
    /// Computes 380, 390, 550, 730, 750 and the result lines from the others.
    void prepocet();
    /// Every value under the name that the layout prints: r210z, r210d, r310k, r550, koef_z, ...
    std::map<QString, Value> printed() const;
};

/// `dp_2004`: places the collected rows on form 13. A kind missing from DANDOK counts as an issued supply of a kind
/// with no lines.
Return13 dp_2004(Books& books, const std::vector<Dane>& rows, const TaxPeriod& range, ReturnKind kind);

/// The return until April 2004: base and tax of lines 201 to 780.
struct Return03 {
    ReturnKind dp_druh = ReturnKind::Regular;
    std::map<int, Decimal> base, tax;
    /// The coefficient of the reduced deduction, four decimals.
    Decimal r360k{1};
    QDate dp_dat;
    /// 1 "Ano", 2 "Ne"
    int dp_eu = 2;
    QString r001 = " ";
    PeriodHeading period;

    Decimal at(const std::map<int, Decimal>& column, int line) const;
    /// Computes 210, 310, 340, the coefficient, 360, 651, 652 and the result lines.
    void prepocet();
    std::map<QString, Value> printed() const;
};

/// `dp_2003`: places the collected rows on the return until April 2004 by the codes RAD0, RAD1 and RAD2 of their
/// kinds. `rows` are those of the collection; `hadRows` says whether it had any before the kinds kept off the return
/// were taken out.
Return03 dp_2003(Books& books, const std::vector<Dane>& rows, bool hadRows, const TaxPeriod& range, ReturnKind kind);

/// The oldest sheet: typed lines 1 to 54, by name ("2", "32a").
struct OldestSheet {
    std::map<QString, Decimal> lines;
    QString rad1 = " ";
    /// The coefficient in percent, two decimals, and as a fraction.
    Decimal rkoef, tkoef;

    Decimal at(const QString& line) const;
    /// Computes lines 20 and 51 to 54 and the coefficients.
    void prepdph();
    std::map<QString, Value> printed() const;
};

} // namespace obrix::vat
