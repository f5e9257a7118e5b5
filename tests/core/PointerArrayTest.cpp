/*
 * Tests CPointerArray: growth by a step and capacity rules, ordered insertion and removal, the
 * emptying calls that release elements in different ways, the 16-bit slot limit, and string and
 * record-name searches. Elements are mostly addresses of g_tags entries, which are never
 * dereferenced and serve only as distinct pointers. The static counters in Counted, Borrowing and
 * g_handlesFreed start at zero and are only ever incremented, so each expected count is a running
 * total across its test. FindRecordById is checked against a plain first-match walk after scripted
 * and random changes.
 */
#include "core/PointerArray.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Sixteen distinct addresses, so Tag(i) needs i below 16; the limit test takes i % 16 for that
// reason.
int g_tags[16];
void* Tag(int i) { return &g_tags[i]; }

// Copies the live elements 0..count-1 in order, so whole contents compare against one vector
// literal.
std::vector<void*> Elements(const CPointerArray& a) {
    std::vector<void*> out;
    for (int i = 0; i < a.GetCount(); ++i) out.push_back(a.GetAt(i));
    return out;
}

TEST(PointerArray, GrowsByItsStepAndKeepsOrder) {
    CPointerArray a;
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacity(), 4);
    EXPECT_EQ(a.GetGrowthStep(), 4);
    EXPECT_EQ(a.OwnsElements(), 1u);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(a.Add(Tag(i)));
    EXPECT_EQ(a.GetCapacity(), 8);
    EXPECT_EQ(Elements(a), (std::vector<void*>{Tag(0), Tag(1), Tag(2), Tag(3), Tag(4)}));
    for (u32 slot = 5; slot < 8; ++slot) EXPECT_EQ(a.Slot(slot), nullptr);
    EXPECT_EQ(a.GetAt(5), nullptr);
    EXPECT_EQ(a.GetAt(-1), nullptr);

    EXPECT_TRUE(a.Grow());
    EXPECT_EQ(a.GetCapacity(), 12);
    EXPECT_EQ(a.GetCount(), 5);

    // Reserve makes room for exactly what is asked plus one step, and only when needed.
    a.Reserve(7);
    EXPECT_EQ(a.GetCapacity(), 12);
    // Reserve appears to count room beyond the current count. With 5 elements and capacity 12,
    // asking for 7 fits (5 + 7 = 12), so nothing changes. Asking for 8 needs 13, so capacity
    // becomes 5 + 8 + one step of 4 = 17.
    a.Reserve(8);
    EXPECT_EQ(a.GetCapacity(), 4 + 5 + 8);
    EXPECT_EQ(Elements(a).size(), 5u);
    EXPECT_EQ(a.GetAt(4), Tag(4));
}

TEST(PointerArray, InsertAndRemoveKeepTheOrderOfTheRest) {
    CPointerArray a;
    for (int i = 0; i < 4; ++i) a.Add(Tag(i));
    a.InsertAt(-3, Tag(10));                // a negative index counts as 0
    a.InsertAt(a.GetCount() + 5, Tag(11));  // past the end appends
    // Traced: [0,1,2,3] becomes [10,0,1,2,3] after the negative insert, [10,0,1,2,3,11] after the
    // append, and [10,0,12,1,2,3,11] after this insert.
    a.InsertAt(2, Tag(12));
    EXPECT_EQ(Elements(a), (std::vector<void*>{Tag(10), Tag(0), Tag(12), Tag(1), Tag(2), Tag(3), Tag(11)}));

    // Indexes equal to the count or negative remove nothing, return null and leave the count at 7.
    EXPECT_EQ(a.RemoveAt(a.GetCount()), nullptr);
    EXPECT_EQ(a.RemoveAt(-1), nullptr);
    EXPECT_EQ(a.GetCount(), 7);
    EXPECT_EQ(a.RemoveAt(2), Tag(12));
    EXPECT_EQ(a.RemoveAtIndex(a.GetCount() - 1), Tag(11));
    EXPECT_EQ(Elements(a), (std::vector<void*>{Tag(10), Tag(0), Tag(1), Tag(2), Tag(3)}));
    // The null tail moves down with the elements.
    for (u32 slot = a.GetCount(); slot < a.GetCapacity(); ++slot) EXPECT_EQ(a.Slot(slot), nullptr);

    a.Add(Tag(1));
    a.Remove(Tag(1));  // only the first occurrence
    EXPECT_EQ(Elements(a), (std::vector<void*>{Tag(10), Tag(0), Tag(2), Tag(3), Tag(1)}));
    a.RemovePointer(Tag(9));  // absent: nothing happens
    EXPECT_EQ(a.GetCount(), 5);
    // A null element is removable like any other, so the count returns to 5.
    a.Add(nullptr);
    a.Remove(nullptr);
    EXPECT_EQ(a.GetCount(), 5);

    a.SetAt(0, Tag(5));
    a.SetAt(9, Tag(6));
    EXPECT_EQ(a.GetAt(0), Tag(5));
}

