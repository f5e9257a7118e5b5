// The draw list: the emitters' appends, the sort order and the draw loop that hands every visible
// polygon to its filler.
#include "view3d/Renderer3D.h"

#include "view3d/FreeFillers.h"

#include "core/Sort.h"

#include <algorithm>
#include <cstdio>

void CRenderer3D::ClearDrawList() {
    vertexCursor = texCoordCursor = fogCursor = 0;
    polygonCount = 0;
    listCut_ = false;
}

CPolygon& CRenderer3D::NextPolygon() {
    if (polygonCount >= kMaxPolygons) {
        scratchPolygon_ = CPolygon{};
        return scratchPolygon_;
    }
    return polygons[static_cast<size_t>(polygonCount)];
}

namespace {

// Whether a lies farther than b in the order the sort draws them: by the largest depth, then by the
// smallest.
bool Farther(const CDrawEntry& a, const CDrawEntry& b) {
    if (a.maxDepth != b.maxDepth) return a.maxDepth > b.maxDepth;
    return a.minDepth > b.minDepth;
}

// Moves `count` pool elements from `from` down to `to` (to <= from).
template <typename T>
void MoveDown(T* pool, i32 from, i32 count, i32 to) {
    std::copy(pool + from, pool + from + count, pool + to);
}

}  // namespace

bool CRenderer3D::Fits(i32 count, bool texCoords, bool fog) const {
    return polygonCount < kMaxPolygons && vertexCursor + count <= kPoolSize &&
           (!texCoords || texCoordCursor + count <= kPoolSize) && (!fog || fogCursor + count <= kPoolSize);
}

// A view that asks for more than the list holds loses what lies farthest, where the fog has all but
// swallowed it, and never what lies near: a full list gives up its farthest polygons for a nearer one,
// and from then on takes in only what lies nearer than all it gave up. Every polygon refused or given up
// is counted.
bool CRenderer3D::Reserve(i32 count, bool texCoords, bool fog, const CDrawEntry& bounds) {
    bool takes = count >= 3 && count <= kClipCorners && (!listCut_ || Farther(cutAt_, bounds));
    if (takes && !Fits(count, texCoords, fog)) takes = GiveUpFarthest(bounds) && Fits(count, texCoords, fog);
    if (!takes) ++stats.polygonsDropped;
    return takes;
}

bool CRenderer3D::GiveUpFarthest(const CDrawEntry& bounds) {
    // The candidates: every polygon but the background, which is what the view shows behind all and
    // no thing in the distance, and the one to come under the index polygonCount. Appends come before
    // the sort, so record i still has sort entry i.
    const i32 coming = polygonCount;
    auto entryOf = [&](i16 i) -> const CDrawEntry& {
        return i == coming ? bounds : entries[static_cast<size_t>(i)];
    };
    i32 n = 0;
    for (i32 i = 0; i < polygonCount; ++i)
        if (entries[static_cast<size_t>(i)].layer != 0)
            giveUpOrder_[static_cast<size_t>(n++)] = static_cast<i16>(i);
    giveUpOrder_[static_cast<size_t>(n++)] = static_cast<i16>(coming);
    const i32 giveUp = std::min(n, kGiveUpAtOnce);
    auto first = giveUpOrder_.begin(), last = first + giveUp;
    std::nth_element(first, last - 1, first + n,
                     [&](i16 a, i16 b) { return Farther(entryOf(a), entryOf(b)); });
    cutAt_ = entryOf(*(last - 1));
    listCut_ = true;
    std::sort(first, last);

    // The rest keep their order, their records and their pool elements moved down over the gaps.
    const CPolygon pending =
        polygonCount < kMaxPolygons ? polygons[static_cast<size_t>(polygonCount)] : scratchPolygon_;
    auto next = first;
    i32 kept = 0, v = 0, t = 0, f = 0;
    for (i32 i = 0; i < polygonCount; ++i) {
        const CPolygon p = polygons[static_cast<size_t>(i)];
        const bool atEnd = i + 1 == polygonCount;
        const i32 texCoords =
            (atEnd ? texCoordCursor : polygons[static_cast<size_t>(i + 1)].firstTexCoord) - p.firstTexCoord;
        const i32 fogs = (atEnd ? fogCursor : polygons[static_cast<size_t>(i + 1)].firstFog) - p.firstFog;
        if (next != last && *next == i) {
            ++next;
            ++stats.polygonsDropped;
            continue;
        }
        MoveDown(vertexPool.data(), p.firstVertex, p.vertexCount, v);
        MoveDown(texCoordPool.data(), p.firstTexCoord, texCoords, t);
        MoveDown(fogPool.data(), p.firstFog, fogs, f);
        CPolygon& q = polygons[static_cast<size_t>(kept)] = p;
        q.firstVertex = static_cast<i16>(v);
        q.firstTexCoord = static_cast<i16>(t);
        q.firstFog = static_cast<i16>(f);
        CDrawEntry& e = entries[static_cast<size_t>(kept)] = entries[static_cast<size_t>(i)];
        e.polygon = static_cast<i16>(kept);
        v += p.vertexCount, t += texCoords, f += fogs;
        ++kept;
    }
    polygonCount = kept;
    vertexCursor = v, texCoordCursor = t, fogCursor = f;
    // The record the emitter filled for the coming polygon moves to the new end.
    if (polygonCount < kMaxPolygons) polygons[static_cast<size_t>(polygonCount)] = pending;
    return next == last || *next != coming;
}

