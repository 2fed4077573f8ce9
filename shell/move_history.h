// Undo and redo of the placements and erasures the player makes on the grid in play. Moves are
// short texts: "v3,12" puts 3 into cell 12, "/v3,12" takes it out again. The list compacts as it
// grows: a move followed at once by its inverse cancels out, and older erasures leave together
// with the placements they undid.
#pragma once

#include <cstdint>

#include "foundation/dyn_string.h"
#include "foundation/text_lines.h"

namespace tamblo {

class HexGrid;

class MoveHistory {
public:
    enum Kind { kPlacement = 1, kErasure = 2 };

    void clear();
    void push(TextRef text);
    bool canUndo() const { return cursor_ > 0; }
    bool canRedo() const { return cursor_ < lines_.count(); }
    DynString takeUndo();
    DynString takeRedo();
    void clamp();
    // Moves every line into the list (emptied first) and returns the cursor; the history keeps
    // its cursor but no lines.
    int exportTo(TextLines& list);
    void importFrom(int cursor, const TextLines& list);
    void record(int kind, int number, int cell);

    // Undo and redo write the cell straight through the model: no rule test, no new move.
    void undoOn(HexGrid& grid);
    void redoOn(HexGrid& grid);

    const TextLines& lines() const { return lines_; }
    int cursor() const { return cursor_; }
    int count() const { return lines_.count(); }

    // A move text read back: inverse = it began with "/", valueMove = a "v" followed.
    struct Parsed {
        bool inverse = false;
        bool valueMove = false;
        int number = 0;
        int cell = 0;
    };
    static Parsed parse(TextRef text);

private:
    void compact();

    TextLines lines_;
    std::int16_t cursor_ = 0;
};

}  // namespace tamblo
