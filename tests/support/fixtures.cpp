/*
 * Gives tests a scratch folder that is made on construction and deleted with everything in it on
 * destruction, plus whole-file byte helpers. Write and WriteAll make any missing parent folders
 * before opening the file.
 */
#include "support/fixtures.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace noxa::test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "noxa-test-XXXXXX").string();
  // mkdtemp rewrites the trailing XXXXXX in the buffer itself, so path_ is set from the pattern
  // only after the call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Owner rights are restored first so remove_all can still empty the folder if a test removed
  // them; errors are ignored since a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name, const Bytes& bytes) const {
  const std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return file.string();
}

Bytes ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::filesystem::path& path) {
  const Bytes bytes = ReadAll(path);
  return {bytes.begin(), bytes.end()};
}

void WriteAll(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace noxa::test
