#include "framework/ui/grid/grid_view.h"

#include "framework/ui/grid/text_line.h"
#include "framework/ui/look.h"

#include <QAbstractSpinBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <cmath>
#include <map>
#include <numeric>

namespace obrix::ui {
namespace {

/// Sets `copy` to draw as `painter` does, so that a look drawn into an image copies as it would have been drawn.
void drawLike(QPainter& copy, const QPainter& painter)
{
    copy.setRenderHints(painter.renderHints());
    copy.setPen(painter.pen());
    copy.setBrush(painter.brush());
    copy.setBrushOrigin(painter.brushOrigin());
    copy.setFont(painter.font());
    copy.setLayoutDirection(painter.layoutDirection());
}

constexpr int cellPadding = 14;
/// A column starts with room for so much, and grows when a row needs more.
constexpr int usualTextLength = 24, usualAmountDigits = 8, usualComputedLength = 6;
constexpr int longestText = 50;
constexpr int widestGrid = 1120;
/// Some screens of wide grids' texts, which all the lists in a font share.
constexpr qsizetype shapesKept = 4096;

/// A raster engine hands each fill of more than some scores of lines to threads, which takes longer than painting a
/// scroll bar the height of a grid; in bands of fewer lines it paints each at once. A line along a bar across is cut
/// where such a band ends, and then ends in other pixels than the whole one, so a bar across is drawn whole. Either is
/// drawn once for each look that it has, and copied after that: a list opens with the same bars each time, and
/// scrolling gives them a few dozen looks. It paints as QScrollBar does, and leaves the parts that the mouse is on or
/// has pressed to QScrollBar itself, as it does on a screen scaled by a fraction, where the arrows drawn in bands come
/// out sharper than those of the other scroll bars.
class BandedScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const qreal ratio = devicePixelRatio();
        if (underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton || ratio != std::round(ratio))
            return QScrollBar::paintEvent(event);
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SC_None;
        const BarLook look{option, ratio, style()};
        auto known = std::find_if(looks.begin(), looks.end(), [&](const auto& each) { return each.first == look; });
        if (known == looks.end()) {
            if (looks.size() >= looksKept)
                looks.clear();
            QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter whole(&image);
            if (orientation() == Qt::Horizontal)
                style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &whole, this);
            else
                paintInBands(option, whole, ratio);
            whole.end();
            known = looks.emplace(looks.end(), look, std::move(image));
        }
        QPainter(this).drawImage(0, 0, known->second);
    }

private:
    void paintInBands(const QStyleOptionSlider& option, QPainter& painter, qreal ratio) const
    {
        constexpr int bandLines = 64;
        // A band leaves out the arrows and the handle that lie elsewhere; each is drawn a little beyond its place.
        std::vector<std::pair<QStyle::SubControl, QRect>> parts;
        for (const QStyle::SubControl part :
             {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSlider})
            parts.emplace_back(
                part, style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this).adjusted(-4, -4, 4, 4));
        // A band of the groove alone looks the same wherever it lies: it is drawn once.
        QImage groove;
        for (int top = 0; top < height(); top += bandLines) {
            const QRect band(0, top, width(), std::min(bandLines, height() - top));
            QStyleOptionSlider inBand = option;
            for (const auto& [part, place] : parts)
                if (!place.intersects(band))
                    inBand.subControls &= ~part;
            const bool grooveOnly =
                band.height() == bandLines &&
                std::none_of(parts.begin(), parts.end(), [&](auto& each) { return inBand.subControls & each.first; });
            if (grooveOnly && !groove.isNull()) {
                painter.drawImage(band.topLeft(), groove);
                continue;
            }
            QImage image(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter part(&image);
            part.translate(0, -top);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &inBand, &part, this);
            part.end();
            painter.drawImage(band.topLeft(), image);
            if (grooveOnly)
                groove = std::move(image);
        }
    }

    /// All that the pixels of a bar depend on.
    struct BarLook {
        QStyleOptionSlider option;
        qreal ratio;
        const QStyle* style;

        bool operator==(const BarLook& other) const
        {
            const QStyleOptionSlider &a = option, &b = other.option;
            return ratio == other.ratio && style == other.style && a.rect == b.rect && a.state == b.state &&
                   a.direction == b.direction && a.palette == b.palette && a.orientation == b.orientation &&
                   a.minimum == b.minimum && a.maximum == b.maximum && a.sliderPosition == b.sliderPosition &&
                   a.sliderValue == b.sliderValue && a.singleStep == b.singleStep && a.pageStep == b.pageStep &&
                   a.upsideDown == b.upsideDown && a.subControls == b.subControls &&
                   a.activeSubControls == b.activeSubControls;
        }
    };

    static constexpr std::size_t looksKept = 32;
    /// Those of all grids' bars, which look alike in every list of the same size.
    static inline std::vector<std::pair<BarLook, QImage>> looks;
};

