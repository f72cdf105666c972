#pragma once
// Notification between controls, dialogs, filters and their listeners: an event of one
// argument type owns a list of delegates and calls each, in the order they were added,
// when fired.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

// The handler record: a plain function, or an object with one of its member functions.
// The event holding the record owns and deletes it; the record does not own its object.
template <class T>
class TQV_Delegate1 {
public:
    typedef void (*Function)(T);
    typedef void (*Thunk)(TQV_Delegate1*, T);

    TQV_Delegate1() = default;
    TQV_Delegate1(const TQV_Delegate1&) = delete;
    TQV_Delegate1& operator=(const TQV_Delegate1&) = delete;

    // With an object: keeps it and copies size bytes of the member-function pointer at
    // pSource. Without one: pSource is the plain function itself, kept in the first word.
    static void Bind(TQV_Delegate1* pDelegate, void* pObject, const void* pSource, size_t size)
    {
        std::memset(pDelegate->m_Callable, 0, sizeof pDelegate->m_Callable);
        if (pObject) {
            if (size > sizeof pDelegate->m_Callable)
                throw std::bad_alloc();
            std::memcpy(pDelegate->m_Callable, pSource, size);
            pDelegate->m_pObject = pObject;
        } else {
            std::memcpy(pDelegate->m_Callable, &pSource, sizeof pSource);
            pDelegate->m_pObject = nullptr;
            pDelegate->m_pfnThunk = nullptr;
        }
    }

    // Binds a member of the listening object in place; virtual members dispatch to the
    // object's override, and a base's member gets the base subobject's address.
    template <class C, class M>
    void Bind(C* pObject, void (M::*pMember)(T))
    {
        if (!pObject) {
            Bind(this, nullptr, nullptr, 0);
            return;
        }
        // The object is kept as the subobject of the member's own class, so the thunk calls
        // through that class and virtual members still reach the dynamic class's override.
        M* pTarget = pObject;
        static_assert(sizeof(pMember) <= sizeof(m_Callable), "member pointer too large");
        Bind(this, static_cast<void*>(pTarget), &pMember, sizeof pMember);
        m_pfnThunk = &CallMember<M>;
    }

    // Binds a plain function; the object is null and no thunk is used.
    void Bind(std::nullptr_t, Function pFunction)
    {
        static_assert(sizeof(Function) == sizeof(void*), "function pointers must fit a word");
        void* p;
        std::memcpy(&p, &pFunction, sizeof p);
        Bind(this, nullptr, p, sizeof p);
    }

    // The call thunk of a member of class C: calls it on the held object with the argument.
    template <class C>
    static void CallMember(TQV_Delegate1* pDelegate, T arg)
    {
        typedef void (C::*Member)(T);
        Member m;
        std::memcpy(&m, pDelegate->m_Callable, sizeof(Member));
        (static_cast<C*>(pDelegate->m_pObject)->*m)(arg);
    }

    // Calls the bound member or function with the argument; an unbound record does nothing.
    void Invoke(T arg)
    {
        if (m_pObject) {
            if (m_pfnThunk)
                m_pfnThunk(this, arg);
            return;
        }
        Function f;
        std::memcpy(&f, m_Callable, sizeof(Function));
        if (f)
            f(arg);
    }

    alignas(std::max_align_t) unsigned char m_Callable[64] = {};
    void* m_pObject = nullptr;
    Thunk m_pfnThunk = nullptr;
};

// A new record for a member of the listening object, to hand to TQV_Event::AddHandler.
// The member may belong to a base class of the object's class.
template <class T, class C, class M>
TQV_Delegate1<T>* MakeDelegate(C* pObject, void (M::*pMember)(T))
{
    auto* d = new TQV_Delegate1<T>;
    try {
        d->Bind(pObject, pMember);
    } catch (...) {
        delete d;
        throw;
    }
    return d;
}

// A new record for a plain function.
template <class T>
TQV_Delegate1<T>* MakeDelegate(void (*pFunction)(T))
{
    auto* d = new TQV_Delegate1<T>;
    d->Bind(nullptr, pFunction);
    return d;
}

// Older spelling of MakeDelegate, kept for its many callers.
template <class T, class C, class M>
TQV_Delegate1<T>* QV_NewDelegate(C* pObject, void (M::*pMember)(T))
{
    return MakeDelegate(pObject, pMember);
}

template <class T>
TQV_Delegate1<T>* QV_NewDelegate(void (*pFunction)(T))
{
    return MakeDelegate(pFunction);
}

template <class T>
class TQV_Event {
public:
    TQV_Event() = default;
    TQV_Event(const TQV_Event&) = delete;
    TQV_Event& operator=(const TQV_Event&) = delete;
    virtual ~TQV_Event() { RemoveAllHandlers(); }

    // The event owns the delegate from now on; a delegate already held is not added twice.
    void AddHandler(TQV_Delegate1<T>* pDelegate)
    {
        if (pDelegate && std::find(m_Handlers.begin(), m_Handlers.end(), pDelegate) == m_Handlers.end())
            m_Handlers.push_back(pDelegate);
    }

    // Deletes one held delegate and leaves the others; false when it is not held. Safe from
    // inside a handler: a delegate removed while firing is not called afterwards.
    bool RemoveHandler(TQV_Delegate1<T>* pDelegate)
    {
        auto it = pDelegate ? std::find(m_Handlers.begin(), m_Handlers.end(), pDelegate) : m_Handlers.end();
        if (it == m_Handlers.end())
            return false;
        delete *it;
        if (m_bFiring) {
            *it = nullptr;
            m_bRemovedWhileFiring = true;
        } else {
            m_Handlers.erase(it);
        }
        return true;
    }

    // Calls every handler once, in the order added; false when nothing was called (already
    // firing, disabled or no handlers). Handlers added while firing run from the next fire.
    bool Fire(T arg)
    {
        if (m_bFiring || !m_bEnabled || m_Handlers.empty())
            return false;
        m_bFiring = true;
        const size_t count = m_Handlers.size();
        for (size_t i = 0; i < count && i < m_Handlers.size(); ++i) {
            if (m_Handlers[i])
                m_Handlers[i]->Invoke(arg);
        }
        m_bFiring = false;
        if (m_bRemovedWhileFiring) {
            m_Handlers.erase(std::remove(m_Handlers.begin(), m_Handlers.end(), nullptr), m_Handlers.end());
            m_bRemovedWhileFiring = false;
        }
        return true;
    }

    void RemoveAllHandlers()
    {
        for (TQV_Delegate1<T>*& d : m_Handlers) {
            delete d;
            d = nullptr;
        }
        if (m_bFiring)
            m_bRemovedWhileFiring = true;
        else
            m_Handlers.clear();
    }

    size_t GetHandlerCount() const
    {
        return size_t(std::count_if(m_Handlers.begin(), m_Handlers.end(), [](auto* d) { return d != nullptr; }));
    }

    // Owners may clear this to mute the event; Fire then calls nothing.
    bool m_bEnabled = true;

private:
    bool m_bFiring = false;
    bool m_bRemovedWhileFiring = false;
    std::vector<TQV_Delegate1<T>*> m_Handlers;
};
