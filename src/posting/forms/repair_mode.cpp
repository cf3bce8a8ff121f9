/*
 * Keeps one on/off flag that the close button switches and the repair button reads; the buttons
 * share its ownership, so they may outlive the object that made them.
 */
#include "posting/forms/repair_mode.h"

#include "framework/ui/corrections.h"

namespace obrix::posting {

RepairMode::RepairMode(Books& books, QChar area, const QString& inBook, const QString& program)
    : allow_([=, &books] { return ui::allowCorrections(books, area, inBook, program); })
{}

ui::Button RepairMode::closeButton() const
{
    // Switching off asks nothing; switching on needs the permission each time.
    return ui::closeButton().onRightClick([on = on_, allow = allow_] { *on = !*on && allow(); });
}

ui::Button RepairMode::repairButton(ui::Hook repair) const
{
    return ui::button("O", std::move(repair)).tip("Opravit řádek").tabStop(false).returnsFocus().visibleIf([on = on_] {
        return *on;
    });
}

} // namespace obrix::posting