/// The heads of the columns, with a little more room around their texts than the style gives. A header asks the style
/// for the size of each head whenever it has forgotten its own, as each change of a column's width or of the model's
/// heads makes it do, and the style lays out the head's text for that; so a head keeps its size while its text, the
/// font and the style stay. The room is added here rather than by a style sheet, which took longer to measure and
/// paint the heads than the rest of the grid's construction.
class ColumnHeads : public QHeaderView {
public:
    explicit ColumnHeads(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // As QTableView has its own heads.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    /// As tall as the tallest head, as QHeaderView finds it among the first and last hundred shown. The heads' width
    /// is the grid's, which sets each of them. A head of one line of letters that its font has is as tall as any other,
    /// so that only one of them is measured; each of the others is, as QHeaderView measures them all. They are
    /// measured in a bold font kept for that, where QHeaderView makes one anew for each head.
    QSize sizeHint() const override
    {
        if (!model())
            return QHeaderView::sizeHint();
        int height = 0;
        int section = 0;
        for (int checked = 0; checked < 100 && section < count(); ++section)
            if (!isSectionHidden(section)) {
                ++checked;
                height = std::max(height, heightOf(section));
            }
        for (int last = count() - 1, checked = 0; last >= std::max(section, count() - 100) && checked < 100; --last)
            if (!isSectionHidden(last)) {
                ++checked;
                height = std::max(height, heightOf(last));
            }
        return {length(), height};
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        if (!model())
            return QHeaderView::sectionSizeFromContents(logicalIndex) +
                   QSize(2 * padding.width(), 2 * padding.height());
        const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        Sizes& sizes = this->sizes();
        if (const auto known = sizes.ofText.constFind(text); known != sizes.ofText.cend())
            return *known;
        const QSize size =
            hasOwnLook(logicalIndex) ? QHeaderView::sectionSizeFromContents(logicalIndex) : sizeOf(logicalIndex, text);
        return *sizes.ofText.insert(text, size + QSize(2 * padding.width(), 2 * padding.height()));
    }

    /// As QHeaderView paints a section, with the text inside the padding instead of the style's margin.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        QStyleOptionHeaderV2 option;
        initStyleOption(&option);
        const QBrush button = option.palette.brush(QPalette::Button),
                     buttonText = option.palette.brush(QPalette::ButtonText),
                     window = option.palette.brush(QPalette::Window);
        initStyleOptionForIndex(&option, logicalIndex);
        option.rect = rect;
        const QPointF origin = painter->brushOrigin();
        if (button != option.palette.brush(QPalette::Button) ||
            buttonText != option.palette.brush(QPalette::ButtonText) ||
            window != option.palette.brush(QPalette::Window))
            painter->setBrushOrigin(rect.topLeft());
        const QRegion clip = painter->clipRegion();
        const bool clipped = painter->hasClipping();
        painter->setClipRect(rect);
        if (const QImage* drawn = drawnHead(*painter, option))
            painter->drawImage(rect.topLeft(), *drawn);
        else
            drawHead(*painter, option);
        painter->setClipRegion(clip);
        painter->setClipping(clipped);
        painter->setBrushOrigin(origin);
    }

private:
    void drawHead(QPainter& painter, const QStyleOptionHeaderV2& option) const
    {
        style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
        QStyleOptionHeaderV2 label = option;
        label.rect = option.rect.adjusted(padding.width(), padding.height(), -padding.width(), -padding.height());
        if (label.rect.isValid())
            style()->drawControl(QStyle::CE_HeaderLabel, &label, &painter, this);
        if (option.sortIndicator != QStyleOptionHeader::None) {
            label.rect = style()->subElementRect(QStyle::SE_HeaderArrow, &option, this);
            style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &label, &painter, this);
        }
    }

    /// All that the pixels of a head depend on.
    struct HeadLook {
        QString text, font;
        int width, height;
        uint state;
        int position, selectedPosition, sortIndicator, alignment, elision;
        bool dragTarget;
        Qt::LayoutDirection direction;
        qint64 palette;
        uint hints;
        const QStyle* style;
        QImage::Format format;

        auto fields() const
        {
            return std::tie(text, font, width, height, state, position, selectedPosition, sortIndicator, alignment,
                            elision, dragTarget, direction, palette, hints, style, format);
        }
        bool operator<(const HeadLook& other) const { return fields() < other.fields(); }
    };

    /// The style fills a head with its ground and draws its text over it, laid out anew each time, and a grid's heads
    /// look the same whenever it opens. A head that covers all its pixels, whatever was there before, is drawn once in
    /// each look for all the grids of the program and copied after that; one that lets anything show through, or one
    /// with a picture or on a painter where a copy might not come out in the very pixels that drawing gives, is drawn.
    const QImage* drawnHead(const QPainter& painter, const QStyleOptionHeaderV2& option) const
    {
        const QImage* copyable = copyableImage(painter);
        if (!copyable || !option.icon.isNull() || option.rect.width() > 2000 || option.rect.height() > 200 ||
            !solidPalette(option.palette))
            return nullptr;
        const QImage& image = *copyable;
        const HeadLook look{option.text,
                            painter.font().key(),
                            option.rect.width(),
                            option.rect.height(),
                            option.state.toInt(),
                            option.position,
                            option.selectedPosition,
                            option.sortIndicator,
                            int(option.textAlignment.toInt()),
                            option.textElideMode,
                            option.isSectionDragTarget,
                            option.direction,
                            option.palette.cacheKey(),
                            painter.renderHints().toInt(),
                            style(),
                            image.format()};
        auto& [looks, pixels] = headLooks();
        auto known = looks.find(look);
        if (known == looks.end()) {
            // Texts, widths and palettes come and go.
            if (looks.size() >= headsKept || pixels + qint64(look.width) * look.height > headPixelsKept) {
                looks.clear();
                pixels = 0;
            }
            known = looks.emplace(look, coveringHead(painter, option, image.format())).first;
            pixels += qint64(look.width) * look.height;
        }
        return known->second.isNull() ? nullptr : &known->second;
    }

    /// The head drawn on black and on white; none where the two differ in any pixel.
    QImage coveringHead(const QPainter& painter, const QStyleOptionHeaderV2& option, QImage::Format format) const
    {
        const auto drawnOn = [&](const QColor& ground) {
            QImage image(option.rect.size(), format);
            image.fill(ground);
            QPainter copy(&image);
            copy.translate(-option.rect.topLeft());
            copy.setClipRect(option.rect);
            drawLike(copy, painter);
            drawHead(copy, option);
            return image;
        };
        QImage onBlack = drawnOn(Qt::black);
        return onBlack == drawnOn(Qt::white) ? onBlack : QImage();
    }

    /// The looks, and the pixels of their images.
    static std::pair<std::map<HeadLook, QImage>, qint64>& headLooks()
    {
        // Never destroyed, since no image may outlive the application object.
        static auto* const looks = new std::pair<std::map<HeadLook, QImage>, qint64>();
        return *looks;
    }

    static constexpr std::size_t headsKept = 512;
    /// Some 16 MB of images at most.
    static constexpr qint64 headPixelsKept = 4 * 1024 * 1024;

    /// Around a head's text, across and down.
    static constexpr QSize padding{5, 1};

    /// The sizes of heads, and what else they depend on.
    struct Sizes {
        QFont font;
        const QStyle* style;
        Qt::LayoutDirection direction;
        bool sortIndicator;
        QHash<QString, QSize> ofText;
        /// That of a head of one line of letters that the font has, once one is measured, and the texts of such heads.
        std::optional<int> lineHeight;
        QHash<QString, int> heights;

        bool sameLook(const Sizes& other) const
        {
            return font == other.font && style == other.style && direction == other.direction &&
                   sortIndicator == other.sortIndicator;
        }
    };

    Sizes& sizes() const
    {
        Sizes now{font(), style(), layoutDirection(), isSortIndicatorShown()};
        if (!sizes_ || !sizes_->sameLook(now))
            sizes_ = std::move(now);
        return *sizes_;
    }

    int heightOf(int section) const
    {
        const QAbstractItemModel& heads = *model();
        const QString text = heads.headerData(section, orientation(), Qt::DisplayRole).toString();
        Sizes& sizes = this->sizes();
        if (const auto known = sizes.ofText.constFind(text); known != sizes.ofText.cend())
            return known->height();
        if (const auto known = sizes.heights.constFind(text); known != sizes.heights.cend())
            return *known;
        if (hasOwnLook(section) || !isOneLineOfLetters(text))
            return sectionSizeFromContents(section).height();
        if (!sizes.lineHeight)
            sizes.lineHeight = sizeOf(section, text).height() + 2 * padding.height();
        return *sizes.heights.insert(text, *sizes.lineHeight);
    }

    /// A size, font or icon of its own.
    bool hasOwnLook(int section) const
    {
        const QAbstractItemModel& heads = *model();
        return heads.headerData(section, orientation(), Qt::SizeHintRole).isValid() ||
               heads.headerData(section, orientation(), Qt::FontRole).isValid() ||
               heads.headerData(section, orientation(), Qt::DecorationRole).isValid();
    }

    /// As QHeaderView measures a head of the model's text, in the header's bold font.
    QSize sizeOf(int section, const QString& text) const
    {
        ensurePolished();
        QStyleOptionHeaderV2 option;
        initStyleOption(&option);
        option.section = section;
        option.fontMetrics = QFontMetrics(fonts().bold);
        option.text = text;
        if (isSortIndicatorShown())
            option.sortIndicator = QStyleOptionHeader::SortDown;
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }

    /// Latin letters, digits, signs and blanks that the first font found for the heads' bold font has, in which a
    /// head is measured. A line of glyphs of one font is as tall as the font, whatever they are.
    bool isOneLineOfLetters(const QString& text) const
    {
        if (text.isEmpty())
            return false;
        const QRawFont& glyphs = fonts().glyphs;
        return std::all_of(text.begin(), text.end(), [&](QChar letter) {
            const char16_t code = letter.unicode();
            return code >= u' ' && code < u'\x250' && !(code >= u'\x7f' && code < u'\xa0') &&
                   glyphs.supportsCharacter(letter);
        });
    }

    /// The heads' font in bold, and the first font that Qt finds for it.
    struct Fonts {
        QFont font, bold;
        QRawFont glyphs;
    };

    const Fonts& fonts() const
    {
        if (!fonts_ || fonts_->font != font()) {
            QFont bold = font();
            bold.setBold(true);
            fonts_ = Fonts{font(), bold, QRawFont::fromFont(bold)};
        }
        return *fonts_;
    }

    mutable std::optional<Sizes> sizes_;
    mutable std::optional<Fonts> fonts_;
};

} // namespace

