// SPDX-License-Identifier: GPL-3.0-or-later
// Trim patterns for every base model: the model's own paint definitions with its trim
// functions replaced by generic ones. They paint through the same side-view and planform
// painters as the model's own trim, so they follow whatever layout the part's image has and
// are clipped to the part: hard edges, closed panels, the swatches drawn over them as always.
#pragma once

#include "assets/generator/aircraft.h"

namespace artgen {

// Trim 0 is the model itself; 1 plain, 2 stripes, 3 checker, 4 sunburst.
Aircraft WithTrim(const Aircraft& a, int trim);

}  // namespace artgen
