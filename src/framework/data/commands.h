#pragma once

#include <QString>
#include <functional>
#include <map>

namespace obrix::inline data {

class Books;

/// The commands that menus and buttons can run, by their call in lower case with any arguments as written:
/// "vstpokl", "hledfa('D')". Each business folder adds its own; what nobody added is greyed out.
using Commands = std::map<QString, std::function<void(Books&)>>;

} // namespace obrix::inline data
