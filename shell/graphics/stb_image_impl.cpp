// SPDX-License-Identifier: GPL-3.0-or-later
// The image decoder (BMP and PNG only), compiled on its own so its build settings stay apart
// from our code's.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
