/*
 * Checks what a store does when a partner or a centre that its document names has been deleted or
 * renamed from a second workstation in the meantime. Helpers build a document of each kind with a
 * hand-set name, as a form would have left it, and closures store it. A snapshot of row counts and
 * counters taken before the store shows whether a refusal wrote anything. Corrections follow a
 * rule of their own: they may keep a partner or centre that is gone, but may not change to one.
 */
#include "issuing/rules/advance_invoice.h"
#include "issuing/rules/foreign_invoice.h"
#include "issuing/rules/issue_store.h"
#include "issuing/rules/penalty_invoice.h"
#include "issuing/rules/preparation_store.h"
#include "issuing/rules/tax_correction.h"
#include "issuing/tests/documents_fixture.h"
#include "masterdata/rules/partners.h"

#include <set>

namespace obrix::issuing {

namespace {

// The form took the partner from the register; another station deletes it or renames it before the store.
class PartnerMeanwhile : public DocumentsTest {
public:
    /// Stores a document of one kind for the partner, whose name the form took.
    using Store = std::function<void(qint64 partner)>;

    // The centre tests pick kinds by this name, so a name changed in the list must be changed in
    // their set too, or that kind is silently skipped.
    struct Kind {
        const char* name;
        Store store;
    };

    // Only builds the document and leaves storing to the caller, so a test can change the register
    // between the two steps or keep the copy for a correction.
    AdvanceDocument advance(qint64 partner)
    {
        AdvanceDocument document = newAdvance(books, today);
        document.head.llcfm = partner;
        document.head.llna1 = "Pila Dubina";
        document.rate = 14;
        document.base = 500;
        fromBase(books.station, document);
        return document;
    }

    ForeignDocument foreign(qint64 partner)
    {
        ForeignDocument document =
            newForeign(books, foreignRun(books, Faktvz{.drufak = "OF", .napmena = "EUR", .danfak = "B1"}), today);
        document.head.llcfm = partner;
        document.head.llna1 = "Pila Dubina";
        document.head.pp_kurs = 25.14_d;
        // The amounts of the line agree with each other: 2 × 100 is 200, and 20 % on top gives the
        // 240 in zcas.
        document.head.items = {{.znar = "Montage", .zmno = 2, .zcen = 100, .zsaz = 20, .zcas = 240}};
        return document;
    }

    IssuedDocument goods(qint64 partner)
    {
        IssuedDocument document = newGoodsInvoice(books, today);
        document.llcfm = partner;
        document.llna1 = "Pila Dubina";
        document.items = {{.znar = "Řezání", .zmno = 2, .zcen = 100, .zsaz = 20, .zcas = 240}};
        return document;
    }

    // Plans and stores in one step. The plan is worked out first, as an argument of the store, so
    // a refusal may come from either. Both must get the same corrected copy; an empty one means a
    // new document.
    Opisy storeGoods(const IssuedDocument& document, const std::optional<Opisy>& corrected = {})
    {
        return storeIssue(books, document, planIssue(books, document, corrected), corrected).copy;
    }

    // Every entry takes just a partner number, so one loop can run them all; 0 stands for no
    // partner. The closures hold the fixture, so the list must not outlive it.
    std::vector<Kind> kinds()
    {
        return {
            {"goods", [this](qint64 partner) { storeGoods(goods(partner)); }},
            {"penalty",
             [this](qint64 partner) {
                 PenaltyDocument document = newPenalty(books, today);
                 document.head.llcfm = partner;
                 document.head.llna1 = "Pila Dubina";
                 storePenalty(books, document);
             }},
            {"tax correction",
             [this](qint64 partner) {
                 TaxCorrection document = newTaxCorrection(books, today);
                 document.head.llcfm = partner;
                 document.head.llna1 = "Pila Dubina";
                 storeTaxCorrection(books, document);
             }},
            {"advance", [this](qint64 partner) { storeAdvance(books, advance(partner)); }},
            {"foreign", [this](qint64 partner) { storeForeign(books, foreign(partner)); }},
            {"foreign proforma",
             [this](qint64 partner) {
                 ForeignDocument document = foreign(partner);
                 document.proforma = true;
                 storeForeign(books, document);
             }},
            {"preparation",
             [this](qint64 partner) {
                 // A preparation has no head to carry a name: only the number and the items are
                 // passed. The prepared items are counted in the snapshot for its sake.
                 savePrepared(books, partner, {{.znar = "Řezání", .zmno = 1, .zcen = 100, .zsaz = 20, .zcas = 120}});
             }},
        };
    }

