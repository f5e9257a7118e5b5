#include "tools/content/PictureEncoder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <stdexcept>

#include "tools/content/ByteWriter.h"

namespace {

void WriteHeader(ByteWriter& out, int encoding, int width, int height) {
    out.U8(encoding);
    out.U8(0);
    out.I16(width);
    out.I16(height);
    out.U16(0);
}

std::vector<uint8_t> EncodePalette(const std::vector<uint16_t>& px, int w, int h) {
    std::map<uint16_t, uint8_t> index;
    for (uint16_t c : px) index.emplace(c, 0);
    if (index.size() > 256) throw std::logic_error("too many colours for encoding 0");
    uint8_t next = 0;
    for (auto& [colour, i] : index) i = next++;
    ByteWriter out;
    WriteHeader(out, 0, w, h);
    for (uint16_t c : px) out.U8(index[c]);
    out.Align(2);
    for (auto& [colour, i] : index) out.U16(colour);
    return out.Take();
}

using Block = std::array<uint16_t, 4>;

std::vector<uint8_t> EncodeBlocks(const std::vector<uint16_t>& px, int w, int h, int encoding,
                                  std::vector<Block>& table) {
    table.assign(1, Block{kTransparent565, kTransparent565, kTransparent565, kTransparent565});
    std::map<Block, uint32_t> index;
    std::vector<uint32_t> blocks;
    for (int by = 0; by < h / 2; ++by)
        for (int bx = 0; bx < w / 2; ++bx) {
            auto at = [&](int dx, int dy) { return px[static_cast<size_t>(2 * by + dy) * w + 2 * bx + dx]; };
            Block b{at(0, 0), at(1, 0), at(0, 1), at(1, 1)};
            if (b == table[0]) {
                blocks.push_back(0);
                continue;
            }
            auto [it, added] = index.emplace(b, static_cast<uint32_t>(table.size()));
            if (added) table.push_back(b);
            blocks.push_back(it->second);
        }
    size_t limit = encoding == 1 ? 256 : 65536;
    if (table.size() > limit) return {};
    ByteWriter out;
    WriteHeader(out, encoding, w, h);
    for (uint32_t b : blocks) encoding == 1 ? out.U8(b) : out.U16(b);
    out.Align(2);
    for (const Block& b : table)
        for (uint16_t c : b) out.U16(c);
    return out.Take();
}

int Channel(uint16_t c, int ch) { return ch == 0 ? (c >> 11) * 2 : ch == 1 ? (c >> 5) & 63 : (c & 31) * 2; }

struct Counted {
    uint16_t colour;
    uint64_t count;
};

// The pixel count and channel sums of some colours: enough to tell their squared error about their
// mean. Integers only, so that every compiler cuts the same boxes.
struct Moments {
    uint64_t n = 0;
    uint64_t s[3] = {};

