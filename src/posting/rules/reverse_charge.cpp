#include "posting/rules/reverse_charge.h"

namespace obrix::posting {

namespace {

constexpr auto invoiceMark = "F";

std::vector<PdpZaz> recordsOf(const Table<PdpZaz>& table, const QString& id)
{
    return table.where(PdpZaz::Did == id && PdpZaz::Druh == invoiceMark).rows();
}

} // namespace

bool isReverseCharge(Books& books, const QString& kind)
{
    const auto row = books.dandok.find(Dandok::Drudd == kind);
    return row && row->pdp_ano;
}

QString supplyText(const PdpCis& supply)
{
    return supply.nazev.trimmed() + " (" + supply.kod_pln.trimmed() + ")";
}

ReverseChargeLines reverseChargeLinesOf(const Table<PdpZaz>& table, const QString& id)
{
    ReverseChargeLines lines;
    for (const PdpZaz& record : recordsOf(table, id))
        lines.push_back({record.id_pln, record.zaklad, record.mnozst});
    return lines;
}

bool storeReverseChargeLines(Table<PdpZaz>& table, const QString& id, const ReverseChargeLines& lines)
{
    std::size_t written = 0;
    table.transaction([&] {
        const auto stored = recordsOf(table, id);
        for (const ReverseChargeLine& line : lines) {
            if (line.base.isZero() && line.quantity.isZero())
                continue;
            const bool reuses = written < stored.size();
            PdpZaz record = reuses ? stored[written] : PdpZaz{.druh = invoiceMark, .did = id};
            record.id_pln = line.id_pln;
            record.zaklad = line.base.toScaled(0);
            record.mnozst = line.quantity.toScaled(0);
            reuses ? table.update(stored[written], record) : table.append(record);
            ++written;
        }
        for (std::size_t spare = written; spare < stored.size(); ++spare)
            table.remove(stored[spare]);
    });
    return written > 0;
}

} // namespace obrix::posting