CDrawEntry CRenderer3D::DepthBounds(i32 count) const {
    const bool fromInput = clip.inputCount > 0;
    const i32 n = std::clamp(fromInput ? clip.inputCount : count, 0, kClipCorners);
    CDrawEntry bounds;
    bounds.minDepth = INT32_MAX;
    bounds.maxDepth = INT32_MIN;
    for (i32 i = 0; i < n; ++i) {
        const i32 z = fromInput ? clip.input[i].z : clip.screen[i].z;
        bounds.minDepth = std::min(bounds.minDepth, z);
        bounds.maxDepth = std::max(bounds.maxDepth, z);
    }
    return bounds;
}

void CRenderer3D::FinishRecord(i32 count, i32 type, i32 layer, bool texCoords, bool fog,
                               const CDrawEntry& bounds) {
    const i32 n = polygonCount;
    CPolygon& p = polygons[static_cast<size_t>(n)];
    p.type = static_cast<i8>(type);
    p.firstVertex = static_cast<i16>(vertexCursor);
    p.vertexCount = static_cast<i16>(count);
    p.firstTexCoord = static_cast<i16>(texCoordCursor);
    p.firstFog = static_cast<i16>(fogCursor);
    vertexCursor += count;
    if (texCoords) texCoordCursor += count;
    if (fog) fogCursor += count;
    CDrawEntry& e = entries[static_cast<size_t>(n)];
    e.maxDepth = bounds.maxDepth;
    e.minDepth = bounds.minDepth;
    e.layer = static_cast<i8>(layer);
    e.polygon = static_cast<i16>(n);
    polygonCount = n + 1;
    ++stats.polygonsEmitted;
}

// The clipped polygon with its fog weights: (far - z) * 1024 / (far - fog start), signed and not
// clamped, times the light (and, for the lit faces, each corner's light factor).
void CRenderer3D::AppendClipped(i32 count, i32 type, u16 light, i32 layer, bool lit) {
    const CDrawEntry bounds = DepthBounds(count);
    if (!Reserve(count, true, true, bounds)) return;
    const i64 span = static_cast<i64>(farDepth) - fogStartDepth;
    for (i32 i = 0; i < count; ++i) {
        vertexPool[static_cast<size_t>(vertexCursor + i)] = clip.screen[i];
        texCoordPool[static_cast<size_t>(texCoordCursor + i)] = clip.uv[i];
        i64 w = span != 0 ? ((static_cast<i64>(farDepth) - clip.screen[i].z) * 1024) / span : 0;
        if (lit) w = (w * clip.light[i]) >> 16;
        fogPool[static_cast<size_t>(fogCursor + i)] = static_cast<i16>((w * light) >> 11);
    }
    FinishRecord(count, type, layer, true, true, bounds);
}

void CRenderer3D::EmitPolygon(i32 count, i32 type, u16 light, i32 layer) {
    AppendClipped(count, type, light, layer, false);
}

void CRenderer3D::EmitLitPolygon(i32 count, u16 light) { AppendClipped(count, 8, light, 1, true); }

