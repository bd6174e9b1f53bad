#include "vstgui/cbaseobject.h"

#include <algorithm>

namespace VSTGUI
{

void CBaseObject::forget()
{
    if (--nbReference == 0)
        delete this;
}

CMessageResult CBaseObject::notify(CBaseObject*, IdStringPtr)
{
    return kMessageUnknown;
}

void IDependency::addDependency(CBaseObject* obj)
{
    if (obj && std::find(dependents.begin(), dependents.end(), obj) == dependents.end())
        dependents.push_back(obj);
}

void IDependency::removeDependency(CBaseObject* obj)
{
    dependents.erase(std::remove(dependents.begin(), dependents.end(), obj), dependents.end());
}

void IDependency::changed(IdStringPtr message)
{
    // A dependent may remove itself (or others) while being told; tell only those still
    // registered when their turn comes.
    const auto copy = dependents;
    CBaseObject* sender = dependencySender();
    // Keep the sender alive while dependents run (one of them may release it), unless it
    // is already being destroyed.
    SharedPointer<CBaseObject> keepSender(sender && sender->getNbReference() > 0 ? sender : nullptr);
    for (CBaseObject* d : copy)
    {
        if (std::find(dependents.begin(), dependents.end(), d) != dependents.end())
            d->notify(sender, message);
    }
}

} // namespace VSTGUI
