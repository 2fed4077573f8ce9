// The nine rules pages: their texts in French and English and the drawing of one page over its
// picture in the 800 x 600 client area of the main window.
#pragma once

#include <string>
#include <vector>

#include "foundation/dyn_string.h"
#include "platform/winsys/draw.h"

namespace tamblo {

inline constexpr int kRulesPageWidth = 800;
inline constexpr int kRulesPageHeight = 600;
inline constexpr int kRulesPagesDpi = 100;

// Pages outside 1..9 show the nearest page.
int clampRulesPage(int page);

// Draws the page (clamped) in the language of app().english: the cyan fill, the page's
// picture stretched over the client area, its texts and its number.
void drawRulesPage(int page, winsys::DeviceContext& dc);

// The text primitive of the pages, on the current canvas: position and size in canvas
// millimetres (the top of the text at y), angle in degrees, weight 0 for the face's default,
// in the rules font and the colour of the current pen.
void pageText(float xMm, float yMm, int angle, float sizeMm, bool italic, int weight, bool centred, TextRef text);

// The face the page texts are drawn in; every text of a page sets it.
DynString& rulesFontName();

// One text of a page as it is laid out.
struct PageTextItem {
    enum class Kind { Title, Large, Heading, Section, Body, Caption, Note };
    Kind kind = Kind::Body;
    float x = 0.0f, y = 0.0f;  // canvas millimetres, y up
    float size = 5.0f;
    int angle = 0;
    bool italic = false;
    int weight = 0;
    bool centred = false;
    std::string face;
    std::string text;
};

// The page's own texts (page clamped), in drawing order; the page number is not among them.
std::vector<PageTextItem> pageTexts(int page, bool english);
// The registered mark beside the page's title; false on a page without one.
bool registeredMarkPosition(int page, float& xMm, float& yMm);
inline constexpr float kRegisteredMarkSize = 4.0f;
// The page number's place.
inline constexpr float kPageNumberX = 95.0f, kPageNumberY = 70.0f, kPageNumberSize = 10.0f;

// Drops the pictures loaded for the pages (the stretched copies and the painted pictures).
void resetRulesPages();

}  // namespace tamblo
