/*
 * Loads three bitmap fonts for the host's layout mode, turns a colour pair into three RGB565
 * shades, and lays text out line by line for measuring, wrapping and drawing. FindLineBreak alone
 * decides where a line ends. MeasureText, WrapText and DrawTextBox each call it from their current
 * position, then step over the break character or the blanks themselves. Every width is the
 * current font's glyph width plus one column, so LoadFonts or Select must run first for measured
 * widths to match what is drawn. DrawTextBox copies each line into the shared line buffer and
 * hands the run to the renderer, then reports the finished box to the process-wide watcher if one
 * is set.
 */
#include "display/FontSet.h"

#include "core/LayoutTable.h"
#include "core/Str.h"
#include "display/DisplayHost.h"
#include "display/GlyphTables.h"
#include "display/Renderer.h"
#include "display/TextBoxWatch.h"

#include <algorithm>
#include <cstring>

// Each field is c * n / 255 in fixed point with 8 fraction bits, plus the bit just below the point
// for rounding. For 128 into a 5-bit field, q = 3983, 3983 >> 8 = 15 and bit 7 is set, giving 16
// (128 * 31 / 255 is 15.56). For 255, q = 7936 and the result is exactly 31.
u16 PackRGB565(u32 red, u32 green, u32 blue) {
    auto field = [](u32 c, u32 n) {
        u32 q = (c * n * 256) / 255;
        return (q >> 8) + ((q >> 7) & 1);
    };
    return static_cast<u16>((field(red, 31) << 11) | (field(green, 63) << 5) | field(blue, 31));
}

// Until glyphs are set every code is one column wide, so Advance gives 2 per character rather than
// 1.
CBitmapFont::CBitmapFont() { width_.fill(1); }

// Both tables must hold 256 entries, and a span wider than 255 columns keeps only the low 8 bits
// of its width.
void CBitmapFont::SetGlyphs(u32 record, const u16* firstTable, const u16* endTable, u8 lineHeight) {
    record_ = record;
    lineHeight_ = lineHeight;
    for (int c = 0; c < 256; ++c) {
        first_[c] = firstTable[c];
        width_[c] = static_cast<u8>(endTable[c] - firstTable[c]);
    }
}

void CBitmapFont::SetGlyphTable(const GlyphTable& table) {
    u16 first[256], end[256];
    std::fill_n(first, 256, 0);
    std::fill_n(end, 256, kMissingGlyphWidth);
    for (const GlyphRecord& g : table.glyphs) {
        first[g.code] = g.first;
        end[g.code] = g.end;
    }
    SetGlyphs(table.record, first, end, table.lineHeight);
}

// The record is kept in the font before it is read. A failed read, or a picture of zero width or
// height, empties both the strip and the bytes again.
bool CBitmapFont::SetStrip(std::vector<u8> record) {
    bytes_ = std::move(record);
    if (!ReadPicture(bytes_.data(), bytes_.size(), strip_) || strip_.width == 0 || strip_.height == 0) {
        strip_ = CPictureData{};
        bytes_.clear();
        return false;
    }
    return true;
}

CFontSet::CFontSet() { Init(); }

// Drops the fonts and every cached shade pair. The text run is reset too, losing its pointer to
// the line buffer until LoadFonts or DrawTextBox sets it again.
void CFontSet::Init() {
    for (auto& font : fonts_) font.reset();
    current_ = nullptr;
    hasPair_ = false;
    run_ = CTextRun{};
    cache_.clear();
    cacheCapacity_ = kShadeGrowth;
    cache_.reserve(cacheCapacity_);
}

std::array<u32, 3> FontStripRecords(u32 layoutMode) {
    if (IsSmallLayoutMode(layoutMode)) return {3011, 3010, 3012};
    if (IsLargeLayoutMode(layoutMode)) return {3011, 3013, 3014};
    return {3011, 3012, 3013};
}

// A missing glyph table leaves that font one column wide for every code. A failed strip read makes
// the result false but keeps the font, and font 1 becomes current either way.
bool CFontSet::LoadFonts(CDisplayHost& host, CRenderer* renderer) {
    host_ = &host;
    renderer_ = renderer;
    const std::array<u32, 3> records = FontStripRecords(host.GetLayoutMode());
    bool all = true;
    for (int i = 0; i < 3; ++i) {
        fonts_[i] = std::make_unique<CBitmapFont>();
        const GlyphTable* table = FindGlyphTable(records[i]);
        if (table) fonts_[i]->SetGlyphTable(*table);
        std::vector<u8> bytes;
        if (!host.ReadInterfaceRecord(records[i], bytes) || !fonts_[i]->SetStrip(std::move(bytes)))
            all = false;
    }
    current_ = fonts_[1].get();
    run_.font = current_;
    run_.text = line_;
    return all;
}

