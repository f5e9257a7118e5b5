/*
 * Reads and writes a line-based text log of input events. Each event line is a tick, an event word
 * from kKinds and that word's numbers, and lines that start with '#' are comments that also carry
 * a recording's seed and settings. ParseInputLog checks every line and keeps ticks from going back
 * within a run, where a close starts a new run. FormatInputLogEvent writes the same form back.
 * InputLogEventOf turns window events into log events, and CInputRecorder writes a header, then
 * whatever seed, settings and events it is given, and stops after the first close.
 */
#include "app/InputLog.h"

#include <algorithm>
#include <charconv>

#include "platform/Clock.h"

namespace {

// Ties each event kind to its word in the log and to how many numbers follow that word. Parsing
// and formatting both search this one table.
struct KindName {
    EInputLogKind kind;
    const char* name;
    int numbers;  // operands after the name
};

constexpr KindName kKinds[] = {
    {EInputLogKind::KeyDown, "key-down", 1},     {EInputLogKind::KeyUp, "key-up", 1},
    {EInputLogKind::PenDown, "pen-down", 2},     {EInputLogKind::PenMove, "pen-move", 2},
    {EInputLogKind::PenUp, "pen-up", 2},         {EInputLogKind::Close, "close", 0},
    {EInputLogKind::PenDouble, "pen-double", 2}, {EInputLogKind::FocusIn, "focus-in", 0},
    {EInputLogKind::FocusOut, "focus-out", 0},   {EInputLogKind::KeyRepeat, "key-repeat", 1},
};

// A carriage return counts as a blank, so a line from a CRLF file loses it when it is split into
// words.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The line's words, split at spaces and tabs; at most `limit` + 1 are kept, so that a line with too
// many words is known without keeping them all.
std::vector<std::string_view> Words(std::string_view line, size_t limit) {
    std::vector<std::string_view> words;
    size_t i = 0;
    // Collection stops once limit + 1 words are kept. With limit 4, a seven-word line yields five
    // words, which is still enough to fail the exact count check.
    while (i < line.size() && words.size() <= limit) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        // Runs of blanks and trailing blanks produce no empty words.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A whole word as a decimal number within [low, high]; a sign only where low is negative.
bool ReadNumber(std::string_view word, long long low, long long high, long long& out) {
    // Text longer than 12 characters is refused before conversion. Every accepted range fits in
    // fewer characters, since 4294967295 is ten digits.
    if (word.empty() || word.size() > 12) return false;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (*first == '+') return false;
    long long value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // end != last rejects trailing text such as "12a". A minus sign gets through from_chars but
    // fails the low bound wherever low is 0.
    if (ec != std::errc() || end != last || value < low || value > high) return false;
    out = value;
    return true;
}

// Always returns false, so a caller can fail in a single return statement. Line numbers count from
// 1.
bool Fail(std::string& error, size_t line, const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
}

}  // namespace

// Both outputs are cleared first. On failure, events still holds the events of the lines before
// the failing one.
bool ParseInputLog(std::string_view text, std::vector<CInputLogEvent>& events, std::string& error) {
    events.clear();
    error.clear();
    size_t lineNumber = 0;
    bool runHasTick = false;
    u32 lastTick = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // A last line without a newline ends at the text's end. A final '\n' adds no empty line,
        // because the loop stops once pos reaches the size.
        pos = end + 1;
        ++lineNumber;
        // The length and NUL checks come before the comment test, so an overlong comment line
        // fails too.
        if (line.size() > kInputLogMaxLine) return Fail(error, lineNumber, "line too long");
        if (line.find('\0') != std::string_view::npos) return Fail(error, lineNumber, "NUL byte in line");
        std::vector<std::string_view> words = Words(line, 4);
        // Only a first word that starts with '#' makes a comment. In "10 # x" the '#' is read as
        // an unknown event.
        if (words.empty() || words[0][0] == '#') continue;

        long long tick = 0;
        if (!ReadNumber(words[0], 0, 0xFFFFFFFFll, tick))
            return Fail(error, lineNumber, "tick is not a number of 0..4294967295: '" + std::string(words[0]) + "'");
        if (words.size() < 2) return Fail(error, lineNumber, "no event after the tick");
        const KindName* kind = nullptr;
        for (const KindName& k : kKinds)
            if (words[1] == k.name) kind = &k;
        if (kind == nullptr) return Fail(error, lineNumber, "unknown event '" + std::string(words[1]) + "'");
        // The count must be exact. For example, "120 pen-down 30 40" needs four words.
        if (words.size() != static_cast<size_t>(2 + kind->numbers))
            return Fail(error, lineNumber,
                        std::string(kind->name) + " takes " + std::to_string(kind->numbers) + " number(s)");
        // Equal ticks are allowed. "100 key-down 65" followed by "90 key-up 65" fails, but after
        // "200 close" a following "0 key-down 65" passes, because a close clears runHasTick.
        if (runHasTick && static_cast<u32>(tick) < lastTick)
            return Fail(error, lineNumber, "tick " + std::to_string(tick) + " is before the tick before it");

        CInputLogEvent event;
        event.tick = static_cast<u32>(tick);
        event.kind = kind->kind;
        long long a = 0, b = 0;
        if (kind->numbers == 1) {
            // Key codes 1..255 are the same range InputLogEventOf keeps, so every recorded key
            // reads back.
            if (!ReadNumber(words[2], 1, 255, a))
                return Fail(error, lineNumber, "key code is not a number of 1..255: '" + std::string(words[2]) + "'");
            event.key = static_cast<u32>(a);
        } else if (kind->numbers == 2) {
            // Both coordinates share one symmetric bound, the same one InputLogEventOf clamps to.
            if (!ReadNumber(words[2], -kInputLogMaxCoordinate, kInputLogMaxCoordinate, a) ||
                !ReadNumber(words[3], -kInputLogMaxCoordinate, kInputLogMaxCoordinate, b))
                return Fail(error, lineNumber,
                            "pen position is not two numbers of -" + std::to_string(kInputLogMaxCoordinate) +
                                ".." + std::to_string(kInputLogMaxCoordinate));
            event.x = static_cast<i32>(a);
            event.y = static_cast<i32>(b);
        }
        events.push_back(event);
        // A close ends the run: the next start counts its ticks from 0 again.
        runHasTick = event.kind != EInputLogKind::Close;
        lastTick = runHasTick ? event.tick : 0;
    }
    return true;
}

