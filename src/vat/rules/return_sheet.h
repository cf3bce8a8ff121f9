#pragma once

#include <QStringList>
#include <array>
#include <vector>

namespace obrix::vat {

/// One version of the tax authority's form: its lines, where documents go, and what is summed.
struct ReturnSheet {
    /// A value of the return. Its name is "R", the line and a column: Z base, D tax or full deduction, K reduced
    /// deduction. An empty name leaves the column free.
    struct Cell {
        QString name;
        /// Only where the section's column head does not say it.
        QString caption;

        bool isCoefficient() const { return name.startsWith("koef"); }
    };
    struct Line {
        int number = 0;
        /// What sets it apart from the other line of its item, such as the rate.
        QString note;
        std::vector<Cell> cells;
    };
    /// A text with its one or two lines.
    struct Item {
        QString text;
        std::vector<Line> lines;

        /// The part of the text that stands beside a line.
        QString textBeside(const Line& line) const;
    };
    struct Section {
        /// The tab of the screen form on which it stands.
        QString page;
        QString heading;
        QStringList columns;
        std::vector<Item> items;
    };

    /// Where an amount may go, whatever line its kind names.
    struct Placement {
        std::vector<int> allowed;
        /// For any other line; 0 places it nowhere.
        int fallback = 0;
        std::vector<int> allowedWithoutTax;

        int lineFor(int named, bool hasTax) const;
    };
    /// At the zero, the reduced and the standard rate.
    using Placements = std::array<Placement, 3>;

    int number = 0;
    std::vector<Section> sections;
    Placements deduction, selfAssessed, sale;
    bool hasInsolvencyLines = false;
    /// 100 where the coefficients are percentages.
    int coefficientUnit = 1;
    int lastOutputLine = 0;
    /// Sums the deductions from line 40 on; the line of acquired assets follows it.
    int deductionTotalLine = 0;
    /// The lines from 60 up to it adjust the deduction. It is followed by the output tax, the deduction, the tax due,
    /// the excess deduction and the difference of a supplementary return.
    int refundLine = 0;

    /// Whether the value follows from others.
    bool isComputed(const QString& name) const;
};

/// "R01Z"
QString valueName(int line, const char* column);

/// The forms of 2011-2012 and of 2010.
const ReturnSheet& sheet17();
const ReturnSheet& sheet16();

} // namespace obrix::vat
