/*
 * Builds menu trees from small factory functions and flattens them into a list of commands.
 */
#include "shell/rules/menu.h"

namespace obrix::shell {

// The prompt carries "&" before its access letter; here it is removed for plain display.
QString MenuItem::text() const
{
    return QString(prompt).remove(u'&');
}

// Like hint() and hotKey(), works on a temporary and hands it on, so calls can be chained:
// bar(...).offered(...).hint(...).
MenuItem MenuItem::offered(Offered condition) &&
{
    when = condition;
    return std::move(*this);
}

MenuItem MenuItem::hint(const char* text) &&
{
    statusText = text;
    return std::move(*this);
}

MenuItem MenuItem::hotKey(char letter) &&
{
    key = letter;
    return std::move(*this);
}

MenuItem bar(const char* prompt, const char* command)
{
    return {.prompt = prompt, .command = command};
}

MenuItem popup(const char* prompt, std::initializer_list<MenuItem> items)
{
    return {.prompt = prompt, .items = items};
}

MenuItem separator()
{
    return {};
}

// Walks the tree depth first, in menu order: a popup with a and b followed by c gives a, b, c.
// Popups and separators drop out because their command is empty. The items are copies, and a
// popup's own condition is not passed down to them.
std::vector<MenuItem> commandBars(const Menu& menu)
{
    std::vector<MenuItem> bars;
    for (const MenuItem& item : menu) {
        if (!item.command.isEmpty())
            bars.push_back(item);
        const auto nested = commandBars(item.items);
        bars.insert(bars.end(), nested.begin(), nested.end());
    }
    return bars;
}

} // namespace obrix::shell
