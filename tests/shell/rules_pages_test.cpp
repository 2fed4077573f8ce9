/*
 * Checks the nine rules pages and their pictures. Each page, in either language, is drawn over its
 * stretched picture, and every changed pixel must fall inside a text box that boxOf measures again
 * using the page's own font parameters. Further tests check page clamping, a missing picture
 * resource, the return of the shared drawing canvas, the layout rules of the page texts, the
 * pageText primitive, the indexed pictures and their colour bands, quantising, and the program
 * icon. The fixture installs the pictures and restores the shared language flag, since drawnPage
 * changes it.
 */
#include "shell/rules_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/drawing_objects.h"
#include "platform/winsys/services.h"
#include "render/canvas.h"
#include "render/painted_grid.h"
#include "shell/app_state.h"
#include "shell/page_pictures.h"

namespace tamblo {
namespace {

using winsys::Bitmap;
using winsys::Rect;

// The colour a page keeps wherever no picture or text covers it.
constexpr Colour kPageFill = 0xFFFF00;
constexpr int kW = kRulesPageWidth, kH = kRulesPageHeight;

std::string outputPath(const std::string& name) { return std::string(TAMBLO_TEST_OUTPUT_DIR) + "/rules_" + name + ".png"; }

// Sets the shared language before drawing; the fixture puts it back.
Bitmap drawnPage(int page, bool english) {
    app().english = english;
    Bitmap b = Bitmap::create(kW, kH);
    winsys::DeviceContext dc(b);
    drawRulesPage(page, dc);
    return b;
}

// What the page shows before its texts: the picture stretched over the client area.
Bitmap pageBackground(int page) {
    // Uses the same fill, stretch mode and full-client stretch as the page, so a drawn page equals
    // this bitmap wherever it writes no text. A null picture leaves the plain fill.
    Bitmap b = Bitmap::create(kW, kH);
    b.fill(kPageFill);
    Bitmap picture = pagePicture(page);
    winsys::DeviceContext dc(b);
    dc.setStretchMode(winsys::StretchMode::BlackOnWhite);
    if (!picture.isNull()) dc.stretchCopy(0, 0, kW, kH, picture, 0, 0, picture.width(), picture.height());
    return b;
}

// The rectangles are half-open: two boxes that only touch, with a.right equal to b.left, do not
// intersect.
bool intersects(Rect a, Rect b) { return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom; }

// Device box of a page text as the page draws it, with room for italic overhangs.
Rect boxOf(TextRef face, float xMm, float yMm, float sizeMm, bool italic, int weight, bool centred, TextRef text) {
    // Sizes and positions in millimetres are converted at the page resolution. The font is h high
    // and h/3 wide. x is measured from the page centre, and y upwards from it, so y is subtracted.
    // A centred text 100 px wide at x = 400 starts at 350. Italic slack for h = 40 is 7 px left
    // and 12 px right.
    Canvas c;
    c.setResolution(kRulesPagesDpi, kRulesPagesDpi);
    int h = c.mmToPxY(sizeMm);
    winsys::Size e = winsys::Font::create(h, h / 3, 0, weight, italic, face.view()).textExtent(text.view());
    int x = kW / 2 + c.mmToPxX(xMm), y = kH / 2 - c.mmToPxY(yMm);
    int left = centred ? x - e.cx / 2 : x;
    // Slanted letters lean out a little at the left and more at the right.
    int leftSlack = italic ? h / 8 + 2 : 2, rightSlack = italic ? h / 4 + 2 : 2;
    return {left - leftSlack, y - 2, left + e.cx + rightSlack, y + e.cy + 2};
}
Rect boxOf(const PageTextItem& t) { return boxOf(t.face, t.x, t.y, t.size, t.italic, t.weight, t.centred, t.text); }

Rect numberBox(int page) {
    // The page number is measured as centred italic text in Helvetica, weight 0.
    return boxOf("Helvetica", kPageNumberX, kPageNumberY, kPageNumberSize, true, 0, true, std::to_string(page));
}
// A page without a registered mark gets an empty box, which contains no pixel. Otherwise the box
// spans 2 x kRegisteredMarkSize mm around the mark, with 2 px more above and below.
Rect markBox(int page) {
    float x = 0, y = 0;
    if (!registeredMarkPosition(page, x, y)) return {};
    Canvas c;
    c.setResolution(kRulesPagesDpi, kRulesPagesDpi);
    int h = c.mmToPxX(2 * kRegisteredMarkSize);
    int cx = kW / 2 + c.mmToPxX(x), cy = kH / 2 - c.mmToPxY(y);
    return {cx - h / 2, cy - h / 2 - 2, cx + h / 2, cy + h / 2 + 2};
}

// The three buttons the window shows over the pages.
const Rect kPageButtons[] = {{30, 490, 60, 520}, {30, 530, 60, 560}, {730, 530, 760, 560}};

class RulesPagesTest : public ::testing::Test {
protected:
    // Installs the pictures before every test, which also undoes a test that removed the resource
    // provider.
    void SetUp() override {
        installPagePictures();
        english_ = app().english;
    }
    void TearDown() override { app().english = english_; }
    bool english_ = false;
};

// --- Drawing the pages ---

class RulesPageDrawTest : public RulesPagesTest, public ::testing::WithParamInterface<int> {};

// For each language, counts pixels that differ from the background in three places. Below row 150
// in the right half there must be more than 1500 of them; in the top-right corner from x = 740 and
// above y = 70 there must be more than 40 (the number); outside every text box there must be none.
// The two languages must not give the same page.
TEST_P(RulesPageDrawTest, TextsAppearWhereTheyAreLaidOutOverThePicture) {
    const int page = GetParam();
    Bitmap background = pageBackground(page);
    Bitmap drawn[2];
    for (bool english : {false, true}) {
        Bitmap b = drawnPage(page, english);
        b.writePng(outputPath("page" + std::to_string(page) + (english ? "_en" : "_fr")));
        std::vector<Rect> boxes = {numberBox(page), markBox(page)};
        for (const PageTextItem& t : pageTexts(page, english)) boxes.push_back(boxOf(t));
        int rightHalf = 0, number = 0, stray = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (b.pixel(x, y) == background.pixel(x, y)) continue;
                if (x >= kW / 2 && y > 150) ++rightHalf;
                if (x >= 740 && y < 70) ++number;
                winsys::Point p{x, y};
                if (std::none_of(boxes.begin(), boxes.end(), [p](Rect r) { return r.contains(p); })) ++stray;
            }
        }
        EXPECT_GT(rightHalf, 1500) << "page " << page << (english ? " en" : " fr");
        EXPECT_GT(number, 40) << "page " << page;
        EXPECT_EQ(stray, 0) << "page " << page << ": pixels changed outside the texts";
        drawn[english ? 1 : 0] = b;
    }
    EXPECT_FALSE(drawn[0].samePixels(drawn[1])) << "page " << page << " is the same in both languages";
}

