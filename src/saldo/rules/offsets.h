#pragma once

#include "posting/rules/allocation.h"
#include "posting/rules/posting_locks.h"
#include "saldo/rules/offsets.table.h"

namespace obrix::saldo {

/// The texts of the invoice list of an offset: a line of 17 values, each closed by a tab, for each invoice, and a
/// carriage return after each line.
QString encodeOffsetLines(const std::vector<OffsetLine>& lines);
/// The lines back, ticked, with the marks that their invoices have now; an invoice without an ID is found by period,
/// side, type and number.
std::vector<OffsetLine> decodeOffsetLines(Books& books, const QString& text);

/// The open invoices of the two partners, supplier ones first, by due date, none ticked and each set off whole.
std::vector<OffsetLine> offsetCandidates(Books& books, qint64 first, qint64 second,
                                         std::optional<std::pair<QDate, QDate>> due = {});

/// What the ticked customer invoices set off less what the ticked supplier ones do.
Decimal offsetDifference(const std::vector<OffsetLine>& lines);
/// Lowers the amount of a line, or unticks it, so that the difference comes closer to 0.
void balanceLine(OffsetLine& line, const Decimal& difference);
/// The number of another offset that the line's invoice is in; 0 when none.
qint64 otherOffset(const OffsetLine& line, qint64 number);

/// An offset as it is composed.
struct ComposedOffset {
    /// 0 for a new one, which takes its number when it is stored.
    qint64 number = 0;
    RecordNumber recno = 0;
    QDate date, asOf;
    int kind = 0;
    qint64 first = 0, second = 0;
    QString title, above, below;
};

/// Stores the offset with its ticked lines and marks their invoices, all or nothing. Every invoice is locked first;
/// one that another offset has taken meanwhile is refused, and so is one that another station has paid since it was
/// listed, so that less is open than the line sets off, and a stored offset that another station has agreed, posted
/// or deleted meanwhile. Gives the stored row.
Zapocty storeOffset(Books& books, const ComposedOffset& offset, const std::vector<OffsetLine>& lines,
                    const posting::PostingLocks& locks);
/// Deletes an offset: its invoices lose their marks, and the row stays as deleted. Refused once it is posted or
/// deleted.
void deleteOffset(Books& books, const Zapocty& offset, const posting::PostingLocks& locks);
/// Records that the partner agreed. Refused once the offset is posted or deleted.
void agreeOffset(Books& books, const Zapocty& offset);

/// How an offset is posted: the date that its invoices keep as that of their payment, and the counter account of all
/// lines with their pairing mark.
struct OffsetPosting {
    QDate date;
    posting::Allocation counter;
    QString mark;
};

/// Refuses a counter account that cannot be posted to, or a centre or job that it lacks.
void checkOffsetCounter(Books& books, const posting::Allocation& counter);

/// Posts a stored offset: for each of its invoices two lines between the invoice's account and the counter account, a
/// row of the pairing log and the lowered remainder; then the offset is posted. All or nothing, and refused when
/// another station has posted or deleted the offset, or an invoice of it is gone, and as checkOffsetCounter() refuses,
/// with the chart and the lists as they stand inside its transaction.
void postOffset(Books& books, const Zapocty& offset, const OffsetPosting& how, const posting::PostingLocks& locks);

/// The name of an offset's partner as the register keeps it.
QString partnerName(Books& books, qint64 partner);

} // namespace obrix::saldo