// Clears events first. A parse error is returned prefixed with the path.
bool ReadInputLogFile(const std::string& path, std::vector<CInputLogEvent>& events, std::string& error) {
    events.clear();
    std::unique_ptr<plat::File> file = plat::OpenFileForReading(path);
    if (file == nullptr) {
        error = "cannot open " + path;
        return false;
    }
    // A recorded hour is a few megabytes; anything far beyond that is no input log.
    constexpr u64 kMaxSize = 64ull << 20;
    // The size is checked before the whole file is allocated as one string.
    const u64 size = file->Size();
    if (size > kMaxSize) {
        error = path + " is too large for an input log";
        return false;
    }
    std::string text(static_cast<size_t>(size), '\0');
    // An empty file skips the read and parses to no events, which counts as success.
    if (size != 0 && !file->ReadAt(0, text.data(), text.size())) {
        error = "cannot read " + path;
        return false;
    }
    if (ParseInputLog(text, events, error)) return true;
    error = path + ": " + error;
    return false;
}

// A kind missing from the table is written as "close" with no numbers. For example, tick 120,
// PenDown at (30, 40) gives "120 pen-down 30 40". No newline is added.
std::string FormatInputLogEvent(const CInputLogEvent& event) {
    const char* name = "close";
    int numbers = 0;
    for (const KindName& k : kKinds)
        if (k.kind == event.kind) {
            name = k.name;
            numbers = k.numbers;
        }
    std::string line = std::to_string(event.tick) + " " + name;
    if (numbers == 1) line += " " + std::to_string(event.key);
    if (numbers == 2) line += " " + std::to_string(event.x) + " " + std::to_string(event.y);
    return line;
}

