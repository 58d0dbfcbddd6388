// Intrusive lists and trees, the sentinel node list and the input streams.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Kervane/ZKernel/ZSUFileInputStream.h"
#include "Kervane/ZKernel/ZSUList.h"
#include "Kervane/ZKernel/ZSUNodeLinkList.h"
#include "Kervane/ZKernel/ZSUTree.h"

namespace {

// Building link with this ties it to its owner, so a list that knows nothing but links can get
// back to the Item through getObject().
struct Item {
    explicit Item(int v) : value(v), link(this) {}
    int value;
    ZSULink<Item> link;
};

// Returns the items' values in list order and, on the way, checks that each link names this list
// as its owner, that both directions agree and that the count matches. The checks are EXPECTs, so
// a broken list still yields its order for the caller's own comparison.
std::vector<int> values(const ZSUList<Item>& list) {
    std::vector<int> out;
    for (ZSULink<Item>* l = list.getFirst(); l != list.getEnd(); l = l->getNext()) {
        EXPECT_EQ(l->getList(), &list);
        out.push_back(l->getObject()->value);
    }
    // The backward chain must agree.
    std::vector<int> back;
    // The backward walk ends at null rather than at getEnd(). Inserting at the front turns it
    // round: for 3, 1, 2 it grows as {2}, {1, 2}, {3, 1, 2}, ready to compare with out.
    for (ZSULink<Item>* l = list.getLast(); l; l = l->getPrev()) back.insert(back.begin(), l->getObject()->value);
    EXPECT_EQ(out, back);
    EXPECT_EQ(out.size(), list.getNumLinks());
    return out;
}

TEST(List, AppendPrependInsertRemove) {
    Item a(1), b(2), c(3), d(4);
    ZSUList<Item> list;
    EXPECT_TRUE(list.append(&a.link));
    EXPECT_TRUE(list.append(&b.link));
    EXPECT_TRUE(list.prepend(&c.link));
    EXPECT_EQ(values(list), (std::vector<int>{3, 1, 2}));
    // Appending a link already on the list moves it to the end.
    EXPECT_TRUE(list.append(&c.link));
    EXPECT_EQ(values(list), (std::vector<int>{1, 2, 3}));
    // The first argument is the position and the second the link to place before it, so 4 lands in
    // front of 2.
    EXPECT_TRUE(list.insert(&b.link, &d.link));
    EXPECT_EQ(values(list), (std::vector<int>{1, 4, 2, 3}));
    EXPECT_TRUE(list.insert(&a.link, &c.link));  // before the first: prepend
    EXPECT_EQ(values(list), (std::vector<int>{3, 1, 4, 2}));
    EXPECT_TRUE(list.insert(nullptr, &a.link));  // null position: append
    EXPECT_EQ(values(list), (std::vector<int>{3, 4, 2, 1}));
    EXPECT_TRUE(list.insert(&d.link, &d.link));  // before itself: unchanged
    EXPECT_EQ(values(list), (std::vector<int>{3, 4, 2, 1}));
    // Before its own successor: the first link stays first, a later one
    // stays in place.
    EXPECT_TRUE(list.insert(&d.link, &c.link));
    EXPECT_EQ(values(list), (std::vector<int>{3, 4, 2, 1}));
    EXPECT_TRUE(list.insert(&a.link, &b.link));
    EXPECT_EQ(values(list), (std::vector<int>{3, 4, 2, 1}));
    // Moving a link forward and back within the list.
    EXPECT_TRUE(list.insert(&b.link, &a.link));
    EXPECT_EQ(values(list), (std::vector<int>{3, 4, 1, 2}));
    EXPECT_TRUE(list.insert(&d.link, &b.link));
    EXPECT_EQ(values(list), (std::vector<int>{3, 2, 4, 1}));
    // From 3, 2, 4, 1 this order takes out a middle link, then the first, then the last, then the
    // sole one left, so each way of mending the ends is used once.
    for (Item* it : {&b, &c, &a, &d}) EXPECT_TRUE(list.remove(&it->link));
    EXPECT_EQ(values(list), (std::vector<int>{}));
    EXPECT_EQ(list.getFirst(), nullptr);
    EXPECT_EQ(list.getLast(), nullptr);
    // A link that is on no list is refused with false, so removing twice does no harm to the empty
    // list.
    EXPECT_FALSE(list.remove(&a.link));
}

TEST(List, OperationsAcrossListsKeepEachListIntact) {
    Item a(1), b(2), x(9);
    ZSUList<Item> one, two;
    one.append(&a.link);
    one.append(&b.link);
    two.append(&x.link);
    // A link of another list can neither be removed here nor serve as a
    // position.
    EXPECT_FALSE(one.remove(&x.link));
    // The refusal must come before a is unlinked; otherwise the failed insert would drop it from
    // its list, and the next check would see {2} instead of {1, 2}.
    EXPECT_FALSE(one.insert(&x.link, &a.link));
    EXPECT_EQ(values(one), (std::vector<int>{1, 2}));
    EXPECT_EQ(values(two), (std::vector<int>{9}));
    // Moving a link takes it off its old list.
    two.prepend(&b.link);
    EXPECT_EQ(values(one), (std::vector<int>{1}));
    EXPECT_EQ(values(two), (std::vector<int>{2, 9}));
}

// Either side may be destroyed first: a dying link has to leave its list, and a dying list has to
// release its links. Without that, the survivor would keep a pointer into a scope that has ended.
TEST(List, LinksAndListsOutliveEachOther) {
    ZSUList<Item> list;
    Item a(1);
    {
        Item gone(2);
        // Going on first makes this the head link, so its destruction must also move the list's
        // first pointer on to a.
        list.append(&gone.link);
        list.append(&a.link);
    }
    EXPECT_EQ(values(list), (std::vector<int>{1}));
    Item b(3);
    {
        ZSUList<Item> shortLived;
        shortLived.append(&b.link);
    }
    EXPECT_EQ(b.link.getList(), nullptr);
    // Appending takes a link off its former list first, so this relies on the owner having been
    // reset to null above; a stale owner would lead into the destroyed list.
    list.append(&b.link);
    EXPECT_EQ(values(list), (std::vector<int>{1, 3}));
}

TEST(List, Iterator) {
    Item a(1), b(2), c(3);
    ZSUList<Item> list;
    for (Item* it : {&a, &b, &c}) list.append(&it->link);
    std::vector<int> seen;
    // The iterator's arrow goes straight to the Item, not to the link, and the end is compared
    // with the list's getEnd() link.
    for (ZSUListIterator<Item> it(list.getFirst()); it != list.getEnd(); ++it) seen.push_back(it->value);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    ZSUListIterator<Item> it(list.getLast());
    --it;
    EXPECT_EQ(it.getObject(), &b);
    EXPECT_EQ(ZSULoByte(0x1234), 0x34);
    EXPECT_EQ(ZSUHiByte(0x1234), 0x12);
}

// Same pattern as Item: the tree member is built with this, so a tree position leads back to its
// Node through getObject().
struct Node {
    explicit Node(int v) : value(v), tree(this) {}
    int value;
    ZSUTree<Node> tree;
};

TEST(Tree, ParentsChildrenAndTeardown) {
    Node root(0), a(1), b(2), a1(11);
    EXPECT_EQ(root.tree.getParent(), nullptr);
    EXPECT_EQ(root.tree.getFirstChild(), nullptr);
    root.tree.appendChild(&a.tree);
    root.tree.appendChild(&b.tree);
    a.tree.appendChild(&a1.tree);
    // Direct children alone are counted: a1 hangs below a, so the root has 2, and the iteration
    // below likewise yields 1 and 2 without 11.
    EXPECT_EQ(root.tree.getNumChildren(), 2u);
    EXPECT_EQ(a.tree.getParent(), &root.tree);
    EXPECT_EQ(a1.tree.getParent()->getObject(), &a);
    std::vector<int> kids;
    for (ZSUTreeIterator<Node> it(root.tree.getFirstChild()); it != root.tree.getEndChild(); ++it)
        kids.push_back(it->value);
    EXPECT_EQ(kids, (std::vector<int>{1, 2}));
    EXPECT_EQ(b.tree.getFirstChild(), nullptr);
    EXPECT_TRUE(root.tree.removeChild(&a.tree));
    // a1 is still a child of a, which has itself left the root, so the root must refuse it.
    EXPECT_FALSE(root.tree.removeChild(&a1.tree));
    EXPECT_EQ(a.tree.getParent(), nullptr);
    EXPECT_EQ(root.tree.getFirstChild(), &b.tree);
    {
        Node gone(5);
        b.tree.appendChild(&gone.tree);
    }
    EXPECT_EQ(b.tree.getNumChildren(), 0u);
    {
        Node parent(6);
        // a1 moves here from a without being removed first. When parent dies, a1 must end up with
        // no parent at all, not back under a.
        parent.tree.appendChild(&a1.tree);
    }
    EXPECT_EQ(a1.tree.getParent(), nullptr);
}

// ---------------------------------------------------------------- node list

using ZGadget::TLinkListNode;
using ZGadget::TNodeLinkList;

// Collects node addresses, as these nodes carry no value to compare, and checks the list's count
// against the walk.
std::vector<TLinkListNode*> nodes(TNodeLinkList& list) {
    std::vector<TLinkListNode*> out;
    for (TNodeLinkList::iterator it = list.begin(); it != list.end(); ++it) {
        // Holds for the last node too: its next is the end position, which must point back to it,
        // so the ring is checked where it closes.
        EXPECT_EQ(it->getNext()->getPrev(), &*it);
        out.push_back(&*it);
    }
    EXPECT_EQ(out.size(), list.size());
    return out;
}

TEST(NodeLinkList, InsertEraseSpliceRemove) {
    TNodeLinkList list;
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.Iterator_isEnd_(list.begin()));
    TLinkListNode a, b, c;
    EXPECT_EQ(a.getNext(), nullptr);
    list.Insert(list.end(), &a);
    list.Insert(list.end(), &b);
    // Insert returns an iterator to the new node. It goes on being used after c has moved, since
    // it follows the node and not a place in the list.
    TNodeLinkList::iterator ic = list.Insert(list.begin(), &c);
    EXPECT_EQ(&*ic, &c);
    EXPECT_EQ(nodes(list), (std::vector<TLinkListNode*>{&c, &a, &b}));
    // Splicing a node onto itself or onto its successor changes nothing.
    list.splice(ic, list, ic);
    list.splice(TNodeLinkList::iterator(&a), list, ic);
    EXPECT_EQ(nodes(list), (std::vector<TLinkListNode*>{&c, &a, &b}));
    list.splice(list.end(), list, ic);
    EXPECT_EQ(nodes(list), (std::vector<TLinkListNode*>{&a, &b, &c}));
    TNodeLinkList other;
    // A splice between lists has to adjust both sizes; nodes() compares each with its walk, 2 left
    // here and 1 there.
    other.splice(other.end(), list, TNodeLinkList::iterator(&b));
    EXPECT_EQ(nodes(list), (std::vector<TLinkListNode*>{&a, &c}));
    EXPECT_EQ(nodes(other), (std::vector<TLinkListNode*>{&b}));
    // Erase returns the position after the erased node, here c.
    EXPECT_EQ(&*list.Erase(&a), &c);
    EXPECT_EQ(nodes(list), (std::vector<TLinkListNode*>{&c}));
}

