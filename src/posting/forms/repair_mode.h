#pragma once

#include "framework/data/books.h"
#include "framework/ui/buttons.h"

namespace obrix::posting {

/// The hidden repair mode of a browser. It starts off, and a right click on the close button switches it.
class RepairMode {
public:
    /// The arguments are those of ui::allowCorrections.
    RepairMode(Books& books, QChar area, const QString& inBook, const QString& program);

    ui::Button closeButton() const;
    /// "O", which is seen only in the mode and never reached by the keys.
    ui::Button repairButton(ui::Hook repair) const;
    bool isOn() const { return *on_; }

private:
    std::shared_ptr<bool> on_ = std::make_shared<bool>(false);
    std::function<bool()> allow_;
};

} // namespace obrix::posting