void CRenderer3D::EmitFlatPolygon(i32 count, i32 layer) {
    const CDrawEntry bounds = DepthBounds(count);
    if (!Reserve(count, false, false, bounds)) return;
    for (i32 i = 0; i < count; ++i) vertexPool[static_cast<size_t>(vertexCursor + i)] = clip.screen[i];
    polygons[static_cast<size_t>(polygonCount)].flags = 0;
    FinishRecord(count, 0, layer, false, false, bounds);
}

namespace {

// Drawing order of the layer groups: background, ceiling, sunken faces, ground, what lies above the
// block-top height, then what stands below it (layers 3 and 4 together).
int LayerGroup(int layer) {
    static constexpr int kGroups[7] = {0, 2, 3, 5, 5, 4, 1};
    return kGroups[layer];
}

int ByDepth(const CDrawEntry& a, const CDrawEntry& b) {
    if (a.maxDepth != b.maxDepth) return a.maxDepth > b.maxDepth ? -1 : 1;
    if (a.minDepth != b.minDepth) return a.minDepth > b.minDepth ? -1 : 1;
    return 0;
}

}  // namespace

// Earlier entries are drawn first, under later ones. This order is not transitive for some triples of
// layer-3 and layer-4 entries (the constant-depth rule between the two layers can disagree with the
// depth order among the others), so the result then depends on the sort's exact steps: frames stay
// deterministic only because the sort is always the program's SortArray with this comparison.
int CRenderer3D::ComparePolygons(const void* pa, const void* pb) {
    const CDrawEntry& a = *static_cast<const CDrawEntry*>(pa);
    const CDrawEntry& b = *static_cast<const CDrawEntry*>(pb);
    if (a.layer < 0 || a.layer > 6 || b.layer < 0 || b.layer > 6) return 0;
    int ga = LayerGroup(a.layer), gb = LayerGroup(b.layer);
    if (ga != gb) return ga < gb ? -1 : 1;
    if (a.layer == 0) return 0;
    if (a.layer != b.layer && a.minDepth == b.minDepth) {
        // A layer-3 polygon of constant depth goes after the layer-4 one, a sloped one before it.
        const CDrawEntry& l3 = a.layer == 3 ? a : b;
        int r = l3.minDepth == l3.maxDepth ? 1 : -1;
        return a.layer == 3 ? r : -r;
    }
    return ByDepth(a, b);
}

void CRenderer3D::SortPolygons() {
    SortArray(entries.data(), static_cast<u32>(polygonCount), sizeof(CDrawEntry),
              &CRenderer3D::ComparePolygons);
}

bool CRenderer3D::IsLevelQuad(const CScreenVertex* v, i32 count) {
    if (count != 4) return false;
    return (v[0].x != v[1].x && v[0].y == v[1].y && v[2].y == v[3].y) ||
           (v[1].y == v[2].y && v[0].y == v[3].y);
}

CFillerId CRenderer3D::ChooseFiller(i32 type, i32 headingClass, bool levelQuad) {
    if (type >= 1 && type <= 5) {
        i32 k = type - 1;
        if (headingClass == 0 || headingClass == 2)
            return static_cast<CFillerId>(static_cast<i32>(CFillerId::kAxisU1) + k);
        if (headingClass == 1 || headingClass == 3)
            return static_cast<CFillerId>(static_cast<i32>(CFillerId::kAxisV1) + k);
        return static_cast<CFillerId>(static_cast<i32>(CFillerId::kFree1) + k);
    }
    switch (type) {
    case 0: return CFillerId::kFlat;
    case 6: return CFillerId::kFree1;
    case 7: return CFillerId::kColumn7;
    case 8: return CFillerId::kColumn8;
    case 9: return CFillerId::kColumn9;
    case 10: return CFillerId::kFree10;
    case 11: return CFillerId::kLevel;
    case 12: return CFillerId::kBackground;
    case 13: return levelQuad ? CFillerId::kLevel : CFillerId::kColumn13;
    case 14: return levelQuad ? CFillerId::kLevel : CFillerId::kColumn14;
    default: return CFillerId::kNone;
    }
}

bool CRenderer3D::LookUpTexture(u16 textureId, u16 paletteId, CTextureDesc& texture) const {
    if (!viewState || !viewState->pictures || textureId == 0) return false;
    const CPictureData* picture = viewState->pictures->GetViewPicture(textureId);
    if (!picture || !picture->data) return false;
    if (paletteId != 0) {
        CViewPalette palette = viewState->pictures->GetViewPalette(paletteId);
        texture = TextureDescOf(*picture, palette.colours, palette.colours ? palette.count : 0);
        if (!palette.colours) texture.table = picture->table, texture.tableCount = 0;
    } else {
        texture = TextureDescOf(*picture);
    }
    return true;
}

