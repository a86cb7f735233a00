#include "format/tga/tga_header.h"

namespace noxa {

TgaHeader MakeTgaHeader(int width, int height) {
  TgaHeader header{};
  header[2] = 2;   // uncompressed true colour
  header[7] = 24;  // colour-map entry size
  header[12] = static_cast<std::uint8_t>(width & 0xFF);
  header[13] = static_cast<std::uint8_t>((width >> 8) & 0xFF);
  header[14] = static_cast<std::uint8_t>(height & 0xFF);
  header[15] = static_cast<std::uint8_t>((height >> 8) & 0xFF);
  header[16] = 24;    // bits per pixel
  header[17] = 0x20;  // rows from the top
  return header;
}

}  // namespace noxa
