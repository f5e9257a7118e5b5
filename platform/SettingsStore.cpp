/*
 * Keeps settings in a map keyed by ASCII-folded key and name, and for FileSettingsStore mirrors
 * them in a line-based text file of "[key]" headers and "name = dword N" or "name = string
 * \"text\"" lines. Load reads the file through ReadSettingsText and feeds ParseSettingsText's
 * writes back into the store with loading_ set, so nothing read counts as changed. Later writes
 * that alter a value record its folded pair in changed_. Save merges the file's current values for
 * every unchanged pair, writes the result whole and clears changed_, while Refresh pulls in the
 * file's values for unchanged pairs. CurrentSettings hands out an installed store or a lazily made
 * default.
 */
#include "platform/SettingsStore.h"

#include "platform/Files.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace plat {
namespace {

// Only ASCII A..Z fold; every other byte, UTF-8 included, stays as it is.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string FoldText(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = Fold(c);
    return out;
}

// "SOFTWARE\\Vantrel"/"Volume" and "software\\vantrel"/"VOLUME" give the same pair, so they reach
// one slot.
std::pair<std::string, std::string> MapKey(const std::string& key, const std::string& name) {
    return {FoldText(key), FoldText(name)};
}

// ---- the text form ----

bool IsBareChar(char c) {
    // ReadBare accepts exactly this set, so a token Token leaves bare reads back unchanged; the
    // backslash being bare lets key paths such as SOFTWARE\Vantrel appear unquoted.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-' || c == '%' || c == '\\';
}