// out is reset first, so the fields an event kind does not use stay zero. The function returns
// false for any event the log does not keep.
bool InputLogEventOf(const plat::Event& event, u32 tick, CInputLogEvent& out) {
    out = CInputLogEvent{};
    out.tick = tick;
    switch (event.type) {
    case plat::EventType::KeyDown:
    case plat::EventType::KeyUp:
        // Keys outside 1..255 are dropped, matching the range ParseInputLog accepts.
        if (event.key == 0 || event.key > 255) return false;
        // The window says which key-downs repeat a held key: a focus lost and regained in between
        // writes the key's key-up (the system takes held keys up then), and the key-down after it may
        // still be a repeat, which the game takes otherwise than a press.
        out.kind = event.type == plat::EventType::KeyUp ? EInputLogKind::KeyUp
                   : event.repeat                       ? EInputLogKind::KeyRepeat
                                                        : EInputLogKind::KeyDown;
        out.key = event.key;
        return true;
    case plat::EventType::MouseMove:
        // Only moves with the left button held are logged, and plain hovering is dropped.
        if (!event.leftHeld) return false;
        out.kind = EInputLogKind::PenMove;
        break;
    case plat::EventType::LButtonDown:
        out.kind = event.secondClick ? EInputLogKind::PenDouble : EInputLogKind::PenDown;
        break;
    case plat::EventType::LButtonUp: out.kind = EInputLogKind::PenUp; break;
    case plat::EventType::Close:
    // A quit and a close are both written as a close, so either one ends the run in the log.
    case plat::EventType::Quit: out.kind = EInputLogKind::Close; return true;
    // The game ticks only while the window has the focus, and its ticks draw from its dice: a replay
    // must tick where the game did.
    case plat::EventType::Activate: out.kind = EInputLogKind::FocusIn; return true;
    case plat::EventType::Deactivate: out.kind = EInputLogKind::FocusOut; return true;
    default: return false;
    }
    // Positions are clamped so that every written pair parses back. An x beyond the bound is
    // written as the bound itself.
    out.x = std::max(-kInputLogMaxCoordinate, std::min(kInputLogMaxCoordinate, event.x));
    out.y = std::max(-kInputLogMaxCoordinate, std::min(kInputLogMaxCoordinate, event.y));
    return true;
}

// Ticks are counted from the moment the recorder is created. A failed open or header write leaves
// file_ null, and every later call then returns at its null check.
CInputRecorder::CInputRecorder(const std::string& path)
    : file_(plat::CreateFileForWriting(path)), start_(plat::TickCount()) {
    static const char kHeader[] =
        "# Vantrel input log: <tick> key-down|key-repeat|key-up <code>, "
        "pen-down|pen-double|pen-move|pen-up <x> <y>, focus-in|focus-out, close\n";
    // sizeof counts the terminating NUL, which is not written.
    if (file_ != nullptr && !file_->Write(kHeader, sizeof kHeader - 1)) file_.reset();
}

CInputRecorder::~CInputRecorder() = default;

// The seed goes out as a '#' line, so ParseInputLog skips it and FindLoggedSeed reads it back.
// Nothing is written after a close.
void CInputRecorder::NoteSeed(u32 seed) {
    if (file_ == nullptr || closed_) return;
    const std::string line = "# seed " + std::to_string(seed) + "\n";
    if (!file_->Write(line.data(), line.size())) file_.reset();
}

// Only the first line that starts with "# seed " is used. Its digits end at a '\r' or at the end
// of the line, and any other character fails. For example, "# seed 4294967296" fails because the
// value exceeds 32 bits.
bool FindLoggedSeed(std::string_view text, u32& seed) {
    constexpr std::string_view kPrefix = "# seed ";
    size_t at = 0;
    while (at < text.size()) {
        // When find gives npos, min turns it into the text's size, so the last line without a
        // newline is still read.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.substr(0, kPrefix.size()) != kPrefix) continue;
        u64 value = 0;
        size_t digits = 0;
        for (char ch : line.substr(kPrefix.size())) {
            if (ch == '\r') break;
            // Stopping at ten digits keeps the value within 9999999999, far inside a u64.
            if (ch < '0' || ch > '9' || ++digits > 10) return false;
            value = value * 10 + static_cast<u64>(ch - '0');
        }
        if (digits == 0 || value > 0xFFFFFFFFu) return false;
        seed = static_cast<u32>(value);
        return true;
    }
    return false;
}

namespace {

constexpr std::string_view kSettingPrefix = "# setting ";

// A key or value name as one word of a line: printable, without blanks.
bool IsWord(std::string_view word) {
    if (word.empty()) return false;
    for (char ch : word)
        if (static_cast<unsigned char>(ch) <= ' ' || ch == 0x7F) return false;
    return true;
}

// Unlike IsWord, spaces and empty text are allowed here.
bool IsLineText(std::string_view text) {
    for (char ch : text)
        if (static_cast<unsigned char>(ch) < ' ' || ch == 0x7F) return false;
    return true;
}

}  // namespace

