#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reads a signed 32-bit decimal integer that fills the text but for spaces and tabs around it,
// as a dialog's number box holds it; nothing for any other text or a value out of range.
std::optional<std::int32_t> ParseDecimalInteger(std::string_view text);
