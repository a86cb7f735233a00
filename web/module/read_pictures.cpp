/*
 * Turns a list of read pictures into one run of bytes and back. PicturesAsBytes writes each
 * picture as its name and a state number (0 pixels, 1 unreadable line, 2 coded frame), followed by
 * that state's fields. PicturesFromBytes walks the same layout through a Reader, with ImageFrom
 * and FrameFrom taking states 0 and 2. Every number is four bytes, least significant first, so
 * writer and reader must keep the same field order. A read that runs short, or a number out of
 * range, refuses the whole run.
 */
#include "read_pictures.h"

#include "format/pixels/pixel_buffer.h"

namespace noxa::web {
namespace {

// Bits of an image's flags number: set when the alpha bytes, or the indices, follow the pixels.
enum Flags : std::uint32_t { kAlpha = 1, kIndices = 2 };

void PutNumber(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(value >> shift));
}

void PutBytes(std::vector<std::uint8_t>& out, const auto& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// Reads from the front of the bytes, never past their end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool AtEnd() const { return at_ == bytes_.size(); }

  // Nothing is taken when fewer than four bytes are left; at_ never passes the end, so the
  // subtraction cannot wrap.
  std::optional<std::uint32_t> Number() {
    if (bytes_.size() - at_ < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t(bytes_[at_++]) << (8 * i);
    return value;
  }

  std::optional<std::span<const std::uint8_t>> Bytes(std::size_t count) {
    if (bytes_.size() - at_ < count) return std::nullopt;
    const auto taken = bytes_.subspan(at_, count);
    at_ += count;
    return taken;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::optional<BgrImage> ImageFrom(Reader& reader) {
  const auto width = reader.Number(), height = reader.Number(), flags = reader.Number();
  // The sides pass FrameSizeAllowed before width times height is used as a byte count.
  if (!width || !height || !flags || !FrameSizeAllowed(std::int64_t(*width), std::int64_t(*height)))
    return std::nullopt;
  const std::size_t count = std::size_t(*width) * std::size_t(*height);
  BgrImage image{std::int32_t(*width), std::int32_t(*height), {}, {}, {}};
  // Three bytes a pixel, blue, green, red: a 2 by 3 picture takes 18 bytes, then 6 for alpha and 6
  // for indices when flagged.
  const auto pixels = reader.Bytes(3 * count);
  if (!pixels) return std::nullopt;
  image.pixels.assign(pixels->begin(), pixels->end());
  // Alpha comes before indices, the order PicturesAsBytes writes them; flag bits other than these
  // two are ignored.
  for (const auto [flag, into] : {std::pair{kAlpha, &image.alpha}, std::pair{kIndices, &image.indices}}) {
    if ((*flags & flag) == 0) continue;
    const auto bytes = reader.Bytes(count);
    if (!bytes) return std::nullopt;
    into->assign(bytes->begin(), bytes->end());
  }
  return image;
}

std::optional<EncodedFrame> FrameFrom(Reader& reader, std::size_t& nearest) {
  const auto pakFlag = reader.Number(), width = reader.Number(), height = reader.Number(), changed = reader.Number(),
             size = reader.Number();
  // The coding flag must be 0 or 1 and the sides at most kMaxFieldValue, since all three are
  // narrowed to 16 bits below.
  if (!pakFlag || !width || !height || !changed || !size || *pakFlag > 1 || *width > kMaxFieldValue ||
      *height > kMaxFieldValue) {
    return std::nullopt;
  }
  const auto stream = reader.Bytes(*size);
  if (!stream) return std::nullopt;
  // Set only once the whole frame has been read.
  nearest = *changed;
  return EncodedFrame{
      std::int16_t(*pakFlag), std::int16_t(*width), std::int16_t(*height), {stream->begin(), stream->end()}};
}

}  // namespace

std::vector<std::uint8_t> PicturesAsBytes(const std::vector<ReadPicture>& pictures) {
  std::vector<std::uint8_t> out;
  for (const ReadPicture& picture : pictures) {
    PutNumber(out, std::uint32_t(picture.name.size()));
    PutBytes(out, picture.name);
    // A frame is written in place of an image when a picture has both; state 1 only when it has
    // neither.
    if (picture.frame) {
      const EncodedFrame& frame = *picture.frame;
      PutNumber(out, 2);
      for (const auto number : {std::uint32_t(frame.pakFlag), std::uint32_t(frame.width), std::uint32_t(frame.height),
                                std::uint32_t(picture.nearest), std::uint32_t(frame.stream.size())}) {
        PutNumber(out, number);
      }
      PutBytes(out, frame.stream);
      continue;
    }
    if (!picture.image) {
      PutNumber(out, 1);
      PutNumber(out, std::uint32_t(picture.unreadable.size()));
      PutBytes(out, picture.unreadable);
      continue;
    }
    const BgrImage& image = *picture.image;
    PutNumber(out, 0);
    PutNumber(out, std::uint32_t(image.width));
    PutNumber(out, std::uint32_t(image.height));
    // For example 3 when both alpha and indices are present, 0 for pixels alone.
    PutNumber(out, (image.alpha.empty() ? 0 : kAlpha) | (image.indices.empty() ? 0 : kIndices));
    PutBytes(out, image.pixels);
    PutBytes(out, image.alpha);
    PutBytes(out, image.indices);
  }
  return out;
}

std::optional<std::vector<ReadPicture>> PicturesFromBytes(std::span<const std::uint8_t> bytes) {
  std::vector<ReadPicture> pictures;
  Reader reader(bytes);
  // No bytes give no pictures; a record cut short anywhere, even the last, refuses them all.
  while (!reader.AtEnd()) {
    ReadPicture picture;
    const auto nameSize = reader.Number();
    const auto name = nameSize ? reader.Bytes(*nameSize) : std::nullopt;
    const auto state = reader.Number();
    // State numbers past 2 are not ones PicturesAsBytes writes.
    if (!name || !state || *state > 2) return std::nullopt;
    picture.name.assign(name->begin(), name->end());
    if (*state == 0) {
      picture.image = ImageFrom(reader);
      if (!picture.image) return std::nullopt;
    } else if (*state == 2) {
      picture.frame = FrameFrom(reader, picture.nearest);
      if (!picture.frame) return std::nullopt;
    } else {
      const auto whySize = reader.Number();
      const auto why = whySize ? reader.Bytes(*whySize) : std::nullopt;
      if (!why) return std::nullopt;
      picture.unreadable.assign(why->begin(), why->end());
    }
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

}  // namespace noxa::web
