#pragma once
// The compiled function object. Only its shell exists so far: the operator table and the store
// of user definitions own instances through CFcompositePtr; the object itself grows here.

namespace jorvane {

class CFcomposite {
public:
    CFcomposite() = default;
    CFcomposite(const CFcomposite &) = delete;
    CFcomposite &operator=(const CFcomposite &) = delete;
    ~CFcomposite() = default;
};

} // namespace jorvane