TEST(NodeLinkList, RemoveUnlinksTheNodeAndIgnoresStrangers) {
    struct Case {
        std::vector<int> build;  // indexes into the node pool, in list order
        int remove;
        std::vector<int> left;
    } cases[] = {
        {{0, 1, 2}, 0, {1, 2}},
        {{0, 1, 2}, 1, {0, 2}},
        {{0, 1, 2}, 2, {0, 1}},
        {{0, 1, 2}, 3, {0, 1, 2}},
        {{1}, 1, {}},
        {{}, 0, {}},
        // Inserted twice in a row: both go, and the walk must end although
        // the node now links to itself.
        {{0, 0}, 0, {}},
        {{1, 0, 0, 2}, 0, {1, 2}},
        {{1, 2, 2}, 2, {1}},
    };
    // Each case gets a new pool and list, so links left by one case cannot affect the next. Index
    // 3 is in no build list and stands for the node that was never inserted. For {1, 0, 0, 2}
    // without 0, size() must agree with the two nodes left.
    for (const Case& c : cases) {
        TLinkListNode pool[4];
        TNodeLinkList list;
        for (int i : c.build) list.Insert(list.end(), &pool[i]);
        list.Remove(&pool[c.remove]);
        std::vector<TLinkListNode*> expect;
        for (int i : c.left) expect.push_back(&pool[i]);
        EXPECT_EQ(nodes(list), expect);
    }
}

