#pragma once
// Helpers the group's files share to reach a member of any kind.
#include "drawing/groups/groupobject.h"

#include <vector>

namespace jorvane {

// The selected and being-modified flags of an object of any kind.
bool &MemberSelectFlag(TBaseGraphObject &o);
bool &MemberBeingModified(TBaseGraphObject &o);
// The group holding an object of any kind (none: null).
void SetMemberOwnerGroup(TBaseGraphObject &o, TGroupObject *group);
// A shape, label, line or group (never the selection object).
bool IsGroupMemberKind(const TBaseGraphObject *o);
// The objects of positive depth renumbered 1..n by depth, list order among equal depths.
void RenumberPositiveDepths(const TArrayBaseGraphObject &list);
// The members of a list in increasing depth, list order among equal depths.
std::vector<TBaseGraphObject *> MembersByDepth(const TArrayBaseGraphObject &list);

} // namespace jorvane
