#pragma once

#include "vat/rules/collection.h"
#include "vat/rules/filing.h"
#include "vat/rules/return_sheet.h"

namespace obrix::vat {

/// `dp_platce`
enum class Taxpayer { Payer, IdentifiedPerson, Group, NonPayer };

/// One VAT return while it is being made. Nothing of it is stored.
struct TaxReturn {
    const ReturnSheet& sheet;
    ReturnKind dp_druh = ReturnKind::Regular;
    /// Every value of the sheet by its name: amounts in whole CZK, and the two coefficients.
    std::map<QString, Decimal> values;

    Taxpayer dp_platce = Taxpayer::Payer;
    /// Month, quarter and year of the tax period; 0 where there is none.
    int napm = 0, napq = 0, napr = 0;
    /// The bounds of a tax period that is neither, as the user types them.
    QString napobd_od, napobd_do;
    /// When the reasons for a supplementary return were found.
    QDate dp_dat;
    /// Section C has no data.
    bool udaje_ne = true;
    /// The code of next year's tax period.
    QString nap_kod;
    /// The filing carries the lines of the yearly settlement even when they are empty.
    bool dp_vyporadani = false;
    Compiler compiler;

    /// The kind of each row that was left out for being of an unknown one.
    QStringList unknownKinds;

    Decimal value(const QString& name) const;
    /// Computes the lines that follow from the others.
    void prepocet();
};

/// `dp_2011`, `dp_2009`: places the collected rows on the lines of a sheet.
TaxReturn computeReturn(Books& books, const ReturnSheet& sheet, const std::vector<Dane>& rows, const TaxPeriod& range,
                        ReturnKind kind);

/// The file DPHDP3 of a return on form 17.
QByteArray generuj_xml(Books& books, const TaxReturn& taxReturn);

} // namespace obrix::vat
