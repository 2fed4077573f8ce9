// The pictures behind the nine rules pages and the program icon, painted by the game's own
// grid painter. A picture is painted once, on first use, and kept as one palette index per
// pixel: nine full-size pictures cost about 38 MB that way instead of 150 MB as 32-bit bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/winsys/draw.h"

namespace tamblo {

inline constexpr int kPagePictureWidth = 2364;
inline constexpr int kPagePictureHeight = 1771;
// Pictures are painted at this resolution, so that a millimetre of the 800 x 600 page (drawn at
// 100 pixels per inch) is a millimetre of the picture as well.
inline constexpr int kPagePictureDpi = 295;
inline constexpr int kMaxPaletteColours = 256;

// Colours of the pictures.
inline constexpr winsys::Colour kPicturePaper = 0xFFFFFF;
inline constexpr winsys::Colour kTitleBand = 0xFFFF00;  // cyan, behind the page title
inline constexpr winsys::Colour kCoverBand = 0xD9A6FF;  // pink, behind the cover's name
inline constexpr winsys::Colour kCompleteOutline = 0x00A000;  // green
inline constexpr winsys::Colour kOverlapOutline = 0x0000FF;   // red
inline constexpr winsys::Colour kCutOutline = 0x0080FF;       // orange
inline constexpr winsys::Colour kBlockedFill = 0xC4C4C4;      // grey: cells outside the figure
inline constexpr winsys::Colour kBlockedLine = 0x8C8C8C;

// Bands of the pictures, in page millimetres (y up, 0 at the centre of the page).
inline constexpr float kTitleBandBottomMm = 33.0f;  // pages 2 to 9: the cyan band runs from the top down to here
inline constexpr float kCoverCyanBottomMm = 36.0f;  // cover: cyan from the top, then pink down to
inline constexpr float kCoverPinkBottomMm = -3.0f;
// The right part of pages 2 to 9 below the band stays paper from here on, for the page text.
inline constexpr float kTextAreaLeftMm = -2.0f;

// A picture of at most 256 colours: a palette and one index per pixel.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<winsys::Colour> palette;
    std::vector<std::uint8_t> indices;  // row after row

    bool isEmpty() const { return width <= 0 || height <= 0; }
    // kInvalidColour outside the picture.
    winsys::Colour at(int x, int y) const;
    // The picture as a bitmap; the null bitmap for an empty picture.
    winsys::Bitmap expand() const;
    std::size_t byteSize() const { return indices.size() + palette.size() * sizeof(winsys::Colour); }
};

// The bitmap's colours in a palette of at most 256: exact when it has no more colours than that,
// otherwise its 256 most frequent colours, every other pixel taking the nearest of them.
IndexedPicture quantise(const winsys::Bitmap& bitmap);

// The picture of page 1..9, painted and quantised on first use and kept; an empty picture for
// any other page.
const IndexedPicture& pagePictureIndexed(int page);
// The same as a bitmap (2364 x 1771, at most 256 colours); the null bitmap outside 1..9.
winsys::Bitmap pagePicture(int page);
// A fresh painting of the picture, full colour, not kept (tests compare it with the kept one).
winsys::Bitmap paintPagePicture(int page);
// Serves the page pictures as the program's bitmap resources 1..9.
void installPagePictures();
// Drops the kept pictures.
void resetPagePictures();

inline constexpr int kMinIconSize = 16;
inline constexpr int kMaxIconSize = 1024;
// The program icon, size x size pixels: a hexagon of six numbered cells in the grid's colours on
// the title band's cyan. The null bitmap for a size outside kMinIconSize..kMaxIconSize.
winsys::Bitmap programIcon(int size);

}  // namespace tamblo