// Range is half-open, so this runs pages 1 to 9.
INSTANTIATE_TEST_SUITE_P(Pages, RulesPageDrawTest, ::testing::Range(1, 10));

// A page number is clamped into 1..9, down to the limits of a 16-bit value, and the clamped page
// must draw the same pixels and the same number of texts as the page it maps to.
TEST_F(RulesPagesTest, PagesOutOfRangeShowTheNearestPage) {
    struct Case {
        int asked, shown;
    };
    for (Case c : {Case{0, 1}, Case{-7, 1}, Case{-32768, 1}, Case{10, 9}, Case{32767, 9}, Case{5, 5}}) {
        EXPECT_EQ(clampRulesPage(c.asked), c.shown);
        EXPECT_TRUE(drawnPage(c.asked, false).samePixels(drawnPage(c.shown, false))) << c.asked;
        EXPECT_EQ(pageTexts(c.asked, true).size(), pageTexts(c.shown, true).size()) << c.asked;
    }
}

// With no resource provider and the page cache reset, page 4 draws its texts over the plain fill.
// The texts change more than 2000 pixels, the fill still covers more than 90% of the page, and the
// figure spot (150, 330) changes only once the pictures are installed again.
TEST_F(RulesPagesTest, WithoutItsPictureAPageKeepsTheCyanFillAndItsTexts) {
    setResourceProvider(nullptr);
    resetRulesPages();
    Bitmap b = drawnPage(4, true);
    Bitmap plain = Bitmap::create(kW, kH);
    plain.fill(kPageFill);
    int texts = 0, fill = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) (b.pixel(x, y) == kPageFill ? fill : texts) += 1;
    EXPECT_GT(texts, 2000);
    EXPECT_GT(fill, kW * kH * 9 / 10);
    EXPECT_EQ(b.pixel(150, 330), kPageFill);  // where the figure would be
    installPagePictures();
    EXPECT_NE(drawnPage(4, true).pixel(150, 330), kPageFill);
}

