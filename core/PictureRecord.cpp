/*
 * Parses picture records: it works out how many texel bytes follow the 8-byte header for each
 * encoding, finds the colour table at the next even offset, and checks a record against its size.
 * When the table is shorter than the encoding could index, ReadPicture scans the texels for their
 * largest index, and TableCoversIndices later compares that index with the table length.
 * ReadPictureHeader takes the same fields without any checks.
 */
#include "core/PictureRecord.h"

#include <algorithm>
#include <limits>

u32 PictureDataBytes(u8 encoding, i16 width, i16 height) {
    // Two 16-bit values multiply without overflow in 32 bits; for example 10 by 6 gives 60 texel
    // bytes, 30 for encoding 2 and 15 for encoding 1.
    u32 n = static_cast<u32>(static_cast<i32>(width) * static_cast<i32>(height));
    if (encoding == 0) return n;
    return encoding == 2 ? n / 2 : n / 4;
}

void ReadPictureHeader(const u8* record, CPictureData& picture) {
    picture.encoding = record[0];
    picture.width = static_cast<i16>(record[2] | (record[3] << 8));
    picture.height = static_cast<i16>(record[4] | (record[5] << 8));
    picture.data = record + 8;
    u32 n = PictureDataBytes(picture.encoding, picture.width, picture.height);
    // An odd data length is padded by one byte: n = 15 puts the table at byte 8 + 16 = 24.
    picture.table = reinterpret_cast<const u16*>(record + 8 + n + (n & 1));
    picture.tableCount = std::numeric_limits<u32>::max();
}

namespace {

// A plain loop over the bytes (or little-endian u16 of encoding 2), which the compiler vectorises.
u32 LargestIndex(const u8* data, u8 encoding, u64 bytes) {
    if (encoding != 2) {
        u8 m = 0;
        for (u64 i = 0; i < bytes; ++i) m = std::max(m, data[i]);
        return m;
    }
    u16 m = 0;
    // Reads the little-endian u16 indices; a final odd byte is not read.
    for (u64 i = 0; i + 1 < bytes; i += 2)
        m = std::max<u16>(m, static_cast<u16>(data[i] | (data[i + 1] << 8)));
    return m;
}

}  // namespace

bool ReadPicture(const u8* record, size_t size, CPictureData& picture) {
    picture = CPictureData{};
    if (!record || size < 8) return false;
    u8 encoding = record[0];
    i16 width = static_cast<i16>(record[2] | (record[3] << 8));
    i16 height = static_cast<i16>(record[4] | (record[5] << 8));
    if (encoding > 2 || width < 0 || height < 0) return false;
    // For encodings 1 and 2, width and height are even, so the texel data covers every texel.
    if (encoding != 0 && ((width & 1) || (height & 1))) return false;
    u64 n = PictureDataBytes(encoding, width, height);
    u64 tableStart = 8 + n + (n & 1);
    if (8 + n > size) return false;
    picture.encoding = encoding;
    picture.width = width;
    picture.height = height;
    picture.data = record + 8;
    // When odd data runs to the very end of the record, the padded table start lies past it, and
    // the table stays null with a count of 0.
    if (tableStart <= size) {
        picture.table = reinterpret_cast<const u16*>(record + tableStart);
        picture.tableCount = static_cast<u32>((size - tableStart) / 2);
    }
    // The number of entries needed to cover every possible index: 256 for byte indices, 4 * 255 +
    // 4 = 1024 for byte block indices and 4 * 65535 + 4 = 262144 for u16 block indices.
    const u64 entries = encoding == 0 ? 256 : encoding == 1 ? 1024 : 262144;
    if (picture.tableCount < entries) picture.maxIndex = LargestIndex(picture.data, encoding, n);
    return true;
}

bool PictureTableCoversData(const CPictureData& p) {
    return TableCoversIndices(p.encoding, p.tableCount, p.maxIndex);
}

bool TableCoversIndices(u8 encoding, u32 tableCount, u32 maxIndex) {
    const u64 entries = encoding == 0 ? 256 : encoding == 1 ? 1024 : 262144;
    if (tableCount >= entries) return true;
    if (maxIndex == CPictureData::kUnknownIndex) return false;
    // Encodings 1 and 2 index blocks of four entries: a largest index of 9 needs 40 entries, while
    // for encoding 0 it needs 10.
    const u64 needed = encoding == 0 ? u64{maxIndex} + 1 : 4 * u64{maxIndex} + 4;
    return needed <= tableCount;
}