class GridView::CellPainter : public QStyledItemDelegate {
    struct CellLooks;

public:
    explicit CellPainter(GridView& view) : QStyledItemDelegate(&view), view_(view) {}

    /// What the cells of one paint share: the grid's colours, and how the painter stands, which painting a cell of
    /// text leaves as it is. A tick box is painted by the style, and the painter is looked at again after it.
    struct Frame {
        /// The palette's colour of a text in the grid's state.
        QColor text;
        /// That laid over the current row.
        QColor tint;
        /// That of the viewport, which shows where a cell has no ground of its own; none where it is not of one
        /// colour or not filled.
        QColor bare;
        bool gridFont, painterFont, leftToRight;
        std::optional<QImage::Format> format;
        int hints;
        /// The drawn texts of the grids in the grid's font, once one is looked for.
        const Shapes* shapes = nullptr;
        CellLooks* looks = nullptr;
    };

    Frame frameFor(const QPainter& painter, const QStyleOptionViewItem& option) const
    {
        const QWidget& viewport = *view_.viewport();
        return {option.palette.color(view_.isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text),
                tint(),
                viewport.autoFillBackground() ? solidColour(viewport.palette().brush(viewport.backgroundRole()))
                                              : QColor(),
                option.font == view_.font(),
                painter.font() == view_.font(),
                painter.layoutDirection() == Qt::LeftToRight,
                copyableFormat(painter),
                int(painter.renderHints().toInt())};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const override
    {
        Frame frame = frameFor(*painter, given);
        const bool isCheck = view_.setup_.columns[index.column()]->isCheck();
        paintWith(*painter, given, index, isCheck ? GridModel::Look() : view_.rows().look(index), frame);
    }

    /// Paints a cell as paint() does, where `shared` is the option that Qt's view would hand over, but for the
    /// cell's place. It leaves out what the view adds for a selected, hovered or current item, which a cell of this
    /// grid never shows so.
    void paintCell(QPainter& painter, const QStyleOptionViewItem& shared, const QModelIndex& index,
                   const GridModel::Look& look, Frame& frame) const
    {
        if (!view_.setup_.columns[index.column()]->isCheck())
            return paintWith(painter, shared, index, look, frame);
        QStyleOptionViewItem option = shared;
        if (option.state & QStyle::State_Enabled) {
            const bool enabled = view_.model_->flags(index) & Qt::ItemIsEnabled;
            if (!enabled)
                option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
        }
        paintWith(painter, option, index, look, frame);
        frame = frameFor(painter, shared);
    }

private:
    /// `look` is that of a cell of text.
    void paintWith(QPainter& painter, const QStyleOptionViewItem& given, const QModelIndex& index,
                   const GridModel::Look& look, Frame& frame) const
    {
        const bool onRow = index.row() == view_.row_;
        if (view_.setup_.columns[index.column()]->isCheck())
            paintTickColumn(painter, given, index, onRow ? frame.tint : QColor());
        else
            // A cell of text is painted straight from what the model gives, which Qt's delegate would first take
            // through variants into a copy of the option, for each cell of each paint.
            paintTextCell(painter, given, look, onRow, frame);
        if (view_.active_ && onRow && index.column() == view_.column_) {
            painter.setPen(QColor(frame.tint.rgb()));
            painter.drawRect(given.rect.adjusted(0, 0, -1, -1));
        }
    }

    void paintTextCell(QPainter& painter, const QStyleOptionViewItem& given, const GridModel::Look& look, bool onRow,
                       Frame& frame) const
    {
        const Ground ground{look.background, onRow ? frame.tint : QColor()};
        const QColor colour = look.textColour.isValid() ? look.textColour : frame.text;
        const Qt::Alignment alignment = look.alignment.value_or(given.displayAlignment);
        const DrawnText* drawn = drawnCell(painter, given.rect, frame, ground, look.text, alignment, colour);
        ground.paint(painter, given.rect);
        if (!drawn)
            paintText(painter, given, look.text, alignment, colour, frame.gridFont,
                      frame.painterFont && frame.leftToRight);
        else if (!drawn->pixels.isNull())
            painter.drawImage(given.rect.topLeft() + drawn->place, drawn->pixels);
    }

    /// What a cell is painted on: its background and, on the cursor's row, a tint over it, so that the marks of the
    /// row stay visible.
    struct Ground {
        QBrush brush;
        QColor tint;

        void paint(QPainter& painter, const QRect& cell) const
        {
            painter.fillRect(cell, brush);
            if (tint.isValid())
                painter.fillRect(cell, tint);
        }
    };

    QColor tint() const
    {
        QColor highlight = view_.palette().color(QPalette::Active, QPalette::Highlight);
        highlight.setAlpha(view_.active_ ? 80 : 45);
        return highlight;
    }

    /// A cell of a column of tick boxes, which may also show a text where it has no row.
    void paintTickColumn(QPainter& painter, const QStyleOptionViewItem& given, const QModelIndex& index,
                         const QColor& rowTint) const
    {
        QStyleOptionViewItem option = given;
        initStyleOption(&option, index);
        option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
        const bool isCheck = option.features.testFlag(QStyleOptionViewItem::HasCheckIndicator);
        option.features.setFlag(QStyleOptionViewItem::HasCheckIndicator, false);
        const Ground ground{std::exchange(option.backgroundBrush, {}), rowTint};
        if (isCheck)
            return paintCheck(painter, option, ground);
        ground.paint(painter, option.rect);
        paintText(painter, option, option.text, option.displayAlignment,
                  option.palette.color(view_.isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    }

    /// In the font and room of the option.
    void paintText(QPainter& painter, const QStyleOptionViewItem& option, const QString& text, Qt::Alignment alignment,
                   const QColor& colour) const
    {
        paintText(painter, option, text, alignment, colour, option.font == view_.font(),
                  painter.font() == view_.font() && painter.layoutDirection() == Qt::LeftToRight);
    }

    /// The same where it is known whether the option is in the grid's font, and whether the painter would draw a
    /// text as it was shaped.
    void paintText(QPainter& painter, const QStyleOptionViewItem& option, const QString& text, Qt::Alignment alignment,
                   const QColor& colour, bool gridFont, bool drawsShapes) const
    {
        const QRect room = option.rect.adjusted(5, 0, -5, 0);
        // The painter takes the same pen again at once, where a new one of the same colour would be built and
        // compared with its own for each cell.
        if (pen_.color() != colour)
            pen_ = QPen(colour);
        painter.setPen(pen_);
        // A text known to fit, also when rounded up, is not elided, and it is drawn as it was shaped when it was
        // measured. Eliding lays the text out once more. One with variants of its length is left to Qt.
        const ShapedText& shape = view_.shaped(text);
        const bool fits = gridFont && !text.contains(u'\x9c') && shape.advance < room.width();
        if (fits && shape.layout && drawsShapes)
            return drawLine(painter, room, alignment, *shape.layout);
        painter.drawText(room, alignment.toInt() | Qt::TextSingleLine,
                         fits ? text : option.fontMetrics.elidedText(text, Qt::ElideRight, room.width()));
    }

    /// All that the pixels of a cell of text depend on, besides the grid's font.
    struct CellLook {
        QString text;
        int width, height;
        int alignment;
        quint64 colour, ground, tint;
        Qt::LayoutDirection direction;
        uint hints;
        QImage::Format format;

        bool operator==(const CellLook&) const = default;
        friend size_t qHash(const CellLook& look, size_t seed = 0)
        {
            return qHashMulti(seed, look.text, look.width, look.height, look.alignment, look.colour, look.ground,
                              look.tint, look.direction, look.hints, look.format);
        }
    };

    /// The text of a cell as it lies on the cell's ground, where it differs from that, and where it lies in the cell.
    struct DrawnText {
        QImage pixels;
        QPoint place;
    };

    /// The cells of a list show the same few hundred texts, each on the same ground, whenever it opens, and laying
    /// their glyphs on the screen takes longer than all else that it paints. The text of a look of a cell that comes
    /// again is drawn once for all the grids of the program in a font, and copied after that onto the ground. Those of
    /// the screen that a list opens on are drawn aside at once, since it opens on them again; another is drawn where
    /// it is until it comes a second time, as most do not while the rows scroll by. None is given where the ground is
    /// not of one colour, where a copy might not come out in the very pixels that drawing gives, or where the text
    /// would reach out of its cell.
    const DrawnText* drawnCell(const QPainter& painter, const QRect& cell, Frame& frame, const Ground& ground,
                               const QString& text, Qt::Alignment alignment, const QColor& colour) const
    {
        if (!cell.isValid() || cell.width() > 1200 || cell.height() > 120 || !frame.gridFont || !frame.painterFont ||
            !colour.isValid() || colour != colour.toRgb() || !view_.shapes_ || !frame.leftToRight)
            return nullptr;
        const QColor under = ground.brush.style() != Qt::NoBrush ? solidColour(ground.brush) : frame.bare;
        if (!under.isValid() || !frame.format)
            return nullptr;
        const CellLook look{text,
                            cell.width(),
                            cell.height(),
                            int(alignment.toInt()),
                            colour.rgba64(),
                            under.rgba64(),
                            ground.tint.isValid() ? quint64(ground.tint.rgba64()) : 0,
                            Qt::LeftToRight,
                            uint(frame.hints),
                            *frame.format};
        if (frame.shapes != view_.shapes_.get()) {
            frame.shapes = view_.shapes_.get();
            frame.looks = cellLooks(*view_.shapes_);
        }
        CellLooks& looks = *frame.looks;
        if (const auto known = looks.drawn.constFind(look); known != looks.drawn.cend())
            return known->has_value() ? &**known : nullptr;
        // Only a text that is drawn as it was shaped, which its cell holds whole.
        const ShapedText& shape = view_.shaped(text);
        if (!shape.layout || text.contains(u'\x9c') || shape.advance >= cell.width() - 10)
            return nullptr;
        // Texts come and go as the rows scroll.
        const qint64 pixels = qint64(cell.width()) * cell.height();
        if (looks.drawn.size() >= cellsKept || looks.pixels + pixels > cellPixelsKept) {
            looks.drawn.clear();
            looks.pixels = 0;
        }
        if (looks.seen.size() >= cellsKept)
            looks.seen.clear();
        if (view_.painted_ && !looks.seen.contains(look)) {
            looks.seen.insert(look);
            return nullptr;
        }
        looks.seen.remove(look);
        std::optional<DrawnText> drawn = textOnGround(painter, cell, ground, under, *shape.layout, alignment, colour);
        if (drawn)
            looks.pixels += drawn->pixels.width() * drawn->pixels.height();
        const std::optional<DrawnText>& kept = *looks.drawn.insert(look, std::move(drawn));
        return kept ? &*kept : nullptr;
    }

    /// The text drawn as paintText() draws one that fits, on its ground with a margin of the viewport's around it;
    /// none where the text reaches the margin.
    static std::optional<DrawnText> textOnGround(const QPainter& painter, const QRect& cell, const Ground& ground,
                                                 const QColor& under, const QTextLayout& shape, Qt::Alignment alignment,
                                                 const QColor& colour)
    {
        constexpr int margin = 8;
        QImage image(cell.size() + QSize(2 * margin, 2 * margin), *copyableFormat(painter));
        image.fill(under);
        {
            QPainter copy(&image);
            copy.translate(QPoint(margin, margin) - cell.topLeft());
            drawLike(copy, painter);
            ground.paint(copy, cell);
            copy.setPen(QPen(colour));
            drawLine(copy, cell.adjusted(5, 0, -5, 0), alignment, shape);
        }
        // The ground alone, as the text keeps off the corner of its cell. Were a glyph there, the whole cell would
        // differ from it and be kept.
        const QRgb viewport = pixelAt(image, 0, 0), bare = pixelAt(image, margin, margin);
        const QRect inCell(margin, margin, cell.width(), cell.height());
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool inside = inCell.contains(x, y);
                if (pixelAt(image, x, y) == (inside ? bare : viewport))
                    continue;
                if (!inside)
                    return std::nullopt;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        if (right < 0)
            return DrawnText{};
        const QRect text(QPoint(left, top), QPoint(right, bottom));
        return DrawnText{image.copy(text), text.topLeft() - QPoint(margin, margin)};
    }

    static QRgb pixelAt(const QImage& image, int x, int y)
    {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    }

    /// The looks of cells drawn, and those seen once, for the grids of a font.
    struct CellLooks {
        QHash<CellLook, std::optional<DrawnText>> drawn;
        QSet<CellLook> seen;
        qint64 pixels = 0;
    };

    static CellLooks* cellLooks(const Shapes& shapes)
    {
        // Never destroyed, since no image may outlive the application object.
        static auto* const known = new std::map<const Shapes*, std::unique_ptr<CellLooks>>();
        std::unique_ptr<CellLooks>& looks = (*known)[&shapes];
        if (!looks)
            looks = std::make_unique<CellLooks>();
        return looks.get();
    }

    static constexpr qsizetype cellsKept = 4096;
    /// Some 16 MB of images at most.
    static constexpr qint64 cellPixelsKept = 4 * 1024 * 1024;

    /// The style takes longer to draw a tick box than the rest of its row, and a column of them has few looks: each
    /// look of a cell with its box is drawn once, on the same ground, and copied into the others. Where the ground is
    /// not of one colour, or a copy might not come out in the very pixels that drawing gives, the box is drawn.
    void paintCheck(QPainter& painter, QStyleOptionViewItem option, const Ground& ground) const
    {
        const QRect cell = option.rect;
        const int side = view_.style()->pixelMetric(QStyle::PM_IndicatorWidth);
        option.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {side, side}, option.rect);
        option.state |= option.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        const auto draw = [&](QPainter& on) {
            view_.style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &option, &on, &view_);
        };
        const QColor under = groundColour(ground.brush);
        const std::optional<QImage::Format> format = copyableFormat(painter);
        if (!under.isValid() || !format || !cell.isValid()) {
            ground.paint(painter, cell);
            return draw(painter);
        }
        const TickLook look{cell.size(),
                            under.rgba(),
                            ground.tint.isValid() ? ground.tint.rgba() : 0,
                            option.state.toInt(),
                            option.palette.cacheKey(),
                            view_.style(),
                            *format};
        auto known = ticks_.find(look);
        if (known == ticks_.end()) {
            // Widths, palettes and styles come and go.
            if (ticks_.size() >= ticksKept)
                ticks_.clear();
            QImage image(cell.size(), *format);
            image.fill(under);
            QPainter copy(&image);
            copy.translate(-cell.topLeft());
            drawLike(copy, painter);
            ground.paint(copy, cell);
            draw(copy);
            copy.end();
            known = ticks_.emplace(look, std::move(image)).first;
        }
        painter.drawImage(cell.topLeft(), known->second);
    }

    /// The one colour that a cell's ground is of, or none.
    QColor groundColour(const QBrush& brush) const
    {
        const QWidget& viewport = *view_.viewport();
        // Where the cell has none, the viewport's own, in the palette's group that the viewport is filled in.
        const QBrush& shown = brush.style() != Qt::NoBrush || !viewport.autoFillBackground()
                                  ? brush
                                  : viewport.palette().brush(viewport.backgroundRole());
        return solidColour(shown);
    }

    static QColor solidColour(const QBrush& brush)
    {
        return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255 ? brush.color() : QColor();
    }

    /// The format of the image that the painter paints on, where an image of it copied there comes out in the pixels
    /// that painting there gives: at whole pixels, unscaled and opaque.
    static std::optional<QImage::Format> copyableFormat(const QPainter& painter)
    {
        const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image || painter.opacity() != 1.0 ||
            painter.compositionMode() != QPainter::CompositionMode_SourceOver)
            return std::nullopt;
        const auto& image = static_cast<const QImage&>(*device);
        const QTransform shift = painter.deviceTransform();
        const bool whole = shift.type() <= QTransform::TxTranslate && shift.dx() == std::round(shift.dx()) &&
                           shift.dy() == std::round(shift.dy());
        const QImage::Format format = image.format();
        if (!whole || image.devicePixelRatio() != 1.0 ||
            (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied))
            return std::nullopt;
        return format;
    }

