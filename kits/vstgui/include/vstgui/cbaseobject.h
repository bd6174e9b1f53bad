// Reference counting and messages shared by every kit object. UI thread unless stated.
#pragma once

#include "vstgui/cgraphicstypes.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace VSTGUI
{

enum CMessageResult : int32_t
{
    kMessageUnknown = 0,
    kMessageNotified = 1,
};

/** Reference-counted base. A new object holds one reference; `forget` deletes it at zero. */
class CBaseObject
{
  public:
    CBaseObject() = default;
    /** A copy starts with its own single reference. */
    CBaseObject(const CBaseObject&) : nbReference(1) {}
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject() = default;

    virtual void remember() { ++nbReference; }
    virtual void forget();
    int32_t getNbReference() const { return nbReference; }

    /** Message ids are compared by pointer. Answers kMessageUnknown unless overridden. */
    virtual CMessageResult notify(CBaseObject* sender, IdStringPtr message);

  private:
    int32_t nbReference{1};
};

/** Keeps objects told of changes. Dependents are not retained. */
class IDependency
{
  public:
    virtual ~IDependency() = default;
    virtual void addDependency(CBaseObject* obj);
    virtual void removeDependency(CBaseObject* obj);
    /** Sends `notify(sender, message)` to every dependent; a dependent may remove itself. */
    virtual void changed(IdStringPtr message);
    size_t getNbDependents() const { return dependents.size(); }

  protected:
    /** The sender passed to dependents: the object itself when it is a CBaseObject. */
    virtual CBaseObject* dependencySender() { return dynamic_cast<CBaseObject*>(this); }

  private:
    std::vector<CBaseObject*> dependents;
};

/** Holds one reference on a kit object for its lifetime. */
template <class T> class SharedPointer
{
  public:
    SharedPointer() = default;
    /** Takes an extra reference unless `remember` is false (adopts the caller's). */
    SharedPointer(T* p, bool remember = true) : ptr(p)
    {
        if (ptr && remember)
            ptr->remember();
    }
    SharedPointer(const SharedPointer& o) : SharedPointer(o.ptr) {}
    SharedPointer(SharedPointer&& o) noexcept : ptr(o.ptr) { o.ptr = nullptr; }
    template <class U> SharedPointer(const SharedPointer<U>& o) : SharedPointer(o.get()) {}
    ~SharedPointer()
    {
        if (ptr)
            ptr->forget();
    }

    SharedPointer& operator=(T* p)
    {
        if (p)
            p->remember();
        T* old = std::exchange(ptr, p);
        if (old)
            old->forget();
        return *this;
    }
    SharedPointer& operator=(const SharedPointer& o) { return *this = o.ptr; }
    SharedPointer& operator=(SharedPointer&& o) noexcept
    {
        if (this != &o)
        {
            T* old = std::exchange(ptr, std::exchange(o.ptr, nullptr));
            if (old)
                old->forget();
        }
        return *this;
    }

    T* get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }
    bool operator==(const T* p) const { return ptr == p; }
    bool operator!=(const T* p) const { return ptr != p; }
    /** Gives the reference to the caller, who must `forget` it. */
    T* release() { return std::exchange(ptr, nullptr); }

  private:
    T* ptr{nullptr};
};

/** Adopts the single reference of a freshly created object. */
template <class T> SharedPointer<T> owned(T* p)
{
    return SharedPointer<T>(p, false);
}

template <class T, class... Args> SharedPointer<T> makeOwned(Args&&... args)
{
    return owned(new T(std::forward<Args>(args)...));
}

} // namespace VSTGUI
