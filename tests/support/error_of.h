// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message of the tessaplex::Error that a call throws, for tables of
// failing cases.

#include <string>

#include "engine/error.h"

namespace tessaplex::testing {

// Runs `call`; returns the message of the Error it throws, or "<no error>".
template <typename Call>
std::string ErrorOf(Call&& call) {
  try {
    call();
  } catch (const Error& e) {
    return e.message();
  }
  return "<no error>";
}

}  // namespace tessaplex::testing
