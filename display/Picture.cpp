/*
 * Reads texels from a picture's index data through its colour table, and copies picture fields
 * into texture and mask descriptors. Encoding 0 holds one byte index per texel. Other encodings
 * index 2x2 blocks: one byte per block for encoding 1, two little-endian bytes otherwise. Each
 * block owns four consecutive table entries.
 */
#include "display/Picture.h"

#include <algorithm>
#include <limits>

namespace {

// Blocks run row by row, width / 2 blocks to a row.
inline u32 BlockIndex(const CPictureData& p, i32 column, i32 row) {
    size_t k =
        static_cast<size_t>(row >> 1) * static_cast<size_t>(p.width >> 1) + static_cast<size_t>(column >> 1);
    if (p.encoding == 1) return p.data[k];
    return static_cast<u32>(p.data[2 * k] | (p.data[2 * k + 1] << 8));
}

// An index at or past tableCount gives 0.
inline u16 TableEntry(const CPictureData& p, u64 index) { return index < p.tableCount ? p.table[index] : 0; }

}  // namespace

u16 PictureTexel(const CPictureData& p, i32 column, i32 row) {
    if (p.encoding == 0) return TableEntry(p, p.data[static_cast<size_t>(row) * p.width + column]);
    u64 k = BlockIndex(p, column, row);
    // In a picture 8 wide, column 5 row 3 is block 1 * 4 + 2 = 6, so its entry is 4 * 6 + 2 + 1 =
    // 27.
    return TableEntry(p, 4 * k + 2 * (row & 1) + (column & 1));
}

bool PictureTexelIsClear(const CPictureData& p, i32 column, i32 row) {
    if (p.encoding == 0) return PictureTexel(p, column, row) == kTransparentPixel;
    u64 k = BlockIndex(p, column, row);
    // Block index 0 counts as clear, whatever its table entries hold.
    return k == 0 || TableEntry(p, 4 * k + 2 * (row & 1) + (column & 1)) == kTransparentPixel;
}

void ReadPictureHeader(const u8* record, CTextureDesc& texture) {
    CPictureData picture;
    ReadPictureHeader(record, picture);
    texture = TextureDescOf(picture);
}

// A non-null table replaces the picture's own, with count as its size.
CTextureDesc TextureDescOf(const CPictureData& picture, const u16* table, u32 count) {
    CTextureDesc t;
    t.encoding = picture.encoding;
    t.width = picture.width;
    t.height = picture.height;
    t.data = picture.data;
    t.table = table ? table : picture.table;
    t.tableCount = table ? count : picture.tableCount;
    t.maxIndex = picture.maxIndex;
    return t;
}

// Width and height are cut to 16 bits.
CMaskDesc MaskDescOf(const CPictureData& picture) {
    CMaskDesc m;
    m.width = static_cast<u16>(picture.width);
    m.height = static_cast<u16>(picture.height);
    m.bits = picture.data;
    return m;
}
