/*
 * Turns a grid's hexagon and cell name lists into numbered cells and hexagons, then builds on
 * demand the tables, records and lists that rest on those numbers. deriveLists is the root. It
 * reads the names into keys, numbers the cells in sorted name order, sorts the hexagons into full
 * ones (all six cells present) and partial ones (three to five), and fills the integer tables that
 * the peers, the records and the lookups read. Every build step returns at once when its flag is
 * set and otherwise calls deriveLists first. clearDerived drops every flag, so the next prepare
 * rebuilds in the order prepare lists. The cell setters check the range and that the records
 * exist, so they change nothing before buildCells.
 */
#include "model/hex_grid.h"

#include <algorithm>
#include <utility>

#include "foundation/short_array.h"
#include "foundation/text.h"
#include "geometry/neighbourhoods.h"

namespace tamblo {

namespace {

// Serials start at 1, so no grid's serial is 0, the value the pending-entry owner uses to mean any
// grid.
int nextSerial() {
    static int serial = 0;
    return ++serial;
}

// The name in upper case (a..z folded, as the lists compare): the name itself when it has no
// lower-case letter, which is the rule.
std::string_view upperView(std::string_view s, std::string& buffer) {
    // The returned view points into s when no folding is needed and into buffer otherwise, so
    // buffer must outlive it.
    if (std::none_of(s.begin(), s.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) return s;
    buffer.assign(s);
    for (char& ch : buffer) ch = upperOf(ch);
    return buffer;
}

}  // namespace

HexGrid::HexGrid() : serial_(nextSerial()) { reconfigureDirections(); }

HexGrid::~HexGrid() { clearAll(); }

void HexGrid::clearDerived() {
    peers_.clear();
    cells_.clear();
    hexagons_.clear();
    allocatedHexagons_ = 0;
    appliedPercentage_ = 0;  // a freshly loaded puzzle is always applied at its first preparation
    partialList_.clear();
    touchingList_.clear();
    cellList_.clear();
    peerLines_.clear();
    innerOutline_.clear();
    boundaryOutline_.clear();
    gapList_.clear();
    outerList_.clear();
    definitionValues_.clear();
    partialCount_ = 0;
    touchingCount_ = 0;
    cellCount_ = 0;
    // The hexagon list is kept, so the count falls back to the full hexagons as last derived;
    // clearAll then zeroes it.
    hexagonCount_ = fullCount_;
    rowCount_ = 0;
    columnCount_ = 0;
    listsDerived_ = touchingBuilt_ = peerLinesBuilt_ = peerTableBuilt_ = false;
    cellsBuilt_ = hexagonsBuilt_ = positionsComputed_ = outlinesBuilt_ = cornersBuilt_ = false;
    hasDefinitionValues_ = definitionsLoaded_ = false;
    cellKeys_.clear();
    cellByKey_.clear();
    describedHexagonKeys_.clear();
    describedCellKeys_.clear();
    definitionKeys_.clear();
    hexagonKeys_.clear();
    hexagonCells_.clear();
    touchingKeys_.clear();
    touchingCells_.clear();
    cellHexagons_.clear();
    cellHits_.clear();
    fullHits_.clear();
    partialHits_.clear();
    touchingHits_.clear();
}

void HexGrid::clearAll() {
    // setfromgrivecdef calls this before reading a description, so nothing of the previous grid
    // survives.
    clearDerived();
    hexagonList_.clear();
    fullCount_ = 0;
    hexagonCount_ = 0;
}

// --- Display parameters ---

void HexGrid::reconfigureDirections() { directions_.configure(stepSize_); }

void HexGrid::setStepSize(int size) {
    stepSize_ = size;
    reconfigureDirections();
    // Only the pixel layout depends on the step size; the lists and cell records stay valid.
    clearPositions();
}

void HexGrid::setAngle(int degrees) {
    angle_ = degrees;
    directions_.setAngle(degrees);
    reconfigureDirections();
    clearPositions();
}

void HexGrid::clearPositions() {
    // Before the records are built, cells_ and hexagons_ are empty; the hit indexes go too because
    // they are valid only while the positions are.
    if (hexagonsBuilt_ || positionsComputed_) {
        for (GridCell& c : cells_) c.x = c.y = 0;
        for (GridHexagon& h : hexagons_) h.centreX = h.centreY = 0;
    }
    positionsComputed_ = false;
    cellHits_.clear();
    fullHits_.clear();
    partialHits_.clear();
    touchingHits_.clear();
}

// --- Derivation ---

void HexGrid::deriveLists() {
    // Runs once per description; clearDerived clears the flag.
    if (listsDerived_) return;

    // The named hexagons, each once, in canonical form.
    KeyNumbers<LatticeKey> fullSet;
    std::vector<LatticeKey> full;
    fullSet.reserve(hexagonList_.lines().size());
    // The recorded keys are used only when there is one per line; otherwise every name is read
    // back from its text.
    const bool hexagonsKeyed = describedHexagonKeys_.size() == hexagonList_.lines().size();
    for (size_t i = 0; i < hexagonList_.lines().size(); ++i) {
        LatticeKey p;
        if (hexagonsKeyed)
            p = describedHexagonKeys_[i];
        else
            readPointText(hexagonList_.lines()[i], p);
        // insert reports whether the key was new, so a duplicate name is dropped and first
        // occurrences keep their order.
        if (fullSet.insert(p, 1).second) full.push_back(p);
    }

    // The cells: those named directly, then the six of every named hexagon.
    KeyNumbers<CellKey> cellSet;
    std::vector<CellKey> cells;
    // Every full hexagon adds up to six cells of its own.
    cellSet.reserve(cellList_.lines().size() + full.size() * 6);
    auto addCell = [&](const CellKey& k) {
        if (cellSet.insert(k, 1).second) cells.push_back(k);
    };
    if (describedCellKeys_.size() == cellList_.lines().size()) {
        for (const CellKey& k : describedCellKeys_) addCell(k);
    } else {
        for (const std::string& line : cellList_.lines()) {
            CellKey k;
            if (readCellName(line, k)) addCell(k);
        }
    }
    // The lists are rewritten below, so these keys would no longer match them line for line.
    describedHexagonKeys_.clear();
    describedCellKeys_.clear();
    for (LatticeKey p : full) {
        CellKey six[6];
        cellsAroundPoint(p, six);
        for (const CellKey& k : six) addCell(k);
    }

    // Cell numbers are 16-bit wherever they are kept (peer table, hexagon records): a description
    // naming more cells than that is none of ours, and would wrap them into negative numbers.
    if (cells.size() > static_cast<size_t>(kMaxCellCount)) {
        // With no cells and no hexagons the grid derives as empty: for example, 32768 named cells
        // give cellCount 0.
        cells.clear();
        full.clear();
        fullSet.clear();
    }

    // A cell's number is its position in this sorted order, which keeps the numbers in progress
    // texts fixed for a given description.
    sortByNameOrder(cells, cellNameOrder);
    cellList_.clear();
    // Entry 0 is a placeholder so that cellKeys_[c] is indexed by cell number.
    cellKeys_.assign(1, CellKey{});
    cellKeys_.reserve(cells.size() + 1);
    cellByKey_.clear();
    cellByKey_.reserve(cells.size());
    int number = 0;
    std::string name;
    for (const CellKey& key : cells) {
        ++number;
        cellKeys_.push_back(key);
        cellByKey_.insert(key, number);
        name.clear();
        appendCellNameText(key, name);
        cellList_.append(name);
    }
    cellCount_ = number;

    // Every hexagon that holds a cell, with the numbers of its cells, then sorted into full and
    // partial ones by their cell count. The three hexagons of each cell are remembered so that
    // the peers need no further lookups.
    KeyNumbers<LatticeKey> touchingSlot;  // slot + 1
    std::vector<LatticeKey> touching;
    // Values are slot + 1, so a find that returns 0 means absent, as the lookup that fills
    // hexagonCells_ relies on.
    touchingSlot.reserve(static_cast<size_t>(cellCount_) + 8);
    cellHexagons_.assign(static_cast<size_t>(cellCount_) + 1, std::array<int, 3>{});
    for (int c = 1; c <= cellCount_; ++c) {
        LatticeKey three[3];
        hexagonsOfCell(cellKeys_[static_cast<size_t>(c)], three);
        for (size_t i = 0; i < 3; ++i) {
            auto [slot, added] = touchingSlot.insert(three[i], static_cast<int>(touching.size()) + 1);
            if (added) touching.push_back(three[i]);
            // A hexagon already seen returns its stored value, so cells that share a hexagon point
            // to the same slot.
            cellHexagons_[static_cast<size_t>(c)][i] = slot - 1;
        }
    }
    touchingCells_.assign(touching.size(), std::array<std::int16_t, 6>{});
    std::vector<LatticeKey> partial;
    for (size_t t = 0; t < touching.size(); ++t) {
        CellKey six[6];
        cellsAroundPoint(touching[t], six);
        int present = 0;
        for (size_t k = 0; k < 6; ++k) {
            int n = cellNumberOf(six[k]);
            touchingCells_[t][k] = static_cast<std::int16_t>(n);
            present += n != 0 ? 1 : 0;
        }
        // A hexagon with 6 cells present is full, one with 4 is partial, and one with 1 or 2 stays
        // only in the touching list.
        if (present == 6) {
            // Named hexagons are already in full; this adds complete hexagons that the description
            // never named.
            if (fullSet.insert(touching[t], 1).second) full.push_back(touching[t]);
        } else if (present >= 3) {
            partial.push_back(touching[t]);
        }
    }

    sortByNameOrder(full, expandedOrder);
    sortByNameOrder(partial, expandedOrder);
    sortByNameOrder(touching, expandedOrder);

    hexagonList_.clear();
    partialList_.clear();
    // Hexagon numbers run from 1 to F over the full ones, then from F+1 to H over the partial
    // ones, matching hexagonName.
    hexagonKeys_.assign(1, LatticeKey{});
    hexagonKeys_.reserve(full.size() + partial.size() + 1);
    for (LatticeKey key : full) {
        name.clear();
        appendExpandedText(key, name);
        hexagonList_.append(name);
        hexagonKeys_.push_back(key);
    }
    for (LatticeKey key : partial) {
        name.clear();
        appendExpandedText(key, name);
        partialList_.append(name);
        hexagonKeys_.push_back(key);
    }
    // The touching list's texts are written only when it is asked for.
    touchingKeys_.assign(1, LatticeKey{});
    touchingKeys_.insert(touchingKeys_.end(), touching.begin(), touching.end());

    fullCount_ = hexagonList_.count();
    partialCount_ = partialList_.count();
    hexagonCount_ = fullCount_ + partialCount_;

    // Copies the six cell numbers from the touching table; a slot of 0 would leave the row all
    // zero.
    hexagonCells_.assign(static_cast<size_t>(hexagonCount_) + 1, std::array<std::int16_t, 6>{});
    for (int h = 1; h <= hexagonCount_; ++h) {
        int slot = touchingSlot.find(hexagonKeys_[static_cast<size_t>(h)]);
        if (slot != 0) hexagonCells_[static_cast<size_t>(h)] = touchingCells_[static_cast<size_t>(slot - 1)];
    }
    listsDerived_ = true;
}

int HexGrid::cellNumberOf(const CellKey& key) const {
    return cellByKey_.find(key);
}

void HexGrid::buildTouchingList() {
    if (touchingBuilt_) return;
    deriveLists();
    touchingList_.clear();
    std::string name;
    for (size_t i = 1; i < touchingKeys_.size(); ++i) {
        name.clear();
        appendExpandedText(touchingKeys_[i], name);
        touchingList_.append(name);
    }
    touchingCount_ = touchingList_.count();
    touchingBuilt_ = true;
}

// Peers are the other cells of the cell's three hexagons. Shared cells appear more than once, so
// the numbers are sorted and repeats skipped. For example, found {9,5,12,5} gives out {5,9,12} and
// count 3. The result is capped at kMaxPeers.
int HexGrid::collectPeers(int c, std::int16_t out[PeerTable::kMaxPeers]) const {
    if (c < 1 || c > cellCount_) return 0;
    // Three hexagons of six cells each bound what is collected.
    std::int16_t found[18];
    int n = 0;
    for (int t : cellHexagons_[static_cast<size_t>(c)]) {
        for (std::int16_t q : touchingCells_[static_cast<size_t>(t)])
            if (q != 0 && q != c) found[n++] = q;
    }
    // Cell numbers follow the sorted names, so ascending numbers are the sorted peer names.
    std::sort(found, found + n);
    int count = 0;
    for (int i = 0; i < n && count < PeerTable::kMaxPeers; ++i)
        if (i == 0 || found[i] != found[i - 1]) out[count++] = found[i];
    return count;
}

void HexGrid::buildPeerLines() {
    if (peerLinesBuilt_) return;
    deriveLists();
    peerLines_.clear();
    std::string line;
    for (int c = 1; c <= cellCount_; ++c) {
        std::int16_t peers[PeerTable::kMaxPeers];
        int n = collectPeers(c, peers);
        // Lists are zero-based and cell numbers one-based, hence the -1 here and for each peer.
        line.assign(cellList_.lines()[static_cast<size_t>(c - 1)]);
        line.append(",  ");
        for (int i = 0; i < n; ++i) {
            line.append(cellList_.lines()[static_cast<size_t>(peers[i] - 1)]);
            line.push_back(',');
        }
        peerLines_.append(line);
    }
    peerLinesBuilt_ = true;
}

void HexGrid::buildPeerTable() {
    if (peerTableBuilt_) return;
    deriveLists();
    // One row per cell number plus the unused row 0.
    peers_.allocate(cellCount_ + 1);
    // The rows come from the same neighbourhoods the peer lines are written from, in the same
    // order, so the table does not need the lines: they are written only when asked for.
    for (int c = 1; c <= cellCount_; ++c) {
        std::int16_t* row = peers_.row(c);
        ShortArray peers;
        peers.attach(PeerTable::kMaxPeers, row);
        peers.zeroAll();
        ShortArray reserved;
        reserved.attach(PeerTable::kRowLength - PeerTable::kMaxPeers, row + PeerTable::kMaxPeers);
        // The tail of each row beyond the peers is zeroed as well, so no earlier contents remain
        // in it.
        reserved.zeroAll();
        std::int16_t found[PeerTable::kMaxPeers];
        int n = collectPeers(c, found);
        for (int i = 0; i < n; ++i) peers.addUnique(found[i]);
    }
    peerTableBuilt_ = true;
}

void HexGrid::buildCells() {
    if (cellsBuilt_) return;
    deriveLists();
    // New records have no level applied, so resetting appliedPercentage_ and definitionsLoaded_
    // makes the next preparation apply the level again.
    cells_.assign(static_cast<size_t>(cellCount_) + 1, GridCell{});
    definitionsLoaded_ = false;
    appliedPercentage_ = 0;
    positionsComputed_ = false;
    cellHits_.clear();
    computeTextLayout();
    cellsBuilt_ = true;
}

void HexGrid::buildHexagons() {
    if (hexagonsBuilt_) return;
    deriveLists();
    hexagons_.assign(static_cast<size_t>(hexagonCount_) + 1, GridHexagon{});
    // Counts entry 0 as well.
    allocatedHexagons_ = hexagonCount_ + 1;
    positionsComputed_ = false;
    hexagonsBuilt_ = true;
}

void HexGrid::buildOutlineLists() {
    if (outlinesBuilt_) return;
    deriveLists();
    outlineLists(hexagonList_, innerOutline_, boundaryOutline_);
    outlinesBuilt_ = true;
}

void HexGrid::buildCornerLists() {
    if (cornersBuilt_) return;
    deriveLists();
    cornerLists(hexagonList_, cellList_, gapList_, outerList_);
    cornersBuilt_ = true;
}

void HexGrid::prepare() {
    // Records exist before the positions are written into them. The level's givens are set before
    // replay, because replay writes only to cells whose given is 0. Outlines come last.
    deriveLists();
    buildTouchingList();
    buildHexagons();
    buildCells();
    computePositions();
    if (hasDefinitionValues_) applyLevelIfNeeded();
    replayPendingEntries();
    buildOutlineLists();
}

// --- Lookups and cell accessors ---

int HexGrid::cellIndex(TextRef name) const {
    // Before derivation the list holds the names as written, so only an exact text match finds
    // them.
    if (!listsDerived_) return cellList_.indexOf(name);
    // Every line of the cell list is a canonical name, so a name that reads as a cell finds its
    // only candidate line through the key; the text comparison keeps non-canonical spellings out.
    // The lines are upper case, so comparing them with the folded name ignores case.
    std::string folded;  // used only for a name with lower-case letters
    const std::string_view upper = upperView(name.view(), folded);
    CellKey key;
    if (!readCellName(upper, key)) return 0;
    int c = cellNumberOf(key);
    // The key finds the one line that can match, and the text check rejects spellings that read as
    // the same cell but differ from the canonical name.
    return (c != 0 && cellList_.lines()[static_cast<size_t>(c - 1)] == upper) ? c : 0;
}

const char* HexGrid::hexagonName(int h) const {
    if (h >= 1 && h <= fullCount_) return hexagonList_.lineAt(h);
    return partialList_.lineAt(h - fullCount_);
}

int HexGrid::hexagonCell(int h, int k) const {
    // hexagonCells_ is empty until deriveLists, so every call before that returns 0.
    if (h < 1 || h >= static_cast<int>(hexagonCells_.size()) || k < 0 || k > 5) return 0;
    return hexagonCells_[static_cast<size_t>(h)][static_cast<size_t>(k)];
}

void HexGrid::setValue(int c, int v) {
    if (c >= 1 && c <= cellCount_ && cell(c)) cell(c)->value = static_cast<std::int16_t>(v);
}

void HexGrid::clearGiven(int c) {
    if (c >= 1 && c <= cellCount_ && cell(c)) cell(c)->given = 0;
}

void HexGrid::setCandidates(int c, int mask) {
    if (c >= 1 && c <= cellCount_ && cell(c)) cell(c)->candidates = static_cast<std::int16_t>(mask);
}

const std::int16_t& HexGrid::candidateStorage(int c) const {
    static const std::int16_t none = 0;
    const GridCell* g = cell(c);
    return g ? g->candidates : none;
}

void HexGrid::setMarks(int c, int mask) {
    // Bits outside kAllDigits are dropped.
    if (c >= 1 && c <= cellCount_ && cell(c)) cell(c)->marks = static_cast<std::int16_t>(mask & kAllDigits);
}

void HexGrid::toggleMark(int c, int d) {
    // XOR with the digit's bit, so toggling the same digit twice restores the marks.
    if (c >= 1 && c <= cellCount_ && cell(c)) cell(c)->marks = static_cast<std::int16_t>(cell(c)->marks ^ digitBit(d));
}

void HexGrid::clearMarks(int c) { setMarks(c, 0); }

void HexGrid::clearAllMarks() {
    // Also clears entry 0.
    for (GridCell& g : cells_) g.marks = 0;
}

bool HexGrid::hasAnyMarks() const {
    for (int c = 1; c < static_cast<int>(cells_.size()); ++c)
        if (cells_[static_cast<size_t>(c)].marks > 0) return true;
    return false;
}

bool HexGrid::isAB(int c) const {
    // Reads the keys from deriveLists, so it works before the cell records exist.
    if (c < 1 || c >= static_cast<int>(cellKeys_.size())) return false;
    return cellKeys_[static_cast<size_t>(c)].orientation == Orientation::AB;
}

}  // namespace tamblo
