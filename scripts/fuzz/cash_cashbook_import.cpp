// The cash book of the VUKw program, its rows and its posting kinds: any bytes of the two tables are rows whose values
// our cash documents can hold, or a refusal. Reading changes no byte of either file.
#include "harness.h"

#include "cash/rules/cashbook_import.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<QByteArray> files = fuzz::pieces(data, size, 2);
    const QString folder = fuzz::freshFolder();
    const QString rows = fuzz::writeFile(folder, "POKLADNA.DBF", files.front());
    const QString kinds = fuzz::writeFile(folder, "POKLD.DBF", files.back());
    std::optional<cash::ForeignCashBook> book;
    try {
        book.emplace(cash::readForeignCashBook(rows, kinds));
    } catch (const Refusal& error) {
        fuzz::refused(error);
    }
    QFile written(rows);
    fuzz::require(written.open(QIODevice::ReadOnly) && written.readAll() == files.front());
    if (!book)
        return 0;
    for (const cash::ForeignCashBook::Row& row : book->rows) {
        if (row.exported)
            continue;
        const Pokladna& document = row.document;
        fuzz::require(document.obdpo.isCalendarMonth());
        fuzz::require(document.caspop.isZero() || document.caspov.isZero());
        for (const Decimal& amount : {document.caspoz, document.caspop, document.caspov, document.danpo1,
                                      document.danpo2, document.caspo0, document.caspo1, document.caspo2})
            fuzz::require(Pokladna::Caspop.field().fits(Value(amount)) && amount.round(2) == amount);
        fuzz::require(Pokladna::Cvupo.field().fits(Value(document.cvupo)) &&
                      Pokladna::Strpo.field().fits(Value(row.counterCentre)));
        fuzz::require(Pokladna::Nazpo.field().fits(Value(document.nazpo)));
        fuzz::require(cash::sourceOf(document).startsWith("VUKw "));
    }
    for (const auto& [code, kind] : book->kinds)
        fuzz::require(Pokladna::Anupo.field().fits(Value(kind.account)));
    return 0;
}
