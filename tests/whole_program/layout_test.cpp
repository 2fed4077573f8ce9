// The main window's size, scrolling and shape, seen through the running game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game_session.h"
#include "library/catalogue.h"
#include "platform/winsys/compose.h"
#include "render/canvas.h"
#include "shell/commands.h"
#include "shell/messages.h"
#include "shell/toolbar.h"
#include "shell/window_layout.h"

namespace tamblo::test {
namespace {

using winsys::BoxResult;

// The slot whose puzzle has the most cells, and its window height at cell size 40.
struct Tallest {
    int slot = 0;
    int windowHeight = 0;
    int windowWidth = 0;
};

Tallest tallestSlot() {
    Tallest best;
    for (int slot = 1; slot <= slotCount; ++slot) {
        TemporaryFolder folder;
        writeSettings({"ver=3.6", "gri=" + std::to_string(slot)});
        winsys::headless::DriverOptions big;
        big.screen = {4000, 4000};
        GameSession game(big);
        game.start();
        const WindowLayout& w = windowLayout();
        if (w.windowHeight > best.windowHeight) best = {slot, w.windowHeight, w.windowWidth};
        game.quit();
    }
    return best;
}

ArrowBox boxOf(ScrollDirection d) {
    const WindowLayout& w = windowLayout();
    switch (d) {
        case ScrollDirection::Left: return w.leftBox;
        case ScrollDirection::Right: return w.rightBox;
        case ScrollDirection::Up: return w.upBox;
        case ScrollDirection::Down: return w.downBox;
    }
    return {};
}

void clickArrow(GameSession& game, ScrollDirection d) {
    const ArrowBox b = boxOf(d);
    game.driver().leftClick(game.clientPoint({(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2}));
}

TEST(Layout, AGridThatFitsHasNoArrowsAndNoOffsets) {
    TemporaryFolder folder;
    GameSession game;
    game.start();
    ASSERT_FALSE(game.box());
    const ScrollArrows& a = scrollArrows();
    EXPECT_FALSE(a.left.on || a.right.on || a.up.on || a.down.on);
    EXPECT_EQ(windowLayout().offsetX, 0.0f);
    EXPECT_EQ(windowLayout().offsetY, 0.0f);
    EXPECT_EQ(windowLayout().overflowV, 0);
    // The window is the grid plus the toolbar column, never lower than the column and its margin.
    const winsys::Rect r = winsys::windowRect(game.mainWindow());
    EXPECT_EQ(r.width(), windowLayout().windowWidth);
    EXPECT_GE(r.height(), windowLayout().toolbarShapeBottom + 15);
    EXPECT_GE(r.height(), toolbarBottom());
    // The grid's cells all lie right of the toolbar column.
    const Canvas& canvas = drawingCanvas();
    for (int c = 1; c <= game.grid().cellCount(); ++c) EXPECT_GT(canvas.originX() + game.grid().x(c), kGridAreaLeft);
}

TEST(Layout, AGridTooTallScrollsByWholeCellsBetweenItsLimits) {
    const Tallest tall = tallestSlot();
    ASSERT_GT(tall.slot, 0);
    TemporaryFolder folder;
    writeSettings({"ver=3.6", "gri=" + std::to_string(tall.slot)});
    // 100 pixels too tall: the available height is the screen less the window top and 30.
    winsys::headless::DriverOptions small;
    small.screen = {1280, tall.windowHeight - 100 + 60 + 30};
    GameSession game(small);
    game.start();
    // The first paint tells the player once how to scroll.
    ASSERT_TRUE(game.box());
    EXPECT_EQ(game.box()->text, std::string(messageText(2).view()));
    game.answer(BoxResult::Ok);
    EXPECT_FALSE(game.box());

    const ScrollArrows& a = scrollArrows();
    EXPECT_EQ(windowLayout().overflowV, 100);
    EXPECT_TRUE(a.down.on);
    EXPECT_FALSE(a.up.on);
    EXPECT_FALSE(a.left.on || a.right.on);
    const int originY = drawingCanvas().originY();

    clickArrow(game, ScrollDirection::Down);
    EXPECT_FLOAT_EQ(windowLayout().offsetY, 1.0f);
    EXPECT_TRUE(a.up.on);
    EXPECT_TRUE(a.down.on);
    EXPECT_EQ(drawingCanvas().originY(), originY - 40) << "the grid moves up by one cell";
    clickArrow(game, ScrollDirection::Down);
    clickArrow(game, ScrollDirection::Down);
    EXPECT_FLOAT_EQ(windowLayout().offsetY, 2.5f);
    EXPECT_FALSE(a.down.on);
    EXPECT_TRUE(a.up.on);
    EXPECT_FALSE(game.box()) << "the notice is shown once";

    clickArrow(game, ScrollDirection::Up);
    EXPECT_FLOAT_EQ(windowLayout().offsetY, 1.5f);
    // The window itself keeps its full size.
    EXPECT_EQ(winsys::windowRect(game.mainWindow()).height(), mainWindowRectangle().height());
    EXPECT_GE(winsys::windowRect(game.mainWindow()).height(), tall.windowHeight);
}

TEST(Layout, ADragMovesTheViewByAnyAmount) {
    const Tallest tall = tallestSlot();
    TemporaryFolder folder;
    writeSettings({"ver=3.6", "tca=50", "gri=" + std::to_string(tall.slot)});
    winsys::headless::DriverOptions small;
    small.screen = {700, 500};
    GameSession game(small);
    game.start();
    ASSERT_TRUE(game.box());
    game.answer(BoxResult::Ok);
    ASSERT_EQ(game.state().cellSize, 50);
    ASSERT_GT(windowLayout().overflowV, 50);
    ASSERT_GT(windowLayout().overflowH, 50);

    // Press on a hexagon centre, release 25 pixels higher up (both inside the window's shape:
    // a release outside it goes to whatever lies below).
    PaintedGrid& g = game.grid();
    int p = 0;
    for (int q = 1; q <= g.touchingHexagonCount() && p == 0; ++q) {
        const winsys::Point at = game.touchingHexagonPoint(q);
        const winsys::Point client = winsys::screenToClient(game.mainWindow(), at);
        // Well inside the small screen, so the mouse can reach it.
        if (client.x > kGridAreaLeft + 30 && client.y > 30 && client.y < 370 && client.x < 560 &&
            game.pixelAt(client) != winsys::kInvalidColour &&
            game.pixelAt({client.x, client.y - 25}) != winsys::kInvalidColour &&
            game.pixelAt({client.x + 12, client.y}) != winsys::kInvalidColour)
            p = q;
    }
    ASSERT_GT(p, 0);
    const winsys::Point from = game.touchingHexagonPoint(p);
    const float x0 = windowLayout().offsetX, y0 = windowLayout().offsetY;
    game.driver().drag(from, {from.x, from.y - 25});
    EXPECT_FLOAT_EQ(windowLayout().offsetY, y0 + 0.5f) << "25 pixels up is half a cell of 50";
    EXPECT_FLOAT_EQ(windowLayout().offsetX, x0);
    EXPECT_EQ(game.state().hexagonMarks[0], 0) << "a drag marks nothing";

    // 6 to 24 pixels does nothing; 5 or less marks the hexagon.
    const winsys::Point again = game.touchingHexagonPoint(p);
    game.driver().drag(again, {again.x + 12, again.y});
    EXPECT_FLOAT_EQ(windowLayout().offsetY, y0 + 0.5f);
    EXPECT_EQ(game.state().hexagonMarks[0], 0);
    game.driver().drag(again, {again.x + 3, again.y + 2});
    EXPECT_EQ(game.state().hexagonMarks[0], p);
}

TEST(Layout, TheWindowIsCutToTheFigure) {
    TemporaryFolder folder;
    GameSession game;
    game.start();
    const winsys::WindowHandle main = game.mainWindow();
    const winsys::ComposedImage image = game.driver().image(main);
    const winsys::Point offset = winsys::clientOffset(main);
    PaintedGrid& g = game.grid();
    const Canvas& canvas = drawingCanvas();
    // Every cell centre shows; so do the title piece and the toolbar column.
    for (int c = 1; c <= g.cellCount(); ++c)
        EXPECT_TRUE(image.isOpaque(offset.x + canvas.originX() + g.x(c), offset.y + canvas.originY() - g.y(c))) << c;
    EXPECT_TRUE(image.isOpaque(offset.x + 60, offset.y / 2));
    EXPECT_TRUE(image.isOpaque(offset.x + 55, offset.y + 300));
    // Beside the column, above and right of the title piece, nothing shows.
    EXPECT_FALSE(image.isOpaque(offset.x + 10, offset.y + 300));
    EXPECT_FALSE(image.isOpaque(offset.x + 200, offset.y / 2));
    // A point of the grid area farther than an enlarged hexagon from every full hexagon's centre
    // is transparent, and a click there reaches nothing.
    winsys::Point hole{-1, -1};
    const int reach = game.state().cellSize * 13 / 10;
    for (int y = offset.y + 2; y < image.height() - 2 && hole.x < 0; y += 3)
        for (int x = offset.x + kGridAreaLeft + 2; x < image.width() - 2 && hole.x < 0; x += 3) {
            bool far = true;
            for (int h = 1; h <= g.fullHexagonCount() && far; ++h) {
                const int cx = offset.x + canvas.originX() + g.centreX(h);
                const int cy = offset.y + canvas.originY() - g.centreY(h);
                far = std::hypot(x - cx, y - cy) > reach;
            }
            if (far) hole = {x, y};
        }
    ASSERT_GE(hole.x, 0) << "the figure has no concave part";
    EXPECT_FALSE(image.isOpaque(hole.x, hole.y));
    const winsys::Rect r = winsys::windowRect(main);
    const int before = game.state().selectedCell;
    game.driver().leftClick({r.left + hole.x, r.top + hole.y});
    EXPECT_EQ(game.state().downClient, winsys::Point{}) << "the click went past the window";
    EXPECT_EQ(game.state().selectedCell, before);
}

TEST(Layout, TheRulesPagesShowAPlainWindow) {
    TemporaryFolder folder;
    GameSession game;
    game.start();
    game.clickButton(command::Rules);
    const winsys::WindowHandle main = game.mainWindow();
    EXPECT_EQ(winsys::clientRect(main).size(), (winsys::Size{800, 600}));
    EXPECT_FALSE(winsys::windowShape(main));
    const winsys::ComposedImage image = game.driver().image(main);
    EXPECT_TRUE(image.isOpaque(image.width() - 5, image.height() - 5));
    game.clickButton(command::ReturnToGrid);
    EXPECT_TRUE(winsys::windowShape(main));
    EXPECT_EQ(winsys::windowRect(main).width(), windowLayout().windowWidth);
}

}  // namespace
}  // namespace tamblo::test
