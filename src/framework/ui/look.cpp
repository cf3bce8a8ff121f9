#include "framework/ui/look.h"

#include "framework/values/errors.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QThread>
#include <QTranslator>

#include <algorithm>
#include <cmath>

#include <map>
#include <memory>
#include <optional>

namespace obrix::ui {

namespace {

QByteArray resource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Obrázek " + path + " neexistuje.");
    return file.readAll();
}

QPixmap drawn(QSvgRenderer& renderer, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QPixmap drawn(const QByteArray& svg, int height)
{
    QSvgRenderer renderer(svg);
    return drawn(renderer, renderer.defaultSize() * (qreal(height) / renderer.defaultSize().height()));
}

/// A picture drawn at each size and mode when that is first asked for. A form has many buttons with icons, and
/// drawing each of them in all its sizes beforehand took a good part of the time that a form takes to open.
class DrawnIcon : public QIconEngine {
public:
    DrawnIcon(QByteArray svg, std::initializer_list<int> sizes) : svg_(std::move(svg))
    {
        for (const int size : sizes)
            sizes_ << QSize(size, size);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return renderer().defaultSize().scaled(size, Qt::KeepAspectRatio);
    }

    /// Other modes are made from the normal picture by the style, as for an icon of pixmaps.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize fitting = actualSize(size, mode, state);
        if (fitting.isEmpty())
            return {};
        QPixmap& pixmap = pixmaps_[{fitting.width(), fitting.height(), mode}];
        if (pixmap.isNull()) {
            if (mode == QIcon::Normal)
                pixmap = drawn(renderer(), fitting);
            else {
                QStyleOption option;
                option.palette = QGuiApplication::palette();
                pixmap =
                    QApplication::style()->generatedIconPixmap(mode, this->pixmap(size, QIcon::Normal, state), &option);
            }
        }
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return sizes_; }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new DrawnIcon(svg_, sizes_); }

private:
    DrawnIcon(QByteArray svg, QList<QSize> sizes) : svg_(std::move(svg)), sizes_(std::move(sizes)) {}

    QSvgRenderer& renderer()
    {
        if (!renderer_)
            renderer_ = std::make_unique<QSvgRenderer>(svg_);
        return *renderer_;
    }

    QByteArray svg_;
    QList<QSize> sizes_;
    std::unique_ptr<QSvgRenderer> renderer_;
    std::map<std::tuple<int, int, QIcon::Mode>, QPixmap> pixmaps_;
};

QIcon iconOf(const QByteArray& svg, std::initializer_list<int> sizes)
{
    return QIcon(new DrawnIcon(svg, sizes));
}

/// The desktop's own style, but the keyboard focus shows wherever it is. The style alone marks a button, check box,
/// option or list only after a Tab, and a box faintly, while a bookkeeper moves on by Enter as often as by Tab.
class Look : public QProxyStyle {
public:
    Look() : QProxyStyle(QStyleFactory::create("Fusion")) { setObjectName("obrix"); }

    using QProxyStyle::polish;

    /// The colours of rows and boxes are chosen for a light background, whatever the desktop's theme, and a greyed
    /// box still holds a figure that has to be read. They are the application's own colours rather than ones set
    /// over them: each widget takes a palette set over the application's as a copy of its own, and the style's
    /// cache of drawn buttons, heads and frames, keyed by the palette, then draws every widget anew.
    void polish(QPalette& colours) override
    {
        QProxyStyle::polish(colours);
        if (colours.window().color().lightness() < 128)
            colours = QPalette(QColor(239, 239, 239));
        for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            colours.setColor(QPalette::Disabled, role, QColor(140, 140, 140));
        colours.setResolveMask(0);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (!copied(element, *option, *painter, widget))
            drawPlain(element, option, painter, widget);
    }

