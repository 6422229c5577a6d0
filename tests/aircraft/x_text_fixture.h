// SPDX-License-Identifier: GPL-3.0-or-later
// A small X mesh text for the reader and part mesh tests, with its line numbers in mind: a
// unit quad facing -z (two clockwise faces), per-vertex normals, texture coordinates and two
// materials, the first textured and opaque, the second translucent.
#pragma once

#include <string>
#include <string_view>

namespace test_x {

inline constexpr std::string_view kQuad = R"(xof 0303txt 0032

Header {
 1;
 0;
 1;
}

Mesh {
 4;
 0.0;0.0;0.0;,
 1.0;0.0;0.0;,
 1.0;1.0;0.0;,
 0.0;1.0;0.0;;
 2;
 3;0,2,1;,
 3;0,3,2;;

 MeshNormals {
  4;
  0.0;0.0;-1.0;,
  0.0;0.0;-1.0;,
  0.0;0.0;-1.0;,
  0.0;0.0;-1.0;;
  2;
  3;0,2,1;,
  3;0,3,2;;
 }

 MeshTextureCoords {
  4;
  0.0;1.0;,
  1.0;1.0;,
  1.0;0.0;,
  0.0;0.0;;
 }

 MeshMaterialList {
  2;
  2;
  0,
  1;

  Material {
   1.0;0.5;0.25;1.0;;
   8.0;
   0.1;0.2;0.3;;
   0.0;0.0;0.0;;

   TextureFilename {
    "required.bmp";
   }
  }

  Material {
   0.2;0.3;0.4;0.6;;
   4.0;
   0.0;0.0;0.0;;
   0.0;0.0;0.5;;
  }
 }
}
)";

// kQuad with the first occurrence of `from` replaced by `to` (the text must contain it).
inline std::string Replace(std::string_view from, std::string_view to,
                           std::string_view text = kQuad) {
  std::string s(text);
  const size_t at = s.find(from);
  if (at == std::string::npos) return "<fixture text not found: " + std::string(from) + ">";
  s.replace(at, from.size(), to);
  return s;
}

}  // namespace test_x
