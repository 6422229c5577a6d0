// SPDX-License-Identifier: GPL-3.0-or-later
// A small software rasterizer for the generator's own pictures (contact sheet, part
// previews): z-buffer, Lambert shading with a key light, textures sampled from the paint
// images, back faces culled the way the program culls them.
#pragma once

#include <vector>

#include "assets/generator/image.h"
#include "assets/generator/mesh.h"

namespace artgen {

struct Camera {
  // Model to camera: camera = rotation * p + translation. Camera looks along +z, y up.
  double rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 translation{0, 0, 10};
  double focalPixels = 500;  // screen distance of a unit at depth 1
  double centreX = 0, centreY = 0;

  Vec3 ToCamera(Vec3 p) const;
  Vec3 RotateOnly(Vec3 p) const;
};

// Rotation about the vertical axis, then about the sideways axis, of a model seen from its
// right side with the nose to the right (yaw 0, pitch 0).
Camera MakeCamera(double yawDegrees, double pitchDegrees, double distance, int width, int height,
                  double fovDegrees = 30.0);
// The program's start placement: seen from above, nose up.
Camera MakeTopCamera(double distance, int width, int height, double fovDegrees = 30.0);

class Rasterizer {
 public:
  Rasterizer(int width, int height);
  void Clear(const Image& background);
  // Draws the faces whose material alpha matches the pass. textures[i] belongs to material i.
  void Draw(const Mesh& mesh, const std::vector<const Image*>& textures, const Camera& camera,
            bool translucentPass);
  const Image& Target() const { return target_; }

 private:
  Image target_;
  std::vector<float> depth_;
};

}  // namespace artgen
