#pragma once

#include "framework/report/output.h"

namespace obrix::inline data {
struct Station;
}

namespace obrix::ui {

/// The printers of a station. A print that fails throws Refusal.
class Printers {
public:
    struct Job {
        const report::Report& report;
        report::PageRange pages;
        int copies = 1;
        Progress progress;
    };

    virtual ~Printers() = default;

    virtual QStringList names() const = 0;
    /// Empty when there is no printer.
    virtual QString defaultName() const = 0;
    virtual void print(const QString& printer, const Job& job) = 0;
    /// Sends the bytes as they are, past the driver. An empty name means the default printer.
    virtual void printRaw(const QString& printer, const QByteArray& bytes) = 0;

    /// The installed printer of that name in any letter case; empty when there is none.
    QString find(const QString& name) const;
    /// As find(), with the default printer for an unknown name. Throws Refusal when no printer is installed.
    QString findOrDefault(const QString& name) const;
};

/// Those of the operating system, unless the station was given others.
Printers& printersOf(Station& station);

} // namespace obrix::ui
