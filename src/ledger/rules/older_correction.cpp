#include "ledger/rules/older_correction.h"

#include "framework/values/text.h"
#include "ledger/rules/document_store.h"
#include "ledger/rules/draft_check.h"

#include <QHash>

namespace obrix::ledger {

QString CorrectionCheck::text() const
{
    if (inOrder())
        return "Doklad je zcela vpořádku. ";
    const QString sides = sidesDiffer ? "Rozdíl ve stranách !" : "";
    return faulty == 0 ? sides : padLeft(faulty, 3) + " chybných vět. " + sides;
}

CorrectionCheck checkCorrection(Books& books, const Idoklady& header, std::vector<Doklad1>& lines)
{
    const bool offBalance = isOffBalance(books, header.druh);
    Decimal difference;
    QHash<QString, Decimal> byText;
    for (const Doklad1& line : lines) {
        difference += line.md - line.dal;
        byText[line.pozn] += line.md - line.dal;
    }
    CorrectionCheck check{.sidesDiffer = !difference.isZero() && !offBalance};
    for (Doklad1& line : lines) {
        // A line of a text that does not balance is marked, but it is the sides that are wrong, not the line.
        const bool wrong = faultOf(books, line, offBalance).has_value();
        line.chyba = wrong || (check.sidesDiffer && hasAmount(line) && !byText[line.pozn].isZero());
        check.faulty += wrong ? 1 : 0;
    }
    return check;
}

void storeOlderCorrection(Books& books, const Idoklady& header, const std::vector<Doklad1>& read,
                          std::vector<Doklad1> lines)
{
    books.transaction([&] {
        const Idoklady stored = reread(books, header);
        if (const CorrectionCheck check = checkCorrection(books, stored, lines); !check.inOrder())
            throw Refusal(check.text(), Refusal::Style::Stop);
        // The form changes the lines alone and keeps the VAT records as they are stored.
        Draft draft = draftOf(books, stored);
        const Draft before{read, draft.vat};
        draft.lines = std::move(lines);
        storeCorrection(books, stored, before, draft);
    });
}

} // namespace obrix::ledger
