#include "books/forms/graphs_form.h"

#include "books/forms/chart.h"
#include "books/rules/indicator_groups.h"
#include "framework/data/translation.h"
#include "framework/formats/files.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/accounts.h"
#include "posting/rules/other_year.h"

#include <QFile>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPointer>

namespace obrix::books {

using namespace ui;

namespace {

constexpr int slots = 4;

struct Picture {
    /// `sobr01` to `sobr04` and `nobr01` to `nobr04`.
    QString file, caption;
};

/// What the user chose, kept from one graph to the next.
struct GraphChoice {
    int volxx = 1;
    int qqucet = 0;
    int qqstr = 999;
    bool iminuly = false;
};

QString captionOf(const Station& station, const char* czech, const char* other)
{
    return station.txjazyk == 0 ? QString::fromUtf8(czech) : QString::fromUtf8(other);
}

/// `zqgraf`: the chart with its buttons, until it is closed.
void showGraph(Books& books, const Graph& graph, bool compared, std::array<Picture, slots>& pictures, int& counter)
{
    Station& station = books.station;
    ChartLook look{.compared = compared};
    std::size_t style = 0;
    const std::vector<int> styles = chartStyles(compared);
    QPointer<QWidget> view;

    const auto save = [&](int slot) {
        Picture& picture = pictures[slot];
        const QString file = takePicture(station, counter);
        books.zq.zqwait("Ukládám soubor " + file);
        const QSize size = view ? view->window()->size() : QSize(800, 600);
        // The slot's earlier picture goes only once the new one is whole.
        try {
            formats::NewFile written(file);
            if (!chartPicture(graph, look, size).save(&written.device(), "BMP"))
                throw Error("Obrázek " + file + " nelze zapsat.");
            written.commit();
        } catch (const Error&) {
            books.zq.clearWait();
            throw;
        }
        books.zq.clearWait();
        if (!picture.file.isEmpty() && picture.file != file && QFile::exists(picture.file)) {
            QFile::remove(picture.file);
            station.chartPictures.removeAll(picture.file);
        }
        picture = {file, graph.napis};
    };

    Form form(books, "GRAF");
    form.fillScreen();
    // The buttons change the look alone, so the chart is painted again after each of them.
    form.row(custom(
        [&] {
            auto* chart = new ChartView(graph, look);
            view = chart;
            return chart;
        },
        [&] {
            if (view)
                view->update();
        }));
    const bool czech = station.txjazyk == 0;
    const QString pict = czech ? ".obr" : station.txjazyk == 1 ? ".bild" : ".pict";
    std::vector<Button> buttons{button(captionOf(station, "TVAR", "FORM"),
                                       [&] {
                                           style = (style + 1) % styles.size();
                                           look.style = styles[style];
                                       }),
                                button("Kumul.", [&] {
                                    look.cumulative = !look.cumulative;
                                    style = look.cumulative ? 3 : 0;
                                    look.style = styles[style];
                                }).captioned([&] {
                                    return !look.cumulative       ? QString("Kumul.")
                                           : czech                ? QString("Měsíce")
                                           : station.txjazyk == 1 ? "Monat"
                                                                  : "Month";
                                })};
    for (int slot = 0; slot < slots; ++slot)
        buttons.push_back(button(QString::number(slot + 1) + pict, [&, slot] { save(slot); }));
    // In German and English each button answers to the first character of its caption; in Czech only the end does.
    // The mode button's caption changes with the mode: the form gives it the letter of the caption it shows.
    if (!czech)
        for (std::size_t place = 0; place < buttons.size(); ++place)
            if (place != 1)
                buttons[place] = buttons[place].key(Qt::ALT | Qt::Key("F-1234"[place]));
    const Button end = cancelButton(czech                  ? "Konec"
                                    : station.txjazyk == 1 ? "Ende"
                                                           : "END")
                           .key(Qt::ALT | (czech ? Qt::Key_K : Qt::Key_E));
    form.buttons(buttons[0], buttons[1], buttons[2], buttons[3], buttons[4], buttons[5], end);
    form.run();
}

/// A saved picture stretched to its frame, whatever the frame's size: the frame follows the letters of the form and
/// the room of the window, and the picture is drawn in the screen's own pixels.
class Thumbnail : public QFrame {
public:
    explicit Thumbnail(const QString& file) : picture_(file.isEmpty() ? QImage() : QImage(file))
    {
        setFrameShape(QFrame::Box);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    /// The proportions of the graph window, nine lines of the form's letters high.
    QSize sizeHint() const override
    {
        const int height = fontMetrics().height() * 9;
        return {height * 16 / 9, height};
    }
    QSize minimumSizeHint() const override { return sizeHint() / 2; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (!picture_.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(contentsRect(), picture_);
        }
        // The line goes half a point inside the edge: on a screen at a scale of a quarter more the style's own line
        // along the lower edge falls past the last row of pixels that the frame has.
        painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QImage picture_;
};

/// `ggrafy`: which of the saved pictures to print; 0 for none. Two pictures to a row, so that the four fit a small
/// screen.
int choosePictures(Books& books, const std::array<Picture, slots>& pictures)
{
    int answer = 0;
    Form form(books, "Tisk grafů");
    const auto slot = [&](int place) {
        form.section([&, place] {
            form.row(QString::number(place + 1) + ".",
                     shown([caption = pictures[place].caption] { return caption; }).wide());
            form.row(custom([file = pictures[place].file] { return new Thumbnail(file); }));
        });
    };
    for (int pair = 0; pair < slots; pair += 2)
        form.beside([&, pair] {
            slot(pair);
            slot(pair + 1);
        });
    const auto choose = [&](int count) {
        return okButton(count == 1   ? "1.graf"
                        : count == 2 ? "1.a 2. graf"
                        : count == 3 ? "1.- 3. graf"
                                     : "4 grafy",
                        [&answer, count] { answer = count; });
    };
    form.buttons(choose(1), choose(2), choose(3), choose(4), cancelButton("konec"));
    return form.run() ? answer : 0;
}

} // namespace

void showGraphs(Books& books)
{
    Station& station = books.station;
    // The year's turnovers are read for the first graph, so the form comes at once however long the journal is.
    // Last year's books are opened here already, so that a folder that cannot be read ends the command before it.
    std::optional<std::vector<GraphTurnover>> turnovers;
    const auto readable = [&](const std::function<void()>& read) {
        try {
            read();
        } catch (const Error& unreadable) {
            // The previous year's books are outside input: the command ends with their message.
            books.zq.clearWait();
            throw Refusal(unreadable.text(), Refusal::Style::Stop);
        } catch (const Refusal&) {
            books.zq.clearWait();
            throw;
        }
        books.zq.clearWait();
    };
    if (const QString lastYear = books.dod.row().dcknihas.trimmed(); !lastYear.isEmpty())
        readable([&] { posting::openLedgerOfLastYear(books); });
    const QStringList entries = indicatorList(station);
    Choices choices;
    for (int entry = 0; entry < indicatorGroupCount; ++entry)
        choices.push_back(Choice(entries[entry], entry + 1));

    GraphChoice choice;
    std::array<Picture, slots> pictures;
    int counter = 0;
    for (;;) {
        Form form(books, "Specifikace položek pro graf");
        form.translated();
        form.row("Zvolte účet nebo skupinu:", list(choice.volxx, choices).onChange([&] {
            if (choice.volxx == 1 && choice.qqucet < 999)
                choice.qqucet *= station.cfksu;
            else if (choice.volxx == 2 && choice.qqucet > 999)
                choice.qqucet /= station.cfksu;
            else if (choice.volxx > 2)
                choice.qqucet = 0;
        }));
        // An analytic account in the picture of the chart, a synthetic one in three digits.
        const auto synthetic = [&] { return choice.volxx == 2; };
        form.row("Účet:",
                 number(choice.qqucet, masterdata::accountDigits(station))
                     .zeroFilled()
                     .named("Účet:")
                     .visibleIf([&] { return !synthetic(); })
                     .enabledIf([&] { return choice.volxx == 1; }),
                 number(choice.qqucet, 3).zeroFilled().named("Účet:").visibleIf(synthetic));
        form.row("Středisko:", masterdata::centreBox(books, choice.qqstr).enabledIf(station.cfstr));
        form.row("", check(choice.iminuly, "Porovnat s minulým rokem"));
        form.buttons(okButton("O K"), cancelButton("konec"));
        if (!form.run())
            break;
        if (choice.volxx <= 2 && choice.qqucet == 0)
            continue;
        if (!turnovers)
            readable([&] {
                books.zq.zqwait("Vybírám data za rok. ");
                turnovers = graphTurnovers(books);
            });
        const Graph graph = graphOf(station, *turnovers, choice.volxx, choice.qqucet, choice.qqstr);
        showGraph(books, graph, choice.iminuly, pictures, counter);
    }
    if (pictures[0].file.isEmpty())
        return;
    const int count = choosePictures(books, pictures);
    if (count == 0)
        return;
    report::Values values;
    for (int slot = 0; slot < slots; ++slot) {
        values[QString("sobr0%1").arg(slot + 1)] = pictures[slot].file;
        values[QString("nobr0%1").arg(slot + 1)] = pictures[slot].caption;
    }
    tiskw(books, QString("r0graf%1").arg(count), Dataset::of(std::vector<Dod>{books.dod.row()}), values);
}

} // namespace obrix::books
