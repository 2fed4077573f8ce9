/*
 * Keeps owned lines in a vector addressed from 1 and builds case-ignoring search, ordered
 * insertion, sorting and key=value access on indexOf, indexOfPrefix and insertOrdered. The key
 * functions find their line through findKey, which looks for the name followed by "=". load
 * appends the non-blank lines of a file. save writes to the target name plus ".new", syncs it and
 * renames it over the target, reporting each step to the hook set by setSaveStepHook.
 */
#include "foundation/text_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "foundation/text.h"

namespace tamblo {

const char* TextLines::lineAt(int i) const {
    return valid(i) ? lines_[static_cast<size_t>(i - 1)].c_str() : nullptr;
}

const std::string* TextLines::lineRef(int i) const {
    return valid(i) ? &lines_[static_cast<size_t>(i - 1)] : nullptr;
}

// The returned text points into the stored line, so it stays valid only until the list grows or
// that line changes.
const char* TextLines::append(TextRef text) {
    lines_.emplace_back(text.view());
    return lines_.back().c_str();
}

const char* TextLines::append(TextRef a, TextRef b) {
    std::string line(a.view());
    line.append(b.view());
    lines_.push_back(std::move(line));
    return lines_.back().c_str();
}

bool TextLines::appendIfAbsent(TextRef text) {
    if (indexOf(text) != 0) return false;
    append(text);
    return true;
}

// A linear walk that returns the 0-based index of the first line greater than or equal to the
// text, or count() when the text sorts after every line. insertOrdered adds 1 to turn this into a
// line number.
int TextLines::orderedPosition(std::string_view text) const {
    int n = count();
    for (int i = 0; i < n; ++i)
        if (compareNoCase(text, lines_[static_cast<size_t>(i)]) != 1) return i;
    return n;
}

int TextLines::insertOrdered(TextRef text) {
    int at = orderedPosition(text.view());
    lines_.insert(lines_.begin() + at, std::string(text.view()));
    return at + 1;
}

bool TextLines::insertOrderedIfAbsent(TextRef text) {
    if (indexOf(text) != 0) return false;
    insertOrdered(text);
    return true;
}

void TextLines::replaceLine(int i, TextRef text) {
    if (valid(i)) lines_[static_cast<size_t>(i - 1)] = std::string(text.view());
}

void TextLines::removeLine(int i) {
    if (valid(i)) lines_.erase(lines_.begin() + (i - 1));
}

void TextLines::popFront(DynString& into) {
    if (lines_.empty()) {
        into.clear();
        return;
    }
    into.adopt(std::move(lines_.front()));
    lines_.erase(lines_.begin());
}

int TextLines::indexOf(TextRef text) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (equalsNoCase(lines_[i], text)) return static_cast<int>(i) + 1;
    return 0;
}

int TextLines::indexOfPrefix(TextRef text) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (startsWithNoCase(lines_[i], text)) return static_cast<int>(i) + 1;
    return 0;
}

void TextLines::sort() {
    // Taking lines from the front and inserting each in order puts equal lines in reverse order;
    // a stable sort of the reversed list gives exactly that, without the quadratic walk.
    std::vector<std::string> v(std::make_move_iterator(lines_.rbegin()), std::make_move_iterator(lines_.rend()));
    std::stable_sort(v.begin(), v.end(),
                     [](const std::string& a, const std::string& b) { return compareNoCase(a, b) == 2; });
    lines_ = std::move(v);
}

void TextLines::removeAdjacentDuplicates() {
    // Walks from the end so that removing line i never shifts lines still to be compared, and the
    // first line of each run of equal lines stays. Example: a, A, b gives a, b.
    for (int i = count(); i >= 2; --i)
        if (equalsNoCase(lines_[static_cast<size_t>(i - 2)], lines_[static_cast<size_t>(i - 1)])) removeLine(i);
}

void TextLines::sortUnique() {
    sort();
    removeAdjacentDuplicates();
}

void TextLines::moveAllFrom(TextLines& other) {
    // Moving a list into itself would append to the vector being walked, so the list is left as it
    // is.
    if (&other == this) return;
    for (auto& line : other.lines_) lines_.push_back(std::move(line));
    other.lines_.clear();
}

void TextLines::appendCopiesOf(const TextLines& other) {
    std::vector<std::string> copy = other.lines_;  // safe when other is this list
    for (auto& line : copy) lines_.push_back(std::move(line));
}

void TextLines::moveLineTo(int i, TextLines& other) {
    if (!valid(i)) return;
    // The line is copied before removeLine erases it. When other is this list, the line ends up
    // last.
    std::string line = lines_[static_cast<size_t>(i - 1)];
    removeLine(i);
    other.lines_.push_back(std::move(line));
}