    /// All that the pixels of a cell with a tick box depend on.
    struct TickLook {
        QSize size;
        QRgb ground, tint;
        uint state;
        qint64 palette;
        const QStyle* style;
        QImage::Format format;

        auto operator<=>(const TickLook& other) const
        {
            return std::tuple(size.width(), size.height(), ground, tint, state, palette, style, format) <=>
                   std::tuple(other.size.width(), other.size.height(), other.ground, other.tint, other.state,
                              other.palette, other.style, other.format);
        }
        bool operator==(const TickLook& other) const { return (*this <=> other) == 0; }
    };

    static constexpr std::size_t ticksKept = 64;

    GridView& view_;
    /// That of the last text painted.
    mutable QPen pen_;
    mutable std::map<TickLook, QImage> ticks_;
};

GridView::GridView(const GridSetup& setup, RowList& list, QStringList heads)
    : setup_(setup), list_(list), model_(new GridModel(setup, list, std::move(heads), this)),
      widths_(setup.columns.size()), setByUser_(setup.columns.size())
{
    setVerticalScrollBar(new BandedScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new BandedScrollBar(Qt::Horizontal, this));
    setHorizontalHeader(new ColumnHeads(this));
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fitRowHeight();
    setModel(model_);
    cells_ = new CellPainter(*this);
    setItemDelegate(cells_);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setFocusPolicy(Qt::TabFocus);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    setAutoScroll(false);
    setShowGrid(setup.heads);
    // The cells keep their room for the lines, which paintGrid() draws.
    setGridStyle(Qt::NoPen);
    setUpHeads();
    measure();
}

