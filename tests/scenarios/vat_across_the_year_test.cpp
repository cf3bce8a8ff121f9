/*
 * Proves that VAT of December 2011 documents claimed in January 2012 is deducted once, even when
 * the turn of the year is run twice. The fixture's constructor fills a folder of the old year,
 * transfer() brings it into the new year's books, and deduction() reads one row of January's
 * return from those. Four documents marked 1 carry VAT of 20, 40, 60 and 80, in all 200, and a
 * single one marked 2 carries another 200. A document counted twice or lost therefore shifts one
 * of the two sums.
 */
#include "novyr/rules/run.h"
#include "saldo/rules/carry_over.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "vat/rules/tax_return.h"

#include <gmock/gmock.h>

namespace obrix {
namespace {

constexpr Period december(201112), january(201201);

/// December's documents of 2011 whose VAT the regular return of January 2012 deducts, each kind of them, and one that
/// the supplementary return of January does; CIS is the new year's folder.
class VatAcrossTheYear : public testing::Test, public test::Company {
protected:
    VatAcrossTheYear()
    {
        Books old(zq, oldFolder);
        old.dod.edit([](Dod& company) {
            company.dobdu1 = Period(201101);
            company.dobdu2 = december;
        });
        // Mark 1 puts a document on the regular return; the cash document with mark 2 below goes
        // to the supplementary one alone.
        const VatClaim inJanuary{.mark = 1, .period = january};
        test::addCashDocument(old, -120, claimed<Pokladna>({.typpo = "D", .caspo2 = 100, .danpo2 = 20}, inJanuary));
        test::addCashDocument(old, -1200,
                              claimed<Pokladna>({.typpo = "D", .caspo2 = 1000, .danpo2 = 200}, {2, january}));
        test::addBankItem(old, -240, claimed<Platby>({.typpl = "D", .caspl2 = 200, .danpl2 = 40}, inJanuary));
        // The VAT row that follows finds this header by its ID, so both must carry the same one.
        old.idoklady.append({.id = "K_DECEMBER", .druh = "OD", .doklad = 9, .obdobi = december});
        old.dane_id.append(claimed<DaneId>({.id_idokl = "K_DECEMBER", .casdd2 = 300, .dandd2 = 60}, inJanuary));
        // Paid in December, and carried for its VAT alone.
        test::addInvoice(old, claimed<Faktury>({.obdfa = december,
                                                .smefa = "D",
                                                .casfa = 480,
                                                .zrufa = true,
                                                .zucfa = true,
                                                .dddfa = "A1",
                                                .casfa2 = 400,
                                                .danfa2 = 80},
                                               inJanuary));
    }

    struct VatClaim {
        int mark;
        Period period;
    };

    /// A December document of kind A1 whose VAT that return claims.
    template <class Row>
    static Row claimed(Row row, VatClaim claim)
    {
        // Each row type names its period, kind and claim fields differently. The branches not
        // taken are discarded for that type, so they may name fields it lacks.
        if constexpr (std::is_same_v<Row, Pokladna>) {
            row.obdpo = december, row.dddpo = "A1", row.ddpriz = claim.mark, row.ddobdpo = claim.period;
        } else if constexpr (std::is_same_v<Row, Platby>) {
            row.obdpl = december, row.dddpl = "A1", row.ddpriz = claim.mark, row.ddobdpl = claim.period;
        } else if constexpr (std::is_same_v<Row, DaneId>) {
            row.obdobi = december, row.drudd = "A1", row.ddpriz = claim.mark, row.ddobd = claim.period;
        } else {
            // Invoices arrive here with period and kind already set by the caller, so just the
            // claim is added.
            row.ddpriz = claim.mark, row.ddobdfa = claim.period;
        }
        return row;
    }

    void transfer()
    {
        novyr::Options options = novyr::Options::of(novyr::turnOfYear(novyr::defaultNewYear));
        options.structures = false;
        options.oldFolder = "ob2011w/cis";
        novyr::transfer(zq, options, novyr::checkedFolders(station, options),
                        {.previousYear = novyr::previousYearSetting(station, options.oldFolder)});
        configure([](Dod&) {});
    }

    /// The deduction of January's return, in whole crowns.
    Decimal deduction(vat::ReturnKind kind)
    {
        // A range of one month: January is both its first and its last period.
        const vat::TaxPeriod range{january, january};
        const vat::Collection collection = vat::doklady(books, range, kind);
        return vat::computeReturn(books, vat::sheet17(), collection.onReturn, range, kind).value("R46D");
    }

    // Initialised after the Company base and before the constructor's body, which already opens
    // books in this folder.
    const QString oldFolder = addFolder("ob2011w/cis");
};

TEST_F(VatAcrossTheYear, JanuarysReturnsClaimDecembersDocumentsOnce)
{
    transfer();
    // The repeat must replace or skip what the first run brought: one invoice still, and 200
    // rather than 400 deducted.
    transfer();
    EXPECT_EQ(books.dod.row().dcknihas.trimmed(), "ob2011w/cis/");
    EXPECT_EQ(books.pokladna.count(), 0) << "the new year's cash book holds none of December's documents";
    EXPECT_EQ(books.platby.count(), 0);
    EXPECT_EQ(books.faktury.count(), 1);
    EXPECT_EQ(deduction(vat::ReturnKind::Regular), 200);
    EXPECT_EQ(deduction(vat::ReturnKind::Supplementary), 200);

    // The update from last year keeps the invoice that January's return claims.
    Books previous(zq, oldFolder, Access::ReadOnly);
    // The invoice is already paid, so nothing but its VAT claim is a reason to keep it; its 80 is
    // part of the 200 expected below.
    saldo::updateCarriedInvoices(books, saldo::compareCarriedInvoices(books, previous, saldo::CarryScope::All));
    EXPECT_EQ(books.faktury.count(), 1);
    EXPECT_EQ(deduction(vat::ReturnKind::Regular), 200);
}

} // namespace
} // namespace obrix
