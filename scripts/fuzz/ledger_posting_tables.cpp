// A table of another program read by each reader of the automatic input: its lines fit the work table and the rows
// to be marked are rows of the table, or the reader refuses. A table that keeps no marks brings nothing once taken.
#include "harness.h"

#include "framework/formats/dbf.h"
#include "ledger/rules/posting_import.h"

using namespace obrix;

namespace {

void check(const ledger::Reading& reading, qint64 records)
{
    fuzz::require(static_cast<qint64>(reading.marks.size()) <= records);
    for (std::size_t at = 0; at < reading.marks.size(); ++at)
        fuzz::require(reading.marks[at] >= 1 && reading.marks[at] <= records &&
                      (at == 0 || reading.marks[at - 1] < reading.marks[at]));
    for (const Doklad1& line : reading.lines)
        fuzz::require(Doklad1::Md.field().fits(line.md) && Doklad1::Dal.field().fits(line.dal) &&
                      Doklad1::Ucet.field().fits(line.ucet) && Doklad1::Str.field().fits(line.str));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::startQt();
    const QString folder = fuzz::freshFolder();
    const QString path = fuzz::writeFile(folder, "ZDROJ.DBF", fuzz::bytesOf(data, size));
    qint64 records = 0;
    try {
        records = formats::DbfFile(path).size();
    } catch (const FileError&) {
    }
    const std::vector<std::function<ledger::Reading()>> readers = {
        [&] { return ledger::impucto({path}, Period(201203), false); },
        [&] { return ledger::impucto({path, true}, {}, true); },
        [&] { return ledger::i_kvw1({path}, Period(201203)); },
        [&] { return ledger::readPayroll({path}); },
        [&] { return ledger::readSales({path}, 10, 20); },
        [&] { return ledger::readWarehouse({path}, Period(201203)); },
        // What an outside program left in its table; one that is no table is as good as a program that failed.
        [&] {
            try {
                return ledger::Reading{.lines = ledger::readProgramTable(path)};
            } catch (const Error& error) {
                throw Refusal(error.text());
            }
        },
    };
    for (const auto& read : readers) {
        try {
            check(read(), records);
        } catch (const Refusal& error) {
            fuzz::refused(error);
        }
    }
    // Read again once taken, a table that keeps no marks brings nothing.
    const std::vector<std::function<ledger::Reading(const std::set<QString>&)>> unmarked = {
        [&](const std::set<QString>& taken) { return ledger::readPayroll({path}, taken); },
        [&](const std::set<QString>& taken) { return ledger::readSales({path}, 10, 20, taken); },
        [&](const std::set<QString>& taken) { return ledger::impucto({path, true}, {}, true, taken); },
        [&](const std::set<QString>& taken) { return ledger::readWarehouse({path, true}, {}, taken); },
    };
    for (const auto& read : unmarked) {
        try {
            const ledger::Reading first = read({});
            if (first.rows.isEmpty())
                continue;
            const ledger::Reading again = read({first.rows});
            fuzz::require(again.lines.empty() && again.rows == first.rows && again.takenRows == first.rows);
        } catch (const Refusal& error) {
            fuzz::refused(error);
        }
    }
    return 0;
}
