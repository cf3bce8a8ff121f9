#include "posting/rules/matching.h"

#include "posting/rules/posting_locks.h"
#include "posting/tests/fixture.h"

namespace obrix::posting {
namespace {

using namespace test;

struct Matching : testing::Test, UsualBooks {};

// A received advance whose tax document was issued before the item was posted: its VAT must stay declared, and the
// document keep its partner, whether the item is then paired with the advance invoice or posted by a rule.
TEST_F(Matching, ABankItemThatCarriesATaxDocumentStaysOneWhenPairedOrPostedByARule)
{
    books.predkb.append({.ucetpk = "19/0100", .aucetpk = 32400, .cfmpl = 9});
    addInvoice(books, {.cisfa = 31, .casfa = 1210, .zalohova = true, .anufa = 32400});
    const VatSplit vat{.kind = "B6", .base2 = 1000, .vat2 = 210};
    const auto advance = [&](qint64 symbol) {
        Platby item{.cispl = symbol, .uctpl = "19/0100", .typpl = "D", .cfmpl = 7, .cddpl = 5};
        item.vat() = vat;
        return addBankItem(books, 1210, item);
    };
    const Platby paired = advance(31), byRule = advance(32);
    for (const Platby& item : {paired, byRule})
        EXPECT_TRUE(pairAutomatically(books, Payment::of(item), zamkni_hkf(books, "BF")));

    EXPECT_TRUE(books.faktury.where(Faktury::Cisfa == 31).rows().front().zrufa);
    for (const Platby& item : {paired, byRule}) {
        const Platby now = books.platby.read(item.recno);
        EXPECT_TRUE(now.zrupl);
        EXPECT_EQ(now.typpl, "D");
        EXPECT_EQ(now.cfmpl, 7);
        EXPECT_EQ(now.vat(), vat);
    }
    EXPECT_EQ(journalOf(books, Hlaknif::Did == byRule.id),
              QStringList({"2012/03 22100 MD 1210,00", "2012/03 34320 DAL 210,00", "2012/03 32400 DAL 1000,00"}));
}

// The ordinary invoice declares and journals its own VAT: the item that pays it, declaring that VAT again in the return
// without a line of it in the journal, would make the two disagree.
TEST_F(Matching, ABankItemThatCarriesATaxDocumentAndPaysAnOrdinaryInvoiceBecomesItsPayment)
{
    addInvoice(books, {.cisfa = 33, .casfa = 1210});
    Platby advance{.cispl = 33, .uctpl = "19/0100", .typpl = "D", .cfmpl = 7, .cddpl = 5};
    advance.vat() = VatSplit{.kind = "B6", .base2 = 1000, .vat2 = 210};
    const Platby item = addBankItem(books, 1210, advance);
    EXPECT_TRUE(pairAutomatically(books, Payment::of(item), zamkni_hkf(books, "BF")));

    EXPECT_TRUE(books.faktury.where(Faktury::Cisfa == 33).rows().front().zrufa);
    const Platby now = books.platby.read(item.recno);
    EXPECT_TRUE(now.zrupl);
    EXPECT_EQ(now.typpl, "F");
    EXPECT_EQ(now.cddpl, 5);
}

// As the bank item above: paying an ordinary invoice the document becomes its payment, paying an advance invoice it
// stays a tax document and keeps its VAT declared.
TEST_F(Matching, ACashTaxDocumentBecomesThePaymentOfAnOrdinaryInvoiceOnly)
{
    const VatSplit vat{.kind = "B6", .base2 = 1000, .vat2 = 210};
    for (const bool advance : {false, true}) {
        SCOPED_TRACE(advance);
        const Faktury invoice = addInvoice(books, {.cisfa = 34, .casfa = 1210, .zalohova = advance});
        Pokladna taxDocument{.typpo = "D", .dddpo = "B6", .cispo = 34};
        taxDocument.vat() = vat;
        const Pokladna document = addCashDocument(books, 1210, taxDocument);
        EXPECT_TRUE(pairAutomatically(books, Payment::of(document), zamkni_hkf(books, "PF")));
        EXPECT_TRUE(books.faktury.read(invoice.recno).zrufa);
        const Pokladna now = books.pokladna.read(document.recno);
        EXPECT_TRUE(now.zrupo);
        EXPECT_EQ(now.typpo, advance ? "D" : "F");
        EXPECT_EQ(now.vat(), vat);
        books.faktury.edit(invoice, [](Faktury& row) { row.cisfa = 0; });
    }
}

// The rule was made while the company was a VAT payer; posted since by a company that is none, the item carries no VAT.
TEST_F(Matching, ATaxDocumentRuleMakesAUniversalDocumentOfACompanyThatIsNoVatPayer)
{
    Predkb rule{.ucetpk = "19/0100", .aucetpk = 51800, .caspl = -1210, .typpl = "D"};
    rule.vat() = VatSplit{.kind = "A1", .base2 = 1000, .vat2 = 210};
    books.predkb.append(rule);
    const Platby item = addBankItem(books, -1210, {.cispl = 40, .uctpl = "19/0100"});
    books.dod.edit([](Dod& company) { company.ddph = false; });
    EXPECT_TRUE(pairAutomatically(books, Payment::of(item), zamkni_hkf(books, "BF")));

    const Platby now = books.platby.read(item.recno);
    EXPECT_EQ(now.typpl, "U");
    EXPECT_EQ(now.vat(), VatSplit());
    EXPECT_EQ(journalOf(books, Hlaknif::Did == item.id),
              QStringList({"2012/03 22100 DAL 1210,00", "2012/03 51800 MD 1210,00"}));
}

// Another station may remove the kind, the centre or the job of a rule from its list after the rule was saved. Posted
// by that rule, the item would become a tax document that the VAT return does not count, or go to a code that no list
// holds: it is refused and left as it was, and once the code is back it posts.
TEST_F(Matching, ARuleWhoseKindCentreOrJobWasRemovedSinceLeavesItsItemAsItWas)
{
    configure([](Dod& company) { company.dstr = company.dzak = true; });
    books.syucty.all().edit([](Syucty& row) { row.sstred = row.szakaz = row.sucet == 518; });
    books.dandok.append({.drudd = "P1"});
    Predkb rule{.ucetpk = "19/0100", .aucetpk = 51800, .strpk = 5, .zakpk = "Z1", .caspl = -1210, .typpl = "D"};
    rule.vat() = VatSplit{.kind = "P1", .base2 = 1000, .vat2 = 210};
    books.predkb.append(rule);
    struct Code {
        const char* name;
        std::function<void()> add, remove;
    };
    const std::vector<Code> codes{
        {"kind", [&] { books.dandok.append({.drudd = "P1"}); },
         [&] { books.dandok.where(Dandok::Drudd == "P1").remove(); }},
        {"centre", [&] { books.str.append({.scis = 5}); }, [&] { books.str.all().remove(); }},
        {"job", [&] { books.uzakaz.append({.zcis = "Z1"}); }, [&] { books.uzakaz.all().remove(); }},
    };
    for (const Code& code : codes)
        if (code.name != std::string("kind"))
            code.add();

    qint64 symbol = 40;
    for (const Code& code : codes) {
        SCOPED_TRACE(code.name);
        const Platby item = addBankItem(books, -1210, {.cispl = symbol++, .uctpl = "19/0100"});
        code.remove();
        EXPECT_THROW(pairAutomatically(books, Payment::of(item), zamkni_hkf(books, "BF")), Refusal);
        EXPECT_EQ(books.platby.read(item.recno), item);
        EXPECT_TRUE(journalOf(books, Hlaknif::Did == item.id).isEmpty());

        code.add();
        EXPECT_TRUE(pairAutomatically(books, Payment::of(item), zamkni_hkf(books, "BF")));
        const Platby posted = books.platby.read(item.recno);
        EXPECT_TRUE(posted.zrupl);
        EXPECT_EQ(posted.dddpl, "P1");
        EXPECT_EQ(journalOf(books, Hlaknif::Did == item.id && Hlaknif::Ucet == 51800 && Hlaknif::Str == 5 &&
                                       Hlaknif::Zak == "Z1")
                      .size(),
                  1);
    }
    EXPECT_EQ(faultsOf(books), noFaults);
}

} // namespace
} // namespace obrix::posting
