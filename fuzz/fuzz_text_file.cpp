// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading through real files in a temporary folder: any bytes
// saved in any pieces under any valid name come back by the reading rules
// (or are refused as too long for a smaller capacity), an existing file is
// replaced whole, and no temporary file is left beside it.
#include <dirent.h>
#include <unistd.h>

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_name.h"
#include "core/text_file.h"
#include "engine/error.h"
#include "engine/messages.h"
#include "engine/text_lines.h"
#include "fuzz_input.h"

namespace {

using tessaplex::fuzz::Check;

// The folder the files go to, made once per process and removed at its
// end (each input removes its own file).
const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = "/tmp/tessaplex-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) tessaplex::fuzz::Fail("no temporary folder");
    return pattern;
  }();
  static const bool removed_at_exit = std::atexit([] { ::rmdir(Folder().c_str()); }) == 0;
  (void)removed_at_exit;
  return folder;
}

// A file name of the fuzzer's bytes: no "/" or 00, never "." or "..",
// at most 255 bytes, at least one.
std::string NameOf(std::string_view bytes) {
  std::string name;
  for (const char c : bytes) name.push_back(c == '/' || c == '\0' ? '_' : c);
  if (name.empty() || name == "." || name == "..") name += "k";
  if (name.size() > 255) name.resize(255);
  return name;
}

std::vector<std::string> Entries() {
  std::vector<std::string> entries;
  DIR* dir = ::opendir(Folder().c_str());
  if (!dir) return entries;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") entries.push_back(name);
  }
  ::closedir(dir);
  return entries;
}

void Save(const QString& path, std::string_view bytes, std::size_t piece) {
  tessaplex::FieldTextWriter writer(path);
  while (!bytes.empty()) {
    const std::size_t n = std::min(piece, bytes.size());
    writer.Write(bytes.substr(0, n));
    bytes.remove_prefix(n);
  }
  writer.Commit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessaplex::fuzz::Input in(data, size);
  const std::string name = NameOf(in.Short());
  const std::size_t piece = std::size_t{1} + in.Byte() * 37;
  const std::size_t capacity = in.Byte() % 2 == 0 ? tessaplex::kFieldCapacity : in.Byte();
  const std::string old_bytes(in.Short());
  const std::string bytes(in.Rest());

  const QString path = tessaplex::NameFromNative(Folder() + "/" + name);
  const std::string native = Folder() + "/" + name;
  Save(path, old_bytes, piece);
  Save(path, bytes, piece);  // replaces the old file whole
  Check(Entries() == std::vector<std::string>{name}, "not exactly the saved file in the folder");

  const std::string expected = tessaplex::TextFromFileBytes(bytes);
  try {
    const std::string text = tessaplex::LoadFieldText(path, capacity);
    Check(text == expected, "loaded text differs from the reading rules");
    Check(text.size() <= capacity, "loaded more than the capacity");
  } catch (const tessaplex::Error& error) {
    Check(expected.size() > capacity, "refused a text within the capacity");
    Check(std::string(error.what()) == tessaplex::messages::Windows1252Of(tessaplex::messages::kTextTooLong),
          "refused with another message");
  }
  ::unlink(native.c_str());
  return 0;
}