void GridView::setUpHeads()
{
    QHeaderView* heads = horizontalHeader();
    heads->setVisible(setup_.heads);
    heads->setMinimumSectionSize(cellPadding);
    heads->setHighlightSections(false);
    heads->setSectionsMovable(setup_.memory.has_value());
    heads->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int column = 0; column < model_->columnCount(); ++column)
        setColumnHidden(column, !setup_.columns[column]->visible);

    // QTableView would select the column, which walks through all its rows.
    disconnect(heads, &QHeaderView::sectionPressed, this, nullptr);
    disconnect(heads, &QHeaderView::sectionEntered, this, nullptr);
    connect(heads, &QHeaderView::sectionClicked, this, [this](int column) { headClicked(column); });
    connect(heads, &QHeaderView::sectionDoubleClicked, this, [this](int column) { headDoubleClicked(column); });
    connect(heads, &QHeaderView::customContextMenuRequested, this,
            [this, heads](QPoint point) { headRightClicked(heads->logicalIndexAt(point)); });
    connect(heads, &QHeaderView::sectionMoved, this, [this] { placeEditor(); });
    connect(heads, &QHeaderView::sectionResized, this, [this](int column, int before, int width) {
        if (applyingWidths_ || before == 0 || width == 0)
            return;
        for (const int shown : shownColumns())
            widths_[shown] = columnWidth(shown);
        setByUser_[column] = true;
    });
}

