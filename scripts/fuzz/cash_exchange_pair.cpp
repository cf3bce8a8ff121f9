// A pair of a desk's month from another installation: any bytes of its two tables are documents of one desk and
// period whose journal lines balance, each posted one with its lines, or a refusal. What was read can be written and
// read again to the same rows.
#include "harness.h"

#include "cash/rules/exchange_files.h"
#include "framework/formats/code_page.h"
#include "framework/formats/dbf.h"

using namespace obrix;

namespace {

/// The same rows, their texts as code page 1250 holds them.
bool sameIn1250(const Dataset& read, const Dataset& written)
{
    if (read.size() != written.size())
        return false;
    for (int row = 0; row < read.size(); ++row)
        for (int field = 0; field < std::ssize(read.fields()); ++field) {
            const Value a = read.at(row, field);
            const Value b = written.at(row, field);
            if (read.fields()[field].type == FieldType::Text
                    ? a.toString() != formats::decode(formats::encode(b.toString()))
                    : a != b)
                return false;
        }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<QByteArray> files = fuzz::pieces(data, size, 2);
    const QString folder = fuzz::freshFolder();
    const QString documents = fuzz::writeFile(folder, "PO_P1_1203.DBF", files.front());
    const QString lines = fuzz::writeFile(folder, "PD_P1_1203.DBF", files.back());
    std::optional<cash::CashPair> pair;
    try {
        pair.emplace(cash::readCashPair(documents, lines));
    } catch (const Refusal& error) {
        fuzz::refused(error);
        return 0;
    }
    fuzz::require(!pair->documents.empty());
    for (const Pokladna& document : pair->documents) {
        fuzz::require(document.oznpo == pair->desk() && document.obdpo == pair->period());
        fuzz::require(document.caspop.isZero() || document.caspov.isZero());
        Decimal difference;
        for (const Hlaknif& line : pair->linesOf(document))
            difference += line.md - line.dal;
        fuzz::require(difference.isZero());
        // What the sender posted whole comes with its lines.
        fuzz::require(!document.zbypo.isZero() || document.hlav || document.caspop == document.caspov ||
                      !pair->linesOf(document).empty());
    }
    const QString writtenDocuments = folder + "/PO_ZPET.DBF";
    const QString writtenLines = folder + "/PD_ZPET.DBF";
    formats::writeDbf(writtenDocuments, Dataset::of(pair->documents));
    formats::writeDbf(writtenLines, Dataset::of(pair->lines));
    const cash::CashPair again = cash::readCashPair(writtenDocuments, writtenLines);
    if (!pair->older) {
        fuzz::require(again.documents == pair->documents && again.lines == pair->lines);
        return 0;
    }
    // A pair of the older layout is read in code page 852 and written in 1250, which lacks some of its characters.
    fuzz::require(again.lines == pair->lines && sameIn1250(Dataset::of(again.documents), Dataset::of(pair->documents)));
    return 0;
}
