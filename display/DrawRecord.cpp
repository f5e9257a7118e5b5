/*
 * Records drawing operations as a flat byte stream, each an op byte followed by its fields, and
 * replays them through CRenderer. AddArea grows the list of dirty rectangles to twelve and then
 * merges, and DisjointCover turns overlapping rectangles into non-overlapping ones, built band by
 * band. Replay reads the fields back in the order they were written, can cut the target to a clip
 * with positions moved to its corner, and keeps recording off while it runs. Pictures, tables and
 * fonts are recorded as pointers, so they must outlive the record.
 */
#include "display/DrawRecord.h"

#include "display/FontSet.h"
#include "display/Picture.h"
#include "display/Renderer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

// These fields go in the order CRecordReader::Picture reads them, so a change to one needs the
// same change to the other; data and table are stored as pointer values.
void CDrawRecord::PutPicture(const CPictureData& p) {
    // Field by field: the structure's padding is no part of what draws.
    Put(p.encoding), Put(p.width), Put(p.height), Put(p.data), Put(p.table), Put(p.tableCount),
        Put(p.maxIndex);
}

void CDrawRecord::AddArea(const CDirtyRect& r) {
    // An empty rectangle, or one inside an area already kept, adds nothing.
    if (r.Empty()) return;
    for (CDirtyRect& a : areas_) {
        if (a.left <= r.left && a.top <= r.top && a.right >= r.right && a.bottom >= r.bottom) return;
    }
    // Beyond a few, the rectangle that grows least takes in the next: a part of many small pictures
    // (the map) comes to a few outlines, and a frame of many pieces round the 3D view to its four
    // sides rather than a rectangle over the view.
    constexpr size_t kMostAreas = 12;
    if (areas_.size() < kMostAreas) {
        areas_.push_back(r);
        return;
    }
    // In 64 bits so that width x height of a large rectangle cannot overflow.
    auto size = [](const CDirtyRect& a) { return static_cast<i64>(a.right - a.left) * (a.bottom - a.top); };
    CDirtyRect* best = nullptr;
    i64 least = 0;
    for (CDirtyRect& a : areas_) {
        CDirtyRect joined = a;
        joined.Add(r);
        // Example: area {0, 0, 10, 10} and r {10, 0, 20, 10} join to 20 x 10, a growth of 100.
        const i64 growth = size(joined) - size(a);
        // Strict less-than leaves ties to the earliest area.
        if (!best || growth < least) best = &a, least = growth;
    }
    // The grown area may now overlap other areas.
    best->Add(r);
}

void DisjointCover(const std::vector<CDirtyRect>& rects, std::vector<CDirtyRect>& out) {
    out.clear();
    // Bands between the rectangles' top and bottom edges, each cut into the runs the rectangles
    // cover there; a run goes on the one above it when both have the same sides.
    std::vector<i32> edges;
    // Every top and bottom becomes an edge, so each rectangle covers a band wholly or not at all.
    for (const CDirtyRect& r : rects)
        if (!r.Empty()) edges.push_back(r.top), edges.push_back(r.bottom);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<i32, i32>> runs;
    size_t above = 0;  // the rectangles out[above..] end where the band before ended
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        const i32 top = edges[k], bottom = edges[k + 1];
        runs.clear();
        for (const CDirtyRect& r : rects)
            if (!r.Empty() && r.top <= top && r.bottom >= bottom) runs.emplace_back(r.left, r.right);
        std::sort(runs.begin(), runs.end());
        const size_t band = out.size();
        for (size_t i = 0; i < runs.size();) {
            i32 left = runs[i].first, right = runs[i].second;
            // Runs that overlap or touch (the next left not past this right) merge into one.
            for (++i; i < runs.size() && runs[i].first <= right; ++i) right = std::max(right, runs[i].second);
            // Only rectangles of the band before that reach down to this band's top can be
            // extended.
            auto same = std::find_if(
                out.begin() + static_cast<std::ptrdiff_t>(above),
                out.begin() + static_cast<std::ptrdiff_t>(band),
                [&](const CDirtyRect& o) { return o.left == left && o.right == right && o.bottom == top; });
            // Example: {0,0,10,10} and {5,5,15,15} give edges 0, 5, 10, 15 and three rectangles,
            // {0,0,10,5}, then {0,5,15,10} once the runs 0..10 and 5..15 merge, then {5,10,15,15};
            // none extends, since the sides change from band to band.
            if (same != out.begin() + static_cast<std::ptrdiff_t>(band))
                same->bottom = bottom;
            else
                out.push_back(CDirtyRect{left, top, right, bottom});
        }
        // The rectangles that reached this band's bottom may go on below; the others are done.
        std::stable_partition(out.begin() + static_cast<std::ptrdiff_t>(above), out.end(),
                              [&](const CDirtyRect& o) { return o.bottom != bottom; });
        // above now points at the first rectangle ending at this bottom, or at the end when none
        // does, so a band with no runs closes every open rectangle.
        above = static_cast<size_t>(std::find_if(out.begin() + static_cast<std::ptrdiff_t>(above), out.end(),
                                                 [&](const CDirtyRect& o) { return o.bottom == bottom; }) -
                                    out.begin());
    }
}

