#pragma once

#include "framework/data/books.h"

// An internal document that is not stored yet.
namespace obrix::ledger {

/// `qqdoklad`: where the lines come from.
enum class EntryMode { ByHand = 1, Imported, Opening };

/// The lines of a document under preparation, and its VAT records. The record without an ID is that of the whole
/// document; any other counts only while a line names it.
struct Draft {
    std::vector<Doklad1> lines;
    std::vector<Doklad1D> vat;

    bool operator==(const Draft&) const = default;
};

bool hasAmount(const Doklad1& line);
bool isForWholeDocument(const Doklad1D& record);

/// The tables in which an unfinished document waits for the next user. One station at a time has them.
class WorkTables {
public:
    /// Refuses while another station enters a document of that mode or, for the opening balance, uses any document.
    WorkTables(Books& books, EntryMode mode);

    Draft read() const;
    /// Leaves just these lines, or one empty line. The VAT records stay.
    void fill(const std::vector<Doklad1>& with = {});

    const EntryMode mode;
    Table<Doklad1> lines;
    /// The opening balance has none.
    std::optional<Table<Doklad1D>> vat;

private:
    std::vector<Lock> held_;
};

/// Makes the work tables ready for the form, and gives a company without kinds of document its first.
void prepareEntry(Books& books, WorkTables& work);

/// The kind last used in that mode; blank for the opening balance.
QString lastKind(Books& books, EntryMode mode);
void rememberKind(Books& books, EntryMode mode, const QString& kind);

/// The lines of a stored document as the start of a new one: not paired, and without VAT records.
std::vector<Doklad1> templateOf(Books& books, const Idoklady& header);

/// Stores the waiting document under the kind, period, text, dates and persons of `header`, with its VAT records, and
/// empties the work tables. All of it is one transaction, which refuses what the entry form refuses (draft_check.h).
Idoklady storeDraft(Books& books, WorkTables& work, Idoklady header);

/// Adds the waiting lines to the opening balance, with the date and persons of `signature`, and empties the work table.
/// Refuses what the entry form refuses.
Idoklady storeOpeningBalance(Books& books, WorkTables& work, const Idoklady& signature);

/// A stored document, to be corrected.
Draft draftOf(Books& books, const Idoklady& header);

/// What a correction says when the document is no longer as it was read for it: another station has corrected it, or
/// changed its lines in some other way, meanwhile.
inline constexpr const char* changedMeanwhile =
    "Doklad mezitím změnil jiný uživatel. Oprava nebyla uložena, zadejte ji znovu.";

/// Writes a correction over the document's lines and VAT records, which keep their places. `read` is the document as
/// draftOf() gave it when the correction began; one that differs from it now is refused, and so is what the entry form
/// refuses.
void storeCorrection(Books& books, const Idoklady& header, const Draft& read, const Draft& draft);

} // namespace obrix::ledger
