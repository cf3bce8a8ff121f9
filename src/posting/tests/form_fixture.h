#pragma once

#include "posting/forms/pairing.h"
#include "posting/rules/periods.h"
#include "posting/tests/fixture.h"
#include "support/ui/grid_user.h"

namespace obrix::posting {

/// The usual books with a user at the forms.
struct PostingForms : testing::Test, UsualBooks {
    /// Turns centres and jobs on. Only the accounts 518 take them; there is centre 100, job "A" and the closed job "Z".
    void useCentresAndJobs()
    {
        configure([](Dod& company) {
            company.dstr = company.dzak = true;
            company.drez = 999;
        });
        books.syucty.all().edit([](Syucty& row) { row.sstred = row.szakaz = row.sucet == 518; });
        books.str.append({.scis = 100});
        books.uzakaz.append({.zcis = "A"});
        books.uzakaz.append({.zcis = "Z", .zuzav = true});
    }

    /// Leaves any difference in the payment.
    void pair(const Payment& payment, const Faktury& invoice)
    {
        Settlement settlement = Settlement::of(books, reread(books, payment), invoice);
        settlement.treat(books, Treatment::KeepInPayment);
        settle(books, reread(books, payment), invoice, settlement, deferredPeriod(books, payment),
               zamkni_hkf(books, "PBF"));
    }

    Faktury stored(const Faktury& invoice) { return books.faktury.read(invoice.recno); }

    test::User user{*this};
    test::GridUser grid{user};
};

} // namespace obrix::posting
