#pragma once

#include "support/books/company.h"

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace obrix::saldo {

/// Runs `action` here while another station of the company has made `change` inside a transaction that it holds a
/// while longer: what `action` reads before its own transaction is as it was, and what it reads inside is changed.
inline void whileAnotherStationChanges(obrix::test::Company& company, const std::function<void(Books&)>& change,
                                       const std::function<void()>& action)
{
    obrix::test::Workstation other(company);
    std::promise<void> changed;
    std::future<void> changing = std::async(std::launch::async, [&] {
        other.books.transaction([&] {
            change(other.books);
            changed.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
    });
    changed.get_future().wait();
    action();
    changing.get();
}

} // namespace obrix::saldo