std::vector<int> GridView::offeredColumns() const
{
    std::vector<int> columns;
    for (int place = 0; place < model_->columnCount(); ++place)
        if (const int column = horizontalHeader()->logicalIndex(place); setup_.columns[column]->visible)
            columns.push_back(column);
    return columns;
}

std::vector<int> GridView::shownColumns() const
{
    std::vector<int> columns = offeredColumns();
    std::erase_if(columns, [this](int column) { return isColumnHidden(column); });
    return columns;
}

int GridView::rowsPerPage() const
{
    return std::max(1, viewport()->height() / verticalHeader()->defaultSectionSize());
}

void GridView::setCursorCell(int row, int column, bool active)
{
    const bool otherRow = std::exchange(row_, row) != row, otherColumn = std::exchange(column_, column) != column;
    active_ = active;
    if (otherRow || otherColumn) {
        updateGeometries();
        const int across = horizontalScrollBar()->value();
        if (row < 0)
            scrollToBottom();
        else
            scrollTo(model_->index(row, column));
        if (!otherColumn || !isVisible())
            horizontalScrollBar()->setValue(across);
    }
    placeEditor();
    viewport()->update();
}

void GridView::adoptEditor(QWidget& editor)
{
    editor.setParent(viewport());
    if (auto* spinner = qobject_cast<QAbstractSpinBox*>(&editor))
        spinner->setButtonSymbols(QAbstractSpinBox::NoButtons);
    for (QWidget* part : editor.findChildren<QWidget*>() + QWidgetList{&editor}) {
        part->setFocusPolicy(Qt::TabFocus);
        part->setContextMenuPolicy(Qt::PreventContextMenu);
        part->installEventFilter(this);
    }
}

