/*
 * Cuts a colour picture down to a palette of at most 256 colours in two independent ways. The
 * first sorts the pixels one by one into CQV_ColorOctree, prunes it to the limit and averages the
 * remaining leaves. The second halves the picture down to single pixels, merges their nodes into
 * one compact tree and drops the lightest leaves in rounds; its nodes come from a pool that must
 * outlive the tree. Both finish with QV_NearestPaletteIndex, so a pixel may be given a colour
 * other than that of the leaf it was counted in.
 */
#include "toolkit/imagefilters/CQV_ImageFilterQuantize.h"

#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePalette.h"
#include "toolkit/imagefilters/QV_ImageFilterUtil_p.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Palettes hold at most 256 colours and at least one.
long ClampColorCount(long count)
{
    return std::clamp(count, 1L, 256L);
}

} // namespace

// ---------------------------------------------------------------- octree

CQV_ColorOctree::CQV_ColorOctree() : m_pRoot(new Node) {}

CQV_ColorOctree::~CQV_ColorOctree()
{
    DeleteSubtree(m_pRoot);
}

void CQV_ColorOctree::DeleteSubtree(Node* node)
{
    if (node == nullptr)
        return;
    for (Node* child : node->pChildren)
        DeleteSubtree(child);
    delete node;
}

void CQV_ColorOctree::AddColor(int red, int green, int blue)
{
    red = std::clamp(red, 0, 255);
    green = std::clamp(green, 0, 255);
    blue = std::clamp(blue, 0, 255);
    Node* node = m_pRoot;
    int mask = 128;
    for (;;) {
        // The totals are added to every node on the way down, so an inner node can later become a
        // leaf without its children being added up.
        node->nPixels += 1;
        node->nRed += static_cast<uint64_t>(red);
        node->nGreen += static_cast<uint64_t>(green);
        node->nBlue += static_cast<uint64_t>(blue);
        if (node->bLeaf || mask == 0)
            break;
        // One bit per channel chooses the child. For (200, 100, 50) the mask 128 gives index 4, as
        // only red has the bit, and the mask 64 gives 4 + 2 = 6.
        const int index = ((red & mask) ? 4 : 0) + ((green & mask) ? 2 : 0) + ((blue & mask) ? 1 : 0);
        Node*& child = node->pChildren[index];
        if (child == nullptr) {
            child = new Node;
            ++m_nNodes;
            // Leaves lie seven steps below the root, so the lowest bit of a channel is ignored and
            // 254 and 255 share a leaf. Pruning may have turned a higher node into a leaf, and
            // then the walk stops there.
            if (mask == 2) {
                child->bLeaf = true;
                ++m_nLeaves;
            }
        }
        node = child;
        mask >>= 1;
    }
    // Bounds the memory used by pictures with many colours: the smallest areas of colour are
    // merged until the node count is back within the cap.
    for (uint64_t threshold = 1; m_nNodes > 65536; ++threshold) {
        threshold = std::max(threshold, SmallestLeaf(m_pRoot));
        Prune(m_pRoot, threshold);
    }
}

uint64_t CQV_ColorOctree::SmallestLeaf(const Node* node)
{
    // Thresholds below the smallest leaf prune nothing; the loops skip them.
    if (node == nullptr)
        return UINT64_MAX;
    if (node->bLeaf)
        return node->nPixels;
    uint64_t smallest = UINT64_MAX;
    for (const Node* child : node->pChildren)
        smallest = std::min(smallest, SmallestLeaf(child));
    // An inner node without children answers its own count, as Prune can turn such a node into a
    // leaf too.
    return smallest == UINT64_MAX ? node->nPixels : smallest;
}

