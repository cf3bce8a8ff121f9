#pragma once

#include "books/rules/pairing.h"

// The movements form: the lines of one account in a range of periods, with what their documents tell.
namespace obrix::books {

struct MovementChoice : MovementConditions {
    /// The synthetic account, in the earliest open period of the books.
    explicit MovementChoice(Books& books);
};

/// The movements: the journal's lines and the general ledger's, by period, the journal's first, then by record. Each
/// takes the date, partner, text and symbols of its document; lines of closed jobs are left out when asked.
std::vector<PairingLine> movementLines(Books& books, const MovementConditions& choice);

/// The date, partner, texts and symbols of the line's document, where it is found.
void completeFromDocument(Books& books, PairingLine& line);

/// "Období=2012/01-2012/03 & středisko=101 & zakázka=A*".
QString movementConditionsText(const Station& station, const MovementConditions& choice);

/// The debit and credit sums of the account's lines in the fiscal year before the first period, of any job's state.
std::pair<Decimal, Decimal> earlierSums(Books& books, const MovementConditions& choice);

/// `pom_sum`: the sums of each period.
std::vector<PeriodSum> sumsByPeriod(const std::vector<PairingLine>& lines);

/// "311 - Odběratelé", or the analytic account with its name; empty for an account that is not in the chart.
QString accountCaption(Books& books, const MovementConditions& choice);

/// The lines of an internal document in its period, for its copy; no value when its header is gone.
std::optional<std::vector<Kniha>> documentLines(Books& books, const PairingLine& line);

} // namespace obrix::books