bool CRenderer3D::LookUpMask(u16 pictureId, CMaskDesc& mask) const {
    if (!viewState || !viewState->pictures || pictureId == 0) return false;
    const CPictureData* picture = viewState->pictures->GetViewPicture(pictureId);
    if (!picture || !picture->data) return false;
    mask = MaskDescOf(*picture);
    return true;
}

// The cell's records are those of the 35 x 35 window (y * 35 + x), the same places the cache builder
// writes; a cell outside the window has no blocks.
u32 CRenderer3D::CellBlockKinds(i32 x, i32 y) const {
    if (!viewState || x < 0 || y < 0 || x >= kWindowCells || y >= kWindowCells) return 0;
    const size_t index = static_cast<size_t>(y * kWindowCells + x);
    u32 kinds = 0;
    u16 lower = viewState->cellViews[index].lowerBlock;
    u16 upper = viewState->overlayViews[index].upperBlock;
    if (lower && viewState->blockCache[lower].kind == 2) kinds |= 1;
    if (upper && viewState->blockCache[upper].kind == 2) kinds |= 2;
    return kinds;
}

bool CRenderer3D::IsFrontFacing() const {
    const CScreenVertex* v = clip.screen;
    i64 cross = (static_cast<i64>(v[1].x) - v[0].x) * (static_cast<i64>(v[2].y) - v[1].y) -
                (static_cast<i64>(v[1].y) - v[0].y) * (static_cast<i64>(v[2].x) - v[1].x);
    return cross >= 0;
}

const CBackgroundCover* CRenderer3D::CoverBackground() {
    // The background polygons and, after the last of them, the walls that are sure to draw: visible,
    // drawn by the wall fillers themselves, their textures there and usable.
    i32 last = -1, rows = 0;
    for (i32 i = 0; i < polygonCount; ++i) {
        const CPolygon& p = polygons[static_cast<size_t>(entries[static_cast<size_t>(i)].polygon)];
        if (p.type != 12 || !(p.flags & kPolygonVisible)) continue;
        last = i;
        for (i32 k = 0; k < p.vertexCount; ++k)
            rows = std::max(rows, (vertexPool[static_cast<size_t>(p.firstVertex + k)].y >> 4) + 1);
    }
    if (last < 0 || target3D.orientation < 0 || target3D.orientation > 2) return nullptr;
    backgroundCover_.Begin(viewWidth, std::min(rows, viewHeight));
    for (i32 i = last + 1; i < polygonCount; ++i) {
        const CPolygon& p = polygons[static_cast<size_t>(entries[static_cast<size_t>(i)].polygon)];
        if (!(p.flags & kPolygonVisible) || p.type < 7 || p.type > 9) continue;
        static constexpr CTexturedFiller kWallFillers[3] = {&FillColumnPolygon7, &FillColumnPolygon8,
                                                            &FillColumnPolygon9};
        const CFillerId id = ChooseFiller(p.type, headingClass, false);
        if (fillers_[static_cast<size_t>(id)] != kWallFillers[p.type - 7]) continue;
        CTextureDesc t;
        bool usable = LookUpTexture(p.texture[0], p.palette[0], t) && UsableTexture(&t);
        if (p.type == 9) usable = usable && LookUpTexture(p.texture[1], p.palette[1], t) && UsableTexture(&t);
        if (usable)
            CoverWallColumns(&vertexPool[static_cast<size_t>(p.firstVertex)], p.vertexCount,
                             backgroundCover_);
    }
    return backgroundCover_.Finish() ? &backgroundCover_ : nullptr;
}

