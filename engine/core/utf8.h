#pragma once
// UTF-8 helpers for texts from outside (tables, templates, the save), which may be long or broken.
#include <cstddef>
#include <string>

namespace engine {

// The text cut to at most maxBytes bytes, at a character boundary (a multi-byte sequence is never
// split); shorter texts come back as they are.
std::string CutUtf8(std::string text, size_t maxBytes);

}  // namespace engine