// Drawing a page must hand back everything it borrowed: the shared font, pen and brush are not
// left on the local context, which is destroyed at the end of the block. The current canvas, its
// context, its resolution and both of its origins must be as before.
TEST_F(RulesPagesTest, TheDrawingCanvasGetsItsFrameBack) {
    Canvas& canvas = drawingCanvas();
    canvas.setResolution(96, 96);
    canvas.setDefaultOrigin(123, 45);
    canvas.setOrigin(10.0f, -4.0f);
    const int originX = canvas.originX(), originY = canvas.originY();
    winsys::DeviceContext* before = canvas.deviceContext();
    Bitmap b = Bitmap::create(kW, kH);
    {
        winsys::DeviceContext dc(b);
        drawRulesPage(2, dc);
        EXPECT_NE(sharedFont().deviceContext(), &dc);
        EXPECT_NE(sharedPen().deviceContext(), &dc);
        EXPECT_NE(sharedBrush().deviceContext(), &dc);
    }
    EXPECT_EQ(&currentCanvas(), &canvas);
    EXPECT_EQ(canvas.deviceContext(), before);
    EXPECT_EQ(canvas.resolutionX(), 96);
    EXPECT_EQ(canvas.resolutionY(), 96);
    EXPECT_EQ(canvas.defaultOriginX(), 123);
    EXPECT_EQ(canvas.defaultOriginY(), 45);
    EXPECT_EQ(canvas.originX(), originX);
    EXPECT_EQ(canvas.originY(), originY);
}

// --- The page texts ---

