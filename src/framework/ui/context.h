#pragma once

namespace obrix::inline data {
class Books;
class Zq;
} // namespace obrix::inline data

namespace obrix::ui {

/// The command on whose behalf something is shown. Pass `books`, or `zq` while there is no company.
struct Context {
    Context(Zq& zq) : zq(zq) {}
    Context(Books& books);

    Zq& zq;
};

} // namespace obrix::ui
