#pragma once

#include "support/books/checker.h"
#include "support/books/company.h"
#include "support/books/documents.h"
#include "support/core/printers.h"

namespace obrix::posting {

/// The usual books at 2012/03, with a euro desk "E1" and a euro account "E2" besides.
struct UsualBooks : test::Company {
    UsualBooks()
    {
        test::useUsualSetting(books);
        books.pokl.append(
            {.drupo = "E1", .uctpo = 21110, .stapop = 39510, .stapov = 39520, .cizmpo = true, .menapo = "EUR"});
        books.uctyb.append(
            {.druuc = "E2", .uctuc = 22110, .staucm = 39530, .staucd = 39540, .cizmuc = true, .menauc = "EUR"});
    }
};

} // namespace obrix::posting
