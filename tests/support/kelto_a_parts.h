// The family A device names the plug-in program tests run on (one name per build), and the text
// substitution their program sources use for addresses and values.
// The paths need the plug-in paths KELTO_A2_PLUGIN and KELTO_A1_PLUGIN.
#pragma once

#include <ostream>
#include <string>

namespace kelto_a_parts {

struct Part {
  const char* plugin;
  const char* device;
  const char* build;  // the assembler's build name
};
inline void PrintTo(const Part& p, std::ostream* out) { *out << p.device; }

inline const Part kParts[] = {
    {KELTO_A2_PLUGIN, "KeltoA-03", "kelto_a2"},
    {KELTO_A1_PLUGIN, "KeltoA-05", "kelto_a1"},
};

// Replaces every "{key}" in `text` by `value` in decimal.
inline std::string with(std::string text, const std::string& key, unsigned long value) {
  const std::string k = "{" + key + "}";
  for (size_t at = text.find(k); at != std::string::npos; at = text.find(k))
    text.replace(at, k.size(), std::to_string(value));
  return text;
}

}  // namespace kelto_a_parts