    void drawPlain(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
    {
        if (element == PE_FrameFocusRect && darkGroundFocus(*option, *painter))
            return;
        if (element == PE_FrameFocusRect)
            return drawFocused<QStyleOptionFocusRect>(option, [&](const QStyleOption* shown) {
                QProxyStyle::drawPrimitive(element, shown, painter, widget);
            });
        if (element == PE_PanelButtonCommand)
            return drawFocused<QStyleOptionButton>(option, [&](const QStyleOption* shown) {
                QProxyStyle::drawPrimitive(element, shown, painter, widget);
                ring(*shown, *painter);
            });
        // The ground of a row of a list is only drawn when it is selected or of every other row; finding the style's
        // colours for it takes longer than painting the text of a cell.
        if (element == PE_PanelItemViewRow)
            if (const auto* row = qstyleoption_cast<const QStyleOptionViewItem*>(option);
                row && !(row->state & State_Selected) && !(row->features & QStyleOptionViewItem::Alternate))
                return;
        if (element == PE_Frame && fillsFrame(*option, *painter, widget))
            return;
        if (element == PE_FrameTabWidget && fillsTabFrame(*option, *painter))
            return;
        if (element == PE_Frame && strokesScaledFrame(*option, *painter, widget))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_FrameLineEdit)
            ring(*option, *painter);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_ComboBox)
            return drawFocused<QStyleOptionComboBox>(option, [&](const QStyleOption* shown) {
                QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(shown), painter,
                                                widget);
                ring(*shown, *painter);
            });
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_SpinBox)
            ring(*option, *painter);
    }

    /// The style leaves a button's words only a few pixels from its frame, where a long caption looks squeezed in.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
            type == CT_PushButton && button && !button->text.isEmpty()) {
            const int frame = pixelMetric(PM_DefaultFrameWidth, option, widget);
            size.setWidth(std::max(size.width(), contents.width() + 2 * (frame + buttonPadding)));
        }
        return size;
    }

