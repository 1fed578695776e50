// kelto_asm: assembles a Tisk source file into an Intel HEX image, optionally with a listing.
//
//   kelto_asm [-D name[=value]]... [-o out.hex] [-l out.lst] source.s
//
// Without -o the image goes to standard output. Errors go to standard error as
// "file:line: message"; the exit status is 1 when the source has errors, 2 on a usage error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "assembler/tisk_asm.h"

namespace {

// Answers the usage-error status 2 so that a caller can end with `return usage(...)`; a null `why`
// prints the synopsis alone.
int usage(const char* why) {
  if (why) std::fprintf(stderr, "kelto_asm: %s\n", why);
  std::fprintf(stderr, "usage: kelto_asm [-D name[=value]]... [-o out.hex] [-l out.lst] source.s\n");
  return 2;
}

// Splits at the first '='. Without one, `eq` is npos, so substr takes the whole text as the name
// and the value stays 1. Base 0 lets the prefix choose the radix: "N=0x10" stores 16, "N=010"
// stores 8.
bool parseDefine(const std::string& text, tisk_asm::Options& options) {
  std::size_t eq = text.find('=');
  std::string name = text.substr(0, eq);
  int64_t value = 1;
  if (name.empty()) return false;
  if (eq != std::string::npos) {
    const std::string v = text.substr(eq + 1);
    char* end = nullptr;
    value = std::strtoll(v.c_str(), &end, 0);
    // strtoll on an empty string also leaves `end` at the terminator, so "N=" needs its own test;
    // the other one rejects trailing text, as in "N=12x".
    if (v.empty() || *end != '\0') return false;
  }
  // A name given twice keeps its last value.
  options.defines[name] = value;
  return true;
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closing flushes the buffer, so a write that fails only then still shows in the stream state
  // tested next.
  out.close();
  if (!out) {
    std::fprintf(stderr, "kelto_asm: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tisk_asm::Options options;
  std::string hexPath, listPath, sourcePath;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the value from the same argument ("-oa.hex") or else from the next one, advancing `i`
    // so that the loop does not read it again; null when no argument is left.
    auto value = [&](const char* what) -> const char* {
      if (arg.size() > 2) return argv[i] + 2;
      if (i + 1 >= argc) return nullptr;
      (void)what;
      return argv[++i];
    };
    if (arg == "-h" || arg == "--help") {
      usage(nullptr);
      return 0;
    }
    if (arg.rfind("-D", 0) == 0) {
      const char* v = value("-D");
      if (!v || !parseDefine(v, options)) return usage("-D takes name or name=number");
    } else if (arg.rfind("-o", 0) == 0) {
      const char* v = value("-o");
      if (!v) return usage("-o takes a file name");
      hexPath = v;
    } else if (arg.rfind("-l", 0) == 0) {
      const char* v = value("-l");
      if (!v) return usage("-l takes a file name");
      listPath = v;
    } else if (!arg.empty() && arg[0] == '-') {
      return usage(("unknown option " + arg).c_str());
    } else if (sourcePath.empty()) {
      sourcePath = arg;
    } else {
      return usage("more than one source file");
    }
  }
  if (sourcePath.empty()) return usage("no source file");

  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "kelto_asm: cannot read %s\n", sourcePath.c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();

  tisk_asm::Program program;
  std::vector<tisk_asm::Diagnostic> diagnostics;
  if (!tisk_asm::tryAssemble(text.str(), options, program, diagnostics)) {
    for (const auto& d : diagnostics)
      std::fprintf(stderr, "%s:%d: %s\n", sourcePath.c_str(), d.line, d.message.c_str());
    return 1;
  }
  std::string hex;
  // The image is built in full before either output is opened, so a program too large for HEX
  // leaves existing files untouched.
  try {
    hex = tisk_asm::intelHex(program);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", sourcePath.c_str(), e.what());
    return 1;
  }
  // A listing that cannot be written ends the run before the image goes out.
  if (!listPath.empty() && !writeFile(listPath, program.listing)) return 1;
  if (hexPath.empty()) {
    std::cout << hex;
    return std::cout ? 0 : 1;
  }
  return writeFile(hexPath, hex) ? 0 : 1;
}
