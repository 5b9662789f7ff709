// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names as the operating system sees them. On Linux a name is a
// string of bytes that need not be UTF-8; tessaplex-cli must open the
// names it is given exactly. Bytes that are no valid UTF-8 are carried in
// a QString as lone surrogates U+DC80..U+DCFF, one per byte, and turned
// back into the same bytes when the file is opened. Needs Qt Core only.

#include <QString>
#include <QStringList>
#include <string>

namespace tessaplex {

// The name of raw bytes `native` (for example a command-line argument):
// valid UTF-8 is decoded, every other byte b >= 0x80 becomes U+DC00 + b.
[[nodiscard]] QString NameFromNative(const std::string& native);

// The bytes to open `name` with: the inverse of NameFromNative, so each
// lone surrogate U+DC80..U+DCFF gives back its byte and everything else is
// encoded as UTF-8. On Windows, where names are UTF-16, the UTF-8 form.
[[nodiscard]] std::string NativeName(const QString& name);

// The program's arguments, each by NameFromNative (argv[0] included).
QStringList ArgumentsFromNative(int argc, char** argv);

}  // namespace tessaplex