    void Add(const Counted& c) {
        n += c.count;
        for (int ch = 0; ch < 3; ++ch) s[ch] += c.count * static_cast<uint64_t>(Channel(c.colour, ch));
    }
    // The sum of squares about the mean is the sum of squares less this.
    uint64_t Spread() const {
        if (n == 0) return 0;
        uint64_t q = 0;
        for (uint64_t v : s) q += v * v;
        return q / n;
    }
};

// A run of the sorted colour list, with the cut that would take the most squared error out of it.
struct Box {
    size_t begin = 0, end = 0;
    uint64_t gain = 0;  // the squared error the cut removes
    int channel = -1;   // -1: a single colour, nothing to cut
    size_t cut = 0;     // colours in the first half, ordered by the channel
};

void SortBy(std::vector<Counted>& colours, const Box& b, int ch) {
    // The colours of a box are distinct, so this order is total and every library sorts alike.
    std::sort(colours.begin() + static_cast<std::ptrdiff_t>(b.begin),
              colours.begin() + static_cast<std::ptrdiff_t>(b.end), [ch](const Counted& x, const Counted& y) {
                  const int cx = Channel(x.colour, ch), cy = Channel(y.colour, ch);
                  return cx != cy ? cx < cy : x.colour < y.colour;
              });
}

void FindCut(std::vector<Counted>& colours, Box& b) {
    b.channel = -1;
    b.gain = 0;
    Moments all;
    for (size_t i = b.begin; i < b.end; ++i) all.Add(colours[i]);
    const uint64_t whole = all.Spread();
    for (int ch = 0; ch < 3; ++ch) {
        SortBy(colours, b, ch);
        Moments low;
        for (size_t i = b.begin; i + 1 < b.end; ++i) {
            low.Add(colours[i]);
            // Cut only between planes of the channel, so that each half is a box of its own.
            if (Channel(colours[i].colour, ch) == Channel(colours[i + 1].colour, ch)) continue;
            Moments high;
            high.n = all.n - low.n;
            for (int k = 0; k < 3; ++k) high.s[k] = all.s[k] - low.s[k];
            const uint64_t kept = low.Spread() + high.Spread();
            const uint64_t gain = kept > whole ? kept - whole : 0;
            if (b.channel < 0 || gain > b.gain) b.gain = gain, b.channel = ch, b.cut = i + 1 - b.begin;
        }
    }
}

}  // namespace

uint16_t To565(Rgba c) {
    auto q = [](int v, int bits) { return (v * ((1 << bits) - 1) + 127) / 255; };
    uint16_t v = static_cast<uint16_t>((q(c.r, 5) << 11) | (q(c.g, 6) << 5) | q(c.b, 5));
    return v == kTransparent565 ? 0xFFDF : v;
}

std::vector<uint16_t> ToPixels565(const Canvas& canvas) {
    std::vector<uint16_t> px;
    px.reserve(static_cast<size_t>(canvas.Width()) * canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            Rgba c = canvas.Get(x, y);
            px.push_back(c.a < 128 ? kTransparent565 : To565(c));
        }
    return px;
}

std::vector<uint16_t> ReduceColours(const std::vector<uint16_t>& pixels, size_t maxColours) {
    std::vector<uint64_t> counts(65536, 0);
    bool hasTransparent = false;
    for (uint16_t c : pixels) {
        if (c == kTransparent565)
            hasTransparent = true;
        else
            ++counts[c];
    }
    std::vector<Counted> colours;
    for (size_t c = 0; c < counts.size(); ++c)
        if (counts[c] != 0) colours.push_back({static_cast<uint16_t>(c), counts[c]});
    const size_t budget = maxColours - (hasTransparent ? 1 : 0);
    if (colours.size() <= budget) return pixels;
    // Greedy variance cuts: each time the box whose best cut removes the most squared error is cut
    // there. A median cut by pixel count spends its boxes on the noise of the large areas and folds a
    // small detail of a colour of its own into a neighbour's box; this keeps the detail's colour.
    std::vector<Box> boxes(1);
    boxes[0].end = colours.size();
    FindCut(colours, boxes[0]);
    while (boxes.size() < budget) {
        size_t best = boxes.size();
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].channel >= 0 && (best == boxes.size() || boxes[i].gain > boxes[best].gain)) best = i;
        if (best == boxes.size()) break;
        Box& b = boxes[best];
        SortBy(colours, b, b.channel);
        Box second;
        second.begin = b.begin + b.cut;
        second.end = b.end;
        b.end = second.begin;
        FindCut(colours, b);
        FindCut(colours, second);
        boxes.push_back(second);
    }
    std::vector<uint16_t> palette;
    for (const Box& b : boxes) {
        Moments m;
        for (size_t i = b.begin; i < b.end; ++i) m.Add(colours[i]);
        // The mean, rounded, back in the channels' own ranges (red and blue were counted doubled).
        const uint64_t r = (m.s[0] + m.n) / (2 * m.n), g = (2 * m.s[1] + m.n) / (2 * m.n),
                       bl = (m.s[2] + m.n) / (2 * m.n);
        uint16_t mean = static_cast<uint16_t>((r << 11) | (g << 5) | bl);
        if (mean == kTransparent565) mean = 0xFFDF;
        palette.push_back(mean);
    }
    // Each colour takes the nearest entry, which is not always its own box's mean.
    std::vector<uint16_t> map(65536, kTransparent565);
    for (const Counted& c : colours) {
        int bestDistance = -1;
        for (uint16_t p : palette) {
            int d = 0;
            for (int ch = 0; ch < 3; ++ch) {
                const int e = Channel(c.colour, ch) - Channel(p, ch);
                d += e * e;
            }
            if (bestDistance < 0 || d < bestDistance) bestDistance = d, map[c.colour] = p;
        }
    }
    std::vector<uint16_t> out(pixels);
    for (uint16_t& c : out) c = map[c];
    return out;
}

