/*
 * Checks that a document which breaks a rule is refused in the expected words and that the refusal
 * leaves the books as they were. A table of cases goes through the entry form's check and then
 * through storeDraft(), while the other tests call the store directly, some after a second
 * workstation has changed the same books. Corrections start from draftOf(), which reads a stored
 * document into a draft. storeCorrection() then takes that draft as read together with the edited
 * one, so that it can tell what the user changed from what others did meanwhile. refusalOf() gives
 * the refusal's text, or "(not refused)" when the call goes through.
 */
#include "ledger/rules/draft.h"
#include "ledger/rules/draft_check.h"
#include "ledger/tests/document_fixture.h"
#include "support/books/refused_documents.h"
#include "support/core/printers.h"

namespace obrix::ledger {
namespace {

using Part = posting::AllocationFault::Part;
using test::refusalOf;

/// A document that its check refuses, and what it is told.
struct RefusedCase {
    // Serves both as the name of the generated test and as the text printed when the case fails,
    // so it has to differ from case to case.
    const char* what;
    std::vector<Doklad1> lines;
    // Compared in full with what the store says, and handed to the check of the form's refusal as
    // well.
    QString refusal;
    /// The index of the line that the form goes back to, or -1 for the document as a whole.
    int line = -1;
    // The field within the line that the fault points to. It is compared when the form's own check
    // finds a fault.
    Part part = Part::Account;
    /// Another station, between the form's check and the store.
    std::function<void(Books&)> meanwhile;
    // OD is an ordinary kind. A case names PR to have its accounts judged as those of an
    // off-balance document.
    QString kind = "OD";
};

// GoogleTest finds this by the argument's type and uses it in its messages. Without it, a failure
// would show the struct as raw bytes.
void PrintTo(const RefusedCase& refused, std::ostream* out)
{
    *out << refused.what;
}

// Each case relies on the fixture's settings, where accounts under 518 need a centre and 100 is a
// valid one. So 32500 passes without a centre, 51800 doesn't, and the case of differing sides
// gives its 51800 line centre 100 to leave the balance as its fault.
const RefusedCase refusedCases[] = {
    {"a line without an account", {{.md = 5}, {.ucet = 32500, .dal = 5}}, "Chybný účet !", 0},
    {"a line without its centre",
     {{.ucet = 32500, .dal = 5}, {.ucet = 51800, .md = 5}},
     "Chybí středisko !",
     1,
     Part::Centre},
    {"sides that differ", {{.ucet = 51800, .str = 100, .md = 5}, {.ucet = 32500, .dal = 4}}, unbalancedDocument},
    {"a real account under an off-balance kind",
     {{.ucet = 70100, .md = 5}, {.ucet = 51800, .md = 9}},
     "Chybný účet !",
     1,
     Part::Account,
     {},
     "PR"},
    {"a centre withdrawn meanwhile",
     {{.ucet = 51800, .str = 100, .md = 5}, {.ucet = 32500, .dal = 5}},
     "Chybné středisko !",
     0,
     Part::Centre,
     [](Books& books) { books.str.where(Str::Scis == 100).remove(); }},
};

class RefusedDocument : public DocumentTest, public testing::WithParamInterface<RefusedCase> {
public:
    RefusedDocument()
    {
        configure([](Dod& company) { company.dstr = company.dvstr = true; });
        // Sets the flag on the rows of 518 and clears it on the others, so that a missing centre
        // is a fault on 51800 and not on 32500.
        books.syucty.all().edit([](Syucty& row) { row.sstred = row.sucet == 518; });
        books.str.append({.scis = 100});
        books.drudokl.append({.druh = "PR", .nazev = "Podrozvaha", .podrozv = true});
    }

