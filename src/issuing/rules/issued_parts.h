#pragma once

#include "issuing/rules/issued_document.h"

// Pieces that the penalty, tax-correction, advance and foreign-language documents share: their copy's partner part,
// their pending row's head, and lines of fixed columns.

namespace obrix::issuing {

/// The rows a page holds below the header and footer texts.
inline constexpr int usualBodyLines = 23;

/// The lines a text takes; an empty one takes none.
qsizetype linesOf(const QString& text);

/// The partner's names, addresses and numbers. The due days and the country stay the document's own: these documents
/// fall due by the issuing settings, whatever the partner's own terms.
void takeCustomer(IssuedDocument& document, const Afm& partner);

/// The invoice type, tax-document kind and centre under which a document enters the invoice ledger.
struct DocumentSettings {
    QString drufa, dddfa;
    int str = 0;
};

inline const QString sendingMissing = QStringLiteral("Zadejte datum odeslání.");

/// Refuses a document without its sending date, by which its pending invoice is dated and falls due.
void checkSending(const IssuedDocument& document);

/// The copy's number, dates, partner, currency, texts and references, from the document.
Opisy partnerCopy(const IssuedDocument& document);

/// Refuses a centre of the settings, of a user's type or of a foreign-language form that the list lacks, as another
/// station may have deleted it since; one that the row had `before` stays. A firm that keeps no centres posts none, so
/// any number passes.
void refuseGoneCentre(Books& books, int centre, int before = 0);
/// The pending row's type, centre and their names, which a correction keeps.
void pendingKind(Books& books, const DocumentSettings& kind, Fakturyr& row);
/// The pending row's number, dates, partner text and account, unposted and unsettled.
void pendingHead(const IssuedDocument& document, Fakturyr& row);
/// The tax-document kind of a pending row and its name.
void taxKindOf(Books& books, const QString& kind, Fakturyr& row);

/// The tax part of a VAT payer's pending row: the split, the kind's name and the mark that tax data are in.
void taxOf(Books& books, const VatSplit& split, Fakturyr& row);

/// An advance's pending row: the total to pay in the open period, untaxed for a VAT payer, marked as an advance
/// invoice when its type says so.
void advancePending(Books& books, const IssuedDocument& document, bool marks, Fakturyr& row);

/// A line of fixed columns for a copy. A value too wide for its column is refused, never cut.
class FixedLine {
public:
    explicit FixedLine(qsizetype row) : row_(row) {}

    void text(const QString& value, int width);
    void number(qint64 value, int width);
    void amount(const Decimal& value, int width, int decimals);
    /// DD.MM.YYYY, an empty date as blanks around the two points.
    void date(QDate value);
    void blank() { out_ += u' '; }
    const QString& text() const { return out_; }

private:
    [[noreturn]] void refuse() const;

    qsizetype row_;
    QString out_;
};

/// The name of a code or 20 blanks.
QString nameOr20(const std::optional<QString>& name);

} // namespace obrix::issuing

namespace obrix::issuing {

/// The purpose text of an advance's pending row, and that of a tax correction's.
QString advancePurpose(qint64 number);
QString taxCorrectionPurpose(qint64 number);

/// What tells a pending row from those of the other kinds of document, whose numbers come from other counters: the
/// purpose text of an advance or a tax correction, else the currency mark.
enum class PendingMark { Crowns, Currency, Advance, TaxCorrection };
PendingMark pendingMarkOf(const Fakturyr& row);

/// The one pending row that a stored copy had: of its number, partner and sending date as the copy held them before,
/// and of the mark its kind gives. Where another copy of the same number, partner and date would leave a row of the
/// same mark, or several rows carry it, the row must be of the invoice type that the copy's kind gives, and the other
/// copies of other types. None when there is not exactly one, as after the invoice ledger has stored it.
std::optional<Fakturyr> ownPendingRow(Books& books, const Opisy& before);

/// The copy read again for its correction; refused when another station has meanwhile deleted it.
Opisy copyToCorrect(Books& books, const Opisy& corrected);

} // namespace obrix::issuing

namespace obrix::issuing {

/// What the layouts of the documents read of their head: number, dates, partner, texts and references.
std::map<QString, Value> headValues(Books& books, const IssuedDocument& document);
/// The supplier's seat, VAT number and commercial-register entry, which a document names beside the company's name:
/// `duli`, `dpsc`, `dobe`, `ddic`, `dor1` and `dor2`.
std::map<QString, Value> supplierSeat(const Dod& company);
/// The customer's names, address and numbers as the document holds them: `llna1` to `lldic`.
std::map<QString, Value> customerValues(const IssuedDocument& document);
/// The footer lines that the issuing settings keep for the user's own invoice layouts: `dpata11` to `dpata13` for
/// Czech invoices and `dpata11c` to `dpata13c` for those in another language.
std::map<QString, Value> userLayoutFooters(const Dodf& settings);

} // namespace obrix::issuing