void TextLines::drainToCommaText(DynString& out) {
    std::string text;
    // Every line, the last included, is followed by a comma, and an empty list gives an empty
    // text.
    for (const auto& line : lines_) text.append(line).push_back(',');
    lines_.clear();
    out.adopt(std::move(text));
}

void TextLines::load(const char* path) {
    if (path == nullptr) return;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return;
    DynString line;
    bool atEnd = false;
    for (;;) {
        line.readLine(f, atEnd);
        if (atEnd) break;
        std::string_view v = line.view();
        // Lines that are empty or hold only spaces are dropped, and lines already in the list stay
        // ahead of the new ones.
        if (v.find_first_not_of(' ') != std::string_view::npos) lines_.push_back(line.str());
    }
    std::fclose(f);
}

namespace {

SaveStepHook saveStepHook = nullptr;

void reached(SaveStep step) {
    if (saveStepHook != nullptr) saveStepHook(step);
}

// Makes the rename itself durable: without it a power cut can bring back the old directory entry.
void syncFolderOf(const char* path) {
    std::string_view p(path);
    size_t slash = p.rfind('/');
    // The folder is the text before the last slash: "x/y.txt" gives "x", "/y.txt" gives "/", and a
    // bare name gives the current folder. A failure to open or sync it is not reported.
    std::string folder = slash == std::string_view::npos ? std::string(".") : std::string(p.substr(0, slash == 0 ? 1 : slash));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void setSaveStepHook(SaveStepHook hook) { saveStepHook = hook; }

bool TextLines::save(const char* path) const {
    if (path == nullptr || *path == '\0') return false;
    // The old file is touched only by the rename. Any failure before it removes the temporary file
    // and returns false. The hook hears LineWritten once per line, and each later step only while
    // every earlier one succeeded.
    std::string temp = std::string(path) + ".new";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) return false;
    reached(SaveStep::Opened);
    bool ok = true;
    for (const auto& line : lines_) {
        if (std::fwrite(line.data(), 1, line.size(), f) != line.size() || std::fwrite("\r\n", 1, 2, f) != 2) {
            ok = false;
            break;
        }
        reached(SaveStep::LineWritten);
    }
    if (std::fflush(f) != 0) ok = false;
    if (ok) reached(SaveStep::Flushed);
    if (ok && fsync(fileno(f)) != 0) ok = false;
    if (ok) reached(SaveStep::Synced);
    if (std::fclose(f) != 0) ok = false;
    if (ok) reached(SaveStep::Closed);
    if (ok && std::rename(temp.c_str(), path) != 0) ok = false;
    if (!ok) {
        std::remove(temp.c_str());
        return false;
    }
    reached(SaveStep::Renamed);
    syncFolderOf(path);
    reached(SaveStep::FolderSynced);
    return true;
}

// The name matches whatever its case and may follow leading spaces, since indexOfPrefix skips
// them. The "=" keeps "size" from matching "sizes=1".
int TextLines::findKey(TextRef name) const {
    std::string prefix(name.view());
    prefix.push_back('=');
    return indexOfPrefix(prefix);
}

void TextLines::setValue(TextRef name, TextRef value) {
    std::string line(name.view());
    line.push_back('=');
    line.append(value.view());
    int at = findKey(name);
    if (at != 0) replaceLine(at, line);
    else insertOrdered(line);
}

int TextLines::getValue(TextRef name, DynString& value) const {
    int at = findKey(name);
    if (at == 0) {
        value.clear();
        return 0;
    }
    std::string_view line = lines_[static_cast<size_t>(at - 1)];
    // Example: for name "size" and line "  size= 12", i goes to 2, then to 7 past "size=", then to
    // 8 past the blank, giving "12".
    size_t i = line.find_first_not_of(' ');
    i += static_cast<size_t>(name.size()) + 1;  // the name and its "="
    while (i < line.size() && line[i] == ' ') ++i;
    value.set(line.substr(i));
    return at;
}

int TextLines::getInt(TextRef name) const {
    DynString value;
    getValue(name, value);
    return popInt(value);
}

void TextLines::splitLine(int i, DynString& key, DynString& value) const {
    key.clear();
    value.clear();
    if (!valid(i)) return;
    std::string_view line = lines_[static_cast<size_t>(i - 1)];
    // Splits at the first "=" and keeps every blank, unlike getValue. A line without "=", or a
    // position out of range, gives two empty texts.
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return;
    key.set(line.substr(0, eq));
    value.set(line.substr(eq + 1));
}

}  // namespace tamblo
