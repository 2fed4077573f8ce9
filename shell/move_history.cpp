/*
 * Keeps moves as a list of text lines numbered from 1, with a cursor that counts the moves
 * currently in effect. Lines above the cursor are the moves that can be redone. `record` writes a
 * move text, pushes it and compacts the list. `undoOn` and `redoOn` parse the line the cursor
 * passes over and write that cell of the grid. `exportTo` and `importFrom` carry the lines and the
 * cursor out to storage and back.
 */
#include "shell/move_history.h"

#include <string>

#include "foundation/text.h"
#include "model/hex_grid.h"

namespace tamblo {

void MoveHistory::clear() {
    lines_.clear();
    cursor_ = 0;
}

void MoveHistory::push(TextRef text) {
    while (lines_.count() > cursor_) lines_.removeLine(lines_.count());
    lines_.append(text);
    cursor_ = static_cast<std::int16_t>(lines_.count());
}

DynString MoveHistory::takeUndo() {
    DynString out;
    if (cursor_ <= 0) return out;
    // The line at the cursor is the last move in effect. It is read first and the cursor then
    // steps below it.
    out.set(lines_.lineAt(cursor_));
    --cursor_;
    return out;
}

DynString MoveHistory::takeRedo() {
    DynString out;
    if (!canRedo()) return out;
    ++cursor_;
    out.set(lines_.lineAt(cursor_));
    return out;
}

void MoveHistory::clamp() {
    if (lines_.count() < cursor_) cursor_ = static_cast<std::int16_t>(lines_.count());
}

int MoveHistory::exportTo(TextLines& list) {
    list.clear();
    list.moveAllFrom(lines_);
    return cursor_;
}

void MoveHistory::importFrom(int cursor, const TextLines& list) {
    lines_.clear();
    lines_.appendCopiesOf(list);
    cursor_ = static_cast<std::int16_t>(tamblo::clamp(cursor, 0, list.count()));
}

void MoveHistory::record(int kind, int number, int cell) {
    // Any kind other than `kPlacement` is written as an erasure, so (3, 12) becomes "v3,12" or
    // "/v3,12".
    std::string text = kind == kPlacement ? "v" : "/v";
    text += intText(number);
    text += ',';
    text += intText(cell);
    push(text);
    compact();
}

void MoveHistory::compact() {
    // A move followed at once by its inverse leaves nothing behind.
    if (lines_.count() > 1) {
        const std::string a = lines_.lineAt(lines_.count() - 1);
        const std::string b = lines_.lineAt(lines_.count());
        // Example: the last two lines are "v3,12" then "/v3,12". The second equals "/" plus the
        // first, so both lines are removed and the cursor is clamped back.
        if (equalsNoCase(a, "/" + b) || equalsNoCase(b, "/" + a)) {
            lines_.removeLine(lines_.count());
            lines_.removeLine(lines_.count());
            clamp();
        }
    }
    // An erasure older than the last three moves goes, with the placements it undid; the last
    // three lines are never rewritten so that a short undo stays possible.
    if (lines_.count() > 3) {
        const int k = lines_.count() - 3;
        for (int i = k; i >= 1; --i) {
            if (i > lines_.count()) continue;
            std::string t = lines_.lineAt(i);
            const size_t first = t.find_first_not_of(' ');
            if (first == std::string::npos || t[first] != '/') continue;
            t.erase(0, first + 1);
            const size_t from = t.find_first_not_of(' ');
            const size_t to = t.find_last_not_of(' ');
            // The text after "/" is trimmed of spaces before it is compared with the older lines.
            const std::string trimmed = from == std::string::npos ? std::string() : t.substr(from, to - from + 1);
            lines_.removeLine(i);
            for (int j = i - 1; j >= 1; --j) {
                if (equalsNoCase(lines_.lineAt(j), trimmed)) lines_.removeLine(j);
            }
        }
    }
    clamp();
}

MoveHistory::Parsed MoveHistory::parse(TextRef text) {
    Parsed p;
    DynString rest(text);
    std::string s = rest.str();
    if (!s.empty() && s[0] == '/') {
        p.inverse = true;
        s.erase(0, 1);
    }
    if (!s.empty() && (s[0] == 'v' || s[0] == 'V')) {
        p.valueMove = true;
        s.erase(0, 1);
    }
    DynString items(s);
    // For "/v3,12" the flags `inverse` and `valueMove` are both set, and `popInt` then reads 3 as
    // the number and 12 as the cell.
    p.number = popInt(items);
    p.cell = popInt(items);
    return p;
}

void MoveHistory::undoOn(HexGrid& grid) {
    if (!canUndo()) return;
    const Parsed p = parse(takeUndo());
    if (!p.valueMove) return;
    // Undoing an erasure puts the number back, and undoing a placement clears the cell to 0. A
    // line without "v" still moves the cursor but leaves the grid unchanged.
    grid.setValue(p.cell, p.inverse ? p.number : 0);
}

void MoveHistory::redoOn(HexGrid& grid) {
    if (!canRedo()) return;
    const Parsed p = parse(takeRedo());
    if (!p.valueMove) return;
    grid.setValue(p.cell, p.inverse ? 0 : p.number);
}

}  // namespace tamblo