// The virtual destructor lets DeleteAll<Counted> reach DerivedCounted's destructor through base
// pointers. Five of the six slots are non-null, so both counters reach 5.
struct Counted {
    static inline int destroyed = 0;
    virtual ~Counted() { ++destroyed; }
};
struct DerivedCounted : Counted {
    static inline int derivedDestroyed = 0;
    ~DerivedCounted() override { ++derivedDestroyed; }
};

// A plain record whose first member points at text it does not own.
struct Borrowing {
    // Stays 0 only if FreeEach<Borrowing> and DeletePointerArray<Borrowing> release the memory
    // without running this destructor, since every instance here has a non-null borrowed pointer.
    static inline int released = 0;
    const char* borrowed;
    int value;
    ~Borrowing() {
        if (borrowed) ++released;  // would have released something it does not own
    }
};

struct Handle {
    u8* data;
    u32 size;
};
int g_handlesFreed = 0;
// FreeAllBuffers<Handle> reaches this function once for each non-null element: six adds with one
// null give a count of five.
void FreeDataBlock(Handle* handle) {
    delete[] handle->data;
    delete handle;
    ++g_handlesFreed;
}

// After any emptying call the count is 0 and the capacity is back to one growth step. The storage
// still works: the first slot takes a new element and the next slot stays null. RemoveAll leaves
// the array empty for the next stage.
void ExpectEmptiedAndReusable(CPointerArray& a) {
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacity(), a.GetGrowthStep());
    a.Add(Tag(7));
    EXPECT_EQ(a.Slot(0), Tag(7));
    EXPECT_EQ(a.Slot(1), nullptr);
    a.RemoveAll();
}

TEST(PointerArray, EmptyingOperationsReleaseEachElementTheirWayAndSkipNulls) {
    CPointerArray a;
    for (int i = 0; i < 6; ++i) a.Add(i == 2 ? nullptr : static_cast<Counted*>(new DerivedCounted));
    a.DeleteAll<Counted>();
    EXPECT_EQ(Counted::destroyed, 5);
    EXPECT_EQ(DerivedCounted::derivedDestroyed, 5);
    ExpectEmptiedAndReusable(a);

    static const char text[] = "shared";
    a.Add(new Borrowing{text, 1});
    a.Add(nullptr);
    a.Add(new Borrowing{text, 2});
    a.FreeEach<Borrowing>();
    EXPECT_EQ(Borrowing::released, 0);
    ExpectEmptiedAndReusable(a);

    a.Add(DuplicateString("one"));
    a.Add(DuplicateString("two"));
    a.FreeAll<char>();
    ExpectEmptiedAndReusable(a);

    for (int i = 0; i < 5; ++i) a.Add(new Handle{new u8[4], 4});
    a.Add(nullptr);
    a.FreeAllBuffers<Handle>();
    EXPECT_EQ(g_handlesFreed, 5);
    ExpectEmptiedAndReusable(a);

    // A growth step raised beyond the storage does not let the capacity pass the real slots.
    CPointerArray b;
    b.SetGrowthStep(50);
    b.FreeAll<char>();
    // The step of 50 is not used when emptying: the capacity stays at the 4 real slots. The fifth
    // Add then grows it by the new step, from 4 to 54.
    EXPECT_EQ(b.GetCapacity(), 4);
    for (int i = 0; i < 5; ++i) b.Add(Tag(i));
    EXPECT_EQ(b.GetCapacity(), 54);

    auto* heap = new CPointerArray;
    heap->Add(new Borrowing{text, 3});
    DeletePointerArray<Borrowing>(heap);
    DeletePointerArray<Borrowing>(nullptr);
    EXPECT_EQ(Borrowing::released, 0);
}

