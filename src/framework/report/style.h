#pragma once

#include "framework/report/format.h"

#include <QRgb>

// All lengths in this folder are millimetres, and all font sizes points.
namespace obrix::report {

enum class Align : quint8 { Natural, Left, Center, Right };
enum class VerticalAlign : quint8 { Top, Middle, Bottom };

enum Side : quint8 { LeftSide = 1, TopSide = 2, RightSide = 4, BottomSide = 8, AllSides = 15 };

constexpr double hairPen = 0.1;
constexpr double thinPen = 0.18;
constexpr double thickPen = 0.45;
constexpr QRgb black = 0xff000000;
constexpr QRgb grey = 0xff555555;
constexpr QRgb lightShade = 0xffe9ecef;

/// What is drawn around and behind a block. It is not handed down to the blocks inside.
struct Frame {
    /// Of Side.
    quint8 sides = 0;
    bool dashed = false;
    double pen = thinPen;
    /// 0 for none.
    QRgb shade = 0;
    /// Room inside, besides what every text keeps.
    double pad = 0;
    double indent = 0;

    bool isVisible() const { return sides != 0 || shade != 0; }
};

struct Style {
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool mono = false;
    /// A text that may not wrap is set smaller until it fits.
    bool wrap = true;
    /// Every cell inside gets a border.
    bool grid = false;
    Align align = Align::Natural;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    QRgb color = black;
    Format format;
    Frame frame;

    Style inherited() const
    {
        Style style = *this;
        style.frame = {};
        return style;
    }
};

} // namespace obrix::report