// ---------------------------------------------------------------- streams

class MemFile : public ZKRFile {
public:
    // Marks the file as open from the start, so a stream can read without calling open(); close()
    // clears the same flag.
    explicit MemFile(std::vector<u8> data) : bytes(std::move(data)) { mIsAvailable = true; }
    bool open(const char*) override { return mIsAvailable = true; }
    bool close() override { mIsAvailable = false; return true; }
    // Takes offset and length as given, so the stream has to trim a request to the file size
    // beforehand: 100 bytes asked at 170 of 200 must arrive here as 30. With failReads set it
    // returns -1, which the stream must report as 0 bytes.
    s32 readData(void* buffer, s32 length, s32 offset) override {
        if (failReads) return -1;
        memcpy(buffer, bytes.data() + offset, static_cast<size_t>(length));
        return length;
    }
    s32 writeData(const void*, s32, s32) override { return -1; }
    s32 getFileSize() const override { return static_cast<s32>(bytes.size()); }
    std::vector<u8> bytes;
    bool failReads = false;
};

// Each byte equals its own offset, so a value read shows where the read began. This stays
// unambiguous up to 256 bytes, beyond which the values repeat.
std::vector<u8> counting(size_t n) {
    std::vector<u8> v(n);
    for (size_t i = 0; i < n; i++) v[i] = static_cast<u8>(i);
    return v;
}