TEST(RulesPageTexts, BothLanguagesLayOutAlikeInsideThePageAndBesideTheButtons) {
    // For each page, French and English list the same kinds of text at the same heights. Each text
    // box stays on the page, off the buttons and off the page number. Body, section and heading
    // texts start in the right half, and captions end in the left half. Body lines sit between y =
    // 30 and y = -40 at x 0, 10 or 15, with size 5.
    Canvas c;
    c.setResolution(kRulesPagesDpi, kRulesPagesDpi);
    for (int page = 1; page <= 9; ++page) {
        std::vector<PageTextItem> fr = pageTexts(page, false), en = pageTexts(page, true);
        ASSERT_EQ(fr.size(), en.size()) << "page " << page;
        for (size_t i = 0; i < fr.size(); ++i) {
            EXPECT_EQ(fr[i].kind, en[i].kind) << "page " << page << " item " << i;
            EXPECT_EQ(fr[i].y, en[i].y) << "page " << page << " item " << i;
        }
        for (const std::vector<PageTextItem>* texts : {&fr, &en}) {
            std::multiset<PageTextItem::Kind> kinds;
            for (const PageTextItem& t : *texts) {
                kinds.insert(t.kind);
                SCOPED_TRACE("page " + std::to_string(page) + ": " + t.text);
                EXPECT_FALSE(t.text.empty());
                Rect box = boxOf(t);
                EXPECT_GE(box.left, 0);
                EXPECT_LE(box.right, kW);
                EXPECT_GE(box.top, 0);
                EXPECT_LE(box.bottom, kH);
                for (Rect button : kPageButtons) EXPECT_FALSE(intersects(box, button));
                EXPECT_FALSE(intersects(box, numberBox(page)));
                bool body = t.kind == PageTextItem::Kind::Body || t.kind == PageTextItem::Kind::Section;
                if (body || t.kind == PageTextItem::Kind::Heading) {
                    // Adds back part of the left slack that boxOf subtracted, more for italic, so
                    // that an italic overhang may reach a little past the middle.
                    EXPECT_GE(box.left + (t.italic ? 8 : 2), kW / 2) << "beside the picture";
                }
                if (body) {
                    EXPECT_GE(t.y, -40.0f);
                    EXPECT_LE(t.y, 30.0f);
                    // The cast truncates, so y = 15 passes, while y = 12.5 gives 17, whose
                    // remainder is 2, and fails.
                    EXPECT_EQ(static_cast<int>(30.0f - t.y) % 5, 0) << "on the 5 mm pitch";
                    EXPECT_TRUE(t.x == 0.0f || t.x == 10.0f || t.x == 15.0f) << t.x;
                    EXPECT_EQ(t.size, 5.0f);
                }
                if (t.kind == PageTextItem::Kind::Caption) {
                    EXPECT_LE(box.right, kW / 2) << "under the picture";
                }
            }
            // Two texts on one body line (a key and what it does) stay apart.
            for (size_t i = 0; i + 1 < texts->size(); ++i) {
                const PageTextItem &a = (*texts)[i], &b = (*texts)[i + 1];
                if (a.y != b.y || a.kind == PageTextItem::Kind::Title || b.kind == PageTextItem::Kind::Title) continue;
                EXPECT_LT(boxOf(a).right, kW / 2 + c.mmToPxX(b.x) + 2) << "page " << page << ": " << a.text;
            }
            // Every page has one title and one note. Only page 1 has large texts (two), pages 6
            // and up have a heading, and pages 2 and up have a caption and at least one section.
            EXPECT_EQ(kinds.count(PageTextItem::Kind::Title), 1u);
            EXPECT_EQ(kinds.count(PageTextItem::Kind::Note), 1u);
            EXPECT_EQ(kinds.count(PageTextItem::Kind::Large), page == 1 ? 2u : 0u);
            EXPECT_EQ(kinds.count(PageTextItem::Kind::Heading), page >= 6 ? 1u : 0u);
            EXPECT_EQ(kinds.count(PageTextItem::Kind::Caption), page >= 2 ? 1u : 0u);
            EXPECT_EQ(kinds.count(PageTextItem::Kind::Section) > 0, page >= 2);
        }
    }
}

// Pages of one group share the title and mark positions. Every title is 24 in size, weight 650,
// italic and centred. Page 3 has no registered mark, so its coordinates are not compared.
TEST(RulesPageTexts, TitlesAndMarksSitWhereEachGroupOfPagesHasThem) {
    struct Case {
        int page;
        float titleX, titleY;
        bool mark;
        float markX, markY;
    };
    const Case cases[] = {
        {1, 33, 24, true, 68, 28},  {2, 0, 60, true, 35, 64},   {3, 0, 60, false, 0, 0},
        {4, 0, 60, true, 35, 64},   {5, 0, 60, true, 35, 64},   {6, -40, 60, true, -5, 64},
        {9, -40, 60, true, -5, 64},
    };
    for (const Case& c : cases) {
        std::vector<PageTextItem> texts = pageTexts(c.page, false);
        auto title = std::find_if(texts.begin(), texts.end(), [](const PageTextItem& t) { return t.kind == PageTextItem::Kind::Title; });
        ASSERT_NE(title, texts.end());
        EXPECT_EQ(title->x, c.titleX) << c.page;
        EXPECT_EQ(title->y, c.titleY) << c.page;
        EXPECT_EQ(title->size, 24.0f);
        EXPECT_EQ(title->weight, 650);
        EXPECT_TRUE(title->italic && title->centred);
        float x = 0, y = 0;
        EXPECT_EQ(registeredMarkPosition(c.page, x, y), c.mark) << c.page;
        if (c.mark) {
            EXPECT_EQ(x, c.markX);
            EXPECT_EQ(y, c.markY);
        }
    }
}

// --- The text primitive ---

