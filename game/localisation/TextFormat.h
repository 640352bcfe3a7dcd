#pragma once
// Composite formatting of a translated text with one number: "{0}" (shortest form,
// as the game prints numbers), "{0:F1}"-style fixed decimals and "{0:N0}"-style
// thousands separators. Other placeholders are left as they are.
#include <string>
#include <string_view>

namespace ug {

std::string FormatNumber(double value, std::string_view format);
std::string FormatText1(std::string_view text, double value);
std::string FormatText1(std::string_view text, std::string_view value);

}  // namespace ug
