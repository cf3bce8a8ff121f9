#pragma once

#include "framework/values/errors.h"

#include <optional>

namespace obrix::posting {

/// Why a document may not be stored: the refusal that the user reads, and the box of the entry form that the focus goes
/// back to. `Box` is the check's own list of its form's boxes; its first value leaves the focus where it is.
template <class Box>
struct DocumentFault {
    Refusal refusal;
    Box box{};
};

/// What a store rule does with its check, inside its transaction: it throws the refusal, so that nothing is written.
template <class Box>
void refuse(const std::optional<DocumentFault<Box>>& fault)
{
    if (fault)
        throw fault->refusal;
}

} // namespace obrix::posting
