// A picture record of random texels (index 0 and the see-through colour among them) whose table has
// exactly the entries its texels reach, and its descriptor: the fillers' tests draw with it.
#pragma once

#include "view3d/FreeFillers.h"

#include <algorithm>
#include <random>
#include <vector>

struct RandomTexture {
    std::vector<u8> record;
    CTextureDesc desc;

    RandomTexture(std::mt19937& random, u8 encoding, i16 width, i16 height, u32 blocks) {
        record = {encoding, 0, static_cast<u8>(width), static_cast<u8>(width >> 8), static_cast<u8>(height),
                  static_cast<u8>(height >> 8), 0, 0};
        const u32 bytes = PictureDataBytes(encoding, width, height);
        u32 largest = 0;
        for (u32 i = 0; i < bytes; i += encoding == 2 ? 2 : 1) {
            const u32 index = random() % 5 == 0 ? 0 : random() % blocks;
            largest = std::max(largest, index);
            record.push_back(static_cast<u8>(index));
            if (encoding == 2) record.push_back(static_cast<u8>(index >> 8));
        }
        if (record.size() & 1) record.push_back(0);
        const u32 entries = encoding == 0 ? largest + 1 : 4 * (largest + 1);
        for (u32 i = 0; i < entries; ++i) {
            const u16 colour = random() % 7 == 0 ? kTransparentPixel : static_cast<u16>(random());
            record.push_back(static_cast<u8>(colour)), record.push_back(static_cast<u8>(colour >> 8));
        }
        CPictureData picture;
        ReadPicture(record.data(), record.size(), picture);
        desc = TextureDescOf(picture);
        desc.maxIndex = largest;
    }
};