// Unlike Init, also gives the cache's memory back and keeps the remembered colour pair, so a later
// Select with the same pair reuses shades_ without recomputing them.
void CFontSet::Release() {
    for (auto& font : fonts_) font.reset();
    current_ = nullptr;
    run_.font = nullptr;
    cache_.clear();
    cache_.shrink_to_fit();
    cacheCapacity_ = kShadeGrowth;
}

// Layout modes 9, 10, 14 and 15 always use font 2, and any index above 2 is read as 2; with no
// host the mode counts as 0. Shades are recomputed only when the pair differs from the last one,
// but they are copied into the run on every call.
void CFontSet::Select(u32 index, u32 colourA, u32 colourB) {
    u32 mode = host_ ? host_->GetLayoutMode() : 0;
    if (mode == 9 || mode == 10 || mode == 14 || mode == 15) index = 2;
    if (index > 2) index = 2;
    current_ = fonts_[index].get();
    run_.font = current_;
    if (!hasPair_ || colourA != colourA_ || colourB != colourB_) {
        colourA_ = colourA;
        colourB_ = colourB;
        hasPair_ = true;
        ComputeShades();
    }
    run_.colour1 = shades_[0];
    run_.colour2 = shades_[1];
    run_.colour3 = shades_[2];
}

// Scans the cache linearly first. A miss computes the shades and appends them, and no entry is
// ever removed.
void CFontSet::ComputeShades() {
    for (const CShadeEntry& entry : cache_) {
        if (entry.colourA == colourA_ && entry.colourB == colourB_) {
            std::copy_n(entry.shades, 3, shades_);
            return;
        }
    }
    // Bits 0-7 go to PackRGB565 as red, bits 8-15 as green and bits 16-23 as blue.
    auto channel = [](u32 colour, int shift) { return static_cast<i32>((colour >> shift) & 0xFF); };
    auto toward = [&](int shift, i32 weight) {
        i32 a = channel(colourA_, shift), b = channel(colourB_, shift);
        return static_cast<u32>(a + (b - a) * weight / 256);  // signed, truncated towards zero
    };
    // Shade 0 is colourA itself, while shades 1 and 2 lie 83/256 and 171/256 of the way to
    // colourB. Going from 255 toward 0, shade 1's channel is 255 + (-21165 / 256) = 255 - 82 =
    // 173, because the quotient truncates toward zero.
    shades_[0] = PackRGB565(channel(colourA_, 0), channel(colourA_, 8), channel(colourA_, 16));
    shades_[1] = PackRGB565(toward(0, 83), toward(8, 83), toward(16, 83));
    shades_[2] = PackRGB565(toward(0, 171), toward(8, 171), toward(16, 171));
    CShadeEntry entry;
    entry.colourA = colourA_;
    entry.colourB = colourB_;
    std::copy_n(shades_, 3, entry.shades);
    AddShadeEntry(entry);
}

// The recorded capacity grows in steps of kShadeGrowth, and reserve runs only when the cache is
// full. ShadeCapacity reports this count, not the vector's own capacity.
void CFontSet::AddShadeEntry(CShadeEntry entry) {
    if (cache_.size() == cacheCapacity_) {
        cacheCapacity_ += kShadeGrowth;
        cache_.reserve(cacheCapacity_);
    }
    cache_.push_back(entry);
}

namespace {

bool EndsWord(u8 c) { return c == ' ' || c == '\r' || c == '\n'; }

// Whether the word a line starting at text[at] begins with, or goes on with, names a path: it holds
// a '/'. Blanks and line breaks part words.
bool InPath(const char* text, i32 at, i32 len) {
    // When text[at] is a blank or break, the word examined is the next one; otherwise the scan
    // first walks back to where the word holding text[at] begins.
    i32 first = at;
    while (first < len && EndsWord(static_cast<u8>(text[first]))) ++first;
    if (first == at)
        while (first > 0 && !EndsWord(static_cast<u8>(text[first - 1]))) --first;
    for (i32 k = first; k < len && !EndsWord(static_cast<u8>(text[k])); ++k)
        if (text[k] == '/') return true;
    return false;
}

}  // namespace