// Returns an empty string for a setting that cannot be written as one readable line: a key or name
// that is not a word, text with a control character, or a line over kInputLogMaxLine. For example,
// key k, name n, dword 2 gives "# setting k n dword 2".
std::string FormatLoggedSetting(const plat::SettingsStore::Entry& setting) {
    if (!IsWord(setting.key) || !IsWord(setting.name)) return {};
    std::string line = std::string(kSettingPrefix) + setting.key + " " + setting.name;
    if (setting.isString) {
        if (!IsLineText(setting.text)) return {};
        line += " string " + setting.text;
    } else {
        line += " dword " + std::to_string(setting.dword);
    }
    // This is the same length limit ReadLoggedSettings checks, so a written line always reads
    // back.
    return line.size() <= kInputLogMaxLine ? line : std::string();
}

// Reads only the setting lines of the first recording, skipping event and other lines. Stops at
// the first malformed setting line, with the settings read so far kept.
bool ReadLoggedSettings(std::string_view text, std::vector<plat::SettingsStore::Entry>& settings,
                        std::string& error) {
    settings.clear();
    error.clear();
    size_t at = 0, lineNumber = 0;
    bool seedSeen = false;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        // The carriage return is stripped so that a string value read from a CRLF file does not
        // end with it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A second run's seed begins another recording: its settings are not the first run's.
        if (line.substr(0, 7) == "# seed ") {
            if (seedSeen) break;
            seedSeen = true;
            continue;
        }
        if (line.substr(0, kSettingPrefix.size()) != kSettingPrefix) continue;
        if (line.size() > kInputLogMaxLine) return Fail(error, lineNumber, "line too long");
        const std::string_view rest = line.substr(kSettingPrefix.size());
        // For a string setting, words past the type are not used, because the text is taken from
        // rest directly.
        const std::vector<std::string_view> words = Words(rest, 4);
        if (words.size() < 3)
            return Fail(error, lineNumber, "a setting needs a key, a name, a type and a value");
        plat::SettingsStore::Entry entry;
        entry.key = words[0];
        entry.name = words[1];
        if (!IsWord(words[0]) || !IsWord(words[1]))
            return Fail(error, lineNumber, "a setting's key or name is not a word");
        if (words[2] == "dword") {
            long long value = 0;
            // A dword setting takes exactly four words, the value being the last.
            if (words.size() != 4 || !ReadNumber(words[3], 0, 0xFFFFFFFFll, value))
                return Fail(error, lineNumber, "a dword setting takes one number of 0..4294967295");
            entry.dword = static_cast<u32>(value);
        } else if (words[2] == "string") {
            // The text runs from the one blank after its type to the line's end, blanks and all; an
            // empty text leaves nothing after the type.
            size_t from = static_cast<size_t>(words[2].data() - rest.data()) + words[2].size();
            if (from < rest.size() && rest[from] == ' ') ++from;
            entry.isString = true;
            entry.text = rest.substr(from);
            if (!IsLineText(entry.text))
                return Fail(error, lineNumber, "a string setting holds a control character");
        } else {
            return Fail(error, lineNumber,
                        "a setting's type is dword or string, not '" + std::string(words[2]) + "'");
        }
        settings.push_back(std::move(entry));
    }
    return true;
}

// Every entry that formats goes out in one write, and entries that do not format are left out.
void CInputRecorder::NoteSettings(const plat::SettingsStore& settings) {
    if (file_ == nullptr || closed_) return;
    std::string lines;
    for (const plat::SettingsStore::Entry& entry : settings.Entries())
        if (std::string line = FormatLoggedSetting(entry); !line.empty()) lines += line + "\n";
    if (!lines.empty() && !file_->Write(lines.data(), lines.size())) file_.reset();
}

void CInputRecorder::OnWindowEvent(plat::Window&, const plat::Event& event) {
    if (file_ == nullptr || closed_) return;
    // A window that goes without a close (the menu's exit) still ends the run in the log.
    plat::Event seen = event;
    // The destroy event is logged as a close.
    if (event.type == plat::EventType::Destroy) seen.type = plat::EventType::Close;
    // Ticks never go back within a run, even if the clock were to wrap.
    u32 tick = std::max(lastTick_, plat::TickCount() - start_);
    CInputLogEvent logged;
    // An event the log does not keep leaves lastTick_ unchanged.
    if (!InputLogEventOf(seen, tick, logged)) return;
    lastTick_ = tick;
    std::string line = FormatInputLogEvent(logged) + "\n";
    // Straight to the file, unbuffered: a crash of the game keeps every line written before it.
    file_->Write(line.data(), line.size());
    // count_ counts the event lines written.
    ++count_;
    // Once a close is written, closed_ stops every later write, so one recorder logs at most one
    // run.
    closed_ = logged.kind == EInputLogKind::Close;
}