void CQV_ColorOctree::Prune(Node* node, uint64_t threshold)
{
    if (node == nullptr || node->bLeaf)
        return;
    bool allLeaves = true;
    for (Node* child : node->pChildren) {
        if (child != nullptr && !child->bLeaf)
            Prune(child, threshold);
        if (child != nullptr && !child->bLeaf)
            allLeaves = false;
    }
    // Children are pruned first, so a branch can fold up over several levels in one call. The node
    // already holds their totals. With children of 3 and 4 pixels, threshold 7 folds both into one
    // leaf of 7.
    if (allLeaves && node->nPixels <= threshold) {
        for (Node*& child : node->pChildren) {
            if (child == nullptr)
                continue;
            delete child;
            child = nullptr;
            --m_nNodes;
            --m_nLeaves;
        }
        node->bLeaf = true;
        ++m_nLeaves;
        return;
    }
    // Here the node stays and only its small leaves go. With children of 3 and 4 pixels and
    // threshold 4, the first is removed and its pixels raise the other to 7, which is then above
    // the threshold and remains.
    for (Node*& child : node->pChildren) {
        if (child == nullptr || !child->bLeaf || child->nPixels > threshold)
            continue;
        // The totals are copied because they are still needed after the child is deleted.
        const Node removed = *child;
        delete child;
        child = nullptr;
        --m_nNodes;
        --m_nLeaves;
        // Its pixels go to the first remaining child and down its first children.
        Node* target = nullptr;
        for (Node* other : node->pChildren) {
            if (other != nullptr) {
                target = other;
                break;
            }
        }
        // Adding the removed totals at every level down to a leaf keeps each inner node equal to
        // the sum of its children, and no pixel is lost from the averages.
        while (target != nullptr) {
            target->nPixels += removed.nPixels;
            target->nRed += removed.nRed;
            target->nGreen += removed.nGreen;
            target->nBlue += removed.nBlue;
            if (target->bLeaf)
                break;
            Node* next = nullptr;
            for (Node* grandChild : target->pChildren) {
                if (grandChild != nullptr) {
                    next = grandChild;
                    break;
                }
            }
            target = next;
        }
    }
}

void CQV_ColorOctree::Reduce(long maximumColors)
{
    const long limit = std::max(maximumColors, 1L);
    // A round is not cut short when the limit is reached, so fewer colours than asked for may
    // remain. A limit below 1 is treated as 1, since the tree cannot shrink below one leaf.
    for (uint64_t threshold = 1; m_nLeaves > limit; ++threshold) {
        threshold = std::max(threshold, SmallestLeaf(m_pRoot));
        Prune(m_pRoot, threshold);
    }
}

void CQV_ColorOctree::Collect(const Node* node, uint8_t* colors, uint64_t* counts, long capacity, long& written) const
{
    if (node == nullptr || written >= capacity)
        return;
    if (node->bLeaf) {
        // Skipping a leaf without pixels also avoids a division by zero below.
        if (node->nPixels == 0)
            return;
        const uint64_t n = node->nPixels;
        uint8_t* c = colors + 4 * written;
        // Adding n / 2 rounds to the nearest value: a sum of 11 over 4 pixels gives 13 / 4 = 3
        // rather than 2.
        c[0] = static_cast<uint8_t>((n / 2 + node->nRed) / n);
        c[1] = static_cast<uint8_t>((n / 2 + node->nGreen) / n);
        c[2] = static_cast<uint8_t>((n / 2 + node->nBlue) / n);
        c[3] = 0;
        if (counts != nullptr)
            counts[written] = n;
        ++written;
        return;
    }
    for (const Node* child : node->pChildren)
        Collect(child, colors, counts, capacity, written);
}

// Answers how many colours were written, at most capacity. The colours array needs four bytes per
// entry; counts may be null.
long CQV_ColorOctree::GetPalette(uint8_t* colors, uint64_t* counts, long capacity) const
{
    long written = 0;
    if (colors != nullptr && capacity > 0)
        Collect(m_pRoot, colors, counts, capacity, written);
    return written;
}