struct InkBox {
    // The bounds start inverted (left = kW, right = -1) so any blue pixel replaces them;
    // otherColours counts non-white pixels that are not the pen colour.
    int left = kW, top = kH, right = -1, bottom = -1, count = 0, otherColours = 0;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Draws "HHHH" through a probe canvas with its origin at (200, 150) and a blue pen. The probe is
// made current only for the pageText call and the previous canvas is restored at once. Drawing
// objects are released before the pixels are read.
InkBox probeText(int angle, float size, int weight, bool centred) {
    Bitmap b = Bitmap::create(400, 300);
    b.fill(0xFFFFFF);
    winsys::DeviceContext dc(b);
    Canvas canvas;
    canvas.attach(&dc, "probe");
    canvas.setResolution(kRulesPagesDpi, kRulesPagesDpi);
    canvas.setDefaultOrigin(200, 150);
    canvas.setOrigin(0, 0);
    canvas.pen(1, 0x0000FF);
    Canvas& before = currentCanvas();
    setCurrentCanvas(canvas);
    rulesFontName().set("Arial");
    pageText(0.0f, 0.0f, angle, size, false, weight, centred, "HHHH");
    setCurrentCanvas(before);
    canvas.releaseDrawingObjects();
    InkBox box;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            Colour c = b.pixel(x, y);
            if (c == 0xFFFFFF) continue;
            if (c != 0x0000FF) {
                ++box.otherColours;
                continue;
            }
            ++box.count;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// A centred text is centred on x = 200 within 3 px and hangs below its point by at most 40 px. A
// left-aligned text starts within 4 px right of the point. Text turned 90 degrees is taller than
// wide and ends above row 160. A 10 mm text is more than 1.7 times the height of a 5 mm one, and
// weight 700 puts down at least 10% more ink.
TEST(RulesPageTextPrimitive, DrawsInThePenColourAtItsPointCentredOrNotAndTurned) {
    InkBox centred = probeText(0, 10.0f, 0, true);
    InkBox left = probeText(0, 10.0f, 0, false);
    InkBox turned = probeText(90, 10.0f, 0, false);
    InkBox small = probeText(0, 5.0f, 0, true);
    InkBox bold = probeText(0, 10.0f, 700, true);
    for (const InkBox* b : {&centred, &left, &turned, &small, &bold}) {
        EXPECT_GT(b->count, 20);
        EXPECT_EQ(b->otherColours, 0);
    }
    EXPECT_NEAR((centred.left + centred.right) / 2, 200, 3);
    EXPECT_GE(centred.top, 150);  // the text hangs from its point
    EXPECT_LE(centred.bottom, 150 + 40);
    EXPECT_GE(left.left, 200);
    EXPECT_LE(left.left, 204);
    EXPECT_GT(turned.height(), turned.width());
    EXPECT_LT(turned.bottom, 160);  // 90 degrees runs the text upwards from its point
    EXPECT_GT(centred.height(), small.height() * 17 / 10);
    EXPECT_GT(bold.count, centred.count * 11 / 10);
}

// --- The pictures ---

class PagePictureTest : public RulesPagesTest, public ::testing::WithParamInterface<int> {};

// Device rows and columns of the pictures, in page millimetres.
int pictureX(float mm) {
    // The picture's centre is the millimetre origin, with x to the right.
    Canvas c;
    c.setResolution(kPagePictureDpi, kPagePictureDpi);
    return kPagePictureWidth / 2 + c.mmToPxX(mm);
}
int pictureY(float mm) {
    Canvas c;
    // y is counted upwards in millimetres, so it is subtracted from the centre row.
    c.setResolution(kPagePictureDpi, kPagePictureDpi);
    return kPagePictureHeight / 2 - c.mmToPxY(mm);
}

int countIn(const Bitmap& b, Rect r, Colour colour) {
    // Counts over a half-open rectangle: rows top to bottom - 1, columns left to right - 1.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += b.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// The indexed copy uses one byte per pixel plus one Colour per palette entry, with at most
// kMaxPaletteColours entries. Painting the page again must give the same pixels. Every pixel from
// the top down to 1 mm past the band's edge must be band colour. Page 1 adds a second band below,
// and the other pages must leave the text area paper-coloured.
TEST_P(PagePictureTest, HasItsSizeFewColoursAndItsBands) {
    const int page = GetParam();
    const IndexedPicture& kept = pagePictureIndexed(page);
    Bitmap picture = pagePicture(page);
    picture.writePng(outputPath("picture" + std::to_string(page)));
    ASSERT_EQ(picture.width(), kPagePictureWidth);
    ASSERT_EQ(picture.height(), kPagePictureHeight);
    EXPECT_LE(kept.palette.size(), static_cast<size_t>(kMaxPaletteColours));
    EXPECT_EQ(kept.byteSize(), kept.indices.size() + kept.palette.size() * sizeof(Colour));
    EXPECT_EQ(kept.indices.size(), static_cast<size_t>(kPagePictureWidth) * kPagePictureHeight);
    // Painted within the palette: keeping it as indices loses nothing, and painting is repeatable.
    EXPECT_TRUE(picture.samePixels(paintPagePicture(page)));

    const int w = kPagePictureWidth, h = kPagePictureHeight;
    const float bandBottom = page == 1 ? kCoverCyanBottomMm : kTitleBandBottomMm;
    Rect band{0, 0, w, pictureY(bandBottom + 1.0f)};
    EXPECT_EQ(countIn(picture, band, kTitleBand), band.width() * band.height());
    if (page == 1) {
        Rect pink{0, pictureY(kCoverCyanBottomMm - 1.0f), w, pictureY(kCoverPinkBottomMm + 1.0f)};
        EXPECT_EQ(countIn(picture, pink, kCoverBand), pink.width() * pink.height());
    } else {
        Rect text{pictureX(kTextAreaLeftMm), pictureY(kTitleBandBottomMm - 1.0f), w, h};
        EXPECT_EQ(countIn(picture, text, kPicturePaper), text.width() * text.height()) << "the text's part is free";
    }
}

TEST_P(PagePictureTest, ShowsWhatItsPageExplains) {
    const int page = GetParam();
    // Builds a default scheme, so the expected colours do not depend on the shared scheme.
    const PaintColours grid;
    const Colour face = winsys::systemColour(winsys::SystemColour::ButtonFace);
    // The list is indexed by page number, and entry 0 is empty because pages start at 1. Each
    // colour must cover more than 200 pixels of the figure area.
    const std::vector<std::vector<Colour>> expected = {
        {},
        {grid.cellFill, grid.cellOutline, grid.givenValue, kCoverBand},
        {grid.cellFill, grid.givenValue, kOverlapOutline, kCompleteOutline},
        {grid.cellFill, grid.givenValue, kCompleteOutline, kCutOutline, kBlockedFill},
        {grid.cellFill, grid.enteredValue, kCompleteOutline, kCutOutline, kOverlapOutline},
        {face, grid.enteredValue, kTitleBand},
        {grid.cellFill, grid.givenValue, grid.enteredValue},
        {grid.cellFill, grid.givenValue, face},
        {grid.cellFill, grid.givenValue, face},
        {grid.cellFill, face, kTitleBand},
    };
    Bitmap picture = pagePicture(page);
    float top = page == 1 ? kCoverPinkBottomMm : kTitleBandBottomMm;
    // The figure area starts just below the band. On page 1 it spans the full width, and its top
    // is then moved up to 1 mm inside the upper band.
    Rect figures{0, pictureY(top - 0.5f), page == 1 ? kPagePictureWidth : pictureX(kTextAreaLeftMm), kPagePictureHeight};
    if (page == 1) figures.top = pictureY(kCoverCyanBottomMm - 1.0f);
    for (Colour c : expected[static_cast<size_t>(page)]) EXPECT_GT(countIn(picture, figures, c), 200) << "page " << page << " colour " << std::hex << c;
}

INSTANTIATE_TEST_SUITE_P(Pages, PagePictureTest, ::testing::Range(1, 10));

// Resource ids 1 to 9 hold bitmaps of the picture size. Ids outside that range fail to load, leave
// width 0 and give null or empty pictures.
TEST_F(RulesPagesTest, PicturesAreTheBitmapResourcesOneToNine) {
    for (int id : {1, 5, 9}) {
        ResBitmap r;
        ASSERT_TRUE(r.loadResource(id)) << id;
        EXPECT_EQ(r.width, kPagePictureWidth);
        EXPECT_EQ(r.height, kPagePictureHeight);
    }
    for (int id : {0, 10, -1, 32767}) {
        ResBitmap r;
        EXPECT_FALSE(r.loadResource(id)) << id;
        EXPECT_EQ(r.width, 0);
        EXPECT_TRUE(pagePicture(id).isNull());
        EXPECT_TRUE(pagePictureIndexed(id).isEmpty());
        EXPECT_TRUE(paintPagePicture(id).isNull());
    }
}

// --- Quantising ---

TEST(Quantise, KeepsFewColoursExactlyAndMapsTheRestToTheNearest) {
    // Three colours fit, so the palette keeps them exactly and expanding gives back the same
    // bitmap; fillRect here covers one pixel, (5, 5). Reading outside the picture gives
    // kInvalidColour.
    Bitmap few = Bitmap::create(30, 20);
    few.fill(0x102030);
    few.fillRect({0, 0, 10, 20}, 0xFFFF00);
    few.fillRect({5, 5, 6, 6}, 0x0000FF);
    IndexedPicture p = quantise(few);
    EXPECT_EQ(p.palette.size(), 3u);
    EXPECT_TRUE(p.expand().samePixels(few));
    EXPECT_EQ(p.at(5, 5), 0x0000FFu);
    EXPECT_EQ(p.at(30, 0), winsys::kInvalidColour);

    // 300 colours: one of them covers most of the bitmap, the others a pixel each.
    Bitmap many = Bitmap::create(300, 2);
    many.fill(0x336699);
    // Row 0 gets red x % 256, green 0 below x = 256 and 90 from there on, and blue 40: 300
    // distinct colours, while row 1 keeps the fill. The palette is full, the fill is kept, and
    // every row-0 pixel maps to the palette entry nearest in squared RGB distance.
    for (int x = 0; x < 300; ++x) many.setPixel(x, 0, winsys::rgb(x % 256, (x / 256) * 90, 40));
    IndexedPicture q = quantise(many);
    ASSERT_EQ(q.palette.size(), static_cast<size_t>(kMaxPaletteColours));
    EXPECT_NE(std::find(q.palette.begin(), q.palette.end(), 0x336699u), q.palette.end());
    auto distance = [](Colour a, Colour b) {
        int dr = winsys::redOf(a) - winsys::redOf(b), dg = winsys::greenOf(a) - winsys::greenOf(b), db = winsys::blueOf(a) - winsys::blueOf(b);
        return dr * dr + dg * dg + db * db;
    };
    for (int x = 0; x < 300; ++x) {
        Colour original = many.pixel(x, 0);
        int best = 1 << 30;
        for (Colour c : q.palette) best = std::min(best, distance(original, c));
        EXPECT_EQ(distance(original, q.at(x, 0)), best) << x;
    }

    EXPECT_TRUE(quantise(Bitmap()).isEmpty());
    EXPECT_TRUE(IndexedPicture().expand().isNull());
}

// --- The icon ---

TEST(ProgramIcon, IsAHexagonOnCyanAtTheSizesAsked) {
    // At each size the icon has band-coloured corners, cell fill over more than an eighth of its
    // area and outline pixels, with digits only from 48 up. Sizes out of range give a null bitmap.
    const PaintColours grid;
    for (int size : {16, 24, 32, 48, 256}) {
        Bitmap icon = programIcon(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        icon.writePng(outputPath("icon" + std::to_string(size)));
        EXPECT_EQ(icon.pixel(0, 0), kTitleBand);
        EXPECT_EQ(icon.pixel(size - 1, size - 1), kTitleBand);
        Rect all{0, 0, size, size};
        EXPECT_GT(countIn(icon, all, grid.cellFill), size * size / 8) << size;
        EXPECT_GT(countIn(icon, all, grid.cellOutline), size / 2) << size;
        if (size >= 48) {
            EXPECT_GT(countIn(icon, all, grid.givenValue), size / 2) << size;
            EXPECT_GT(countIn(icon, all, grid.enteredValue), size / 8) << size;
        }
    }
    for (int size : {0, -3, kMinIconSize - 1, kMaxIconSize + 1}) EXPECT_TRUE(programIcon(size).isNull()) << size;
}

}  // namespace
}  // namespace tamblo
