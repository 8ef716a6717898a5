#pragma once
// One look of a group's periodic check for members lost without a death report (the outer
// bounds destroy what enters them): gone entries leave `members`, and a group with nothing
// left under it destroys its own object, saying why at information level.
#include <cstddef>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Enemy_Systems::Enemy_Structural_Classes {

// True when the group destroyed itself.
template <class Member>
bool GroupIsEmpty(engine::Component& group, std::vector<engine::Ref<Member>>& members, const char* noChildren,
                  const char* noMembers) {
    if (group.transform().childCount() == 0) {
        engine::Log::Info("{0}", noChildren);
        engine::Destroy(&group.gameObject());
        return true;
    }
    for (std::size_t n = members.size(); n-- > 0;) {
        if (!members[n]) members.erase(members.begin() + static_cast<std::ptrdiff_t>(n));
    }
    if (members.empty() && !group.GetComponentInChildren<Member>()) {
        engine::Log::Info("{0}", noMembers);
        engine::Destroy(&group.gameObject());
        return true;
    }
    return false;
}

}  // namespace Enemy_Systems::Enemy_Structural_Classes