/// A double or a right click means the same on the editor as on its cell, and so do a click and a Shift+click where the
/// column takes one.
bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    const bool isDouble = event->type() == QEvent::MouseButtonDblClick;
    if (editor_ && (watched == editor_ || watched->parent() == editor_) &&
        (isDouble || event->type() == QEvent::MouseButtonPress)) {
        const auto& click = static_cast<const QMouseEvent&>(*event);
        const bool isShiftClick = click.button() == Qt::LeftButton && click.modifiers() == Qt::ShiftModifier &&
                                  takesShiftClick && takesShiftClick(column_);
        const bool isClick = click.button() == Qt::LeftButton && click.modifiers() == Qt::NoModifier && !isDouble &&
                             takesClick && takesClick(column_);
        if (isDouble || click.button() == Qt::RightButton || isShiftClick || isClick) {
            cellPressed(row_, column_, click);
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void GridView::hideEvent(QHideEvent* event)
{
    if (hidden && !event->spontaneous())
        hidden();
}

void GridView::setEditor(QWidget* editor)
{
    QWidget* before = std::exchange(editor_, editor);
    if (editor) {
        placeEditor();
        editor->show();
    }
    if (before && before != editor) {
        // Hiding the focused widget would let Qt pass the focus on.
        if (before->isAncestorOf(window()->focusWidget()) || before == window()->focusWidget())
            setFocus();
        before->hide();
    }
}

void GridView::placeEditor()
{
    if (!editor_)
        return;
    const QRect cell = visualRect(model_->index(row_, column_));
    editor_->setFixedSize(cell.size().expandedTo({0, 0}));
    editor_->move(cell.topLeft());
}

QRect GridView::cellMenuPlace() const
{
    const QRect cell = visualRect(model_->index(row_, std::max(column_, 0)));
    return cell.isValid() ? QRect(viewport()->mapToGlobal(cell.topLeft()), cell.size())
                          : QRect(viewport()->mapToGlobal(QPoint()), QSize(1, 1));
}

QRect GridView::headMenuPlace(int column) const
{
    const QHeaderView* heads = horizontalHeader();
    if (!heads->isVisible())
        return cellMenuPlace();
    const int left = std::max(heads->sectionViewportPosition(column), 0);
    return {heads->mapToGlobal(QPoint(left, 0)), QSize(std::max(heads->sectionSize(column), 1), heads->height())};
}

/// A change walks through all rows, so the height is set before there are any.
void GridView::fitRowHeight()
{
    if (const int height = fontMetrics().height() + 6; height != verticalHeader()->defaultSectionSize())
        verticalHeader()->setDefaultSectionSize(height);
}

void GridView::measure()
{
    fitRowHeight();
    for (int column = 0; column < model_->columnCount(); ++column) {
        const bool sortable = setup_.sortable || setup_.columns[column]->order;
        const QString head = setup_.heads ? (sortable ? "< " : "") + model_->head(column) : "";
        if (!setByUser_[column])
            widths_[column] = std::max(widthForField(column), widthForText(head));
    }
    forgetMeasuredRows();
    // A list that opens on its first rows is measured on as many as it asks room for, before its form is laid out;
    // whatever else it shows, there or further down, is measured as soon as it is on the screen. The first rows are
    // measured when the widths are first wanted: a form refreshes its grid before it lays itself out, and the rows
    // read then are the ones shown. A list that still counts the rows before its current one stands far below them.
    firstRowsPending_ = !list_.isCounting() && list_.place() <= setup_.lines;
    applyWidths();
}

void GridView::measureFirstRows()
{
    if (std::exchange(firstRowsPending_, false))
        widenFor(0, setup_.lines + 1);
}

int GridView::widthForText(const QString& text) const
{
    return advanceOf(text) + cellPadding;
}

std::shared_ptr<GridView::Shapes> GridView::shapesIn(const QFont& font, int dpi)
{
    // A text shapes alike in the same font at the same resolution, whatever list shows it; there are few such fonts.
    static std::map<std::pair<QString, int>, std::shared_ptr<Shapes>> known;
    std::shared_ptr<Shapes>& shapes = known[{font.key(), dpi}];
    if (!shapes)
        shapes = std::make_shared<Shapes>();
    return shapes;
}

const GridView::ShapedText& GridView::shaped(const QString& text) const
{
    // As the viewport has the font.
    if (!shapingFont_) {
        shapingFont_ = QFont(font(), viewport());
        numberFont_ = numberFont(*shapingFont_);
        shapes_ = shapesIn(font(), viewport()->logicalDpiY());
    }
    if (const auto known = shapes_->constFind(text); known != shapes_->cend())
        return *known;
    if (shapes_->size() >= shapesKept)
        shapes_->clear();
    auto layout = layOutLine(text, isNumberText(text) ? *numberFont_ : *shapingFont_);
    const int advance = layout ? ui::advanceOf(*layout) : fontMetrics().horizontalAdvance(text);
    return *shapes_->insert(text, {advance, std::move(layout)});
}

int GridView::widthForField(int column) const
{
    const ColumnSetup& setup = *setup_.columns[column];
    const Field field = setup.field();
    const auto room = [&](int length) { return widthForText(QString(length, length <= 3 ? u'M' : u'0')); };
    if (const int chars = setup.box.box().format.chars)
        return room(chars);
    if (field.type == FieldType::Logical)
        return room(2);
    if (field.type == FieldType::Date || field.type == FieldType::DateTime)
        return widthForText("00.00.0000");
    if (field.period)
        return widthForText("0000/00");
    if (field.type != FieldType::Number)
        return room(field.width > 0 ? std::min(field.width, usualTextLength) : usualComputedLength);

    int digits = field.width > 0 ? field.width - field.decimals - (field.decimals > 0) : usualComputedLength;
    if (field.decimals > 0)
        digits = field.width > 0 ? std::min(digits, usualAmountDigits) : usualAmountDigits;
    const Decimal widest = Decimal::parse(QString(std::max(digits, 1), u'9')).value_or(0);
    return widthForText(setup.box.box().display(widest));
}

bool GridView::fieldHoldsWidest(int column) const
{
    // Dates, periods and the digits of a number take the same room whatever the value, and the store keeps no number
    // longer than the field as its table lays it out. A picture that narrows the field, a computed value, a table laid
    // out wider than the field is declared, rows in memory and an amount with more digits than widthForField() allows
    // for may be wider.
    const ColumnSetup& setup = *setup_.columns[column];
    const Field shown = setup.field();
    if (shown.type == FieldType::Logical || shown.type == FieldType::Date || shown.period)
        return true;
    if (shown.type != FieldType::Number || !setup.source.isDeclared())
        return false;
    const std::optional<Field> stored = list_.source().layoutOf(setup.source.field);
    return stored && stored->type == FieldType::Number && stored->width > 0 && shown.width >= stored->width &&
           shown.decimals == stored->decimals &&
           (shown.decimals == 0 || shown.width - shown.decimals - 1 <= usualAmountDigits);
}

void GridView::widenFor(int firstRow, int rowCount)
{
    const int end = std::min(firstRow + rowCount, model_->rowCount());
    model_->readRows(firstRow, end);
    // Any text of a row may have changed since the fields were measured; those of computed columns also since then.
    widenFor(measuredFields_, model_->textGeneration(), false, firstRow, end);
    widenFor(measuredComputed_, model_->textGeneration() + model_->computedGeneration(), true, firstRow, end);
}

void GridView::widenFor(MeasuredRows& known, int generation, bool computed, int firstRow, int end)
{
    if (known.generation != generation)
        known = {firstRow, firstRow, generation};
    if (firstRow >= known.first && end <= known.end)
        return;
    // Measuring the same rows again finds nothing new; the measured ones stay a single run of rows.
    if (end < known.first || firstRow > known.end)
        known.first = known.end = firstRow;
    const int from = firstRow < known.first ? firstRow : std::max(firstRow, known.end);
    const int to = end > known.end ? end : std::min(end, known.first);
    known.first = std::min(known.first, firstRow);
    known.end = std::max(known.end, end);
    if (from >= to)
        return;
    const int limit = widthForText(QString(longestText, u'0'));
    for (const int column : shownColumns()) {
        const ColumnSetup& setup = *setup_.columns[column];
        if (setup.source.isDeclared() == computed || setByUser_[column] || setup.box.box().format.chars ||
            fieldHoldsWidest(column))
            continue;
        for (int row = from; row < to; ++row) {
            const int needed = widthForText(model_->text(row, column));
            widths_[column] = std::max(widths_[column], std::min(needed, limit));
        }
    }
}

void GridView::fitColumns()
{
    measureFirstRows();
    widenFor(verticalScrollBar()->value(), rowsPerPage() + 1);
    applyWidths();
}

/// The spare room goes to the widest text, or else to all columns alike, until the user sets a width.
void GridView::applyWidths()
{
    const QScopedValueRollback applying(applyingWidths_, true);
    const std::vector<int> shown = shownColumns();
    int spare = viewport()->width(), widestText = -1;
    for (const int column : shown) {
        spare -= widths_[column];
        if (setup_.columns[column]->field().type == FieldType::Text &&
            (widestText < 0 || widths_[column] > widths_[widestText]))
            widestText = column;
    }
    if (spare < 0 || std::count(setByUser_.begin(), setByUser_.end(), true) > 0)
        spare = 0;
    const int share = widestText < 0 && !shown.empty() ? spare / static_cast<int>(shown.size()) : 0;
    for (const int column : shown)
        setColumnWidth(column, widths_[column] + (column == widestText ? spare : share));
}

ColumnLayout GridView::columnLayout() const
{
    const_cast<GridView*>(this)->measureFirstRows();
    ColumnLayout layout;
    // A column that the form leaves out today shall be there when the form has it again.
    for (int column = 0; column < model_->columnCount(); ++column)
        layout.push_back({horizontalHeader()->visualIndex(column) + 1, widths_[column],
                          !isColumnHidden(column) || !setup_.columns[column]->visible});
    return layout;
}

void GridView::setColumnLayout(const ColumnLayout& layout, bool withWidths)
{
    measureFirstRows();
    std::vector<int> columns(layout.size());
    std::iota(columns.begin(), columns.end(), 0);
    std::stable_sort(columns.begin(), columns.end(), [&](int a, int b) { return layout[a].order < layout[b].order; });
    for (int place = 0; const int column : columns) {
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(column), place++);
        setColumnHidden(column, !layout[column].visible || !setup_.columns[column]->visible);
        if (withWidths && layout[column].width > 0) {
            // A number goes on widening its column unless the user has clearly made that narrow.
            const bool isText = setup_.columns[column]->field().type == FieldType::Text;
            setByUser_[column] = layout[column].width < (isText ? widths_[column] : widthForField(column));
            widths_[column] = std::min(layout[column].width, widestGrid);
        }
    }
    if (const std::vector<int> offered = offeredColumns(); shownColumns().empty() && !offered.empty())
        showColumn(offered.front());
    // A column shown again has not been measured. A grid not yet on the screen has not scrolled to its rows yet: they
    // are measured when it shows them.
    forgetMeasuredRows();
    if (isVisible())
        fitColumns();
    else
        applyWidths();
}

QSize GridView::sizeHint() const
{
    // The widths are wanted now.
    const_cast<GridView*>(this)->measureFirstRows();
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (const int column : shownColumns())
        width += widths_[column];
    // As wide as its columns, up to the screen: the form's window is kept on the screen, and squeezes the grid.
    return {std::min(width, screen()->availableGeometry().width()), heightHint()};
}

int GridView::heightHint() const
{
    const int heads = setup_.heads ? horizontalHeader()->sizeHint().height() : 0;
    return 2 * frameWidth() + heads + setup_.lines * verticalHeader()->defaultSectionSize();
}

QSize GridView::minimumSizeHint() const
{
    return sizeHint().boundedTo({widestGrid / 3, 5 * verticalHeader()->defaultSectionSize()});
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    cellPressed(rowAt(point.y()), columnAt(point.x()), *event);
}

void GridView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        forgetShapes();
    if (event->type() == QEvent::FontChange) {
        forgetShapes();
        measure();
        // The rows on the screen are measured in the new font at once.
        if (isVisible())
            fitColumns();
    }
}

