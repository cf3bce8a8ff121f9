#pragma once

#include "framework/data/books.h"
#include "vat/rules/tax_period.h"
#include "vat/rules/work_rows.table.h"

namespace obrix::vat {

/// The rows of the EC sales list: one for each customer's VAT number in another member state, then empty ones, which
/// fill at least two pages of twenty.
std::vector<Souhrn> hlaseni_eu(Books& books, const TaxPeriod& range);

/// `xml_shv`: the header of the EC sales list.
struct EcSalesHeader {
    /// `nacti_memo`: as last saved, or else from the company's settings. Month, quarter and kind always start anew.
    static EcSalesHeader load(Books& books);
    /// `uloz_memo`: keeps the values for every later list of the company.
    void save(Books& books) const;
    /// The list is filed for the month or the quarter that was chosen for it, in that year. A range that is neither
    /// leaves the period to the user.
    void takePeriod(const TaxPeriod& range);

    bool namesTaxOffice() const;

    /// By the name of the attribute in the file.
    std::map<QString, QString> texts;
    /// The date of filling in, and the representative's date of birth.
    QDate d_poddp, zast_dat_nar;
};

/// The file DPHSHV. Refuses without the number of the tax office.
QByteArray generuj_xml(const EcSalesHeader& header, const std::vector<Souhrn>& rows);

} // namespace obrix::vat
