/*
 * Maps the letter of a journal area to its book, its selection of lines and its title, and builds
 * the document references shown for those lines.
 */
#include "ledger/rules/journal_area.h"

namespace obrix::ledger {

std::optional<posting::Book> bookOfArea(QChar area)
{
    for (const posting::Book book : posting::allBooks)
        if (posting::letterOf(book) == area)
            return book;
    return std::nullopt;
}

Where<Hlaknif> areaLines(QChar area)
{
    const auto book = bookOfArea(area);
    // A letter that belongs to no book is not refused; it gets a default condition, as
    // journalTitle() gives it the general title.
    return book ? posting::linesOf(*book) : Where<Hlaknif>();
}

QString journalTitle(QChar area)
{
    switch (area.unicode()) {
    case 'P':
        return "Účetní deník pokladny";
    case 'B':
        return "Účetní deník banky";
    case 'D':
        return "Účetní deník dodavatelských faktur";
    case 'O':
        return "Účetní deník odběratelských faktur";
    default:
        return "Účetní deník - finance a faktury";
    }
}

QString documentOf(const Hlaknif& line)
{
    // Lines of type "UC" are identified by `sdruh` and `sintcis`, the others by `ddruh` and
    // `dintcis` together with `dpor`.
    return line.dtyp == "UC" ? poznden(line.dtyp, line.sdruh, line.sintcis)
                             : poznden(line.dtyp, line.ddruh, line.dintcis, line.dpor);
}

QString referenceOf(const Hlaknif& line)
{
    return documentOf(line) + " /" + line.pozn;
}

} // namespace obrix::ledger
