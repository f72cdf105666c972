#pragma once
// Notification between controls, dialogs, filters and their listeners: an event of one
// argument type owns a set of delegates and calls each when fired. Handlers run in the
// order of their delegates' addresses; nothing may rely on the order.

#include <cstddef>
#include <cstring>
#include <iterator>
#include <set>

template <class T>
class TQV_Delegate1 {
public:
    typedef void (*Function)(T);
    typedef void (*Thunk)(TQV_Delegate1*, T);

    TQV_Delegate1() = default;
    TQV_Delegate1(const TQV_Delegate1&) = delete;
    TQV_Delegate1& operator=(const TQV_Delegate1&) = delete;

    // Binds a member function of the listening object; virtual members dispatch to the
    // object's override.
    template <class C>
    void Bind(C* pObject, void (C::*pMember)(T))
    {
        if (!pObject) {
            Unbind();
            return;
        }
        typedef void (C::*Member)(T);
        static_assert(sizeof(Member) <= sizeof(m_Callable), "member pointer too large");
        std::memset(m_Callable, 0, sizeof m_Callable);
        std::memcpy(m_Callable, &pMember, sizeof(Member));
        m_pObject = pObject;
        m_pThunk = &CallMember<C>;
    }

    // Binds a plain function; the object is null and no thunk is used.
    void Bind(std::nullptr_t, Function pFunction)
    {
        std::memset(m_Callable, 0, sizeof m_Callable);
        std::memcpy(m_Callable, &pFunction, sizeof(Function));
        m_pObject = nullptr;
        m_pThunk = nullptr;
    }

    // Calls the bound member or function with the argument; an unbound delegate does nothing.
    void Invoke(T arg)
    {
        if (m_pObject) {
            if (m_pThunk)
                m_pThunk(this, arg);
            return;
        }
        Function f;
        std::memcpy(&f, m_Callable, sizeof(Function));
        if (f)
            f(arg);
    }

private:
    template <class C>
    static void CallMember(TQV_Delegate1* self, T arg)
    {
        typedef void (C::*Member)(T);
        Member m;
        std::memcpy(&m, self->m_Callable, sizeof(Member));
        (static_cast<C*>(self->m_pObject)->*m)(arg);
    }

    void Unbind()
    {
        std::memset(m_Callable, 0, sizeof m_Callable);
        m_pObject = nullptr;
        m_pThunk = nullptr;
    }

    struct Probe {
        virtual ~Probe() = default;
    };

    alignas(void*) unsigned char m_Callable[sizeof(void (Probe::*)()) > sizeof(Function)
                                                 ? sizeof(void (Probe::*)())
                                                 : sizeof(Function)] = {};
    void* m_pObject = nullptr;
    Thunk m_pThunk = nullptr;
};

// A delegate for a member of the listening object, to hand to TQV_Event::AddHandler.
template <class T, class C>
TQV_Delegate1<T>* QV_NewDelegate(C* pObject, void (C::*pMember)(T))
{
    auto* d = new TQV_Delegate1<T>;
    d->Bind(pObject, pMember);
    return d;
}

// A delegate for a plain function.
template <class T>
TQV_Delegate1<T>* QV_NewDelegate(void (*pFunction)(T))
{
    auto* d = new TQV_Delegate1<T>;
    d->Bind(nullptr, pFunction);
    return d;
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
        if (pDelegate)
            m_Handlers.insert(pDelegate);
    }

    // Calls every handler once; false when nothing was called (already firing, disabled or
    // no handlers). Handlers must not add, remove or destroy handlers of this event.
    bool Fire(T arg)
    {
        if (m_bFiring || !m_bEnabled || m_Handlers.empty())
            return false;
        m_bFiring = true;
        for (auto it = m_Handlers.begin(); it != m_Handlers.end();) {
            auto next = std::next(it);
            (*it)->Invoke(arg);
            it = next;
        }
        m_bFiring = false;
        return true;
    }

    // Deletes one held delegate and leaves the others; false when it is not held. Not
    // from inside a handler of this event.
    bool RemoveHandler(TQV_Delegate1<T>* pDelegate)
    {
        if (!pDelegate || m_bFiring || !m_Handlers.erase(pDelegate))
            return false;
        delete pDelegate;
        return true;
    }

    void RemoveAllHandlers()
    {
        for (TQV_Delegate1<T>* d : m_Handlers)
            delete d;
        m_Handlers.clear();
    }

    // Owners may clear this to mute the event; Fire then calls nothing.
    bool m_bEnabled = true;

private:
    bool m_bFiring = false;
    std::set<TQV_Delegate1<T>*> m_Handlers;
};
