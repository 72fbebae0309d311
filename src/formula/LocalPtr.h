#pragma once

#include <utility>

// A shared object counted without atomic operations, for objects that stay
// on one thread (the evaluator's parsed forms): copying the pointer costs a
// plain increment where std::shared_ptr would lock the bus.
class CLocalShared
{
public:
    CLocalShared() = default;
    CLocalShared(const CLocalShared&) = delete;
    CLocalShared& operator=(const CLocalShared&) = delete;

protected:
    ~CLocalShared() = default;

private:
    template <typename T> friend class CLocalPtr;
    mutable int m_nRefs = 0;
};

// Owns a share of a CLocalShared object; the last share deletes it.
template <typename T> class CLocalPtr
{
public:
    CLocalPtr() = default;
    explicit CLocalPtr(T* p) : m_p(p) { acquire(); }
    CLocalPtr(const CLocalPtr& other) : m_p(other.m_p) { acquire(); }
    CLocalPtr(CLocalPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~CLocalPtr() { release(); }

    CLocalPtr& operator=(CLocalPtr other) noexcept
    {
        std::swap(m_p, other.m_p);
        return *this;
    }

    void reset()
    {
        release();
        m_p = nullptr;
    }

    T* get() const { return m_p; }
    T& operator*() const { return *m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    void acquire()
    {
        if (m_p)
            ++m_p->m_nRefs;
    }
    void release()
    {
        if (m_p && --m_p->m_nRefs == 0)
            delete m_p;
    }

    T* m_p = nullptr;
};