// Adds each character's advance until the total reaches maxWidth. The character that makes it
// reach counts in lineWidth, and a line without wrap ends there. A CR or LF ends the line first,
// and endsAtLineFeed is 1 only for LF.
i32 CFontSet::FindLineBreak(const char* text, i32 start, i32 maxWidth, bool wordWrap, i32& lineWidth,
                            i32& endsAtLineFeed) const {
    lineWidth = 0;
    endsAtLineFeed = 0;
    if (!text) return start;
    i32 len = static_cast<i32>(std::strlen(text));
    if (start >= len) return start;
    const auto* t = reinterpret_cast<const u8*>(text);
    i32 i = start;
    for (; i < len; ++i) {
        if (t[i] == '\r' || t[i] == '\n') {
            endsAtLineFeed = t[i] == '\n';
            return i;
        }
        lineWidth += Advance(t[i]);
        if (lineWidth >= maxWidth) break;
    }
    if (i >= len) return len;
    if (!wordWrap) return i;
    const i32 over = i;
    const i32 overWidth = lineWidth;
    // Each step takes t[k]'s advance off before testing it, so at a blank lineWidth covers
    // text[start .. k-1]. With advances of 6, maxWidth 20 and "ab cd", the sum reaches 24 at 'c'
    // (index 3), and walking back returns the blank at 2 with lineWidth 12.
    for (i32 k = i; k > start; --k) {
        lineWidth -= Advance(t[k]);
        if (t[k] == ' ') return k;
    }
    if (!InPath(text, start, len)) return len;
    // A path wider than the line (the folder a file failure names) breaks after its last '/' that
    // fits, or where the line is full when none does: whole, it would carry the rest of the text past
    // the box's edge with it.
    if (over == start) return start + 1;  // one glyph wider than the line: it goes alone
    // width starts as the text before the overflowing character and drops each character once it
    // is tested. A '/' at k therefore returns with lineWidth counting text[start .. k]; a '/' at
    // start itself is never taken.
    i32 width = overWidth - Advance(t[over]);
    for (i32 k = over - 1; k > start; --k) {
        if (t[k] == '/') {
            lineWidth = width;
            return k + 1;
        }
        width -= Advance(t[k]);
    }
    lineWidth = overWidth - Advance(t[over]);
    return over;
}

// Counts one line for each piece with ink, and widest is the widest piece plus one. A CR or LF met
// on an empty piece adds a line of its own. An inked line that ends at LF stops the count, and
// blanks at a wrap point are skipped so they start no line.
void CFontSet::MeasureText(const char* text, i32 width, i32& widest, i32& lines) const {
    widest = 0;
    lines = 0;
    if (!text || !*text || width == 0) return;
    i32 len = static_cast<i32>(std::strlen(text));
    i32 i = 0;
    while (i < len) {
        i32 w, lf;
        i32 b = FindLineBreak(text, i, width, true, w, lf);
        if (w > 0) {
            widest = std::max(widest, w + 1);
            ++lines;
            if (lf) return;
        }
        i = b;
        if (b < len && (text[b] == '\r' || text[b] == '\n')) {
            i = b + 1;
            if (w == 0) ++lines;
        } else if (b < len && text[b] == ' ') {
            while (i < len && text[i] == ' ') ++i;
        }
    }
}

namespace {

// One watcher serves every font set in the process; DrawTextBox tells it about each box it
// finishes.
ITextBoxWatcher* g_textBoxWatcher = nullptr;

// Whether anything but blanks and line breaks follows `from` before the text ends (NUL or LF).
bool HasTextAfter(const char* text, i32 from) {
    for (const char* p = text + from; *p != 0 && *p != '\n'; ++p)
        if (*p != ' ' && *p != '\r') return true;
    return false;
}

}  // namespace

// Returns the watcher it replaces so the caller can put it back afterwards.
ITextBoxWatcher* SetTextBoxWatcher(ITextBoxWatcher* watcher) {
    ITextBoxWatcher* before = g_textBoxWatcher;
    g_textBoxWatcher = watcher;
    return before;
}

