// The data of the Vendix till program: any bytes of its closings, tills, goods sold, price list and groups are
// closings in the order of their dates whose goods all find a revenue account, or a refusal.
#include "harness.h"

#include "cash/rules/till_import.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<QByteArray> files = fuzz::pieces(data, size, 5);
    const QString folder = fuzz::freshFolder();
    const char* names[] = {"DATA_KAS.DBF", "KASY.DBF", "DATA_ZB.DBF", "CENIK.DBF", "SKUPINY.DBF"};
    for (std::size_t at = 0; at < std::size(names); ++at)
        fuzz::writeFile(folder, names[at], at < files.size() ? files[at] : QByteArray());
    std::optional<cash::TillData> read;
    try {
        read.emplace(cash::readTillData(folder, cash::TillData::Reading::Import));
    } catch (const Refusal& error) {
        fuzz::refused(error);
        return 0;
    }
    const cash::TillSettings settings;
    const Dod company{.dsd1 = 14, .dsd2 = 20};
    for (std::size_t at = 0; at < read->closings.size(); ++at) {
        const cash::TillClosing& closing = read->closings[at];
        if (at > 0)
            fuzz::require(read->closings[at - 1].date <= closing.date);
        if (closing.exported)
            continue;
        fuzz::require(closing.date.isValid() && Pokladna::Tip.field().fits(Value(cash::sourceOf(closing))));
        // Every sale lands on an account, and none is lost or doubled; a closing with an amount that no posting
        // holds is refused.
        Decimal sold, posted;
        bool postable = true;
        if (const auto sales = read->sales.find(closing.key); sales != read->sales.end())
            for (const auto& sale : sales->second) {
                sold += sale.amount;
                postable = postable && sale.fault.isEmpty();
            }
        std::map<std::pair<int, int>, Decimal> revenues;
        try {
            revenues = cash::revenuesOf(*read, closing, settings, company);
        } catch (const Refusal& error) {
            fuzz::require(!postable);
            fuzz::refused(error);
            continue;
        }
        fuzz::require(postable);
        for (const auto& [where, amount] : revenues) {
            fuzz::require(where.first != 0 && amount.round(2) == amount);
            posted += amount;
        }
        fuzz::require(sold == posted);
    }
    return 0;
}
