#include "library/settings_file.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/environment.h"
#include "foundation/files.h"
#include "foundation/text.h"
#include "library/catalogue.h"
#include "platform/unscramble.h"

namespace tamblo {

namespace {

constexpr size_t longestKey = 5;  // "gv5:Z"

std::string chunkKey(int slot, char letter) {
    std::string key = "gv" + intText(slot) + ":";
    key.push_back(letter);
    return key;
}

std::string foldedKey(std::string_view key) {
    std::string k(key);
    for (char& c : k) c = upperOf(c);
    return k;
}

// The keys the reader looks at, folded, each with the line that wins it.
class KeyIndex {
public:
    KeyIndex() {
        for (const char* k : {"ver", "gri", "top", "left", "lng", "cviz", "chro", "tca"}) add(k);
        for (int s = 1; s <= slotCount; ++s) {
            add("tps" + intText(s));
            for (int l = 0; l < progressChunkCount; ++l) add(chunkKey(s, static_cast<char>('A' + l)));
        }
    }

    // The reader takes a key's value from the first line of the sorted file that starts with
    // "key=". Rather than sorting a list that may be huge and searching it once per key, one
    // pass keeps, for each key, the line that would sort first: the smallest ignoring case, and
    // among lines equal ignoring case the last one read (the sort reverses those).
    void scan(const std::vector<std::string>& lines) {
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string_view line = lines[i];
            size_t start = line.find_first_not_of(' ');
            if (start == std::string_view::npos) continue;
            std::string_view head = line.substr(start, longestKey + 1);
            size_t eq = head.find('=');
            if (eq == std::string_view::npos || eq == 0) continue;
            auto it = best_.find(foldedKey(head.substr(0, eq)));
            if (it == best_.end()) continue;
            const std::string*& winner = it->second;
            if (winner == nullptr || compareNoCase(line, *winner) != 1) winner = &lines[i];
        }
        for (const auto& entry : best_)
            if (entry.second != nullptr) found_.append(*entry.second);
    }

    // The list holds one line per key, so its own key lookups give the file's values.
    const TextLines& found() const { return found_; }

private:
    void add(std::string_view key) { best_.emplace(foldedKey(key), nullptr); }

    std::unordered_map<std::string, const std::string*> best_;
    TextLines found_;
};

bool isUserLine(TextRef line) { return startsWithNoCase(line, "usr=") || startsWithNoCase(line, "usr ="); }

// A window position from the file is taken only when the window would open on the screen; a
// corrupted value would put it out of reach (and overflow the 16-bit layout arithmetic).
bool usablePosition(int v, int screenExtent) {
    if (v <= 0) return false;
    return screenExtent > 0 ? v < screenExtent : v <= 32767;
}

void appendCapped(std::string& text, std::string_view piece) {
    size_t room = static_cast<size_t>(maxProgressLength) - text.size();
    text.append(piece.substr(0, room));
}

}  // namespace

void SettingsFile::setTitle(TextRef title) {
    title_.set(title);
    fileName_.set(title, ".TXT");
}

void SettingsFile::setVersion(int major, int minor) {
    versionMajor_ = major;
    versionMinor_ = minor;
}

void SettingsFile::reset() {
    title_.clear();
    fileName_.clear();
    versionMajor_ = 3;
    versionMinor_ = 6;
    progress_.clear();
    userLines_.clear();
}

void SettingsFile::storeProgress(int slot, TextRef text) {
    if (slot < 1 || slot > slotCount) return;
    std::string clean;
    clean.reserve(static_cast<size_t>(text.size()));
    for (char c : text.view())
        if (c != '\0' && c != '\r' && c != '\n') clean.push_back(c);
    while (progress_.count() < slot) progress_.append("");
    progress_.replaceLine(slot, clean);
}

DynString SettingsFile::progressOf(int slot) const {
    const std::string* line = progress_.lineRef(slot);
    return line ? DynString(*line) : DynString();
}

