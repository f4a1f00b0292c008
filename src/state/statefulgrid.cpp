#include "statefulgrid.h"

namespace kanaleya {

StatefulGrid::~StatefulGrid() = default;

} // namespace kanaleya
