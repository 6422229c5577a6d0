#include <cstdio>

#include "assets/generator/image.h"
#include "assets/generator/text.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  artgen::Image img(256, 64, artgen::Rgb(200, 220, 255));
  artgen::FillRect(img, 10, 10, 60, 50, artgen::Rgb(200, 0, 0));
  artgen::Font font;
  if (!font.Open("Liberation Sans")) return 1;
  font.SetPixelSize(14);
  font.Draw(img, 70, 36, "SPINNER Struts", artgen::Rgb(0, 0, 0));
  auto png = artgen::EncodePng(img);
  return artgen::WriteFileIfChanged(std::string(argv[1]) + "/probe.png", png) ? 0 : 1;
}
