// A user's layout, printed over a few rows. It may extend the built-in layouts.
#include "harness.h"

#include "framework/report/report.h"

#include <QApplication>

using namespace obrix;

namespace {

Dataset lines()
{
    std::vector<std::vector<Value>> rows;
    for (int line = 1; line <= 4; ++line)
        rows.push_back({line % 2, 22000 + line / 2, QString("Účet %1").arg(line / 2), QDate(2012, 3, line),
                        Decimal::fromScaled(10050 * line, 2), line % 2 ? Decimal(0) : Decimal(40)});
    return {{Field::of<int>("trida"), Field::of<int>("ucet"), Field::of<QString>("nazev"), Field::of<QDate>("datum"),
             Field::of<Decimal>("md"), Field::of<Decimal>("dal")},
            std::move(rows)};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* count, char*** arguments)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const QApplication application(*count, *arguments);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Dataset rows = lines();
    // Qt trims its caches of fonts from timers, which only an event loop runs.
    static int inputs = 0;
    if (++inputs % 256 == 0)
        QCoreApplication::processEvents();
    const QString folder = fuzz::freshFolder();
    fuzz::writeFile(folder, "vlastni.yaml", fuzz::bytesOf(data, size));
    const report::Document document{
        "vlastni", rows, {{"company", "Firma"}, {"pocet", 3}, {"ano", true}}, {{"jina", rows}}};
    try {
        const report::Report report(document, {{folder}});
        (void)report.text();
    } catch (const Refusal& error) {
        // A fault of the layout, named with its file and line.
        fuzz::refused(error);
    } catch (const Error& error) {
        // An overflow of a computation, as any data may cause.
        fuzz::refused(error);
    }
    return 0;
}
