// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: writes a model file's bytes into a C++ source as one array,
// so the program carries its language models and reads them without
// parsing anything at start-up.
//   embed_model OUT.cpp NAME IN.bin
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: embed_model OUT.cpp NAME IN.bin\n");
    return 2;
  }
  std::ifstream in(argv[3], std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && !in) return 1;
  std::string out = "// Generated from a model file by embed_model; do not edit.\n#include <cstddef>\n";
  out += "namespace tessaplex::analysis::models {\n";
  out += "extern const unsigned char " + std::string(argv[2]) + "[];\n";
  out += "extern const std::size_t " + std::string(argv[2]) + "_size;\n";
  out += "alignas(16) const unsigned char " + std::string(argv[2]) + "[] = {\n";
  char buffer[8];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%u,", bytes[i]);
    out += buffer;
    if (i % 32 == 31) out += '\n';
  }
  out += "};\nconst std::size_t " + std::string(argv[2]) + "_size = " + std::to_string(bytes.size()) + ";\n}\n";
  std::ofstream file(argv[1], std::ios::binary);
  file << out;
  return file ? 0 : 1;
}