void GridView::paintEvent(QPaintEvent* event)
{
    // No cell is ever selected or of a row of another colour, all are painted by the grid's own painter, and the
    // lines are drawn by paintGrid().
    const bool ownLines = !showGrid() || gridStyle() == Qt::NoPen;
    if (!ownLines || alternatingRowColors() || selectionModel()->hasSelection() || itemDelegate() != cells_)
        QTableView::paintEvent(event);
    else
        paintCells(event->region());
    if (showGrid() && gridStyle() == Qt::NoPen)
        paintGrid(event->region());
    painted_ = true;
}

/// The cells as QTableView paints them, in the same order and places. It sets up the option that it hands over once
/// for all cells, where QTableView copies it for each and asks of each whether it is selected, hovered or current,
/// which no cell of this grid shows, and which delegate paints it.
void GridView::paintCells(const QRegion& region)
{
    const QHeaderView* across = horizontalHeader();
    const QHeaderView* down = verticalHeader();
    QPainter painter(viewport());
    if (across->count() == 0 || down->count() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    CellPainter::Frame frame = cells_->frameFor(painter, option);
    const bool rightToLeft = isRightToLeft();
    // Each cell keeps the room of its lines, also where paintGrid() draws them.
    const int line = showGrid() ? 1 : 0;
    // A cell that lies in two parts of the region is painted once, or its row's tint would be laid twice.
    const bool parts = region.rectCount() > 1;
    QSet<std::pair<int, int>> painted;
    struct Column {
        int place, column, left, width;
    };
    std::vector<Column> columns;
    // Those of the cells of text, row by row; a tick box has none.
    std::vector<int> texts;
    std::vector<GridModel::Look> looks;
    const GridModel::Look none;
    for (const QRect& part : region) {
        const auto span = spanOf(part);
        if (!span)
            continue;
        const auto [dirty, first, last, firstRow, lastRow] = *span;
        columns.clear();
        texts.clear();
        for (int place = first; place <= last; ++place)
            if (const int column = across->logicalIndex(place); !across->isSectionHidden(column)) {
                columns.push_back({place, column, columnViewportPosition(column) + (line && rightToLeft ? 1 : 0),
                                   columnWidth(column) - line});
                if (!setup_.columns[column]->isCheck())
                    texts.push_back(column);
            }
        for (int place = firstRow; place <= lastRow; ++place) {
            const int row = down->logicalIndex(place);
            if (down->isSectionHidden(row) || row >= model_->rowCount())
                continue;
            const int top = rowViewportPosition(row), height = rowHeight(row) - line;
            model_->looks(row, texts, looks);
            auto look = looks.cbegin();
            for (const Column& column : columns) {
                const bool isText = !setup_.columns[column.column]->isCheck();
                const GridModel::Look& shown = isText ? *look++ : none;
                if (parts) {
                    if (painted.contains({place, column.place}))
                        continue;
                    painted.insert({place, column.place});
                }
                const QModelIndex index = model_->index(row, column.column);
                if (!index.isValid())
                    continue;
                option.rect = QRect(column.left, top, column.width, height);
                cells_->paintCell(painter, option, index, shown, frame);
            }
        }
    }
}

/// The part of the viewport that `dirty` asks to paint, within the rows and columns there are, with the visual places
/// of its first and last column and row; none where it holds no cell.
std::optional<GridView::Span> GridView::spanOf(QRect dirty) const
{
    const QHeaderView* across = horizontalHeader();
    const QHeaderView* down = verticalHeader();
    const bool rightToLeft = isRightToLeft();
    const int right = across->length() - across->offset() - (rightToLeft ? 0 : 1);
    const int bottom = down->length() - down->offset() - 1;
    dirty.setBottom(std::min(dirty.bottom(), bottom));
    if (rightToLeft)
        dirty.setLeft(std::max(dirty.left(), viewport()->width() - right));
    else
        dirty.setRight(std::min(dirty.right(), right));
    if (!dirty.isValid())
        return std::nullopt;
    int first = across->visualIndexAt(dirty.left()), last = across->visualIndexAt(dirty.right());
    if (rightToLeft)
        std::swap(first, last);
    first = first < 0 ? 0 : first;
    last = last < 0 ? across->count() - 1 : last;
    int lastRow = down->visualIndexAt(dirty.bottom());
    lastRow = lastRow < 0 ? down->count() - 1 : lastRow;
    const int firstRow = down->visualIndexAt(dirty.top());
    if (firstRow < 0 || firstRow > lastRow)
        return std::nullopt;
    return Span{dirty, first, last, firstRow, lastRow};
}

/// The lines that QTableView would draw, in its colour and in the same pixels. A raster engine hands a line that runs
/// down the screen to threads span by span, which takes longer than all the cells; a rectangle it fills at once.
void GridView::paintGrid(const QRegion& region)
{
    const QHeaderView* across = horizontalHeader();
    const QHeaderView* down = verticalHeader();
    if (across->count() == 0 || down->count() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor colour =
        QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool rightToLeft = isRightToLeft();
    QPainter painter(viewport());
    for (const QRect& part : region) {
        const auto span = spanOf(part);
        if (!span)
            continue;
        const auto [dirty, first, last, firstRow, lastRow] = *span;
        for (int place = firstRow; place <= lastRow; ++place)
            if (const int row = down->logicalIndex(place); !down->isSectionHidden(row)) {
                const int y = rowViewportPosition(row) + rowHeight(row) - 1;
                painter.fillRect(QRect(QPoint(dirty.left(), y), QPoint(dirty.right(), y)), colour);
            }
        for (int place = first; place <= last; ++place)
            if (const int column = across->logicalIndex(place); !across->isSectionHidden(column)) {
                const int x = columnViewportPosition(column) + (rightToLeft ? 0 : columnWidth(column) - 1);
                painter.fillRect(QRect(QPoint(x, dirty.top()), QPoint(x, dirty.bottom())), colour);
            }
    }
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (event->size().height() != event->oldSize().height())
        setCursorCell(std::exchange(row_, -2), column_, active_);
    fitColumns();
}

/// Qt lets the last row of a list scrolled to its end end flush with the bottom of the viewport, which cuts the row at
/// the top where the viewport holds no whole number of rows. The top row stays whole there as it does everywhere else
/// in the list, and the room below the last row is left blank.
void GridView::keepTopRowWhole()
{
    QHeaderView& down = *verticalHeader();
    const int top = verticalScrollBar()->value();
    if (top < 0 || top >= down.count())
        return;
    if (const int position = down.sectionPosition(down.logicalIndex(top)); down.offset() != position) {
        down.setOffset(position);
        viewport()->update();
    }
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dy != 0) {
        keepTopRowWhole();
        fitColumns();
    }
    placeEditor();
}

void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    keepTopRowWhole();
    placeEditor();
}

} // namespace obrix::ui