    /// What a store writes: copies, pending rows, prepared items and the counters of the kinds.
    auto written()
    {
        // One read of the settings, so that all five counters come from the same moment.
        const Dodf settings = books.dodf.row();
        // The order matters: the centre test takes the count of pending rows out of this tuple by
        // its index, 1.
        return std::tuple(books.opisy.all().count(), books.fakturyr.all().count(), books.vstup.all().count(),
                          settings.dfak, settings.dfap, settings.dfai, settings.dfaz, settings.dfac);
    }
};

TEST_F(PartnerMeanwhile, ADeletedPartnerIsRefusedAsTheFormRefusesItAndARenamedOneKeepsTheNameTaken)
{
    // Raised twice in each pass, so goods use 5001 and 5002, penalty 5003 and 5004, and so on. A
    // copy found by partner number therefore belongs to the kind being tested.
    qint64 partner = 5000;
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        test::Workstation second(*this);

        books.afm.append({.fcis = ++partner, .fna1 = "Pila Dubina"});
        second.books.afm.where(Afm::Fcis == partner).remove();
        const auto before = written();
        EXPECT_EQ(test::refusalOf([&] { kind.store(partner); }), masterdata::unknownPartner);
        // The snapshot includes the counters, so a refused store must not use up a number either.
        EXPECT_EQ(written(), before);

        // A partner renamed meanwhile still exists: the document keeps the name that the form took.
        books.afm.append({.fcis = ++partner, .fna1 = "Pila Dubina"});
        second.books.afm.where(Afm::Fcis == partner).edit([](Afm& renamed) { renamed.fna1 = "Dubina a syn"; });
        kind.store(partner);
        // Needed because the check of the name below runs only if a copy is found. Without this
        // line a store that did nothing would pass.
        EXPECT_NE(written(), before);
        if (const auto copy = books.opisy.find(Opisy::Ocfm == partner)) {
            // Trimmed so that padding of the stored field does not count as a difference.
            EXPECT_EQ(copy->ona1.trimmed(), "Pila Dubina");
        }

        // Without a partner there is nothing to look up.
        kind.store(0);
    }
}

TEST_F(PartnerMeanwhile, ACorrectionKeepsItsCopysLostPartnerButTakesNoNewOneThatIsGone)
{
    // Both partners exist at first, so 5002 is later a partner that was deleted, not one that
    // never was.
    books.afm.append({.fcis = 5001, .fna1 = "Pila Dubina"});
    books.afm.append({.fcis = 5002, .fna1 = "Pila Dubina"});
    // The copies to correct must be stored while the partner is still in the register, since a new
    // document for a missing one is refused.
    const Opisy advanceCopy = storeAdvance(books, advance(5001)).copy;
    const Opisy foreignCopy = storeForeign(books, foreign(5001)).copy;
    const Opisy goodsCopy = storeGoods(goods(5001));
    test::Workstation second(*this);
    second.books.afm.all().remove();

    // Each correction rebuilds the document from its copy, puts in the given partner and stores it
    // against that copy. Passing the copy's own partner, 5001, is the unchanged case; 5002 is the
    // change.
    const std::function<Opisy(qint64)> corrections[] = {
        [&](qint64 partner) {
            AdvanceDocument correction = advanceOf(books, advanceCopy);
            correction.head.llcfm = partner;
            return storeAdvance(books, correction, advanceCopy).copy;
        },
        [&](qint64 partner) {
            ForeignDocument correction = foreignOf(books, foreignCopy);
            correction.head.llcfm = partner;
            return storeForeign(books, correction, foreignCopy).copy;
        },
        [&](qint64 partner) {
            // The goods copy is read again by its record number at each call, so the second
            // correction starts from what the first one left.
            IssuedDocument correction = documentOf(books.opisy.read(goodsCopy.recno));
            correction.llcfm = partner;
            return storeGoods(correction, books.opisy.read(goodsCopy.recno));
        },
    };
    for (const auto& correct : corrections) {
        const auto before = written();
        const Opisy kept = correct(5001);
        EXPECT_EQ(kept.ocfm, 5001);
        // A correction adds no copy and no pending row and takes no number, so the whole snapshot
        // stays equal.
        EXPECT_EQ(written(), before);

        EXPECT_EQ(test::refusalOf([&] { correct(5002); }), masterdata::unknownPartner);
        // Read back from the books, because the refused call returned no copy to look at.
        EXPECT_EQ(books.opisy.read(kept.recno).ocfm, 5001);
    }
}

// The issuing settings, a user's type or a foreign-language form name a centre that another station deletes from the
// list before the store.
class CentreMeanwhile : public PartnerMeanwhile {};

TEST_F(CentreMeanwhile, ACentreOfTheSettingsDeletedFromTheListIsRefusedAndNothingIsWritten)
{
    const Str sawmill{.scis = 12, .snaz = "Pila"};
    books.str.append(sawmill);
    // One setting for each of the four kinds picked below. The foreign kinds take their centre
    // from the form instead and have a test of their own.
    books.dodf.edit([](Dodf& settings) { settings.dstf = settings.dstp = settings.dsti = settings.dstz = 12; });
    for (const Kind& kind : kinds()) {
        // The set holds string views, so the names are compared by their text and not by their
        // pointers.
        if (!std::set<std::string_view>{"goods", "penalty", "tax correction", "advance"}.contains(kind.name))
            continue;
        SCOPED_TRACE(kind.name);
        // Switched on again in each pass, because the end of the previous pass switches centres
        // off.
        configure([](Dod& company) { company.dstr = true; });
        test::Workstation second(*this);
        second.books.str.where(Str::Scis == 12).remove();
        const auto before = written();
        // Stored without a partner, so the refusal can concern nothing but the centre.
        EXPECT_EQ(test::refusalOf([&] { kind.store(0); }), "Neexistující středisko  12 .");
        EXPECT_EQ(written(), before);

        // With the centre back, the same store goes through, which shows that its absence was the
        // only obstacle.
        second.books.str.append(sawmill);
        kind.store(0);
        EXPECT_EQ(books.fakturyr.all().count(), std::get<1>(before) + 1);
        EXPECT_TRUE(books.fakturyr.where(Fakturyr::Strfa == 12).exists());
        // Cleared so that the store without centres below must leave exactly one row.
        books.fakturyr.all().remove();

        // A firm that keeps no centres posts none, so the number its settings still hold is no list's to refuse.
        configure([](Dod& company) { company.dstr = false; });
        second.books.str.where(Str::Scis == 12).remove();
        kind.store(0);
        EXPECT_EQ(books.fakturyr.all().count(), 1);
        books.fakturyr.all().remove();
        // The next kind starts by deleting this centre, so it has to be in the list again.
        second.books.str.append(sawmill);
    }
}

TEST_F(CentreMeanwhile, ACentreOfAUsersTypeOrOfAForeignFormThatTheListLacksIsRefusedAndNothingIsWritten)
{
    configure([](Dod& company) { company.dstr = true; });
    books.str.append({.scis = 12, .snaz = "Pila"});
    // Here the centre comes from the user's type, so the settings are left without one.
    books.nast_vf.append({.cis = 5, .nazev = "Služby", .typd = Invoice, .drufa = "OF", .str = 12});
    const std::pair<const char*, std::function<Opisy()>> kinds[] = {
        {"user's type",
         [&] {
             IssuedDocument document = goods(0);
             document.lltypp = UserType + 5;
             return storeGoods(document);
         }},
        {"foreign",
         [&] {
             ForeignDocument document = foreign(0);
             // The centre sits on the form within the run that the document carries, so it is
             // changed there after the document is built.
             document.run.form.strfak = 12;
             return storeForeign(books, document).copy;
         }},
        {"foreign proforma",
         [&] {
             ForeignDocument document = foreign(0);
             document.run.form.strfak = 12;
             document.proforma = true;
             return storeForeign(books, document).copy;
         }},
    };
    for (const auto& [name, store] : kinds) {
        SCOPED_TRACE(name);
        test::Workstation second(*this);
        second.books.str.all().remove();
        const auto before = written();
        EXPECT_EQ(test::refusalOf([&] { store(); }), "Neexistující středisko  12 .");
        EXPECT_EQ(written(), before);

        // Serves the store that follows and also the next kind, which is tested against the same
        // list.
        second.books.str.append({.scis = 12, .snaz = "Pila"});
        const Opisy copy = store();
        EXPECT_EQ(books.fakturyr.find(Fakturyr::Cisfa == copy.cis)->strfa, 12);
    }
}

// The posting confirmation shows the centre that the store will write, so a centre gone from the list is refused before
// it is shown, with the store's words.
TEST_F(CentreMeanwhile, ThePlanThatTheConfirmationShowsRefusesACentreGoneFromTheList)
{
    configure([](Dod& company) { company.dstr = true; });
    books.str.append({.scis = 12, .snaz = "Pila"});
    books.dodf.edit([](Dodf& settings) { settings.dstf = 12; });
    const Opisy copy = storeGoods(goods(0));
    // The second station lives only for this statement; the deletion it made stays in the books.
    test::Workstation(*this).books.str.all().remove();
    // Planning alone must refuse, for no store follows here that could do it.
    EXPECT_EQ(test::refusalOf([&] { planIssue(books, goods(0)); }), "Neexistující středisko  12 .");
    // A correction keeps the centre its row was issued with.
    EXPECT_EQ(planIssue(books, documentOf(copy), copy).pending.row.strfa, 12);
}

TEST_F(CentreMeanwhile, ACorrectionKeepsTheCentreItsRowWasIssuedWithButTakesNoNewOneThatIsGone)
{
    configure([](Dod& company) { company.dstr = true; });
    books.str.append({.scis = 12, .snaz = "Pila"});
    books.dodf.edit([](Dodf& settings) { settings.dstf = 12; });
    const Opisy copy = storeGoods(goods(0));
    test::Workstation(*this).books.str.all().remove();
    // Reads the copy again for both arguments, so each correction works from the current state of
    // the books.
    const auto correct = [&] {
        return storeGoods(documentOf(books.opisy.read(copy.recno)), books.opisy.read(copy.recno));
    };
    // The settings still say 12 and the row was issued with 12, so the correction passes although
    // the list is empty.
    correct();
    EXPECT_EQ(books.fakturyr.find(Fakturyr::Cisfa == copy.cis)->strfa, 12);

    // A correction takes its centre from the settings of the moment. With 14 it would move the row
    // to another centre, and as the list lacks that one, the store refuses.
    books.dodf.edit([](Dodf& settings) { settings.dstf = 14; });
    EXPECT_EQ(test::refusalOf(correct), "Neexistující středisko  14 .");
    // The refusal leaves the row with the centre of its issue.
    EXPECT_EQ(books.fakturyr.find(Fakturyr::Cisfa == copy.cis)->strfa, 12);
}

} // namespace

} // namespace obrix::issuing