TEST(FileStream, SeekClampsToTheFileAndReturnsTheDistance) {
    MemFile file(counting(200));
    ZSUFileInputStream s(&file);
    // The cases run on one stream, each starting where the last one stopped, so their order
    // matters. Origin 0 counts from the start, 1 from the current position and 2 back from the
    // end: {10, 2} at 200 goes to 200 - 10 = 190 and returns -10. {500, 2} would reach -300 and
    // stops at 0. The unknown origin 9 moves nothing.
    struct Case {
        s32 offset;
        int origin;
        s32 moved;
        s32 position;
    } cases[] = {
        {50, 0, 50, 50},    {-5, 0, -50, 0},    {300, 0, 200, 200}, {-20, 1, -20, 180}, {10, 1, 10, 190},
        {30, 1, 10, 200},   {10, 2, -10, 190},  {-10, 2, 10, 200},  {500, 2, -200, 0},  {7, 9, 0, 0},
        {0x7FFFFFFF, 1, 200, 200}, {static_cast<s32>(0x80000000), 1, -200, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.seek(c.offset, c.origin), c.moved) << c.offset << "/" << c.origin;
        EXPECT_EQ(s.getPosition(), c.position) << c.offset << "/" << c.origin;
        EXPECT_EQ(s.getAvailable(), 200 - c.position);
    }
}

