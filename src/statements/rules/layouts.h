#pragma once

#include "framework/data/books.h"
#include "masterdata/rules/company_layouts.h"

#include <array>

namespace obrix::statements {

using masterdata::openCompanyLayout;
using masterdata::Statement;
using masterdata::StatementLayout;

/// Where a row passes its value at one level of the sums.
struct SumLink {
    int Vykazy::*target;
    QString Vykazy::*sign;

    bool subtracts(const Vykazy& row) const { return row.*sign == "-"; }
};

constexpr std::array<SumLink, 7> sumLevels{{{&Vykazy::s1, &Vykazy::z1},
                                            {&Vykazy::s2, &Vykazy::z2},
                                            {&Vykazy::s3, &Vykazy::z3},
                                            {&Vykazy::s4, &Vykazy::z4},
                                            {&Vykazy::s5, &Vykazy::z5},
                                            {&Vykazy::s6, &Vykazy::z6},
                                            {&Vykazy::s7, &Vykazy::z7}}};

/// The rows of a layout by their numbers.
using Layout = std::map<int, Vykazy>;

/// A statutory layout or one of the company's, without any row numbered 0.
Layout readLayout(Books& books, Statement statement, StatementLayout layout);

/// The field that holds the title of the company's layout A or B.
QString Dodn::*titleField(Statement statement, StatementLayout layout);

/// `napis`: the subtitle of a printed statement.
QString subtitleOf(Books& books, Statement statement, StatementLayout layout);

} // namespace obrix::statements
