#pragma once

#include "framework/report/block_flow.h"

namespace obrix::report {

/// The columns of a list, fitted to its rows and to the room: sets the heads, the rows and the lines of the groups.
class ListColumns {
public:
    /// The setting's cursor covers the rows of the list. `groupStarts` has for each of them the outermost level whose
    /// group starts there, or the count of levels when none does.
    ListColumns(const List& list, const Setting& setting, std::vector<int> groupStarts);

    /// The position after the group of that level which starts at `from`.
    int groupEnd(int from, int level) const;

    /// Null when there is nothing to show.
    std::shared_ptr<const Strip> heads() const;
    double rowHeight(const Scope& scope) const;
    Strip row(const Scope& scope, bool firstOnPage) const;
    /// The frame of `look` goes round the whole line.
    Strip groupLine(const GroupLine& line, const Scope& scope, int level, const Style& look) const;

private:
    struct Fitted {
        double left = 0;
        double width = 0;
        Align align = Align::Left;
        /// Some row may need more than one line here.
        bool grows = false;
        /// For each row.
        std::vector<Decimal> balances;
    };
    struct Survey;

    int groupStart(int at) const { return groupStarts_[at - first_]; }
    void computeBalances(const Setting& setting);
    Survey survey(int column, const Setting& setting) const;
    void surveyGroupLines(Survey& found, int column, Scope scope, Style style) const;
    void fit(const Setting& setting);

    Value valueOf(int column, const Scope& scope) const;
    bool isRepeated(int column, const Scope& scope) const;
    Style styleOf(int column, const Style& around, const Scope& scope) const;
    Box cell(int column, const Shown& content, const Style& style) const;
    std::optional<Shown> lineCell(const GroupLine& line, int column, const Scope& scope, int level,
                                  const Format& format) const;
    Box frameBox(const Style& style, double height) const;

    const List& list_;
    std::vector<int> groupStarts_;
    int first_;
    double left_;
    double width_;
    Style style_;
    double scale_ = 1;
    std::vector<Fitted> columns_;
    /// Of a row in which nothing wraps; 0 when rows differ in style.
    double plainHeight_ = 0;
};

} // namespace obrix::report