uint8_t QV_NearestPaletteIndex(const uint8_t* palette, long colorCount, int red, int green, int blue)
{
    if (palette == nullptr || colorCount <= 0)
        return 0;
    red = std::clamp(red, 0, 255);
    green = std::clamp(green, 0, 255);
    blue = std::clamp(blue, 0, 255);
    // A best of -1 means no entry has been compared yet, so the first is always taken in full.
    long best = -1;
    long bestIndex = 0;
    for (long i = 0; i < colorCount; ++i) {
        const uint8_t* c = palette + 4 * i;
        long d = (c[0] - red) * (c[0] - red);
        // Squares only add to the distance, so an entry already farther than the best can be
        // dropped before its other channels are looked at. On equal distances the lower index
        // wins.
        if (best >= 0 && d > best)
            continue;
        d += (c[1] - green) * (c[1] - green);
        if (best >= 0 && d > best)
            continue;
        d += (c[2] - blue) * (c[2] - blue);
        if (best < 0 || d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return static_cast<uint8_t>(bestIndex);
}

uint8_t* QV_QuantizeToIndices(const uint8_t* pixels, long width, long height, int bitsPerPixel,
    long maximumColors, uint8_t* palette, long* colorCount)
{
    // Cleared before the checks, so a failed call leaves a count of 0.
    if (colorCount != nullptr)
        *colorCount = 0;
    if (pixels == nullptr || palette == nullptr || width <= 0 || height <= 0
        || (bitsPerPixel != 24 && bitsPerPixel != 32) || maximumColors < 1)
        return nullptr;
    const long colors = ClampColorCount(maximumColors);
    const int step = bitsPerPixel / 8;
    const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    CQV_ColorOctree tree;
    const uint8_t* p = pixels;
    // The pixels are read as one run without padding between rows.
    for (uint64_t i = 0; i < count; ++i, p += step)
        tree.AddColor(p[0], p[1], p[2]);
    tree.Reduce(colors);
    const long found = tree.GetPalette(palette, nullptr, colors);
    auto* indices = new (std::nothrow) uint8_t[count];
    if (indices == nullptr)
        return nullptr;
    p = pixels;
    // The search uses the averaged palette, not the tree, because after averaging another entry
    // may be closer than the pixel's own leaf. The caller frees the array with delete[].
    for (uint64_t i = 0; i < count; ++i, p += step)
        indices[i] = QV_NearestPaletteIndex(palette, found, p[0], p[1], p[2]);
    if (colorCount != nullptr)
        *colorCount = found;
    return indices;
}

CQV_ImageFilterQuantize::CQV_ImageFilterQuantize()
{
    SetName("Quantize");
}

CQV_ImageFilter* CQV_ImageFilterQuantize::Clone() const
{
    return new CQV_ImageFilterQuantize;
}

bool CQV_ImageFilterQuantize::QuantizeImage(const CQV_Image* source, CQV_Image* destination)
{
    if (source == nullptr || destination == nullptr || source->GetPixels() == nullptr)
        return false;
    const int bits = source->GetBitsPerPixel();
    const long width = static_cast<long>(source->GetWidth());
    const long height = static_cast<long>(source->GetHeight());
    uint8_t palette[4 * 256] = {};
    long found = 0;
    uint8_t* indices = QV_QuantizeToIndices(source->GetPixels(), width, height, bits, m_nColors, palette, &found);
    // A null result also covers an unsupported depth, an empty picture and a colour limit below 1.
    if (indices == nullptr)
        return false;
    // The source may be the destination: its pixels are no longer needed here.
    if (!destination->Create(static_cast<unsigned long>(width), static_cast<unsigned long>(height), 24)) {
        delete[] indices;
        return false;
    }
    auto* imagePalette = new CQV_ImagePalette;
    imagePalette->SetColors(palette, found);
    destination->SetPalette(imagePalette);
    uint8_t* out = destination->GetPixels();
    const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // The result is a 24-bit picture with the palette attached to it, so the indices are expanded
    // to three bytes per pixel.
    for (uint64_t i = 0; i < count; ++i, out += 3)
        std::memcpy(out, palette + 4 * indices[i], 3);
    delete[] indices;
    return true;
}

// ---------------------------------------------------------------- merge tree

namespace {

// A node stands for a cube of colours: level is the number of low bits dropped from each channel
// and prefix holds the bits that remain, packed like a pixel. Level 0 is one exact colour, level 8
// the whole colour space. Levels between parent and child may be skipped. A weight of 0 means it
// has yet to be worked out.
struct QV_MERGE_NODE
{
    QV_MERGE_NODE* parent;
    QV_MERGE_NODE** ownerSlot;
    QV_MERGE_NODE* children[8];
    int childCount;
    int level;
    uint32_t prefix;
    uint64_t pixels;
    uint64_t red;
    uint64_t green;
    uint64_t blue;
    int leafCount;
    uint64_t weight;
};

// Merge-tree nodes in growing blocks (64, 64, 128, 128, 256, ...), freed together.
class QV_NODE_POOL
{
public:
    QV_NODE_POOL() = default;
    ~QV_NODE_POOL()
    {
        for (QV_MERGE_NODE* block : m_Blocks)
            delete[] block;
    }
    QV_NODE_POOL(const QV_NODE_POOL&) = delete;
    QV_NODE_POOL& operator=(const QV_NODE_POOL&) = delete;

    QV_MERGE_NODE* Take()
    {
        if (m_pFree == nullptr && !Grow())
            return nullptr;
        QV_MERGE_NODE* node = m_pFree;
        m_pFree = node->parent;
        // Clearing the node gives it empty child slots, zero totals and an unset weight, which the
        // merging code relies on.
        std::memset(node, 0, sizeof *node);
        return node;
    }
    // Returns this node alone; its children must have been moved elsewhere or given back by the
    // caller.
    void Give(QV_MERGE_NODE* node)
    {
        if (node == nullptr)
            return;
        node->parent = m_pFree;
        m_pFree = node;
    }
    // Stays set once growing has failed. Merging goes on with a subtree dropped, so this is the
    // sign that the finished tree is incomplete.
    bool Failed() const { return m_bFailed; }

private:
    bool Grow()
    {
        if (m_Blocks.size() >= 64) {
            m_bFailed = true;
            return false;
        }
        const size_t k = m_Blocks.size();
        const size_t size = size_t(1) << (k / 2 + 6);
        auto* block = new (std::nothrow) QV_MERGE_NODE[size];
        if (block == nullptr) {
            m_bFailed = true;
            return false;
        }
        m_Blocks.push_back(block);
        // The free list is threaded through the parent field.
        for (size_t i = 0; i < size; ++i) {
            block[i].parent = m_pFree;
            m_pFree = &block[i];
        }
        return true;
    }

    std::vector<QV_MERGE_NODE*> m_Blocks;
    QV_MERGE_NODE* m_pFree = nullptr;
    bool m_bFailed = false;
};

// The row pointers point into pixels. Moving a grid keeps them valid because the buffer moves
// along, while a copy would still point into the old one.
struct QV_PIXEL_GRID
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t*> rows;

    void Allocate(int w, int h)
    {
        width = w;
        height = h;
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        rows.resize(static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            rows[static_cast<size_t>(y)] = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    }
};

uint32_t Channel(uint32_t packed, int c)
{
    return (packed >> (8 * c)) & 0xFF;
}

// Drops low bits from each channel separately, so no bit slips into the channel beside it: (200,
// 100, 50) shifted by 6 becomes (3, 1, 0).
uint32_t ShiftPrefix(uint32_t prefix, int shift)
{
    if (shift >= 8)
        return 0;
    return ((Channel(prefix, 0) >> shift)) | ((Channel(prefix, 1) >> shift) << 8) | ((Channel(prefix, 2) >> shift) << 16);
}

// Takes the lowest remaining bit of each channel, red first: (200, 100, 50) with shift 6 leaves
// (3, 1, 0), whose low bits 1, 1, 0 give child 6.
int ChildIndex(uint32_t prefix, int shift)
{
    const uint32_t s = ShiftPrefix(prefix, shift);
    return static_cast<int>(4 * (Channel(s, 0) & 1) + 2 * (Channel(s, 1) & 1) + (Channel(s, 2) & 1));
}

class MergeTree
{
public:
    explicit MergeTree(QV_NODE_POOL& pool) : m_Pool(pool) {}

    QV_MERGE_NODE* Build(const QV_PIXEL_GRID& grid, int x0, int x1, int y0, int y1)
    {
        const int w = x1 - x0;
        const int h = y1 - y0;
        if (w <= 0 || h <= 0)
            return nullptr;
        if (w == 1 && h == 1) {
            QV_MERGE_NODE* leaf = m_Pool.Take();
            if (leaf == nullptr)
                return nullptr;
            const uint32_t pixel = grid.rows[static_cast<size_t>(y0)][x0] & 0xFFFFFF;
            leaf->prefix = pixel;
            leaf->pixels = 1;
            leaf->red = Channel(pixel, 0);
            leaf->green = Channel(pixel, 1);
            leaf->blue = Channel(pixel, 2);
            leaf->leafCount = 1;
            return leaf;
        }
        QV_MERGE_NODE* first = nullptr;
        QV_MERGE_NODE* second = nullptr;
        // Cutting the longer side keeps the recursion shallow and, as that side is at least 2
        // here, leaves neither half empty. A 5 x 3 block becomes 2 x 3 and 3 x 3.
        if (h >= w) {
            first = Build(grid, x0, x1, y0, y0 + h / 2);
            second = Build(grid, x0, x1, y0 + h / 2, y1);
        } else {
            first = Build(grid, x0, x0 + w / 2, y0, y1);
            second = Build(grid, x0 + w / 2, x1, y0, y1);
        }
        QV_MERGE_NODE* slot = nullptr;
        Merge(first, second, &slot, nullptr);
        // The slot is a local variable, so the pointer to it must not leave with the node.
        if (slot != nullptr)
            slot->ownerSlot = nullptr;
        return slot;
    }

    // Merges a and b into *slot under parent; returns the leaf count now in the slot.
    int Merge(QV_MERGE_NODE* a, QV_MERGE_NODE* b, QV_MERGE_NODE** slot, QV_MERGE_NODE* parent)
    {
        // Noted beforehand because the merge overwrites the slot. The parent gains a child only if
        // an empty slot was filled; merging into an occupied one leaves its count as it is.
        const bool wasEmpty = *slot == nullptr;
        const int leaves = MergeInto(a, b, slot, parent);
        if (parent != nullptr && wasEmpty && *slot != nullptr)
            parent->childCount += 1;
        return leaves;
    }

    void Reduce(QV_MERGE_NODE** rootSlot, long colors)
    {
        if (*rootSlot == nullptr)
            return;
        // Holds the number of leaves still to be removed; Pass lowers it as leaves go and raises
        // it when an inner node becomes a leaf.
        m_nRemaining = (*rootSlot)->leafCount - colors;
        while (m_nRemaining > 0 && *rootSlot != nullptr) {
            // The root's weight is the smallest leaf weight below it. After building it is still
            // 0, so the first round only works out the weights. A later round removes all leaves
            // at the minimum together, so the result may fall below the limit.
            const uint64_t threshold = (*rootSlot)->weight;
            Pass(rootSlot, threshold);
            if ((*rootSlot)->childCount == 0)
                break;
        }
    }

    void Collect(const QV_MERGE_NODE* node, std::vector<uint32_t>& palette) const
    {
        if (node == nullptr)
            return;
        if (node->childCount == 0) {
            // The 256 cap matches the fixed palette arrays used by the callers. The averages are
            // cut, not rounded.
            if (node->pixels == 0 || palette.size() >= 256)
                return;
            const uint32_t r = static_cast<uint32_t>(node->red / node->pixels);
            const uint32_t g = static_cast<uint32_t>(node->green / node->pixels);
            const uint32_t b = static_cast<uint32_t>(node->blue / node->pixels);
            palette.push_back(r | (g << 8) | (b << 16));
            return;
        }
        for (const QV_MERGE_NODE* child : node->children)
            Collect(child, palette);
    }

    void Release(QV_MERGE_NODE* node)
    {
        if (node == nullptr)
            return;
        for (QV_MERGE_NODE* child : node->children)
            Release(child);
        m_Pool.Give(node);
    }

private:
    static void Place(QV_MERGE_NODE* node, QV_MERGE_NODE** slot, QV_MERGE_NODE* parent)
    {
        *slot = node;
        if (node != nullptr) {
            node->parent = parent;
            node->ownerSlot = slot;
        }
    }

    int MergeInto(QV_MERGE_NODE* a, QV_MERGE_NODE* b, QV_MERGE_NODE** slot, QV_MERGE_NODE* parent)
    {
        if (a == nullptr || b == nullptr) {
            QV_MERGE_NODE* node = a != nullptr ? a : b;
            Place(node, slot, parent);
            return node != nullptr ? node->leafCount : 0;
        }
        // With the coarser node in a, one test is enough to see whether one cube contains the
        // other.
        if (a->level < b->level)
            std::swap(a, b);
        if (a->level > b->level && ShiftPrefix(b->prefix, a->level - b->level) == a->prefix) {
            // b lies inside a's colour cube.
            Place(a, slot, parent);
            a->pixels += b->pixels;
            a->red += b->red;
            a->green += b->green;
            a->blue += b->blue;
            a->weight = 0;
            // If a has level 6 and prefix (3, 1, 0), the pixel (200, 100, 50) lies inside it. One
            // level finer it is (6, 3, 1), with low bits 0, 1, 1, so it goes to child 3.
            const int index = ChildIndex(b->prefix, a->level - b->level - 1);
            QV_MERGE_NODE* existing = a->children[index];
            // The old child's leaves are taken off before the merge, which may give that child
            // back to the pool, and the merged count is then added.
            a->leafCount -= existing != nullptr ? existing->leafCount : 0;
            a->leafCount += Merge(existing, b, &a->children[index], a);
            return a->leafCount;
        }
        QV_MERGE_NODE* node = m_Pool.Take();
        if (node == nullptr) {
            // Out of memory: keep a and drop b's subtree from the tree.
            Place(a, slot, parent);
            Release(b);
            return a->leafCount;
        }
        Place(node, slot, parent);
        node->pixels = a->pixels + b->pixels;
        node->red = a->red + b->red;
        node->green = a->green + b->green;
        node->blue = a->blue + b->blue;
        // Both stand for the same cube: two leaves become one, and inner nodes have their children
        // merged slot by slot. The children move to the new node, so only the two emptied nodes go
        // back to the pool.
        if (a->level == b->level && a->prefix == b->prefix) {
            node->level = a->level;
            node->prefix = a->prefix;
            if (a->childCount > 0 || b->childCount > 0) {
                int leaves = 0;
                for (int i = 0; i < 8; ++i)
                    leaves += Merge(a->children[i], b->children[i], &node->children[i], node);
                node->leafCount = leaves;
            } else {
                node->leafCount = 1;
            }
            m_Pool.Give(a);
            m_Pool.Give(b);
            return node->leafCount;
        }
        // Climbs to the smallest cube holding both; at level 8 all prefixes are 0, so the loop
        // ends. Reds of 200 and 203 with equal green and blue first agree at level 2, where both
        // are 50.
        int level = a->level;
        while (level < 8 && ShiftPrefix(a->prefix, level - a->level) != ShiftPrefix(b->prefix, level - b->level))
            ++level;
        node->level = level;
        node->prefix = ShiftPrefix(a->prefix, level - a->level);
        // The prefixes still differ one level below the common cube, so the two nodes get
        // different slots. In the example red is 100 against 101 there, which puts the slots 4
        // apart.
        const int indexA = ChildIndex(a->prefix, level - a->level - 1);
        const int indexB = ChildIndex(b->prefix, level - b->level - 1);
        Place(a, &node->children[indexA], node);
        Place(b, &node->children[indexB], node);
        node->childCount = 2;
        node->leafCount = a->leafCount + b->leafCount;
        return node->leafCount;
    }

    static uint64_t LeafWeight(const QV_MERGE_NODE* node)
    {
        if (node->parent == nullptr)
            return 0;
        // Pixels times the square of the parent cube's side, so a leaf is cheap to drop if it is
        // rare or has close relatives. Three pixels under level 2 weigh 48, ten under level 1
        // weigh 40 and go first.
        return node->pixels << (2 * node->parent->level);
    }

    void Pass(QV_MERGE_NODE** slot, uint64_t threshold)
    {
        QV_MERGE_NODE* node = *slot;
        if (node == nullptr)
            return;
        if (node->childCount == 0) {
            if (node->weight == 0)
                node->weight = LeafWeight(node);
            // The root has no parent and is never removed, so at least one colour remains. The
            // pixels of a dropped leaf stay in the totals of the nodes above it.
            if (node->weight <= threshold && node->parent != nullptr) {
                *slot = nullptr;
                m_Pool.Give(node);
                --m_nRemaining;
            }
            return;
        }
        // The weight is the minimum over the leaves below, so a branch above the threshold has
        // nothing to remove and is skipped whole.
        if (node->weight != 0 && node->weight > threshold)
            return;
        // Count and weight are worked out again from the children that survive, and the slot is
        // passed on by address because a child may be removed or replaced.
        node->childCount = 0;
        node->leafCount = 0;
        node->weight = 0;
        for (QV_MERGE_NODE*& child : node->children) {
            Pass(&child, threshold);
            if (child == nullptr)
                continue;
            node->childCount += 1;
            node->leafCount += child->leafCount;
            if (node->weight == 0 || child->weight < node->weight)
                node->weight = child->weight;
        }
        // With all its children gone the node becomes a leaf itself, using the totals it has kept.
        // It counts as one leaf again, and it is not tested against the threshold in this round.
        if (node->childCount == 0) {
            node->leafCount = 1;
            node->weight = LeafWeight(node);
            ++m_nRemaining;
        } else if (node->childCount == 1) {
            QV_MERGE_NODE* only = nullptr;
            for (QV_MERGE_NODE*& child : node->children) {
                if (child != nullptr) {
                    only = child;
                    child = nullptr;
                }
            }
            // A lone inner child takes this node's place, which keeps the tree compact. The
            // weights below it stay valid, as they depend on a leaf's direct parent only.
            if (only->childCount > 0) {
                Place(only, slot, node->parent);
                if (node->parent == nullptr)
                    only->ownerSlot = node->ownerSlot;
                m_Pool.Give(node);
            } else {
                // A lone leaf is absorbed instead: the node becomes the leaf and its totals also
                // include the siblings dropped before. One leaf replaces another, so the surplus
                // does not change.
                node->childCount = 0;
                node->leafCount = 1;
                node->weight = LeafWeight(node);
                m_Pool.Give(only);
            }
        }
    }

    QV_NODE_POOL& m_Pool;
    long m_nRemaining = 0;
};

} // namespace

CQV_ImageFilterQuantize2::CQV_ImageFilterQuantize2()
{
    SetName("Quantize");
}

CQV_ImageFilter* CQV_ImageFilterQuantize2::Clone() const
{
    return new CQV_ImageFilterQuantize2;
}

// Answers a new result that the caller deletes, or null if the region, the depth or the memory
// does not allow one. The palette runs from dark to bright.
QV_QUANTIZE_RESULT* CQV_ImageFilterQuantize2::Quantize(const CQV_Image* source, bool blur, const CQV_Rect<long>* rect)
{
    QV_FILTER_REGION region;
    if (!QV_GetFilterRegion(source, rect, region))
        return nullptr;
    const int bits = source->GetBitsPerPixel();
    if ((bits != 24 && bits != 32) || region.width <= 0 || region.height <= 0 || region.width > 1 << 30
        || region.height > 1 << 30)
        return nullptr;
    const int bytes = bits / 8;
    const int width = static_cast<int>(region.width);
    const int height = static_cast<int>(region.height);

    QV_PIXEL_GRID grid;
    grid.Allocate(width, height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = source->GetPixels() + (region.top + y) * source->GetRowBytes() + region.left * bytes;
        for (int x = 0; x < width; ++x, p += bytes)
            grid.rows[static_cast<size_t>(y)][x] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    }

    if (blur) {
        // The weights add up to 159, the divisor used below, so flat areas keep their colour and
        // no channel exceeds 255.
        static const int kWeights[5][5] = {
            {2, 4, 5, 4, 2}, {4, 9, 12, 9, 4}, {5, 12, 15, 12, 5}, {4, 9, 12, 9, 4}, {2, 4, 5, 4, 2}};
        QV_PIXEL_GRID blurred;
        blurred.Allocate(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The outer two rows and columns lack a full 5 x 5 neighbourhood and are copied
                // unsmoothed; a region less than 5 pixels wide or high is therefore copied whole.
                if (x < 2 || y < 2 || x >= width - 2 || y >= height - 2) {
                    blurred.rows[static_cast<size_t>(y)][x] = grid.rows[static_cast<size_t>(y)][x];
                    continue;
                }
                uint32_t sum[3] = {0, 0, 0};
                for (int dy = -2; dy <= 2; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx) {
                        const uint32_t cell = grid.rows[static_cast<size_t>(y + dy)][x + dx];
                        const int w = kWeights[dy + 2][dx + 2];
                        for (int c = 0; c < 3; ++c)
                            sum[c] += static_cast<uint32_t>(w) * Channel(cell, c);
                    }
                }
                blurred.rows[static_cast<size_t>(y)][x] = (sum[0] / 159) | ((sum[1] / 159) << 8) | ((sum[2] / 159) << 16);
            }
        }
        // The smoothed cells replace the originals from here on, both for building the tree and
        // for assigning the indices. A second grid was needed because the neighbours had to be
        // read unsmoothed.
        grid = std::move(blurred);
    }

    QV_NODE_POOL pool;
    MergeTree tree(pool);
    QV_MERGE_NODE* root = tree.Build(grid, 0, width, 0, height);
    if (root == nullptr || pool.Failed())
        return nullptr;
    root->parent = nullptr;
    root->ownerSlot = &root;
    tree.Reduce(&root, ClampColorCount(m_nColors));

    std::vector<uint32_t> palette;
    tree.Collect(root, palette);
    tree.Release(root);
    if (palette.empty())
        return nullptr;
    auto sumOf = [](uint32_t c) { return Channel(c, 0) + Channel(c, 1) + Channel(c, 2); };
    // Sorted before any index is assigned, since the indices refer to these positions. Equal sums
    // keep the order in which the tree gave them.
    std::stable_sort(palette.begin(), palette.end(), [&](uint32_t a, uint32_t b) { return sumOf(a) < sumOf(b); });

    auto* result = new QV_QUANTIZE_RESULT;
    result->width = width;
    result->height = height;
    result->colorCount = static_cast<int>(palette.size());
    std::copy(palette.begin(), palette.end(), result->palette);
    uint8_t colors[4 * 256] = {};
    for (int i = 0; i < result->colorCount; ++i)
        for (int c = 0; c < 3; ++c)
            colors[4 * i + c] = static_cast<uint8_t>(Channel(palette[i], c));
    result->indices.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    result->rows.resize(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        int* row = result->indices.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        // The rows point into indices, so that array must not be resized afterwards.
        result->rows[static_cast<size_t>(y)] = row;
        for (int x = 0; x < width; ++x) {
            const uint32_t cell = grid.rows[static_cast<size_t>(y)][x];
            row[x] = QV_NearestPaletteIndex(colors, result->colorCount, static_cast<int>(Channel(cell, 0)),
                static_cast<int>(Channel(cell, 1)), static_cast<int>(Channel(cell, 2)));
        }
    }
    return result;
}

