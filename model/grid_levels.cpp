// The seven difficulty levels and the givens they show.

#include <algorithm>

#include "foundation/text.h"
#include "model/hex_grid.h"

namespace tamblo {

namespace {

// One row per level: the threshold percentage and the two display names.
struct LevelRow {
    int percentage;
    const char* english;
    const char* french;
};

// Level n is at index n - 1.
constexpr LevelRow kLevels[7] = {
    {75, "1-very easy", "1-tr\xc3\xa8s facile"},
    {80, "2-easy", "2-facile"},
    {85, "3-middle", "3-moyen"},
    {90, "4-high middle", "4-moyen haut"},
    {95, "5-difficult", "5-difficile"},
    {100, "6-very difficult", "6-tr\xc3\xa8s difficile"},
    {120, "7-diabolic", "7-diabolique"},
};

}  // namespace

// Any level outside 2..7, level 1 included, gets 75, which is level 1's own value.
int levelPercentage(int level) { return (level >= 2 && level <= 7) ? kLevels[level - 1].percentage : 75; }

// Only an exact table percentage from 80 up matches. Anything else, including 75 or 92, gives
// level 1.
int levelOfPercentage(int percentage) {
    for (int level = 2; level <= 7; ++level)
        if (kLevels[level - 1].percentage == percentage) return level;
    return 1;
}

const char* levelName(int level, bool french) {
    if (level < 1 || level > 7) return "xxx";
    return french ? kLevels[level - 1].french : kLevels[level - 1].english;
}

// For each full hexagon, counts how many of its six neighbours are full too. The offset is 6 minus
// the best count, capped at 3. A hexagon with four full neighbours gives 2, and an isolated set of
// hexagons gives 3.
int HexGrid::computeLevelOffset() {
    deriveLists();
    KeyNumbers<LatticeKey> full;
    full.reserve(static_cast<size_t>(fullCount_));
    for (int h = 1; h <= fullCount_; ++h) full.insert(hexagonKeys_[static_cast<size_t>(h)], h);
    int best = 0;
    for (int h = 1; h <= fullCount_; ++h) {
        LatticeKey centre = hexagonKeys_[static_cast<size_t>(h)];
        int around = 0;
        for (int k = 0; k < 6; ++k) around += full.find(centre.plus(directionStep(k))) != 0 ? 1 : 0;
        best = std::max(best, around);
    }
    levelOffset_ = std::min(3, 6 - best);
    return levelOffset_;
}

// Thresholds of 120 only make a seventh level when some cells also sit at 100; otherwise the
// 120s are the puzzle's hardest givens and are lowered to 100 so that level 6 shows them.
bool HexGrid::hasLevel7Data() {
    if (!cellsBuilt_) return false;
    bool any120 = false;
    bool any100 = false;
    for (int c = 1; c <= cellCount_; ++c) {
        int t = cells_[static_cast<size_t>(c)].threshold;
        any120 = any120 || t == 120;
        any100 = any100 || t == 100;
    }
    if (any120 && any100) return true;
    if (any120) {
        for (int c = 1; c <= cellCount_; ++c) {
            GridCell& g = cells_[static_cast<size_t>(c)];
            // Lowering the thresholds here changes the cells themselves, so the 120 cells show
            // from level 6 onward.
            if (g.threshold > 100) g.threshold = 100;
        }
    }
    return false;
}

// Level 7 skips the offset. Other levels are raised by the offset but never past 6: level 2 with
// offset 3 becomes 5, while the shown level stays 2.
void HexGrid::setLevel(int level) {
    requestedLevel_ = level;
    computeLevelOffset();
    if (level == 7) {
        effectiveLevel_ = shownLevel_ = hasLevel7Data() ? 7 : 6;
    } else {
        effectiveLevel_ = std::min(6, level + levelOffset_);
        shownLevel_ = level;
    }
    requestedPercentage_ = levelPercentage(requestedLevel_);
    effectivePercentage_ = levelPercentage(effectiveLevel_);
    levelComputed_ = true;
}

// The cleared flag makes applyLevelIfNeeded turn the percentage back into a level through
// levelOfPercentage.
void HexGrid::setLevelPercentage(int percentage) {
    if (percentage == 120 && !hasLevel7Data()) percentage = 100;
    requestedPercentage_ = percentage;
    levelComputed_ = false;
}

void HexGrid::applyCurrentLevel() {
    for (int c = 1; c < static_cast<int>(cells_.size()); ++c) {
        GridCell& g = cells_[static_cast<size_t>(c)];
        // A cell is hidden when its threshold is below the effective percentage. With 90, a cell
        // at 85 is blanked, while one at 95 shows its definition digit.
        if (g.threshold < effectivePercentage_) {
            g.value = 0;
            g.given = 0;
        } else {
            g.value = g.definitionDigit;
            g.given = 1;
        }
    }
    appliedPercentage_ = effectivePercentage_;
}

void HexGrid::loadDefinitionValues() {
    buildCells();
    // Every cell starts empty, so cells missing from the definition end up with threshold 0.
    for (GridCell& g : cells_) g.definitionDigit = g.threshold = g.given = 0;
    DynString value;
    // The keys the description kept for the lines spare reading the names back.
    const bool keyed = definitionKeys_.size() == definitionValues_.lines().size();
    for (size_t i = 0; i < definitionValues_.lines().size(); ++i) {
        const std::string& line = definitionValues_.lines()[i];
        // key=value, split at the first "="; the name is looked up where it lies.
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The kept keys are used only when they pair one-for-one with the lines; otherwise each
        // name is looked up in the text.
        int c = keyed ? cellNumberOf(definitionKeys_[i]) : cellIndex(std::string_view(line).substr(0, eq));
        if (c <= 0) continue;
        value.set(std::string_view(line).substr(eq + 1));
        int digit = popInt(value);
        int threshold = popInt(value);
        // Digits outside 1..6 leave the cell empty. The threshold is clamped to 16 bits.
        if (digit < 1 || digit > 6) continue;
        GridCell& g = cells_[static_cast<size_t>(c)];
        g.definitionDigit = static_cast<std::int16_t>(digit);
        g.threshold = static_cast<std::int16_t>(clamp(threshold, -32768, 32767));
        g.given = 1;
    }
    definitionsLoaded_ = true;
    applyCurrentLevel();
}

// The steps go in order: load the definition once, fix the level, then reapply only when the
// effective percentage has changed.
void HexGrid::applyLevelIfNeeded() {
    if (!hasDefinitionValues_) {
        definitionsLoaded_ = false;
        return;
    }
    if (!definitionsLoaded_) loadDefinitionValues();
    if (!levelComputed_) {
        // A request below 75, such as 0, is taken as 100, which is level 6.
        if (requestedPercentage_ < 75) requestedPercentage_ = 100;
        setLevel(levelOfPercentage(requestedPercentage_));
    }
    if (effectivePercentage_ != appliedPercentage_) applyCurrentLevel();
}

LevelLabel HexGrid::levelLabel(int kind, bool named) const {
    int b = levelOfPercentage(effectivePercentage_);
    int n = b;
    // Kinds 10 and 11 report the shown level, and kinds 13 and 14 the effective level minus the
    // offset, except at 7. Kind 15 reports the requested level; any other kind reports the
    // effective level.
    if (kind == 10 || kind == 11) n = shownLevel_;
    else if (kind == 13 || kind == 14) n = b == 7 ? b : b - levelOffset_;
    else if (kind == 15) n = requestedLevel_;
    LevelLabel label;
    label.level = n;
    bool known = n >= 1 && n <= 7;
    if (!named) label.text.set(known ? intText(n) : std::string("x"));
    else label.text.set(levelName(n, !(kind == 10 || kind == 13)));
    return label;
}

}  // namespace tamblo
