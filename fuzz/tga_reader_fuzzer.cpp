// Any bytes as a TGA picture (raw or run-length, true colour, grey or
// colour-mapped). A picture read holds every pixel its header promises, at
// the size the header alone gives, and written again as export writes TGA
// files (24 bits, top row first) it reads back the same.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "format/tga/tga_header.h"
#include "format/tga/tga_reader.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto image = noxa::ReadTga(std::vector<std::uint8_t>(data, data + size), error);
  if (!image) {
    Require(!error.empty(), "refused without a reason");
    return 0;
  }
  const auto header = noxa::ReadTgaSize(std::span<const std::uint8_t>(data, size), error);
  Require(header && header->width == image->width && header->height == image->height, "another size than the header's");
  const std::size_t pixels = std::size_t(image->width) * std::size_t(image->height);
  Require(image->width >= 0 && image->height >= 0, "a negative side");
  Require(image->pixels.size() == pixels * 3, "pixels missing");
  Require(image->alpha.empty() || image->alpha.size() == pixels, "alpha for some pixels only");

  const noxa::TgaHeader exported = noxa::MakeTgaHeader(image->width, image->height);
  std::vector<std::uint8_t> again(exported.size() + image->pixels.size());
  std::copy(exported.begin(), exported.end(), again.begin());
  std::copy(image->pixels.begin(), image->pixels.end(), again.begin() + std::ptrdiff_t(exported.size()));
  const auto back = noxa::ReadTga(again, error);
  Require(back && back->width == image->width && back->height == image->height, "its own file refused");
  Require(back->pixels == image->pixels && back->alpha.empty(), "its own file read back otherwise");
  return 0;
}