namespace {

// Reads a record back in the order the renderer wrote it.
class CRecordReader {
public:
    CRecordReader(const u8* data, size_t size) : at_(data), end_(data + size) {}
    bool More() const { return at_ < end_; }
    template <typename T>
    T Get() {
        T value{};
        // Past the end a value reads as zero and the reader stops at the end, so a cut-off record
        // ends the loop instead of reading beyond it.
        if (static_cast<size_t>(end_ - at_) >= sizeof value) std::memcpy(&value, at_, sizeof value);
        at_ += std::min<size_t>(sizeof value, static_cast<size_t>(end_ - at_));
        return value;
    }
    CPictureData Picture() {
        CPictureData p;
        p.encoding = Get<u8>();
        p.width = Get<i16>();
        p.height = Get<i16>();
        // Pointer values, read back exactly as they were recorded.
        p.data = Get<const u8*>();
        p.table = Get<const u16*>();
        p.tableCount = Get<u32>();
        p.maxIndex = Get<u32>();
        return p;
    }
    // Returns the current position and advances no further than the end; callers check Has first.
    const u8* Bytes(size_t size) {
        const u8* p = at_;
        at_ += std::min(size, static_cast<size_t>(end_ - at_));
        return p;
    }
    bool Has(size_t size) const { return static_cast<size_t>(end_ - at_) >= size; }

private:
    const u8* at_;
    const u8* end_;
};

// A recorded position moved by -d, held inside i32: one that far off stays as far off.
i32 Moved(i32 v, i32 d) {
    // Example: v = -2147483640 and d = 10 give -2147483650 in 64 bits, clamped to -2147483648.
    return static_cast<i32>(std::clamp<i64>(static_cast<i64>(v) - d, std::numeric_limits<i32>::min(),
                                            std::numeric_limits<i32>::max()));
}

}  // namespace

// Draws the record at its recorded positions on the whole target.
void CRenderer::Replay(const CDrawRecord& record) { ReplayMoved(record, 0, 0); }

void CRenderer::Replay(const CDrawRecord& record, const CDirtyRect& clip) {
    // Every operation already cuts what it draws to the target, exactly as at the frame's own edges:
    // a target cut to the clip, with the operations moved to its origin, draws the clip's pixels alone.
    const CFrameTarget whole = target2D;
    // The clip is cut to the frame; nothing left, or a target without pixels, draws nothing.
    const i32 left = std::max(clip.left, 0), top = std::max(clip.top, 0);
    const i32 right = std::min(clip.right, whole.width), bottom = std::min(clip.bottom, whole.height);
    if (right <= left || bottom <= top || !whole.pixels) return;
    // Example: clip {8, 4, 40, 20} on a 320x240 frame gives a 32x16 target starting at pixel (8,
    // 4), and a fill recorded at (10, 5) lands at (2, 1) of it, the same frame pixel.
    target2D.pixels = whole.pixels + FrameOffset(whole, left, top);
    target2D.width = right - left;
    target2D.height = bottom - top;
    originX_ = left, originY_ = top;
    ReplayMoved(record, left, top);
    originX_ = originY_ = 0;
    // The whole frame is the target again for later drawing.
    target2D = whole;
}

