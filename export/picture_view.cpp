// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/picture.h"

namespace exporter {

// Matches the four view names exactly, in lower case; any other name returns false and leaves
// `*out` as it was.
bool ParseView(const std::string& name, View* out) {
  if (name == "side")
    *out = View::Side;
  else if (name == "top")
    *out = View::Top;
  else if (name == "front")
    *out = View::Front;
  else if (name == "three-quarter")
    *out = View::ThreeQuarter;
  else
    return false;
  return true;
}

}  // namespace exporter
