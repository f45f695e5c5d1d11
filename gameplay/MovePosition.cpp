#include "gameplay/MovePosition.h"

namespace zorvo {

// No fields or operations: the marker is found by its type.
void MovePosition::describe(zr::ClassBuilder<MovePosition>&) {}

}  // namespace zorvo
