/*
 * Gives access to the printers of the operating system through an interface that the station
 * holds. Lookups by name are built on the virtual name list and default, so they work alike for
 * any implementation. The system's own one is created on first use, unless the station already has
 * another.
 */
#include "framework/ui/print/printers.h"

#include "framework/data/station.h"
#include "framework/platform/raw_print.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace obrix::ui {
namespace {

class SystemPrinters : public Printers {
public:
    QStringList names() const override { return QPrinterInfo::availablePrinterNames(); }

    QString defaultName() const override
    {
        const QString chosen = QPrinterInfo::defaultPrinterName();
        // value(0) gives an empty name when there are no printers, which findOrDefault() turns
        // into a refusal.
        return chosen.isEmpty() ? names().value(0) : chosen;
    }

    void print(const QString& printer, const Job& job) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
        // Checked before the device is made, as the printer may have gone since its name was
        // listed.
        if (info.isNull())
            throw Refusal("Tiskárna " + printer + " není dostupná.", Refusal::Style::Stop);
        QPrinter device(info, QPrinter::HighResolution);
        device.setDocName(job.report.title());
        report::print(job.report, device, job.pages, job.copies, job.progress);
    }

    void printRaw(const QString& printer, const QByteArray& bytes) override
    {
        try {
            platform::printRaw(printer, bytes);
        } catch (const Error& error) {
            throw Refusal(error.text(), Refusal::Style::Stop);
        }
    }
};

} // namespace

QString Printers::find(const QString& name) const
{
    // Returns the installed spelling, not the one asked for, so that the result can be compared
    // exactly with names(). An empty result means no match.
    for (const QString& installed : names())
        if (installed.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return installed;
    return {};
}

QString Printers::findOrDefault(const QString& name) const
{
    QString printer = find(name);
    if (printer.isEmpty())
        printer = defaultName();
    if (printer.isEmpty())
        throw Refusal("Není nainstalována žádná tiskárna", Refusal::Style::Passing);
    return printer;
}

Printers& printersOf(Station& station)
{
    // A Printers object set beforehand is kept. The station owns it, so the reference holds only
    // while the station keeps that object.
    if (!station.printers)
        station.printers = std::make_shared<SystemPrinters>();
    return *station.printers;
}

} // namespace obrix::ui
