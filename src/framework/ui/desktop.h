#pragma once

#include "framework/data/interaction.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace obrix::inline data {
struct Station;
}

namespace obrix::ui {

/// The Interaction of a running program: real message boxes and notices.
class Desktop : public Interaction {
public:
    Desktop();
    ~Desktop() override;

    /// A station needs its Interaction before it exists, so it is told afterwards. Until then the language is Czech.
    void attach(Station& station) { station_ = &station; }
    /// Hears every notice that is shown.
    std::function<void(const QString&)> noticed;
    /// Hears every text of the status bar, the empty one that clears it too.
    std::function<void(const QString&)> statusShown;

    void tell(const QString& title, const QString& text, Icon icon) override;
    bool ask(const QString& title, const QString& text, bool defaultYes) override;
    void notice(const QString& text) override;
    void hold(const QString& text, int milliseconds) override;
    void status(const QString& text) override;
    bool showError(const ErrorReport& report) override;
    QString translate(const QString& text) const override;

private:
    class Notice;

    int language() const;
    Notice& shownNotice();

    Station* station_ = nullptr;
    std::unique_ptr<Notice> notice_;
};

} // namespace obrix::ui
