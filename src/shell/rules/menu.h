#pragma once

#include <QString>
#include <vector>

namespace obrix::shell {

/// When a bar can be chosen, provided that its command is registered.
enum class Offered { Always, WithCentres, WithJobs, WithCompanyList, Never };

/// A pad of the menu bar, or a bar of a popup: a command, a nested popup or a separator.
struct MenuItem {
    /// "&" marks the access key.
    QString prompt;
    /// The key of the command in the registry.
    QString command;
    std::vector<MenuItem> items;
    Offered when = Offered::Always;
    QString statusText;
    /// With Alt, for a pad whose prompt lacks the letter or marks it with an accent.
    char key = 0;

    bool isSeparator() const { return prompt.isEmpty(); }
    /// The prompt without its mark.
    QString text() const;

    MenuItem offered(Offered condition) &&;
    MenuItem hint(const char* text) &&;
    MenuItem hotKey(char letter) &&;
};

using Menu = std::vector<MenuItem>;

MenuItem bar(const char* prompt, const char* command);
MenuItem popup(const char* prompt, std::initializer_list<MenuItem> items);
MenuItem separator();

/// The Czech menu, which has every command.
Menu menuobrix();
/// The German menu, for users who only read the books.
Menu menudeu();
/// The English menu, for users who only read the books.
Menu menueng();

/// The command bars of a menu with those of all its popups, in order.
std::vector<MenuItem> commandBars(const Menu& menu);

} // namespace obrix::shell
