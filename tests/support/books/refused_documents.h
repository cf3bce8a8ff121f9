#pragma once

#include "framework/data/books.h"

#include <gtest/gtest.h>

namespace obrix::test {

/// In a table of refused documents: the check that the form runs refuses with `text`; or, in a case that another
/// station brings about between the form's check and the store, it passes and `meanwhile` makes that change. The
/// caller then calls the store rule alone, and expects the same text and nothing written.
template <class Fault>
void expectTheFormsRefusal(Books& books, const std::optional<Fault>& fault, const QString& text,
                           const std::function<void(Books&)>& meanwhile)
{
    if (meanwhile) {
        EXPECT_FALSE(fault) << fault->refusal.what();
        meanwhile(books);
        return;
    }
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->refusal.text(), text);
}

} // namespace obrix::test