bool SettingsFile::read(StoredSettings& settings, std::span<Chrono> chronos) {
    settings.currentSlot = 0;
    progress_.clear();
    userLines_.clear();
    // Only a plain file counts: opening a folder of that name would "succeed" and read nothing.
    std::error_code ec;
    bool exists = fileExists(fileName_) && !std::filesystem::is_directory(fileName_.str(), ec);
    if (exists) {
        TextLines lines;
        lines.load(fileName_.text());
        // In the order of the sorted file. Lines equal but for case keep the order they have in
        // the file, so a save writes them back unchanged rather than swapping them every time.
        std::vector<std::string> user;
        for (const std::string& line : lines.lines())
            if (isUserLine(line)) user.push_back(line);
        std::stable_sort(user.begin(), user.end(),
                         [](const std::string& a, const std::string& b) { return compareNoCase(a, b) == 2; });
        for (const std::string& line : user) userLines_.append(line);
        KeyIndex index;
        index.scan(lines.lines());
        const TextLines& keys = index.found();

        int version = keys.getInt("ver");
        settings.currentSlot = keys.getInt("gri");
        int top = keys.getInt("top");
        if (usablePosition(top, environment().screenHeight)) settings.windowTop = top;
        int left = keys.getInt("left");
        if (usablePosition(left, environment().screenWidth)) settings.windowLeft = left;
        settings.english = keys.getInt("lng") == 2;

        DynString value;
        keys.getValue("cviz", value);
        settings.cviz = value.notEmpty() && popInt(value) != 0;
        keys.getValue("chro", value);
        settings.showChrono = value.isEmpty() || (popInt(value) & 0xFF) != 0;

        int d = keys.getInt("tca");
        if (d > 0 && d != settings.cellSize) settings.cellSize = snapCellSize(d);

        // The shell indexes its slots with the current slot: nothing outside 1..slotCount may
        // reach it, and an old-format progress of such a slot belongs to no grid.
        bool slotValid = settings.currentSlot >= 1 && settings.currentSlot <= slotCount;
        if (version > 1) {
            for (int s = 1; s <= slotCount; ++s) {
                std::string text;
                for (int l = 0; l < progressChunkCount && text.size() < maxProgressLength; ++l) {
                    keys.getValue(chunkKey(s, static_cast<char>('A' + l)), value);
                    if (value.isEmpty()) break;
                    appendCapped(text, value.view());
                }
                storeProgress(s, text);
                if (static_cast<size_t>(s) < chronos.size()) {
                    chronos[static_cast<size_t>(s)].reset();
                    int seconds = keys.getInt("tps" + intText(s));
                    if (seconds > 0) chronos[static_cast<size_t>(s)].addSeconds(static_cast<std::uint32_t>(seconds));
                }
            }
        } else if (slotValid) {
            // The old format kept the progress beside the slot, in digits: "gri=2,1203".
            keys.getValue("gri", value);
            std::string_view v = value.view();
            size_t comma = v.find(',');
            std::string text;
            appendCapped(text, comma == std::string_view::npos ? std::string_view() : v.substr(comma + 1));
            for (char& c : text) {
                if (c >= '1' && c <= '6') c = static_cast<char>('A' + (c - '1'));
                else if (c == '0') c = 'G';
            }
            storeProgress(settings.currentSlot, text);
        }
        if (!slotValid) settings.currentSlot = 0;
    }
    if (settings.currentSlot == 0) settings.currentSlot = 1;
    return exists;
}

bool SettingsFile::write(const StoredSettings& settings, std::span<Chrono> chronos) {
    TextLines out;
    out.append(concatText("***-", title_, "-***"));
    // Starts with "*" so that the key lines, inserted in order, all come after it.
    out.append(unscramble(scrambled("*** Tamblo settings and saved games, rewritten on every save. "
                                    "Lines beginning with usr= are yours: they are kept.")));
    out.setValue("ver", intText(versionMajor_) + "." + intText(versionMinor_));
    out.setValue("lng", settings.english ? "2" : "1");
    out.setValue("gri", intText(settings.currentSlot));
    out.setValue("tca", intText(settings.cellSize));
    out.setValue("top", intText(settings.windowTop));
    out.setValue("left", intText(settings.windowLeft));
    out.setValue("vcr", "3");
    out.setValue("cmpd", buildDate());
    out.setValue("chro", settings.showChrono ? "1" : "0");
    out.setValue("cviz", settings.cviz ? "1" : "0");

    for (int s = 1; s <= slotCount; ++s) {
        // The reader stops at "Z": pieces beyond it would be written and never read back.
        std::string_view rest = progress_.lineRef(s) ? std::string_view(*progress_.lineRef(s)) : std::string_view();
        for (int l = 0; l < progressChunkCount && !rest.empty(); ++l) {
            size_t n = std::min(rest.size(), static_cast<size_t>(progressChunkLength));
            out.append(chunkKey(s, static_cast<char>('A' + l)) + "=", rest.substr(0, n));
            rest.remove_prefix(n);
        }
        if (settings.showChrono && static_cast<size_t>(s) < chronos.size()) {
            std::uint32_t seconds = chronos[static_cast<size_t>(s)].elapsedSeconds();
            if (seconds > 0) out.append("tps" + intText(s) + "=", std::to_string(seconds));
        }
    }
    out.appendCopiesOf(userLines_);
    return out.save(fileName_.text());
}

SettingsFile& settingsFile() {
    static SettingsFile file;
    return file;
}

int snapCellSize(int d) {
    int best = 40;
    long long bestDistance = -1;
    for (int size : {40, 50, 60, 70}) {
        long long distance = static_cast<long long>(d) - size;
        if (distance < 0) distance = -distance;
        if (bestDistance < 0 || distance < bestDistance) {
            best = size;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace tamblo
