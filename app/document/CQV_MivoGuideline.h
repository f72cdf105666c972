#pragma once
// The ruler guides of a page, and the process-wide default for showing them. The
// guides belong to the page; the mat paints them, drags them and snaps to them.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_Color.h"

// One guide line of the mat: a point it passes through and its angle. Only the
// coordinate that matches the type is a position.
class CQV_MivoGuideline {
public:
    virtual ~CQV_MivoGuideline() = default;

    uint32_t m_nType = 0;  // 0 horizontal (at m_fY), any other value vertical (at m_fX)
    double m_fX = 0.0;     // inches
    double m_fY = 0.0;     // inches
    double m_fAngle = 0.0; // kept with the page, not used otherwise
    CQV_Color m_Color{0.0, 0.0, 1.0};
    CQV_String m_strName;
    bool m_bLocked = false;
    bool m_bVisible = true;
};

// Guides of one type. Each guide is owned through a pointer, so its address
// stays valid while others are added or removed (the mat and the guides window hold
// on to one), yet the list reads like a vector of guides.
class CQV_MivoGuidelineVector {
    using Store = std::vector<std::unique_ptr<CQV_MivoGuideline>>;

public:
    template <typename Base, typename Value>
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = CQV_MivoGuideline;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator() = default;
        explicit Iterator(Base it) : m_It(it) {}
        // A mutable iterator turns into a read-only one.
        template <typename B, typename V>
        Iterator(const Iterator<B, V>& other) : m_It(other.Base_())
        {
        }

        reference operator*() const { return **m_It; }
        pointer operator->() const { return m_It->get(); }
        reference operator[](difference_type n) const { return *m_It[n]; }
        Iterator& operator++()
        {
            ++m_It;
            return *this;
        }
        Iterator operator++(int) { return Iterator(m_It++); }
        Iterator& operator--()
        {
            --m_It;
            return *this;
        }
        Iterator operator--(int) { return Iterator(m_It--); }
        Iterator& operator+=(difference_type n)
        {
            m_It += n;
            return *this;
        }
        Iterator& operator-=(difference_type n)
        {
            m_It -= n;
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.m_It - b.m_It; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_It == b.m_It; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.m_It <=> b.m_It; }

        Base Base_() const { return m_It; }

    private:
        Base m_It{};
    };
    using iterator = Iterator<Store::iterator, CQV_MivoGuideline>;
    using const_iterator = Iterator<Store::const_iterator, const CQV_MivoGuideline>;

    CQV_MivoGuidelineVector() = default;
    CQV_MivoGuidelineVector(const CQV_MivoGuidelineVector&) = delete;
    CQV_MivoGuidelineVector& operator=(const CQV_MivoGuidelineVector&) = delete;

    size_t size() const { return m_Items.size(); }
    bool empty() const { return m_Items.empty(); }
    CQV_MivoGuideline& operator[](size_t i) { return *m_Items[i]; }
    const CQV_MivoGuideline& operator[](size_t i) const { return *m_Items[i]; }
    iterator begin() { return iterator(m_Items.begin()); }
    iterator end() { return iterator(m_Items.end()); }
    const_iterator begin() const { return const_iterator(m_Items.begin()); }
    const_iterator end() const { return const_iterator(m_Items.end()); }
    // Deletes the guide at the place; later guides move up.
    iterator erase(const_iterator at) { return iterator(m_Items.erase(at.Base_())); }
    void clear() { m_Items.clear(); }
    // Takes ownership.
    void push_back(CQV_MivoGuideline* guide) { m_Items.emplace_back(guide); }
    // The guide's place, or -1.
    int64_t IndexOf(const CQV_MivoGuideline* guide) const
    {
        for (size_t i = 0; i < m_Items.size(); ++i)
            if (m_Items[i].get() == guide)
                return int64_t(i);
        return -1;
    }

private:
    Store m_Items;
};

// A page's guides, kept apart by type in the order they were added.
class CQV_MivoGuidelineList {
public:
    virtual ~CQV_MivoGuidelineList() = default;

    // Takes ownership of the guide; null gives false.
    bool Add(CQV_MivoGuideline* guide);
    // Deletes the guide when it is in the list of its type; false otherwise.
    bool Delete(CQV_MivoGuideline* guide);
    void DeleteAllHorizontal();
    void DeleteAllVertical();
    void DeleteAll();
    // The first guide of the list less than 2 screen pixels from the position
    // (inches) at the zoom, or null.
    CQV_MivoGuideline* FindHorizontal(double y, double zoom) const;
    CQV_MivoGuideline* FindVertical(double x, double zoom) const;
    // The guide at the index, or null.
    CQV_MivoGuideline* GetHorizontal(int64_t index) const;
    CQV_MivoGuideline* GetVertical(int64_t index) const;
    void SetLockedAll(bool locked);

    CQV_MivoGuidelineVector m_vHorizontal;
    CQV_MivoGuidelineVector m_vVertical;
    CQV_MivoGuideline* m_pDragged = nullptr;  // not owned: the guide the mat creates or drags
};

// Whether a new page shows its guides; the workspace sets it from the settings.
inline bool g_MivoShowGuidesDefault = true;