private:
    /// The room on either side of a button's words, inside its frame.
    static constexpr int buttonPadding = 10;

    /// All that the pixels of a small part drawn on a ground of one colour depend on.
    struct PartLook {
        PrimitiveElement element;
        int width, height;
        QRgb ground;
        QImage::Format format;
        uint state;
        Qt::LayoutDirection direction;
        /// The palette's colours, and the group of them that the part takes, which a list's cell sets apart from its
        /// state.
        qint64 palette;
        int colourGroup;
        int fontHeight;
        qreal fontDpi;
        uint hints;
        /// Of a frame: its features and line widths; of a group's frame, also whether it has a title or a tick.
        int features, lineWidth, midLineWidth, group;

        auto operator<=>(const PartLook& other) const = default;
    };

    /// Each box, tick box, option and group frame of a form is drawn by the style in antialiased outlines, gradients
    /// and stretched pictures, and a form of conditions has dozens of them in few looks: together they took a good
    /// part of the time that such a form takes to show. Where the ground under a part is of one colour, each look of
    /// it is drawn once on that ground and copied after that. Where a copy might not come out in the very pixels that
    /// drawing gives, or the part draws beyond the margin kept around it, it is drawn.
    bool copied(PrimitiveElement element, const QStyleOption& option, QPainter& painter, const QWidget* widget) const
    {
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton && element != PE_PanelLineEdit &&
            element != PE_FrameGroupBox)
            return false;
        const QRect room = option.rect.adjusted(-partMargin, -partMargin, partMargin, partMargin);
        const auto* image = copyableImage(painter);
        // The looks are kept for the program's main thread alone, and only of parts of the size of a box.
        if (!image || option.rect.isEmpty() || qint64(room.width()) * room.height() > largestPart ||
            QThread::currentThread() != qApp->thread() || painter.brush().style() != Qt::NoBrush ||
            !solidPalette(option.palette))
            return false;
        const QRect onImage = painter.deviceTransform().mapRect(room);
        const std::optional<QRgb> ground = oneColour(*image, onImage);
        if (!ground)
            return false;
        PartLook look{element,
                      option.rect.width(),
                      option.rect.height(),
                      *ground,
                      image->format(),
                      option.state.toInt(),
                      option.direction,
                      option.palette.cacheKey(),
                      option.palette.currentColorGroup(),
                      option.fontMetrics.height(),
                      option.fontMetrics.fontDpi(),
                      painter.renderHints().toInt(),
                      0,
                      0,
                      0,
                      0};
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option)) {
            look.features = frame->features.toInt();
            look.lineWidth = frame->lineWidth;
            look.midLineWidth = frame->midLineWidth;
        }
        if (const auto* box = qobject_cast<const QGroupBox*>(widget))
            look.group = 1 + (box->isCheckable() ? 2 : 0) + (box->title().isEmpty() ? 4 : 0);
        auto known = parts_.find(look);
        if (known == parts_.end()) {
            // Sizes and palettes come and go.
            if (parts_.size() >= partsKept || partPixels_ + qint64(room.width()) * room.height() > pixelsKept) {
                parts_.clear();
                partPixels_ = 0;
            }
            known = parts_.emplace(look, drawnPart(element, option, painter, widget, look)).first;
            partPixels_ += qint64(known->second.width()) * known->second.height();
        }
        if (known->second.isNull())
            return false;
        painter.drawImage(room.topLeft(), known->second);
        return true;
    }

    /// The part drawn on its ground with its margin around it; none where it draws beyond the margin.
    QImage drawnPart(PrimitiveElement element, const QStyleOption& option, const QPainter& painter,
                     const QWidget* widget, const PartLook& look) const
    {
        // A wider margin, to see that the part draws nothing beyond the one that is copied.
        constexpr int watched = 2 * partMargin;
        QImage image(option.rect.size() + QSize(2 * watched, 2 * watched), look.format);
        image.fill(QColor::fromRgba(look.ground));
        {
            QPainter copy(&image);
            copy.translate(QPoint(watched, watched) - option.rect.topLeft());
            copy.setRenderHints(painter.renderHints());
            copy.setPen(painter.pen());
            copy.setBrushOrigin(painter.brushOrigin());
            copy.setFont(painter.font());
            copy.setLayoutDirection(painter.layoutDirection());
            drawPlain(element, &option, &copy, widget);
        }
        const QRect kept(QPoint(watched - partMargin, watched - partMargin),
                         option.rect.size() + QSize(2 * partMargin, 2 * partMargin));
        const QRgb opaque = look.format == QImage::Format_RGB32 ? 0xff000000 : 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] | opaque) != look.ground && !kept.contains(x, y))
                    return {};
        }
        return image.copy(kept);
    }

    /// The one opaque colour of the image's pixels in the rectangle, which lies wholly on it; none otherwise.
    static std::optional<QRgb> oneColour(const QImage& image, const QRect& rect)
    {
        if (!image.rect().contains(rect))
            return std::nullopt;
        const QRgb opaque = image.format() == QImage::Format_RGB32 ? 0xff000000 : 0;
        const QRgb first = reinterpret_cast<const QRgb*>(image.constScanLine(rect.top()))[rect.left()] | opaque;
        if (qAlpha(first) != 255)
            return std::nullopt;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = rect.left(); x <= rect.right(); ++x)
                if ((line[x] | opaque) != first)
                    return std::nullopt;
        }
        return first;
    }

    static constexpr int partMargin = 2;
    /// A group's frame as wide as a form and a few rows high; a larger one is drawn each time.
    static constexpr qint64 largestPart = 1600 * 200;
    static constexpr std::size_t partsKept = 128;
    /// Some 16 MB of looks at most.
    static constexpr qint64 pixelsKept = 4 * 1024 * 1024;
    mutable std::map<PartLook, QImage> parts_;
    mutable qint64 partPixels_ = 0;

    /// The style draws a frame as the outline of a rectangle in a pen, which the raster engine strokes pixel by pixel:
    /// the frame of a grid as tall as the screen took longer than all its heads. Where the pen would fall on whole
    /// pixels in an opaque colour, four fills give the very same ones. A drop-down's list is framed otherwise.
    static bool fillsFrame(const QStyleOption& option, QPainter& painter, const QWidget* widget)
    {
        const QBrush& window = option.palette.window();
        // As the style finds the colour of its outlines, and of a frame's.
        const QColor colour = window.color().darker(140).lighter(108);
        const QPaintDevice* device = painter.device();
        if ((widget && widget->inherits("QComboBoxPrivateContainer")) || window.style() == Qt::TexturePattern ||
            colour.alpha() != 255 || painter.testRenderHint(QPainter::Antialiasing) ||
            painter.transform().type() > QTransform::TxTranslate || !device || device->devicePixelRatio() != 1 ||
            option.rect.width() < 2 || option.rect.height() < 2)
            return false;
        const QRect& frame = option.rect;
        painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), 1), colour);
        painter.fillRect(QRect(frame.left(), frame.bottom(), frame.width(), 1), colour);
        if (frame.height() > 2) {
            painter.fillRect(QRect(frame.left(), frame.top() + 1, 1, frame.height() - 2), colour);
            painter.fillRect(QRect(frame.right(), frame.top() + 1, 1, frame.height() - 2), colour);
        }
        return true;
    }

    /// The style draws the frame of a tab widget as outlines in pens, two of them not opaque, which the raster engine
    /// strokes pixel by pixel and hands to threads a few hundred pixels at a time, waiting for each batch: a page as
    /// tall as its form waited longer than the rest of the form took to paint. Fills of the same pixels give the very
    /// same ones, in runs of lines few enough to be filled at once.
    static bool fillsTabFrame(const QStyleOption& option, QPainter& painter)
    {
        const auto* tabs = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(&option);
        const QPaintDevice* device = painter.device();
        const QRect whole = option.rect;
        if (!tabs || option.palette.window().style() == Qt::TexturePattern ||
            painter.testRenderHint(QPainter::Antialiasing) || painter.transform().type() > QTransform::TxTranslate ||
            !device || device->devicePixelRatio() != 1 || whole.width() < 5 || whole.height() < 6)
            return false;
        // As the style finds its colours.
        QColor button = option.palette.button().color();
        button = button.lighter(100 + std::max(1, (180 - qGray(button.rgb())) / 6));
        button.setHsv(button.hue(), static_cast<int>(button.saturation() * 0.75), button.value());
        painter.fillRect(whole.adjusted(0, 0, -1, -1), button.lighter(104));
        QRect outline = whole.adjusted(0, 0, -1, -1);
        if (tabs->shape != QTabBar::RoundedSouth) {
            outline.adjust(0, 0, 0, -1);
            painter.fillRect(QRect(whole.left(), whole.bottom(), whole.width(), 1), QColor(0, 0, 0, 15));
        }
        fillOutline(painter, outline, option.palette.window().color().darker(140));
        fillOutline(painter, outline.adjusted(1, 1, -1, -1), QColor(255, 255, 255, 30));
        return true;
    }

    /// The pixels that a pen of one pixel strokes for QPainter::drawRect(rect), each once.
    static void fillOutline(QPainter& painter, const QRect& rect, const QColor& colour)
    {
        // The raster engine hands a fill of more lines than some scores to threads.
        constexpr int linesAtOnce = 64;
        const int left = rect.left(), right = rect.left() + rect.width(), top = rect.top(),
                  bottom = rect.top() + rect.height();
        painter.fillRect(QRect(QPoint(left, top), QPoint(right, top)), colour);
        painter.fillRect(QRect(QPoint(left, bottom), QPoint(right, bottom)), colour);
        for (int first = top + 1; first < bottom; first += linesAtOnce) {
            const int last = std::min(first + linesAtOnce, bottom) - 1;
            painter.fillRect(QRect(QPoint(left, first), QPoint(left, last)), colour);
            painter.fillRect(QRect(QPoint(right, first), QPoint(right, last)), colour);
        }
    }

    /// At a scale between whole numbers, such as a quarter more, the style's outline, a pen on the edge of the frame,
    /// keeps only the pixels whose middle it covers, and loses a line wherever the frame stands between two pixels.
    /// Drawn half a point inside the edge, each line covers a whole pixel wherever it stands.
    static bool strokesScaledFrame(const QStyleOption& option, QPainter& painter, const QWidget* widget)
    {
        const QPaintDevice* device = painter.device();
        if (!device || device->devicePixelRatio() == std::floor(device->devicePixelRatio()) ||
            (widget && widget->inherits("QComboBoxPrivateContainer")) || option.rect.width() < 2 ||
            option.rect.height() < 2)
            return false;
        painter.save();
        painter.setPen(QPen(option.palette.window().color().darker(140).lighter(108), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.restore();
        return true;
    }

    /// The style's mark of the focus is a shade of the highlight, lost on a dark ground such as the red of the
    /// restore: there a line in the colour of the text marks it.
    static bool darkGroundFocus(const QStyleOption& option, QPainter& painter)
    {
        if (!(option.state & State_HasFocus) || option.palette.color(QPalette::Window).lightness() >= 128)
            return false;
        painter.save();
        painter.setPen(QPen(option.palette.color(QPalette::WindowText), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.restore();
        return true;
    }

    /// Draws with the focus marked as if it had come by Tab.
    template <class Option>
    static void drawFocused(const QStyleOption* option, const std::function<void(const QStyleOption*)>& draw)
    {
        const auto* given = qstyleoption_cast<const Option*>(option);
        if (!given || !(given->state & State_HasFocus))
            return draw(option);
        Option shown = *given;
        shown.state |= State_KeyboardFocusChange;
        draw(&shown);
    }

    /// A second line of the highlight just inside the frame of the control that has the focus.
    static void ring(const QStyleOption& option, QPainter& painter)
    {
        if (!(option.state & State_HasFocus) || !(option.state & State_Enabled))
            return;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(option.palette.color(QPalette::Active, QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
        painter.restore();
    }
};

} // namespace

const QImage* copyableImage(const QPainter& painter)
{
    const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    const auto* image = static_cast<const QImage*>(device);
    const QTransform shift = painter.deviceTransform();
    const bool whole = shift.type() <= QTransform::TxTranslate && shift.dx() == std::round(shift.dx()) &&
                       shift.dy() == std::round(shift.dy());
    const QImage::Format format = image->format();
    if (!whole || image->devicePixelRatio() != 1.0 ||
        (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied))
        return nullptr;
    return image;
}

bool solidPalette(const QPalette& colours)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        if (role != QPalette::NoRole && colours.brush(QPalette::ColorRole(role)).style() != Qt::SolidPattern)
            return false;
    return true;
}

void setUpLook(int txjazyk)
{
    if (QApplication::style()->objectName() != "obrix")
        QApplication::setStyle(new Look);
    QApplication::setWindowIcon(programIcon());

    const QString name = "standard dialogs";
    delete qApp->findChild<QTranslator*>(name);
    auto* translator = new QTranslator(qApp);
    translator->setObjectName(name);
    const QString catalogue = txjazyk == 1 ? "qtbase_de" : "qtbase_cs";
    if (txjazyk != 2 && translator->load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

QIcon icon(const QString& name)
{
    return icon(name, QColor(31, 78, 121));
}

QIcon icon(const QString& name, const QColor& colour)
{
    // The pictures are built in and never change, so each of them is read and drawn at a size once for all the forms
    // that show it; a form has several, and reading and drawing them again took a good part of its first paint.
    // Never destroyed, since no picture may outlive the application object.
    static auto* const drawnIcons = new QHash<QString, QIcon>;
    const QString key = name + ' ' + colour.name(QColor::HexArgb);
    if (const auto known = drawnIcons->constFind(key); known != drawnIcons->cend())
        return *known;
    const QIcon made =
        iconOf(resource(":/icons/" + name + ".svg").replace("currentColor", colour.name().toLatin1()), {16, 32, 64});
    return *drawnIcons->insert(key, made);
}

QIcon programIcon()
{
    return iconOf(resource(":/pictures/obrix.svg"), {16, 32, 64, 128});
}

QPixmap pictureOfHeight(const QString& name, int height)
{
    const qreal ratio = qApp->devicePixelRatio();
    const int pixels = qRound(height * ratio);
    const QString path = ":/pictures/" + name;
    QPixmap pixmap = name.endsWith(".svg") ? drawn(resource(path), pixels)
                                           : QPixmap(path).scaledToHeight(pixels, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace obrix::ui
