#include "assets/resources.h"

// FIXME: the generated art is not embedded yet; every lookup finds nothing, which the
// program reports the way it reports missing art.
namespace assets {

std::span<const uint8_t> FindBitmap(int) { return {}; }
std::span<const uint8_t> FindData(std::string_view, std::string_view) { return {}; }
const platform::CursorImage* FindCursor(int) { return nullptr; }
const platform::IconImage* FindIcon(int) { return nullptr; }

}  // namespace assets
