// The integer keys behind the model's name lists live with the lattice geometry, which needs them
// too; this header keeps the model's spelling of the include.
#pragma once

#include "geometry/lattice_key.h"
