// A 64-bit key of plain values, taken a word at a time: what a drawing reads, so that a drawing whose
// key did not change need not be made again. For any one word each step is a bijection of the key (an
// xor, a multiplication by an odd number, an xor with its own upper half), so two runs of values that
// differ in a single word always give different keys.
#pragma once

#include "core/Types.h"

#include <cstdint>
#include <cstring>

struct CKeyHash {
    u64 value = 0xCBF29CE484222325ull;

    void Word(u64 w) {
        value = (value ^ w) * 0x9E3779B97F4A7C15ull;
        value ^= value >> 32;
    }
    // Two values of up to 32 bits each, in one step.
    void Pair(u32 low, u32 high) { Word(u64{low} | u64{high} << 32); }
    void Pointer(const void* p) { Word(static_cast<u64>(reinterpret_cast<uintptr_t>(p))); }
    // Whole words, then the last bytes padded with zeros: runs of a length the key already holds.
    void Bytes(const void* data, size_t size) {
        const u8* p = static_cast<const u8*>(data);
        for (; size >= 8; size -= 8, p += 8) {
            u64 w;
            std::memcpy(&w, p, sizeof w);
            Word(w);
        }
        if (size == 0) return;
        u64 w = 0;
        std::memcpy(&w, p, size);
        Word(w);
    }
};