    // A header with a period inside the year and both persons filled in, so that a refusal comes
    // from the lines and not from here.
    Idoklady header(const QString& kind) const
    {
        const QDate day(2012, 3, 5);
        return {.druh = kind, .dat = day, .datuskut = day, .obdobi = obdobi(day), .zauct = 1, .odpoved = 2};
    }
};

/// What the entry form refuses, storing the waiting document refuses alike, and neither the journal nor the counter
/// moves; the lines wait on.
TEST_P(RefusedDocument, IsRefusedAlikeByTheFormsCheckAndByTheStore)
{
    const RefusedCase& refused = GetParam();
    WorkTables work(books, EntryMode::ByHand);
    work.fill(refused.lines);
    // Read back from the work table rather than taken from the case, because the rows get their
    // record numbers there and a fault names its line by that number.
    const std::vector<Doklad1> waiting = work.lines.rows();
    // Finds no fault in the case of the withdrawn centre, since centre 100 still exists at this
    // point. That is why the result is tested before its box is read.
    const auto fault = checkDocument(books, waiting, isOffBalance(books, refused.kind));
    test::expectTheFormsRefusal(books, fault, refused.refusal, refused.meanwhile);
    if (fault) {
        EXPECT_EQ(fault->box.line, refused.line < 0 ? 0 : waiting.at(refused.line).recno);
        EXPECT_EQ(fault->box.part, refused.part);
    }
    // Taken before the attempt and compared after it, since a number used up by a refused document
    // would leave a gap in the series.
    const qint64 number = nasl_idoklad(books, refused.kind);
    // By now the case's change from another station has been made, so the store has to find the
    // fault by itself and can't rely on the form's earlier check.
    EXPECT_EQ(refusalOf([&] { storeDraft(books, work, header(refused.kind)); }), refused.refusal);
    EXPECT_EQ(books.idoklady.all().count() + books.kniha.all().count(), 0);
    EXPECT_EQ(nasl_idoklad(books, refused.kind), number);
    // The user's entries must survive the refusal, so that they can be put right and stored again.
    EXPECT_EQ(work.lines.all().count(), std::ssize(refused.lines));
}

// Test names may hold letters, digits and underscores but no spaces, so the description goes
// through testNameOf() first.
INSTANTIATE_TEST_SUITE_P(Ledger, RefusedDocument, testing::ValuesIn(refusedCases),
                         [](const auto& info) { return test::testNameOf(info.param.what); });

// The form offered the document's VAT record to a VAT payer; another station has unticked it since.
TEST_F(DocumentTest, ADocumentsVatRecordIsRefusedOnceTheCompanyIsNoVatPayer)
{
    WorkTables work(books, EntryMode::ByHand);
    work.fill({{.ucet = 51800, .md = 121}, {.ucet = 32500, .dal = 121}});
    // A record for the whole document, not for one line. Its 100 and 21 add up to the 121 on each
    // side of the document.
    work.vat->append({.casdd2 = 100, .dandd2 = 21, .hlavicka = true});
    test::Workstation other(*this);
    other.configure([](Dod& company) { company.ddph = false; });
    const QDate day(2012, 3, 5);
    const Idoklady header{.druh = "OD", .dat = day, .obdobi = obdobi(day), .zauct = 1, .odpoved = 2};
    EXPECT_EQ(refusalOf([&] { storeDraft(books, work, header); }),
              "Firma není plátcem DPH, daňový doklad nelze uložit.");
    // The counts can't be negative, so a sum of 0 proves that the header, the journal and the VAT
    // records are all empty.
    EXPECT_EQ(books.idoklady.all().count() + books.kniha.all().count() + books.dane_id.all().count(), 0);

    // With the VAT record gone, the same lines and header are accepted. This shows that the record
    // alone was refused and that the lines were still waiting.
    work.vat->zap();
    storeDraft(books, work, header);
    EXPECT_EQ(books.kniha.all().count(), 2);
}

// The record's dialog offered its kind; another station has removed the kind since.
TEST_F(DocumentTest, AVatRecordOfAKindRemovedMeanwhileIsRefused)
{
    WorkTables work(books, EntryMode::ByHand);
    work.fill({{.ucet = 51800, .md = 121}, {.ucet = 32500, .dal = 121}});
    work.vat->append({.drudd = "A4", .smedd = "N", .casdd2 = 100, .dandd2 = 21, .hlavicka = true});
    test::Workstation other(*this);
    // Keeps a copy of the row, which is needed to put the kind back later in the test.
    const Dandok kind = *other.books.dandok.find(Dandok::Drudd == "A4");
    other.books.dandok.remove(kind);
    const QDate day(2012, 3, 5);
    const Idoklady header{.druh = "OD", .dat = day, .obdobi = obdobi(day), .zauct = 1, .odpoved = 2};
    EXPECT_EQ(refusalOf([&] { storeDraft(books, work, header); }), "Chybně zadané daně");
    EXPECT_EQ(books.idoklady.all().count() + books.kniha.all().count() + books.dane_id.all().count(), 0);

    Dandok again = kind;
    // The copy still carries the record number of the removed row, which is cleared before it is
    // appended as a new one.
    again.recno = 0;
    other.books.dandok.append(again);
    // Nothing in the work tables was entered again, so the refusal has kept the waiting lines and
    // the VAT record.
    storeDraft(books, work, header);
    EXPECT_EQ(books.dane_id.all().count(), 1);
}

// A correction keeps the kind that a record has, even one removed since; a new kind removed meanwhile is refused.
TEST_F(DocumentTest, ACorrectionKeepsARecordsRemovedKindButTakesNoNewOneThatIsGone)
{
    WorkTables work(books, EntryMode::ByHand);
    work.fill({{.ucet = 51800, .md = 121}, {.ucet = 32500, .dal = 121}});
    work.vat->append({.drudd = "A4", .smedd = "N", .casdd2 = 100, .dandd2 = 21, .hlavicka = true});
    const QDate day(2012, 3, 5);
    const Idoklady stored =
        storeDraft(books, work, {.druh = "OD", .dat = day, .obdobi = obdobi(day), .zauct = 1, .odpoved = 2});
    test::Workstation other(*this);
    // Removes the kind that the stored record has and also the one that the correction will try to
    // change it to.
    other.books.dandok.where(Dandok::Drudd == "A4" || Dandok::Drudd == "A1").remove();

    const Draft read = draftOf(books, stored);
    Draft moved = read;
    moved.vat.front().drudd = "A1";
    EXPECT_EQ(refusalOf([&] { storeCorrection(books, stored, read, moved); }), "Chybně zadané daně");
    // The whole document is compared, so a correction that wrote its lines before it refused the
    // VAT record would fail here.
    EXPECT_EQ(draftOf(books, stored), read);

    Draft described = read;
    // Changes the text of the document's two lines and leaves the VAT record as it was read, so
    // its removed kind A4 is no new choice.
    described.lines.front().pozn = described.lines.back().pozn = "Nájem";
    storeCorrection(books, stored, read, described);
    EXPECT_EQ(books.dane_id.row().drudd, "A4");
    EXPECT_EQ(books.kniha.all().rows().front().pozn, "Nájem");
}

// Another installation gives the record of the whole document an ID of its own; it keeps its removed kind all the same.
TEST_F(DocumentTest, ACorrectionKeepsTheRemovedKindOfAWholeDocumentRecordWithAnId)
{
    WorkTables work(books, EntryMode::ByHand);
    work.fill({{.ucet = 51800, .md = 121}, {.ucet = 32500, .dal = 121}});
    work.vat->append({.drudd = "A4", .smedd = "N", .casdd2 = 100, .dandd2 = 21, .hlavicka = true});
    const QDate day(2012, 3, 5);
    const Idoklady stored =
        storeDraft(books, work, {.druh = "OD", .dat = day, .obdobi = obdobi(day), .zauct = 1, .odpoved = 2});
    books.dane_id.edit(books.dane_id.row(), [](DaneId& record) { record.id = "X0000001"; });
    test::Workstation other(*this);
    other.books.dandok.where(Dandok::Drudd == "A4").remove();

    // Read after the record got its ID, so that the draft agrees with the books and the correction
    // isn't taken for one made over another's change.
    const Draft read = draftOf(books, stored);
    Draft described = read;
    described.lines.front().pozn = described.lines.back().pozn = "Nájem";
    EXPECT_EQ(refusalOf([&] { storeCorrection(books, stored, read, described); }), "(not refused)");
    EXPECT_EQ(books.dane_id.row().drudd, "A4");
    EXPECT_EQ(books.kniha.all().rows().front().pozn, "Nájem");
}

/// The dialog that stores a document refuses these in its header.
TEST_F(DocumentTest, StoringRefusesAHeaderOutsideTheYearOrThatNobodyAnswersFor)
{
    WorkTables work(books, EntryMode::ByHand);
    work.fill({{.ucet = 51800, .md = 5}, {.ucet = 32500, .dal = 5}});
    const QDate day(2012, 3, 5);
    const Idoklady header{.druh = "OD", .dat = day, .obdobi = obdobi(day), .zauct = 1, .odpoved = 2};
    // Two copies of a header that would pass, each with one field made wrong, so that each refusal
    // has a single cause.
    Idoklady nextYear = header, unsigned_ = header;
    nextYear.obdobi = Period(201301);
    unsigned_.odpoved = 0;
    EXPECT_EQ(refusalOf([&] { storeDraft(books, work, nextYear); }), "Zadejte období od 2012/01 do 2012/12.");
    EXPECT_EQ(refusalOf([&] { storeDraft(books, work, unsigned_); }), "Zadejte odpovědné osoby !");
    EXPECT_EQ(books.idoklady.all().count(), 0);
    // Here the other of the two persons is missing: odpoved is given and zauct is not. The opening
    // balance needs both, as an ordinary document does.
    EXPECT_EQ(refusalOf([&] { storeOpeningBalance(books, work, {.dat = day, .odpoved = 1}); }),
              "Zadejte odpovědné osoby !");
    EXPECT_EQ(books.idoklady.all().count() + books.kniha.all().count(), 0);

    // Nothing to store: no header, and no number or opening balance taken up by it.
    work.fill({{.ucet = 51800}, {.ucet = 32500}});
    // Both lines name an account but carry no amount. They balance at 0 = 0, so the balance check
    // alone would let them through.
    EXPECT_EQ(refusalOf([&] { storeDraft(books, work, header); }), noItems);
    EXPECT_EQ(refusalOf([&] { storeOpeningBalance(books, work, header); }), noItems);
    EXPECT_EQ(books.idoklady.all().count(), 0);
}

TEST_F(DocumentTest, ACorrectionIsRefusedAsTheFormRefusesIt)
{
    const Idoklady stored = addDocument("A", 3, 5);
    const Draft read = draftOf(books, stored);
    Draft draft = read;
    // The credit becomes 4 against a debit of 5, the same fault that the entry of a new document
    // is refused for.
    draft.lines.back().dal = 4;
    EXPECT_EQ(refusalOf([&] { storeCorrection(books, stored, read, draft); }), unbalancedDocument);
    // The stored credit is still 5, so the faulty line was not written before the sides were
    // compared.
    EXPECT_EQ(books.kniha.all().sum(Kniha::Dal), 5);
}

// Two stations that correct one document, or a pairing or VAT record made while the correction is open: the later
// store would write over the other's work.
TEST_F(DocumentTest, ACorrectionOfADocumentChangedMeanwhileIsRefused)
{
    struct Case {
        const char* what;
        std::function<void(Books&, const Idoklady&)> change;
    };
    const Case cases[] = {{"corrected",
                           [](Books& other, const Idoklady& header) {
                               // The second station makes a complete correction of its own, from 5
                               // to 7 on both sides, and stores it first.
                               const Draft read = draftOf(other, header);
                               Draft draft = read;
                               draft.lines.front().md = draft.lines.back().dal = 7;
                               storeCorrection(other, header, read, draft);
                           }},
                          {"paired",
                           [](Books& other, const Idoklady& header) {
                               // Pairing changes no amount, account or text. The store therefore
                               // has to compare the pairing fields too, or it would miss this
                               // change.
                               other.kniha.where(Kniha::Did == header.id && Kniha::Ucet == 32500).edit([](Kniha& line) {
                                   line.sparzn = "A";
                                   line.sparid = true;
                               });
                           }},
                          {"VAT record", [](Books& other, const Idoklady& header) {
                               // The lines stay as they were and one VAT record is added to the
                               // document, so comparing the journal alone would not reveal it.
                               other.dane_id.append({.id_idokl = header.id, .hlavicka = true, .casdd2 = 5});
                           }}};
    test::Workstation second(*this);
    for (const Case& c : cases) {
        // Each case works on a new document, so the change made in one case can't be the cause of
        // the refusal in the next.
        const Idoklady stored = addDocument(c.what, 3, 5);
        const Draft read = draftOf(books, stored);
        c.change(second.books, stored);
        // Holds the document with the other station's work in it, which is the state that the
        // refused store must leave.
        const Draft meanwhile = draftOf(books, stored);
        Draft draft = read;
        // The sides agree at 9, so the correction is valid in itself and the change made meanwhile
        // is the one reason left to refuse it.
        draft.lines.front().md = draft.lines.back().dal = 9;
        EXPECT_EQ(refusalOf([&] { storeCorrection(books, stored, read, draft); }), changedMeanwhile) << c.what;
        EXPECT_EQ(draftOf(books, stored), meanwhile) << c.what;
    }
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

} // namespace
} // namespace obrix::ledger
