#pragma once
// A section of a document that, put in place, does its work and then fails: a document read
// whole and sound that still could not go in once the work was partly replaced.
#include "common/files/binaryfields.h"
#include "documents/documentworkspace.h"

#include <memory>
#include <utility>

namespace jorvane {

inline PendingSectionPtr FailingAfterApply(PendingSectionPtr read)
{
    struct Failing final : IPendingSection {
        PendingSectionPtr Read;
        void Apply() override
        {
            Read->Apply();
            throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
        }
    };
    auto failing = std::make_unique<Failing>();
    failing->Read = std::move(read);
    return failing;
}

} // namespace jorvane