// Each escape here is one ReadQuoted decodes; bytes 0x80 and above pass through raw. Byte 0x01
// becomes \x01 and 0x7F becomes \x7F.
std::string Quote(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A name or key as it stands in the file: bare when it is plain, quoted otherwise.
std::string Token(const std::string& text) {
    // An empty text is quoted as "" because ReadBare fails on nothing.
    bool bare = !text.empty();
    for (char c : text) bare = bare && IsBareChar(c);
    return bare ? text : Quote(text);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A cursor over one line; every read checks the end of the line.
struct LineReader {
    // Held by reference: the reader must not outlive the line it reads.
    const std::string& line;
    size_t pos = 0;

    bool AtEnd() const { return pos >= line.size(); }
    char Peek() const { return AtEnd() ? '\0' : line[pos]; }
    void SkipBlanks() {
        while (!AtEnd() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    }
    bool Expect(char c) {
        // Peek gives '\0' at the end, so without the AtEnd test Expect('\0') would step past the
        // line.
        if (Peek() != c || AtEnd()) return false;
        ++pos;
        return true;
    }
    bool ReadQuoted(std::string& out) {
        if (!Expect('"')) return false;
        out.clear();
        // Raw characters, a tab included, are taken as they stand; only backslash sequences are
        // decoded.
        while (!AtEnd()) {
            char c = line[pos++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (AtEnd()) return false;
            char e = line[pos++];
            switch (e) {
            case '\\':
            case '"': out += e; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'x': {
                // Exactly two hex digits must follow the x.
                if (pos + 2 > line.size()) return false;
                int hi = HexDigit(line[pos]), lo = HexDigit(line[pos + 1]);
                if (hi < 0 || lo < 0) return false;
                // "\x1F" gives 1*16+15 = 31.
                out += static_cast<char>(hi * 16 + lo);
                pos += 2;
                break;
            }
            default: return false;
            }
        }
        return false;  // no closing quote
    }
    bool ReadBare(std::string& out) {
        out.clear();
        while (!AtEnd() && IsBareChar(line[pos])) out += line[pos++];
        return !out.empty();
    }
    bool ReadToken(std::string& out) { return Peek() == '"' ? ReadQuoted(out) : ReadBare(out); }
    bool ReadWord(const char* word) {
        size_t n = std::char_traits<char>::length(word);
        if (line.compare(pos, n, word) != 0) return false;
        pos += n;
        return true;
    }
    // The bound is checked after each digit, so "4294967296" fails on its last digit and the
    // 64-bit value cannot overflow; leading zeros are accepted.
    bool ReadDecimal(uint32_t& out) {
        uint64_t value = 0;
        size_t start = pos;
        while (!AtEnd() && line[pos] >= '0' && line[pos] <= '9') {
            value = value * 10 + static_cast<uint64_t>(line[pos++] - '0');
            if (value > 0xFFFFFFFFu) return false;
        }
        out = static_cast<uint32_t>(value);
        return pos > start;
    }
    // Trailing blanks are allowed; anything else marks the line as damaged.
    bool Finished() {
        SkipBlanks();
        return AtEnd();
    }
};

// A name with no slash, or one right under the root, has no folder to make;
// "/h/.config/vantrel/settings.txt" asks EnsureFolder for "/h/.config/vantrel/".
bool MakeFolders(const std::string& path) {
    // Every folder along the path of the file, as mkdir -p would.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 || EnsureFolder(path.substr(0, slash + 1));
}

// The values of a settings file's text; a damaged line is skipped.
void ParseSettingsText(const std::string& text, SettingsStore& into) {
    // The key carries from its header to later lines; values before the first good header are
    // skipped.
    std::string key;
    bool inKey = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Accepts CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();

        LineReader in{line};
        in.SkipBlanks();
        // A line that is blank, or starts with '#' or ';' after blanks, is skipped.
        if (in.AtEnd() || in.Peek() == '#' || in.Peek() == ';') continue;
        if (in.Expect('[')) {
            // A damaged key line loses the values under it rather than filing them under another key.
            std::string name;
            // A later good header makes values count again.
            inKey = in.ReadToken(name) && in.Expect(']') && in.Finished();
            if (inKey) key = name;
            continue;
        }
        std::string name;
        if (!inKey || !in.ReadToken(name)) continue;
        in.SkipBlanks();
        if (!in.Expect('=')) continue;
        in.SkipBlanks();
        // A repeated name overwrites the earlier one, and may change its type; any type word other
        // than dword or string skips the line.
        if (in.ReadWord("dword")) {
            uint32_t value = 0;
            in.SkipBlanks();
            if (in.ReadDecimal(value) && in.Finished()) into.WriteDword(key, name, value);
        } else if (in.ReadWord("string")) {
            std::string value;
            in.SkipBlanks();
            if (in.ReadQuoted(value) && in.Finished()) into.WriteString(key, name, value);
        }
    }
}

// Missing covers no regular file at the path; Capped means only the first kMaxFileSize bytes were
// read.
enum class FileRead { Missing, Unreadable, Whole, Capped };

// The settings file's text, as far as the cap. A file that is not there is a first run.
FileRead ReadSettingsText(const std::string& path, std::string& text) {
    text.clear();
    auto file = OpenFileForReading(path);
    // By Files.h, both calls see only regular files, so a FIFO or folder at the path counts as
    // Missing rather than Unreadable.
    if (!file) return FileExists(path) ? FileRead::Unreadable : FileRead::Missing;
    uint64_t size = file->Size();
    if (size == 0) return FileRead::Whole;
    const bool capped = size > FileSettingsStore::kMaxFileSize;
    if (capped) size = FileSettingsStore::kMaxFileSize;
    text.assign(static_cast<size_t>(size), '\0');
    if (!file->ReadAt(0, text.data(), text.size())) {
        text.clear();
        return FileRead::Unreadable;
    }
    if (capped) {
        // A line cut by the cap is not a value.
        const size_t lastLine = text.rfind('\n');
        // With no newline within the cap, nothing is parsed, yet Capped is still returned, so the
        // file is kept aside.
        text.resize(lastLine == std::string::npos ? 0 : lastLine + 1);
    }
    return capped ? FileRead::Capped : FileRead::Whole;
}

// Goes through the virtual writes, so on a FileSettingsStore this counts as a change unless
// loading_ is set.
void Put(SettingsStore& store, const SettingsStore::Entry& value) {
    if (value.isString)
        store.WriteString(value.key, value.name, value.text);
    else
        store.WriteDword(value.key, value.name, value.dword);
}

// Null means CurrentSettings falls back to the default file store.
std::atomic<SettingsStore*> g_store{nullptr};

}  // namespace

// ---- MemorySettingsStore ----

MemorySettingsStore::Value& MemorySettingsStore::Slot(const std::string& key, const std::string& name) {
    // try_emplace constructs only for a new pair, so the spelling of the first write stays:
    // "Volume" then "VOLUME" keeps "Volume".
    auto [it, added] = values_.try_emplace(MapKey(key, name));
    if (added) {
        it->second.key = key;
        it->second.name = name;
    }
    return it->second;
}

bool MemorySettingsStore::ReadDword(const std::string& key, const std::string& name, uint32_t& out) const {
    auto it = values_.find(MapKey(key, name));
    if (it == values_.end() || it->second.isString) return false;
    out = it->second.dword;
    return true;
}

bool MemorySettingsStore::ReadString(const std::string& key, const std::string& name,
                                     std::string& out) const {
    auto it = values_.find(MapKey(key, name));
    if (it == values_.end() || !it->second.isString) return false;
    out = it->second.text;
    return true;
}

void MemorySettingsStore::WriteDword(const std::string& key, const std::string& name, uint32_t value) {
    Value& v = Slot(key, name);
    v.isString = false;
    v.dword = value;
    // Clearing the text of a slot that was a string makes ReadString fail on it from now on.
    v.text.clear();
}

void MemorySettingsStore::WriteString(const std::string& key, const std::string& name,
                                      const std::string& value) {
    Value& v = Slot(key, name);
    v.isString = true;
    v.dword = 0;
    v.text = value;
}

// Map order, folded key then folded name, keeps each key's values adjacent.
std::vector<SettingsStore::Entry> MemorySettingsStore::Entries() const {
    std::vector<Entry> all;
    all.reserve(values_.size());
    for (const auto& [folded, value] : values_) all.push_back(value);
    return all;
}

bool MemorySettingsStore::Remove(const std::string& key, const std::string& name) {
    return values_.erase(MapKey(key, name)) != 0;
}

// ---- FileSettingsStore ----

FileSettingsStore::FileSettingsStore() : FileSettingsStore(DefaultPath()) {}

// The file is read at construction, so the store is usable at once.
FileSettingsStore::FileSettingsStore(std::string path) : path_(std::move(path)) { Load(); }

// EnvironmentFolder is empty for unset or relative variables, so those fall through;
// XDG_CONFIG_HOME=/x gives /x/vantrel/settings.txt.
std::string FileSettingsStore::DefaultPath() {
    std::string config = EnvironmentFolder("XDG_CONFIG_HOME");
    if (!config.empty()) return config + "/vantrel/settings.txt";
    std::string home = EnvironmentFolder("HOME");
    if (!home.empty()) return home + "/.config/vantrel/settings.txt";
    return ProgramFolder() + "settings.txt";
}

void FileSettingsStore::Load() {
    // Resetting the flags lets a reload of a now-readable file be saved again.
    Clear();
    changed_.clear();
    keepFile_ = false;
    keepAside_ = false;
    std::string text;
    switch (ReadSettingsText(path_, text)) {
    case FileRead::Missing: return;
    case FileRead::Unreadable:
        // A file that is there but cannot be read holds the player's settings all the same: the run
        // goes on defaults and no save replaces it.
        Unreadable();
        return;
    case FileRead::Capped:
        // Its values are read as far as the cap, and the whole file is kept aside before a save
        // replaces it.
        keepAside_ = true;
        std::fprintf(stderr,
                     "Vantrel: the settings file %s is larger than %llu bytes: only its start is read, "
                     "and it is kept as %s when the settings are saved\n",
                     path_.c_str(), static_cast<unsigned long long>(kMaxFileSize), (path_ + ".old").c_str());
        break;
    case FileRead::Whole: break;
    }
    // Set around the parse so its writes, reaching the overrides below, do not enter changed_.
    loading_ = true;
    ParseSettingsText(text, *this);
    loading_ = false;
}

void FileSettingsStore::WriteDword(const std::string& key, const std::string& name, uint32_t value) {
    uint32_t held = 0;
    // Writing the value already held is no change, so Save will not push it over another copy's:
    // held 5, writing 5 leaves changed_ alone; writing 6 records the pair.
    if (!loading_ && !(ReadDword(key, name, held) && held == value)) changed_.insert(MapKey(key, name));
    MemorySettingsStore::WriteDword(key, name, value);
}

void FileSettingsStore::WriteString(const std::string& key, const std::string& name,
                                    const std::string& value) {
    std::string held;
    if (!loading_ && !(ReadString(key, name, held) && held == value)) changed_.insert(MapKey(key, name));
    MemorySettingsStore::WriteString(key, name, value);
}

void FileSettingsStore::NoteChosen(const std::string& key, const std::string& name) {
    changed_.insert(MapKey(key, name));
}

bool FileSettingsStore::Refresh() {
    std::string text;
    const FileRead read = ReadSettingsText(path_, text);
    // A missing or unreadable file brings nothing in.
    if (read != FileRead::Whole && read != FileRead::Capped) return false;
    MemorySettingsStore inFile;
    ParseSettingsText(text, inFile);
    bool differs = false;
    // Set so Put's writes do not record file values as this run's changes.
    loading_ = true;
    for (const Entry& value : inFile.Entries()) {
        // This run's unsaved change wins over the file.
        if (changed_.count(MapKey(value.key, value.name)) != 0) continue;
        uint32_t word = 0;
        std::string held;
        // A type difference also counts as differing.
        const bool same = value.isString ? ReadString(value.key, value.name, held) && held == value.text
                                         : ReadDword(value.key, value.name, word) && word == value.dword;
        if (same) continue;
        differs = true;
        Put(*this, value);
    }
    loading_ = false;
    return differs;
}

void FileSettingsStore::Unreadable() {
    keepFile_ = true;
    std::fprintf(stderr,
                 "Vantrel: the settings file %s cannot be read: the game runs on default settings "
                 "and leaves the file as it is\n",
                 path_.c_str());
}

bool FileSettingsStore::Save() {
    if (keepFile_) return false;
    // Another copy of the game may share the file and have saved its own changes since this one read
    // it: the values in the file now stay, and only what this run changed goes over them. The run
    // itself goes on with its own values.
    MemorySettingsStore merged;
    // A separate store, so the run keeps its own values whatever the file holds.
    for (const Entry& value : Entries()) Put(merged, value);
    std::string now;
    const FileRead read = ReadSettingsText(path_, now);
    if (read == FileRead::Whole || read == FileRead::Capped) {
        MemorySettingsStore inFile;
        ParseSettingsText(now, inFile);
        // Suppose this run changed Volume and the file now has Volume = 3 and Speed = 2 from
        // another copy: the file gets this run's Volume and that copy's Speed.
        for (const Entry& value : inFile.Entries())
            if (changed_.count(MapKey(value.key, value.name)) == 0) Put(merged, value);
    }
    std::string text = "# Vantrel settings: one value a line, Name = dword 123 or Name = string \"text\".\n";
    std::string currentKey;
    bool first = true;
    for (const Entry& value : merged.Entries()) {
        const std::string folded = FoldText(value.key);
        // Entries come sorted by folded key, so each key gets one header, spelled as its first
        // entry's key.
        if (first || folded != currentKey) {
            text += "\n[" + Token(value.key) + "]\n";
            currentKey = folded;
            first = false;
        }
        text += Token(value.name);
        // Strings are always quoted, because ParseSettingsText reads string values only with
        // ReadQuoted.
        text += value.isString ? " = string " + Quote(value.text) : " = dword " + std::to_string(value.dword);
        text += '\n';
    }

    // Leaves LastFileError reporting only what this save met.
    ClearFileError();
    // The file kept aside is the one being replaced (through a link, the file the link leads to).
    const auto keepAside = [this](const std::string& target) {
        // With keepAside_ unset the rename is skipped; a failed rename abandons the save, leaving
        // the file as it was.
        return !keepAside_ || RenameFile(target, target + ".old");
    };
    if (!MakeFolders(path_) || !ReplaceFileWhole(path_, text.data(), text.size(), keepAside)) {
        // The settings screen saves at each change: one line until a save succeeds again.
        if (!failureTold_) {
            const std::string reason = LastFileError();
            std::fprintf(stderr, "Vantrel: the settings could not be saved in %s%s%s%s\n", path_.c_str(),
                         reason.empty() ? "" : " (", reason.c_str(), reason.empty() ? "" : ")");
        }
        failureTold_ = true;
        return false;
    }
    failureTold_ = false;
    keepAside_ = false;
    // The file now holds every change, so later comparisons start afresh.
    changed_.clear();
    return true;
}

// ---- the shared store ----

SettingsStore& CurrentSettings() {
    // Acquire pairs with SetSettings' release, so a store installed on another thread is seen
    // fully built.
    SettingsStore* store = g_store.load(std::memory_order_acquire);
    if (store) return *store;
    // A function-local static, built on the first call that finds no installed store and
    // thread-safely so since C++11.
    static FileSettingsStore fileStore;
    return fileStore;
}

void SetSettings(SettingsStore* store) { g_store.store(store, std::memory_order_release); }

}  // namespace plat
