/*
 * Builds the 18-byte header for 24-bit uncompressed top-left TGA files and writes one frame as a
 * header followed by its BGR pixels.
 */
#include "format/tga_header.h"

#include "format/output_file.h"
#include "format/pixel_buffer.h"

namespace noxa {

TgaHeader MakeTgaHeader(int width, int height) {
  TgaHeader header{};
  header[2] = 2;   // uncompressed true colour
  header[7] = 24;  // colour-map entry size
  // Each side is stored as 16 bits, low byte first, so any bits above 65535 are dropped.
  header[12] = static_cast<std::uint8_t>(width & 0xFF);
  header[13] = static_cast<std::uint8_t>((width >> 8) & 0xFF);
  header[14] = static_cast<std::uint8_t>(height & 0xFF);
  header[15] = static_cast<std::uint8_t>((height >> 8) & 0xFF);
  header[16] = 24;    // bits per pixel
  header[17] = 0x20;  // rows from the top
  return header;
}

// The header is followed by width × height × 3 bytes from `bgr`; the result is what Close returns.
bool WriteTgaFile(OutputFile& out, std::int32_t width, std::int32_t height, const std::uint8_t* bgr) {
  const TgaHeader header = MakeTgaHeader(width, height);
  out.Write(header.data(), header.size());
  out.Write(bgr, std::size_t(FrameBytes(width, height, kTgaBytesPerPixel)));
  return out.Close();
}

}  // namespace noxa
