#pragma once

#include "framework/data/books.h"

namespace obrix::saldo {

/// Which side the update of carried invoices takes: 1 both, 2 customers, 3 suppliers.
enum class CarryScope { All = 1, Customers = 2, Suppliers = 3 };

/// How the invoices carried into this year differ from the previous year's register.
struct CarryOver {
    /// Open there and missing here, as the previous year has them.
    std::vector<Faktury> added;
    /// Settled there, as this register has them.
    std::vector<Faktury> settled;
    /// Whose remainder changed there: this register's row, and the previous year's.
    std::vector<std::pair<Faktury, Faktury>> changed;

    bool isEmpty() const { return added.empty() && settled.empty() && changed.empty(); }
    /// The three sections, for the user to confirm.
    QString summary() const;
};

/// Compares the invoices carried into this year with the previous year's register.
CarryOver compareCarriedInvoices(Books& books, Books& previous, CarryScope scope);

/// Adds, removes and corrects the carried invoices as compared, in one transaction, finding each at the place where it
/// was compared and passing over one that is no longer there. The new ones stand after the carried ones and before
/// those of this year.
void updateCarriedInvoices(Books& books, const CarryOver& found);

} // namespace obrix::saldo
