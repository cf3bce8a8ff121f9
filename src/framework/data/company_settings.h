#pragma once

#include <QString>

namespace obrix::inline data {

class Books;
struct Dod;

/// Gives a new company its name and its first settings, with the month of the working date as every open period.
void writeFirstSettings(Books& books, const QString& name);

/// Brings the periods in the company record `DOD` in line with each other, and derives the station's company-wide
/// variables from it. Without a record they go back to their defaults.
void loadCompanySettings(Books& books);
/// The same, with the fiscal year that a record without one is given.
void loadCompanySettings(Books& books, int defaultYear);

/// Takes the VAT settings of the record into the station's variables: whether the company is a VAT payer, and its
/// rates, the further two only when the record has their fields.
void takeVatSettings(Books& books, const Dod& dod);

} // namespace obrix::inline data
