// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the pointer's current cursor as the X server shows it:
//   cursor WIDTHxHEIGHT hot X Y opaque N name NAME
// (N: pixels with any alpha). The tests compare it with what the program asked for.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x_cursor_info: cannot open the display\n");
    return 1;
  }
  int eventBase = 0, errorBase = 0;
  if (!XFixesQueryExtension(display, &eventBase, &errorBase)) {
    std::fprintf(stderr, "x_cursor_info: no XFIXES\n");
    return 1;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) return 1;
  int opaque = 0;
  for (int i = 0; i < image->width * image->height; ++i)
    if ((image->pixels[i] >> 24) & 0xFF) ++opaque;
  std::printf("cursor %dx%d hot %d %d opaque %d name %s\n", image->width, image->height,
              image->xhot, image->yhot, opaque, image->name && *image->name ? image->name : "-");
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