void CRenderer::ReplayMoved(const CDrawRecord& record, i32 dx, i32 dy) {
    CDrawRecord* recording = recording_;
    // Off while replaying: each draw call below would otherwise be recorded again, into the record
    // being read when that is the active one.
    recording_ = nullptr;
    CRecordReader in(record.bytes_.data(), record.used_);
    std::vector<u16> pixels;
    std::string text;
    while (in.More()) {
        // Each op byte is followed by its fields in a fixed order; unknown values reach default.
        const auto op = static_cast<CDrawOp>(in.Get<u8>());
        switch (op) {
        case CDrawOp::kFillRect: {
            // Declarators initialise left to right, which keeps the reads in recorded order; two
            // Get calls among one call's arguments would run in an unspecified order. Only
            // positions are moved, sizes stay.
            const i32 x = Moved(in.Get<i32>(), dx), y = Moved(in.Get<i32>(), dy), w = in.Get<i32>(),
                      h = in.Get<i32>();
            FillRect(x, y, w, h, in.Get<u16>());
            break;
        }
        case CDrawOp::kPicture:
        case CDrawOp::kPictureTransparent: {
            const i32 x = Moved(in.Get<i32>(), dx), y = Moved(in.Get<i32>(), dy);
            const CPictureData p = in.Picture();
            const i32 stride = in.Get<i32>(), sx = in.Get<i32>(), sy = in.Get<i32>(), w = in.Get<i32>(),
                      h = in.Get<i32>();
            if (op == CDrawOp::kPicture)
                DrawPicture(x, y, p, stride, sx, sy, w, h);
            else
                DrawPictureTransparent(x, y, p, stride, sx, sy, w, h);
            break;
        }
        case CDrawOp::kPictureHalfTransparent: {
            const i32 x = Moved(in.Get<i32>(), dx), y = Moved(in.Get<i32>(), dy);
            const CPictureData p = in.Picture();
            const i32 stride = in.Get<i32>(), sy = in.Get<i32>(), w = in.Get<i32>(), h = in.Get<i32>();
            DrawPictureHalfTransparent(x, y, p, stride, sy, w, h);
            break;
        }
        case CDrawOp::kPictureTransparentMirrored: {
            const i32 x = Moved(in.Get<i32>(), dx), y = Moved(in.Get<i32>(), dy);
            const CPictureData p = in.Picture();
            const i32 stride = in.Get<i32>(), w = in.Get<i32>(), h = in.Get<i32>();
            DrawPictureTransparentMirrored(x, y, p, stride, w, h);
            break;
        }
        case CDrawOp::kPictureStretched: {
            const i32 x = Moved(in.Get<i32>(), dx), y = Moved(in.Get<i32>(), dy);
            const CPictureData p = in.Picture();
            const i32 stride = in.Get<i32>(), sw = in.Get<i32>(), sh = in.Get<i32>(), dw = in.Get<i32>(),
                      dh = in.Get<i32>();
            DrawPictureStretched(x, y, p, stride, sw, sh, dw, dh);
            break;
        }
        case CDrawOp::kPictureTiled:
        case CDrawOp::kPictureTiledTransparent: {
            const i32 x = Moved(in.Get<i32>(), dx), y = Moved(in.Get<i32>(), dy);
            const CPictureData p = in.Picture();
            const i32 pw = in.Get<i32>(), ph = in.Get<i32>(), aw = in.Get<i32>(), ah = in.Get<i32>();
            if (op == CDrawOp::kPictureTiled)
                DrawPictureTiled(x, y, p, pw, ph, aw, ah);
            else
                DrawPictureTiledTransparent(x, y, p, pw, ph, aw, ah);
            break;
        }
        case CDrawOp::kShrink: {
            const i32 x = Moved(in.Get<i32>(), dx), y = Moved(in.Get<i32>(), dy);
            const CPictureData p = in.Picture();
            Shrink(x, y, p, in.Get<int>());
            break;
        }
        case CDrawOp::kPictureRotated: {
            const i32 cx = Moved(in.Get<i32>(), dx), cy = Moved(in.Get<i32>(), dy);
            const CPictureData p = in.Picture();
            const i32 w = in.Get<i32>(), h = in.Get<i32>();
            DrawPictureRotated(cx, cy, p, w, h, in.Get<i32>());
            break;
        }
        case CDrawOp::kPixels16: {
            const i32 x = Moved(in.Get<i32>(), dx), y = Moved(in.Get<i32>(), dy), w = in.Get<i32>(),
                      h = in.Get<i32>();
            // Negative sizes count as 0; all the pixel bytes must be there, or the replay stops
            // here.
            const size_t count = static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0));
            if (!in.Has(count * 2)) return;
            // Copied out because the record gives the pixels no u16 alignment: they follow 17
            // bytes of op byte and four i32 fields.
            pixels.resize(count);
            std::memcpy(pixels.data(), in.Bytes(count * 2), count * 2);
            CopyPicture16(x, y, pixels.data(), w, 0, 0, w, h, count);
            break;
        }
        case CDrawOp::kText: {
            CTextRun run;
            run.font = in.Get<const CBitmapFont*>();
            run.colour1 = in.Get<u16>();
            run.colour2 = in.Get<u16>();
            run.colour3 = in.Get<u16>();
            run.x = Moved(in.Get<i32>(), dx);
            run.y = Moved(in.Get<i32>(), dy);
            // The run's clip is moved like its position, so it stays over the same frame pixels.
            run.clipLeft = Moved(in.Get<i32>(), dx);
            run.clipTop = Moved(in.Get<i32>(), dy);
            run.clipRight = Moved(in.Get<i32>(), dx);
            run.clipBottom = Moved(in.Get<i32>(), dy);
            // The text follows as `length` bytes without a terminator; the string copy gives
            // DrawText a terminated pointer, reused by the next text op.
            const u32 length = in.Get<u32>();
            if (!in.Has(length)) return;
            text.assign(reinterpret_cast<const char*>(in.Bytes(length)), length);
            run.text = text.c_str();
            DrawText(run);
            break;
        }
        case CDrawOp::kGlyph: {
            const i32 x = Moved(in.Get<i32>(), dx), y = Moved(in.Get<i32>(), dy);
            const CPictureData strip = in.Picture();
            const i32 first = in.Get<i32>(), width = in.Get<i32>();
            const u16 c1 = in.Get<u16>(), c2 = in.Get<u16>(), c3 = in.Get<u16>();
            DrawGlyph(x, y, strip, first, width, c1, c2, c3);
            break;
        }
        // An unknown op empties the reader and so ends the replay, since its field count cannot be
        // known.
        default: in = CRecordReader(nullptr, 0); break;
        }
    }
    // Restores the recording that was active before the replay.
    recording_ = recording;
}
