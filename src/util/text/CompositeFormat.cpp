/*
 * Fills numbered placeholders in a pattern, and prepares texts and floats for use with one. Format
 * walks the pattern byte by byte, copies plain text and hands each brace body to
 * AppendPlaceholder, which looks up the argument and appends its text. The first problem ends the
 * walk: Fail writes the reason if the caller gave a place for it, and the partly built text is
 * dropped.
 */
#include "util/text/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Returns false in every case, so a caller can report and give up in one return statement.
bool Fail(std::string* error, std::string text) {
  if (error != nullptr)
    *error = std::move(text);
  return false;
}

// Reads the placeholder body between the braces ("1", "0:D2") and appends its text.
bool AppendPlaceholder(std::string_view body, const std::vector<CompositeFormat::Arg>& args,
                       std::string& out, std::string* error) {
  const size_t colon = body.find(':');
  const std::string_view indexText = body.substr(0, colon);
  const std::string_view format =
      colon == std::string_view::npos ? std::string_view{} : body.substr(colon + 1);
  size_t index = 0;
  const auto [end, code] =
      std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
  // The index must be digits throughout: from_chars takes no leading space or sign here, and
  // stopping early, as in "1x", is refused too.
  if (code != std::errc{} || end != indexText.data() + indexText.size() || indexText.empty())
    return Fail(error, "\"{" + std::string(body) + "}\" is not a placeholder");
  if (index >= args.size()) {
    return Fail(error, "placeholder {" + std::string(indexText) + "} has no value (" +
                           std::to_string(args.size()) + " given)");
  }
  const CompositeFormat::Arg& arg = args[index];
  if (format.empty()) {
    if (const auto* number = std::get_if<int64_t>(&arg))
      out += std::to_string(*number);
    else
      out += std::get<std::string>(arg);
    return true;
  }
  int digits = 0;
  const bool digitFormat =
      (format[0] == 'D' || format[0] == 'd') &&
      std::from_chars(format.data() + 1, format.data() + format.size(), digits).ec == std::errc{};
  const auto* number = std::get_if<int64_t>(&arg);
  // Only integers take a format, and only D with a width up to 32; a bare "D" has no number to
  // read and fails.
  if (!digitFormat || number == nullptr || digits > 32)
    return Fail(error, "format \"" + std::string(format) + "\" does not apply to argument " +
                           std::string(indexText));
  // The sign is set aside so that the width counts digits only: -5 with D3 goes from "5" to "005"
  // to "-005".
  std::string text = std::to_string(*number < 0 ? -*number : *number);
  if (static_cast<int>(text.size()) < digits)
    text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
  if (*number < 0)
    text.insert(0, 1, '-');
  out += text;
  return true;
}

}  // namespace

std::optional<std::string> CompositeFormat::Format(std::string_view pattern,
                                                   const std::vector<Arg>& args,
                                                   std::string* error) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '{') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
        out += '{';
        ++i;
        continue;
      }
      // The body runs to the first closing brace, so "{0}}}" is placeholder 0 followed by a
      // literal brace.
      const size_t close = pattern.find('}', i + 1);
      if (close == std::string_view::npos) {
        Fail(error, "unclosed \"{\" at " + std::to_string(i));
        return std::nullopt;
      }
      if (!AppendPlaceholder(pattern.substr(i + 1, close - i - 1), args, out, error))
        return std::nullopt;
      // Stays on the closing brace; the loop's own step moves past it.
      i = close;
    } else if (c == '}') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      Fail(error, "unopened \"}\" at " + std::to_string(i));
      return std::nullopt;
    } else {
      out += c;
    }
  }
  return out;
}

std::string CompositeFormat::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    out += c;
    if (c == '{' || c == '}')
      out += c;
  }
  return out;
}

std::string CompositeFormat::General(float value) {
  // Catches negative zero as well, which would otherwise print as "-0".
  if (value == 0.0f)
    return "0";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  return buffer;
}