TEST(PointerArray, RefusesElementsPastItsSixteenBitLimit) {
    CPointerArray a;
    // Starting empty, 0 + kMaxSlots + one step would pass the limit, so the capacity stops at
    // exactly kMaxSlots.
    a.Reserve(CPointerArray::kMaxSlots);
    EXPECT_EQ(a.GetCapacity(), CPointerArray::kMaxSlots);
    for (u32 i = 0; i < CPointerArray::kMaxSlots; ++i) ASSERT_TRUE(a.Add(Tag(i % 16)));
    // When full, Add, InsertAt and Grow all fail and leave the count and the first element as they
    // were.
    EXPECT_FALSE(a.Add(Tag(0)));
    EXPECT_FALSE(a.InsertAt(0, Tag(1)));
    EXPECT_FALSE(a.Grow());
    EXPECT_EQ(a.GetCount(), CPointerArray::kMaxSlots);
    EXPECT_EQ(a.GetAt(0), Tag(0));
}

TEST(PointerArray, FindStringAndStringPointerOrder) {
    CPointerArray a;
    EXPECT_EQ(a.FindString("a"), -1);
    char beta[] = "beta";
    char alpha[] = "Alpha";
    a.Add(nullptr);
    a.Add(alpha);
    a.Add(beta);
    a.Add(beta);
    // The search is case-sensitive, skips null elements and returns the first of the duplicated
    // "beta" entries. A null or empty query finds nothing.
    EXPECT_EQ(a.FindString("beta"), 2);
    EXPECT_EQ(a.FindString("alpha"), -1);
    EXPECT_EQ(a.FindString("Alpha"), 1);
    EXPECT_EQ(a.FindString(nullptr), -1);
    EXPECT_EQ(a.FindString(""), -1);

    const char* texts[] = {"b", nullptr, "a"};
    // A null string sorts after any text, and "b" sorts after "a".
    EXPECT_GT(CompareStringPointers(&texts[1], &texts[0]), 0);
    EXPECT_LT(CompareStringPointers(&texts[0], &texts[1]), 0);
    EXPECT_GT(CompareStringPointers(&texts[0], &texts[2]), 0);
}

struct Record {
    const char* name;
    const char* GetName() const { return name; }
};

TEST(PointerArray, FindRecordByIdMatchesNamesExactly) {
    Record unnamed{nullptr}, potion{"base_potion"}, other{"base_Potion"};
    CPointerArray a;
    a.Add(&unnamed);
    a.Add(nullptr);
    a.Add(&other);
    a.Add(&potion);
    // Names must match exactly, including case, and a prefix is not a match. Null elements and
    // records without a name are skipped. FindRecordByIdAtWord2 gives the same answer for this
    // layout.
    EXPECT_EQ(FindRecordById<Record>(a, "base_potion"), &potion);
    EXPECT_EQ(FindRecordById<Record>(a, "base_Potion"), &other);
    EXPECT_EQ(FindRecordById<Record>(a, "base_pot"), nullptr);
    EXPECT_EQ(FindRecordById<Record>(a, nullptr), nullptr);
    EXPECT_EQ(FindRecordByIdAtWord2<Record>(a, "base_potion"), &potion);
    CPointerArray empty;
    EXPECT_EQ(FindRecordById<Record>(empty, "x"), nullptr);
}

