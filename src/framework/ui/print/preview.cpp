/*
 * Puts a page view into a form with fields and buttons for page and zoom. The fields read from the
 * view and write to it directly, so no second copy of page or zoom can drift from what is shown.
 * The view is created here and handed to the form, while the local reference goes on serving the
 * buttons.
 */
#include "framework/ui/print/preview.h"

#include "framework/ui/forms.h"
#include "framework/ui/print/page_view.h"

namespace obrix::ui {
namespace {

Choices zoomChoices()
{
    // The fitted zooms are negative, so they cannot collide with a percentage, and each choice's
    // value can go straight to setZoom().
    Choices choices{{"Celá stránka", PageView::fitPage}, {"Šířka stránky", PageView::fitWidth}};
    for (const int percent : PageView::zoomSteps())
        choices.emplace_back(QString("%1 %").arg(percent), percent);
    return choices;
}

int pageAfter(Move move, int page, int last)
{
    // May leave the range: 0 before the first page, last + 1 after the last. showPage() clamps it.
    return move == Move::First ? 1 : move == Move::Last ? last : move == Move::Next ? page + 1 : page - 1;
}

} // namespace

void preview(Context context, const QString& layout, const report::Report& report)
{
    Form form(context, "Náhled tiskové sestavy - " + layout);
    auto widget = std::make_unique<PageView>();
    PageView& view = *widget;
    view.setReport(report);
    view.moved = [&] { form.attempt([] {}); };

    const int last = report.pageCount();
    const Binding page(
        Field::of<int>({}), [&] { return Value(view.page()); },
        [&](const Value& value) { view.showPage(value.to<int>()); });
    const Binding zoom(
        Field::of<int>({}), [&] { return Value(view.zoom()); },
        [&](const Value& value) { view.setZoom(value.to<int>()); });
    // release() gives up ownership without deleting, so view stays valid. It yields the widget
    // only once.
    const auto pages = custom([&] { return widget.release(); }).named("Stránky");

    form.buttons(zq_navigh([&](Move move) { view.showPage(pageAfter(move, view.page(), last)); }),
                 "Strana:", number(page, 5).range(1, last).named("Strana"), QString("z %1").arg(last),
                 "Měřítko:", list(zoom, zoomChoices()).named("Měřítko"),
                 iconButton("zoom-out", "Zmenšit", [&] { view.stepZoom(false); }).key(Qt::Key_Minus).returnsFocus(),
                 iconButton("zoom-in", "Zvětšit", [&] { view.stepZoom(true); }).key(Qt::Key_Plus).returnsFocus(), gap(),
                 cancelButton("Konec"));
    form.row(pages);
    pages.focus();
    form.fillScreen();
    form.run();
}

} // namespace obrix::ui