TEST(FileStream, ShortReadsAndSkipsSetTheStateAndSeekClearsIt) {
    MemFile file(counting(200));
    ZSUFileInputStream s(&file);
    u8 buf[100];
    s.seek(170, 0);
    // From 170 there are 30 bytes left, holding 170 to 199; getting fewer than the 100 asked for
    // sets the state.
    EXPECT_EQ(s.read(buf, 100), 30);
    EXPECT_EQ(buf[0], 170);
    EXPECT_EQ(buf[29], 199);
    EXPECT_FALSE(s.isGood());
    EXPECT_EQ(s.getState(), 1);
    // A seek by nothing from the current position leaves it at 200 but still clears the state, so
    // the failure of the next read is a new one.
    s.seek(0, 1);
    EXPECT_TRUE(s.isGood());
    EXPECT_EQ(s.read(buf, 10), 0);  // at the end
    EXPECT_FALSE(s.isGood());
    s.seek(0, 0);
    // Zero bytes asked and zero moved is no shortfall, so the state stays good.
    EXPECT_EQ(s.skip(0), 0);
    EXPECT_TRUE(s.isGood());
    EXPECT_EQ(s.skip(150), 150);
    EXPECT_TRUE(s.isGood());
    EXPECT_EQ(s.skip(100), 50);
    EXPECT_FALSE(s.isGood());
    EXPECT_EQ(s.skip(5), 0);
    // At the end with a clean state, a skip moves nothing and fails.
    s.seek(0, 2);
    EXPECT_TRUE(s.isGood());
    EXPECT_EQ(s.skip(5), 0);
    EXPECT_FALSE(s.isGood());
}

TEST(FileStream, ReadsNothingForBadLengthsClosedFilesOrFailedReads) {
    MemFile file(counting(64));
    ZSUFileInputStream s(&file);
    // The filler differs from the file's first bytes, 0 to 7, so a write by a refused read would
    // show.
    u8 buf[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    // A negative length must not turn into "the rest of the file".
    EXPECT_EQ(s.readData(buf, -1), 0);
    EXPECT_EQ(buf[0], 0xEE);
    EXPECT_EQ(s.readData(buf, 0), 0);
    file.failReads = true;
    EXPECT_EQ(s.readData(buf, 8), 0);
    EXPECT_EQ(s.getPosition(), 0);
    file.failReads = false;
    file.close();
    EXPECT_EQ(s.readData(buf, 8), 0);
    file.open("x");
    // Reads the file's first 8 bytes, ending with the value 7, which shows that none of the failed
    // reads above moved the position.
    EXPECT_EQ(s.read(buf, 8), 8);
    EXPECT_EQ(buf[7], 7);
    EXPECT_EQ(s.getPosition(), 8);
}

// A sequential stream skips by reading.
class ByteSource : public ZSUInputStream {
public:
    explicit ByteSource(s32 n) : left(n) {}
    s32 getAvailable() const override { return left; }
    s32 readData(void* buffer, s32 length) override {
        s32 n = length < left ? length : left;
        memset(buffer, 0x11, static_cast<size_t>(n));
        left -= n;
        return n;
    }
    s32 left;
};

TEST(InputStream, SkipReadsByteByByteAndStopsAtTheFirstShortRead) {
    ByteSource s(5);
    EXPECT_EQ(s.skip(3), 3);
    EXPECT_TRUE(s.isGood());
    // Two of the five bytes remain, so the third one-byte read comes up short: the skip reports 2
    // and the state turns bad.
    EXPECT_EQ(s.skip(3), 2);
    EXPECT_FALSE(s.isGood());
    s.clrState(-1);
    EXPECT_TRUE(s.isGood());
    // Sets every bit, yet the state reads back as 1: just the lowest bit is kept.
    s.setState(-1);
    EXPECT_EQ(s.getState(), 1);
}

}  // namespace