// The look-up by id keeps answering with the first element of that name while the array changes
// between look-ups: grows at its end, loses, gains or swaps elements in the middle, or is emptied.
TEST(PointerArray, FindRecordByIdFollowsEveryChangeOfTheArray) {
    Record a1{"a"}, b{"b"}, a2{"a"}, c{"c"}, d{"d"};
    CPointerArray arr;
    arr.Add(&a1);
    arr.Add(&b);
    EXPECT_EQ(FindRecordById<Record>(arr, "a"), &a1);
    EXPECT_EQ(FindRecordById<Record>(arr, "c"), nullptr);
    arr.Add(&a2);
    arr.Add(&c);
    EXPECT_EQ(FindRecordById<Record>(arr, "a"), &a1) << "a duplicate name yields the first element";
    EXPECT_EQ(FindRecordById<Record>(arr, "c"), &c) << "elements added after a look-up are found";
    arr.RemoveAt(0);
    EXPECT_EQ(FindRecordById<Record>(arr, "a"), &a2);
    arr.InsertAt(0, &d);
    EXPECT_EQ(FindRecordById<Record>(arr, "d"), &d);
    EXPECT_EQ(FindRecordById<Record>(arr, "b"), &b);
    arr.SetAt(1, &c);  // b replaced in the middle
    EXPECT_EQ(FindRecordById<Record>(arr, "b"), nullptr);
    EXPECT_EQ(FindRecordById<Record>(arr, "c"), &c);
    c.name = "f";  // a name changed behind the array's back: never found under the old one
    EXPECT_EQ(FindRecordById<Record>(arr, "c"), nullptr);
    c.name = "c";
    arr.RemoveAll();
    EXPECT_EQ(FindRecordById<Record>(arr, "a"), nullptr);
    arr.Add(&d);
    EXPECT_EQ(FindRecordById<Record>(arr, "d"), &d);
}

// The look-up by id against the plain first-match walk, after every step of a long random sequence of
// changes: duplicate names, null elements and elements without a name, names never added, and every
// way the array changes (growth at the end, insertion, removal, replacement, emptying).
TEST(PointerArray, FindRecordByIdAgreesWithAWalkAfterEveryChange) {
    // The pool holds 6 names times 3 copies plus one unnamed record, 19 in all. It is filled
    // before any address is taken, so those addresses stay valid.
    const char* names[] = {"a", "b", "c", "d", "base_a", "base_b"};
    std::vector<Record> pool;
    for (const char* n : names)
        for (int copy = 0; copy < 3; ++copy) pool.push_back({n});
    pool.push_back({nullptr});
    auto walk = [](const CPointerArray& arr, const char* id) -> Record* {
        for (int i = 0; i < arr.GetCount(); ++i) {
            auto* r = arr.At<Record>(i);
            if (r && r->name && std::string(r->name) == id) return r;
        }
        return nullptr;
    };
    // A fixed seed makes the 3000-step sequence the same on every run, so a failing step can be
    // reproduced.
    std::mt19937 rng(46);
    CPointerArray arr;
    // The elements point into the pool, so the array must not release them.
    arr.SetOwnsElements(0);
    auto anyElement = [&]() -> void* { return rng() % 10 == 0 ? nullptr : &pool[rng() % pool.size()]; };
    for (int step = 0; step < 3000; ++step) {
        // On an empty array the index is 0, so removals and replacements there exercise the
        // out-of-range paths.
        const int at = arr.GetCount() ? static_cast<int>(rng() % arr.GetCount()) : 0;
        // Cases 0 to 3 each come up one time in twelve. Case 4 empties the array on only one of
        // its draws in twenty, and the seven remaining values append, so the array mostly grows.
        switch (rng() % 12) {
        case 0: arr.InsertAt(at, anyElement()); break;
        case 1: arr.RemoveAt(at); break;
        case 2: arr.SetAt(at, anyElement()); break;
        // This removes the first element equal to the one at the drawn index, which may be an
        // earlier duplicate or a null.
        case 3: arr.Remove(arr.GetAt(at)); break;
        case 4:
            if (rng() % 20 == 0) arr.RemoveAll();
            break;
        default: arr.Add(anyElement()); break;
        }
        // "e", "" and "base_" never name a record, so they check that misses agree too, including
        // a prefix of real names.
        for (const char* id : {"a", "b", "c", "d", "base_a", "base_b", "e", "", "base_"})
            ASSERT_EQ(FindRecordById<Record>(arr, id), walk(arr, id)) << "step " << step << ", id " << id;
    }
}

}  // namespace