bool CQV_ImageFilterQuantize2::QuantizeImage(const CQV_Image* source, CQV_Image* destination,
    const CQV_Rect<long>* rect)
{
    if (destination == nullptr)
        return false;
    QV_QUANTIZE_RESULT* result = Quantize(source, true, rect);
    if (result == nullptr)
        return false;
    // The source is no longer read at this point. The destination takes the size of the region,
    // not that of the source.
    if (!destination->Create(static_cast<unsigned long>(result->width), static_cast<unsigned long>(result->height), 24)) {
        delete result;
        return false;
    }
    uint8_t colors[4 * 256] = {};
    for (int i = 0; i < result->colorCount; ++i) {
        colors[4 * i] = static_cast<uint8_t>(Channel(result->palette[i], 0));
        colors[4 * i + 1] = static_cast<uint8_t>(Channel(result->palette[i], 1));
        colors[4 * i + 2] = static_cast<uint8_t>(Channel(result->palette[i], 2));
    }
    auto* palette = new CQV_ImagePalette;
    palette->SetColors(colors, result->colorCount);
    destination->SetPalette(palette);
    uint8_t* out = destination->GetPixels();
    for (int index : result->indices) {
        std::memcpy(out, colors + 4 * index, 3);
        out += 3;
    }
    delete result;
    return true;
}