// Draws line by line from top, each line one line height below the last, and returns the number of
// lines reached. A null or empty text draws nothing, tells no watcher and returns 1.
i32 CFontSet::DrawTextBox(i32 left, i32 top, i32 right, i32 bottom, const char* text, u32 flags) {
    i32 lines = 1;
    i32 len = text ? static_cast<i32>(std::strlen(text)) : 0;
    i32 width = right - left;
    i32 y = top;
    if (len == 0) return 1;
    CTextBoxDrawing drawing;
    drawing.left = left;
    drawing.top = top;
    drawing.right = right;
    drawing.bottom = bottom;
    drawing.text = text;
    drawing.flags = flags;
    drawing.lineHeight = current_ ? current_->LineHeight() : 0;
    drawing.glyphHeight = current_ && current_->HasStrip() ? current_->Strip().height : drawing.lineHeight;
    // The ink span starts empty (left past right), so the first inked line sets both edges.
    drawing.inkLeft = right;
    drawing.inkRight = left - 1;
    i32 drawn = 0;
    auto report = [&](bool cut) {
        drawing.linesDrawn = drawn;
        drawing.cut = cut;
        if (g_textBoxWatcher) g_textBoxWatcher->TextBoxDrawn(drawing);
        return lines;
    };
    const bool oneLine = (flags & kOneLine) != 0;
    const bool clip = (flags & kClip) != 0;
    // Without kClip, the edges are set to plus or minus kUnclipped, which takes in any target.
    run_.clipLeft = clip ? left : CTextRun::kUnclipped;
    run_.clipTop = clip ? top : CTextRun::kUnclipped;
    run_.clipRight = clip ? right : -CTextRun::kUnclipped;
    run_.clipBottom = clip ? bottom : -CTextRun::kUnclipped;
    i32 start = 0;
    for (;;) {
        i32 w, lf;
        // A one-line box asks for no word wrap, so its line ends at the character that fills the
        // width.
        i32 b = FindLineBreak(text, start, width, !oneLine, w, lf);
        i32 x = left;
        // A right-aligned line wider than the box starts left of left; a centred one never does.
        if (flags & kCentre)
            x = width > w ? left + (width - w) / 2 : left;
        else if (flags & kAlignRight)
            x = right - w;
        u32 n = static_cast<u32>(std::max(0, b - start));
        n = std::min(n, kLineBufferSize - 1);
        std::memcpy(line_, text + start, n);
        line_[n] = '\0';
        run_.x = x;
        run_.y = y;
        run_.text = line_;
        if (renderer_) renderer_->DrawText(run_);
        ++drawn;
        if (g_textBoxWatcher) {
            // The ink of the line as drawn: a word longer than the box stays whole on its line.
            while (n > 0 && line_[n - 1] == ' ') --n;
            i32 advance = 0;
            for (u32 i = 0; i < n; ++i) advance += Advance(static_cast<u8>(line_[i]));
            if (advance > 0) {
                drawing.inkLeft = std::min(drawing.inkLeft, x);
                // Each advance is the glyph width plus one column, so the last inked column is x +
                // advance - 2. Two 5-column glyphs at x = 10 give an advance of 12 and end at
                // column 20.
                drawing.inkRight = std::max(drawing.inkRight, x + advance - 2);
            }
        }
        if (b >= len) return report(false);
        if (oneLine) return report(HasTextAfter(text, b));
        // lines grows before the room check below, so a box stopped by its height returns one more
        // than linesDrawn. With top 0, bottom 30 and line height 12, lines are drawn at y 0 and
        // 12; then 24 + 12 = 36 is past 33, and 3 is returned.
        ++lines;
        i32 next = b;
        if (text[b] == '\r' || text[b] == '\n') {
            next = b + 1;
        } else if (text[b] == ' ') {
            while (next < len && text[next] == ' ') ++next;
        }
        // A line ending at LF ends the box, and what follows is neither drawn nor reported as cut.
        if (lf) return report(false);
        i32 lineHeight = current_ ? current_->LineHeight() : 0;
        y += lineHeight;
        // The next line is drawn only if it ends at most 3 pixels below bottom; otherwise the box
        // counts as cut if visible text remains.
        if (y + lineHeight > bottom + 3) return report(HasTextAfter(text, next));
        if (next >= len) return report(false);
        // Moves at least one character each time, so a break found at start cannot repeat forever.
        start = std::max(next, start + 1);
    }
}

// Rebuilds the text with a CR at every wrap point. A line that already ends at CR is copied with
// it, and every other non-empty line gets one appended, the last included. Blanks after a break
// are dropped, and the first LF and everything after it are left out.
void CFontSet::WrapText(const char* text, i32 width, CStr& result) const {
    result = "";
    if (!text || !*text || width == 0) return;
    i32 len = static_cast<i32>(std::strlen(text));
    i32 i = 0;
    std::vector<char> piece;
    auto append = [&](i32 from, i32 to) {  // text[from .. to - 1]
        piece.assign(text + from, text + to);
        piece.push_back('\0');
        result.Append(piece.data());
    };
    while (i < len) {
        i32 w, lf;
        i32 b = FindLineBreak(text, i, width, true, w, lf);
        if (b < len && text[b] == '\r') {
            append(i, b + 1);
            i = b + 1;
        } else {
            if (b > i) {
                append(i, b);
                result.Append("\r");
            }
            i = b;
        }
        if (b < len && text[b] == '\n') return;
        while (i < len && text[i] == ' ') ++i;
    }
}