void CRenderer3D::DrawPolygons() {
    // The sky drawn alone has no walls over it.
    const CBackgroundCover* cover = coverBackground && !skyOnly_ ? CoverBackground() : nullptr;
    for (i32 i = 0; i < polygonCount; ++i) {
        const CDrawEntry& e = entries[static_cast<size_t>(i)];
        const CPolygon& p = polygons[static_cast<size_t>(e.polygon)];
        // The sky alone is drawn whether or not the occlusion pass found it hidden: only the pixels
        // where it shows are taken from it.
        if (skyOnly_ ? p.type != 12 : !(p.flags & kPolygonVisible)) continue;
        const CScreenVertex* vertices = &vertexPool[static_cast<size_t>(p.firstVertex)];
        const CFillerId id = ChooseFiller(p.type, headingClass, IsLevelQuad(vertices, p.vertexCount));
        if (id == CFillerId::kNone) continue;
        if (id == CFillerId::kFlat) {
            stats.pixelsWritten += FillFlatPolygon(target3D, p.vertexCount, vertices, viewState->fogColour);
            ++stats.polygonsDrawn;
            continue;
        }
        CTexturedFiller filler = fillers_[static_cast<size_t>(id)];
        if (!filler) continue;

        CTextureDesc textures[3];
        CMaskDesc masks[2];
        CFillArgs args;
        args.target = &target3D;
        args.count = p.vertexCount;
        args.vertices = vertices;
        args.texCoords = &texCoordPool[static_cast<size_t>(p.firstTexCoord)];
        args.fog = &fogPool[static_cast<size_t>(p.firstFog)];
        args.fogColour = (p.flags & kPolygonFixedFog) ? fixedFogColour : viewFogColour;
        if (p.type == 12) args.cover = cover;

        // Textures and masks each polygon type reads; a polygon whose picture is missing draws nothing.
        i32 textureCount = 1, maskCount = 0;
        switch (p.type) {
        case 2: textureCount = 2, maskCount = 1; break;
        case 3: textureCount = 3, maskCount = 2; break;
        case 4:
        case 9: textureCount = 2; break;
        case 5: textureCount = 3, maskCount = 1; break;
        default: break;
        }
        bool ok = true;
        if (p.type == 11 && (p.flags & (kPolygonSpecial1 | kPolygonSpecial2))) {
            const u8* special = viewState->specialPictures[(p.flags & kPolygonSpecial1) ? 0 : 1];
            if (special) ReadPictureHeader(special, textures[0]);
            ok = special != nullptr;
        } else {
            for (i32 k = 0; k < textureCount && ok; ++k)
                ok = LookUpTexture(p.texture[k], p.palette[k], textures[k]);
        }
        if (p.type == 12 && ok && probeSkyColour_) {
            // The sky in one colour wherever it is drawn, as ProbeSky asks.
            probeTable_.assign(std::max<size_t>(textures[0].tableCount, 1), *probeSkyColour_);
            textures[0].table = probeTable_.data();
            textures[0].tableCount = static_cast<u32>(probeTable_.size());
        }
        if (maskCount > 0 && ok) ok = LookUpMask(p.maskA, masks[0]);
        if (maskCount > 1 && ok) ok = LookUpMask(p.maskB, masks[1]);
        if (!ok) continue;
        CheckLayouts(p.type, textures, textureCount, masks, maskCount);
        for (i32 k = 0; k < textureCount; ++k) args.textures[k] = &textures[k];
        for (i32 k = 0; k < maskCount; ++k) args.masks[k] = &masks[k];
        stats.pixelsWritten += filler(args);
        ++stats.polygonsDrawn;
    }
}

// The textures of one ground or wall polygon are read with the first texture's layout: a second or third
// texture must have its width (256 on the ground) and encoding and at least its height, and a mask must
// cover it; one that does not is replaced (a texture by the first, a mask by none), and the first such
// polygon is logged.
bool CRenderer3D::CheckLayouts(i32 type, CTextureDesc* textures, i32 textureCount, CMaskDesc* masks,
                               i32 maskCount) {
    if (!((type >= 1 && type <= 5) || type == 9)) return true;
    const CTextureDesc& t1 = textures[0];
    const bool ground = type != 9;
    bool sound = !ground || t1.width == 256;
    for (i32 k = 1; k < textureCount; ++k) {
        const CTextureDesc& t = textures[k];
        if (t.width != t1.width || t.encoding != t1.encoding || t.height < t1.height) {
            textures[k] = t1;
            sound = false;
        }
    }
    for (i32 k = 0; k < maskCount; ++k) {
        if (!masks[k].bits || masks[k].width < t1.width || masks[k].height < t1.height) {
            masks[k] = CMaskDesc{};
            sound = false;
        }
    }
    if (sound) return true;
    if (layoutFaults++ == 0)
        std::fprintf(stderr,
                     "3D view: a polygon of type %d mixes texture layouts; a safe texture is drawn instead\n",
                     static_cast<int>(type));
    return false;
}