std::vector<Canvas> ReduceColoursTogether(const std::vector<Canvas>& pictures, size_t maxColours) {
    std::vector<uint16_t> pool;
    for (const Canvas& c : pictures) {
        const std::vector<uint16_t> px = ToPixels565(c);
        pool.insert(pool.end(), px.begin(), px.end());
    }
    const std::vector<uint16_t> reduced = ReduceColours(pool, maxColours);
    // Each channel widened to eight bits at the nearest value, which To565 rounds back to itself.
    auto widen = [](unsigned v, unsigned bits) {
        const unsigned top = (1u << bits) - 1;
        return static_cast<uint8_t>((v * 255 + top / 2) / top);
    };
    std::vector<Canvas> out;
    size_t at = 0;
    for (const Canvas& c : pictures) {
        Canvas& r = out.emplace_back(c.Width(), c.Height());
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) {
                const uint16_t v = reduced[at++];
                if (v != kTransparent565)
                    r.Set(x, y, Rgba{widen(v >> 11, 5), widen((v >> 5) & 63, 6), widen(v & 31, 5), 255});
            }
    }
    return out;
}

std::vector<uint8_t> EncodePicture565(const std::vector<uint16_t>& px, int w, int h, Encoding encoding) {
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767 || px.size() != static_cast<size_t>(w) * h)
        throw std::invalid_argument("bad picture size");
    bool even = w % 2 == 0 && h % 2 == 0;
    std::vector<Block> table;
    switch (encoding) {
    case Encoding::Palette: return EncodePalette(ReduceColours(px, 256), w, h);
    case Encoding::Blocks8:
    case Encoding::Blocks16: {
        if (!even) throw std::invalid_argument("block encodings need even sizes");
        auto out = EncodeBlocks(px, w, h, static_cast<int>(encoding), table);
        if (out.empty()) throw std::logic_error("too many distinct blocks");
        return out;
    }
    case Encoding::Auto: break;
    }
    // Lossless candidates, smallest first: a palette when 256 colours suffice, the block encodings
    // when the sizes are even (they win on flat and repetitive pictures such as frame pieces).
    std::vector<uint16_t> distinct(px);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::vector<uint8_t> best;
    if (distinct.size() <= 256) best = EncodePalette(px, w, h);
    if (even) {
        for (int enc : {1, 2}) {
            auto out = EncodeBlocks(px, w, h, enc, table);
            // A block table larger than the texels it replaces gains nothing over a palette.
            if (!out.empty() && out.size() < static_cast<size_t>(w) * h * 2 &&
                (best.empty() || out.size() < best.size()))
                best = std::move(out);
        }
    }
    if (!best.empty()) return best;
    return EncodePalette(ReduceColours(px, 256), w, h);
}

std::vector<uint8_t> EncodePicture(const Canvas& canvas, Encoding encoding) {
    return EncodePicture565(ToPixels565(canvas), canvas.Width(), canvas.Height(), encoding);
}
