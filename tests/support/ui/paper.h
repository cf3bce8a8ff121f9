#pragma once

#include "framework/ui/print/printers.h"

namespace obrix::test {

/// The printers of a test, "A" and "B", and what came out of them. With OBRIX_SHOTS=<folder> every report is saved
/// there as a PDF.
class Paper : public ui::Printers {
public:
    struct Printout {
        QString printer;
        /// The numbers of a report's pages, in the order of printing.
        std::vector<int> pages;
        /// A line for each printed row with " | " between its cells; of a text slip, its text read as Kamenický.
        QString text;
        /// What a text slip was sent as.
        QByteArray raw;
    };

    /// The first is the default printer.
    QStringList installed{"A", "B"};
    std::vector<Printout> printouts;
    /// The layouts of every report printed, in order; take() leaves them.
    QStringList layouts;
    /// The text of the first page printed of every report, in order; take() leaves them.
    QStringList firstPages;

    /// When set, every report is also saved into this folder as a PDF named by its number, "1.pdf" first.
    QString pdfFolder;

    /// The text of all printouts since the last call.
    QString take();

    QStringList names() const override { return installed; }
    QString defaultName() const override { return installed.value(0); }
    void print(const QString& printer, const Job& job) override;
    void printRaw(const QString& printer, const QByteArray& bytes) override;

private:
    int reports_ = 0;
};

} // namespace obrix::test
