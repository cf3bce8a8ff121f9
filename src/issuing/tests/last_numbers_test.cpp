/*
 * Drives each numbered series of issued documents over the end of a ten-digit counter: the last
 * two numbers are issued and a third attempt is refused. A list of closures hides how the kinds
 * differ, so one loop can set a counter, issue a document and read the counter back. All series
 * run in turn over the same books, so the loop compares counts with those taken at the start of
 * its own pass.
 */
#include "issuing/rules/advance_invoice.h"
#include "issuing/rules/foreign_invoice.h"
#include "issuing/rules/penalty_invoice.h"
#include "issuing/rules/tax_correction.h"
#include "issuing/tests/documents_fixture.h"
#include "support/core/printers.h"

namespace obrix::issuing {

namespace {

/// Each kind of issued document at the end of its counter's ten digits.
class LastNumbers : public DocumentsTest {
public:
    // Works for any document that keeps its partner in a head. It takes and returns the document
    // by value, so a fresh one can be named in the expression that creates it.
    template <class Document>
    static Document named(Document document)
    {
        document.head.llcfm = 1001;
        document.head.llna1 = "Truhlářství Šťastný";
        return document;
    }

    // The closures work on the fixture's books, so a series must not outlive its test. The name is
    // more than a trace label: the refusal is expected to contain it word for word.
    struct Series {
        const char* name;
        std::function<void(qint64)> set;
        std::function<qint64()> counter;
        std::function<void()> issue;
    };

    std::vector<Series> everySeries()
    {
        // Makes the setter and the reader of one counter from a pointer to its member. Both
        // capture that pointer by value, because they run long after this lambda has returned.
        const auto dodf = [&](qint64 Dodf::*counter) {
            return std::pair(std::function<void(qint64)>([this, counter](qint64 number) {
                                 books.dodf.edit([&](Dodf& settings) { settings.*counter = number; });
                             }),
                             std::function<qint64()>([this, counter] { return books.dodf.row().*counter; }));
        };
        const auto [invoiceSet, invoiceCounter] = dodf(&Dodf::dfak);
        const auto [penaltySet, penaltyCounter] = dodf(&Dodf::dfap);
        const auto [advanceSet, advanceCounter] = dodf(&Dodf::dfaz);
        const auto [foreignSet, foreignCounter] = dodf(&Dodf::dfac);
        const auto [correctionSet, correctionCounter] = dodf(&Dodf::dfai);
        return {
            {"faktur za zboží", invoiceSet, invoiceCounter, [this] { store(example(), false); }},
            {"vydaných faktur typu 5",
             [this](qint64 number) { books.nast_vf.all().edit([&](NastVf& type) { type.ncislo = number; }); },
             [this] { return books.nast_vf.row().ncislo; },
             [this] {
                 // The 5 is the number of the type that the test appends before its loop. Without
                 // that row this series has no counter to set or read.
                 IssuedDocument document = example(UserType + 5);
                 document.lltyp = Invoice;
                 // Read anew at each issue, so the second document takes the number to which the
                 // first one moved the counter.
                 document.fakp = books.nast_vf.row().ncislo;
                 store(document, false);
             }},
            {"penalizačních faktur", penaltySet, penaltyCounter,
             [this] {
                 PenaltyDocument document = named(newPenalty(books, today));
                 document.rows[0] = {.zvars = 770001, .zcast = 1000, .zdats = {2012, 2, 1}, .zcen = 0.05_d};
                 applyHeaderRate(document, today);
                 storePenalty(books, document);
             }},
            {"zálohových faktur", advanceSet, advanceCounter,
             [this] {
                 AdvanceDocument document = named(newAdvance(books, today));
                 document.rate = 20;
                 document.base = 1000;
                 fromBase(books.station, document);
                 storeAdvance(books, document);
             }},
            {"faktur v cizí měně", foreignSet, foreignCounter,
             [this] {
                 ForeignDocument document = named(
                     newForeign(books, foreignRun(books, Faktvz{.napcis = "Invoice No.", .napmena = "EUR"}), today));
                 document.head.items[0] = {.znar = "Oak", .zmno = 1, .zcen = 100, .zcas = 100};
                 storeForeign(books, document);
             }},
            {"opravných daňových dokladů", correctionSet, correctionCounter,
             [this] {
                 TaxCorrection document = named(newTaxCorrection(books, today));
                 document.receivables.push_back({.cisfa = 770001, .casfa = 1200, .zbyfa = 1200, .danfa2 = 200});
                 storeTaxCorrection(books, document);
             }},
        };
    }
};

TEST_F(LastNumbers, TheLastNumberOfEachSeriesIsIssuedAndThenTheSeriesIsRefusedAsEndedWithNothingStored)
{
    books.nast_vf.append({.cis = 5, .nazev = "Služby", .typd = 1, .drufa = "OF", .dddfa = "B6", .vl_rada = true});
    constexpr qint64 last = 9'999'999'999;
    for (const Series& series : everySeries()) {
        SCOPED_TRACE(series.name);
        // Starting one before the end shows the ordinary step first: 9999999998 is issued and the
        // counter moves to 9999999999.
        series.set(last - 1);
        const auto copies = books.opisy.all().count(), pending = books.fakturyr.all().count();
        ASSERT_NO_THROW(series.issue());
        EXPECT_EQ(series.counter(), last);
        EXPECT_EQ(books.opisy.all().last()->cis, last - 1);
        // The last number has no successor that the counter could hold: it stays there once that is issued.
        ASSERT_NO_THROW(series.issue());
        EXPECT_EQ(series.counter(), last);
        EXPECT_EQ(books.opisy.all().last()->cis, last);

        // The counter reads 9999999999 both before the last number is issued and after it, so its
        // value alone cannot tell an ended series from one with a number left.
        EXPECT_EQ(test::refusalOf(series.issue), QString("Číselná řada %1 je vyčerpána !").arg(series.name));
        EXPECT_EQ(series.counter(), last);
        // Three attempts leave two copies and two pending rows, so the refused one wrote neither.
        EXPECT_EQ(books.opisy.all().count(), copies + 2);
        EXPECT_EQ(books.fakturyr.all().count(), pending + 2);
    }
}

} // namespace

} // namespace obrix::issuing
