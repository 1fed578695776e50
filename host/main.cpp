// kelto_host: a small command-line host that loads a device-model plug-in, creates one device
// and drives it with commands (see --help).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/plugin.h"

#ifndef KELTO_DEFAULT_PLUGIN
#error "KELTO_DEFAULT_PLUGIN must name the plug-in of the default run"
#endif
#ifndef KELTO_DEFAULT_DEVICE
#error "KELTO_DEFAULT_DEVICE must name the device of the default run"
#endif

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The commands run when neither a script nor commands are given.
const char* const kDefaultCommands[] = {"info", "reset", "cycle 100", "step 10", "regs"};

// The two KELTO_DEFAULT_ macros must expand to string literals, because they are joined with the
// neighbouring text at compile time.
void usage(std::ostream& out) {
  out << "usage: kelto_host [options] [COMMAND ...]\n"
         "Loads a device-model plug-in, creates one device and runs commands against it and its\n"
         "first core. Each COMMAND argument is one command line; quote commands with arguments,\n"
         "e.g.  kelto_host -d Fake-01 'load app.hex' 'dump 0 0 16'\n"
         "Without a script and without commands the default run is made:\n"
         "  info; reset; cycle 100; step 10; regs\n"
         "Options:\n"
         "  -p, --plugin PATH   plug-in to load (default " KELTO_DEFAULT_PLUGIN ")\n"
         "  -d, --device NAME   device to create (default " KELTO_DEFAULT_DEVICE ")\n"
         "  -s, --script FILE   run the commands in FILE, one per line, before the COMMAND\n"
         "                      arguments ('-' reads standard input)\n"
         "  -h, --help          this text\n"
         "The first failing command ends the run. Exit status: 0 success, 1 failure (plug-in not\n"
         "loaded, entry point missing, interface version mismatch, device not created, a command\n"
         "failed or a HEX file refused), 2 usage error.\n\n"
      << Session::commandHelp();
}

}  // namespace

// Arguments are parsed and the script is read in full before the plug-in is loaded, so a usage
// error or an unreadable script ends the program without running any plug-in code.
int main(int argc, char** argv) {
  std::string pluginPath = KELTO_DEFAULT_PLUGIN;
  std::string deviceName = KELTO_DEFAULT_DEVICE;
  std::string scriptPath;
  std::vector<std::string> commands;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Help wins over whatever follows it, but an error in an earlier argument has already ended
    // the program.
    if (arg == "-h" || arg == "--help") {
      usage(std::cout);
      return 0;
    }
    // Points at the string that the next argument fills. That argument is taken as it stands, even
    // with a leading '-', which is how `-s -` selects standard input.
    std::string* into = nullptr;
    if (arg == "-p" || arg == "--plugin") into = &pluginPath;
    else if (arg == "-d" || arg == "--device") into = &deviceName;
    else if (arg == "-s" || arg == "--script") into = &scriptPath;
    if (into) {
      if (i + 1 >= argc) {
        std::cerr << "kelto_host: option " << arg << " needs a value\n";
        return kExitUsage;
      }
      *into = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::cerr << "kelto_host: unknown option " << arg << " (see --help)\n";
      return kExitUsage;
    } else {
      // A lone "-" also lands here as a command, since the option test asks for more than one
      // character.
      commands.push_back(arg);
    }
  }

  std::vector<std::string> lines;
  if (!scriptPath.empty()) {
    // Declared outside the branch so that the stream `in` points to is still alive in the read
    // loop.
    std::ifstream file;
    std::istream* in = &std::cin;
    if (scriptPath != "-") {
      file.open(scriptPath);
      if (!file) {
        std::cerr << "kelto_host: cannot read script " << scriptPath << "\n";
        return kExitFailure;
      }
      in = &file;
    }
    for (std::string line; std::getline(*in, line);) lines.push_back(line);
  }
  // Script lines run first wherever -s stood on the command line.
  lines.insert(lines.end(), commands.begin(), commands.end());
  // The test looks at what was given, not at `lines`: an empty script file runs nothing instead of
  // the default commands.
  if (scriptPath.empty() && commands.empty()) lines.assign(std::begin(kDefaultCommands), std::end(kDefaultCommands));

  // Declared before the session, so the device and the library outlive it.
  Plugin plugin;
  std::string error;
  if (!plugin.open(pluginPath, error)) {
    std::cerr << "kelto_host: " << error << "\n";
    return kExitFailure;
  }
  // The plug-in object keeps ownership of the device and destroys it in its destructor.
  Model* device = plugin.create(deviceName, error);
  if (!device) {
    std::cerr << "kelto_host: " << error << "\n";
    return kExitFailure;
  }

  int status = 0;
  {
    // The session holds a reference to the device; the inner block ends it while the device still
    // exists.
    Session session(*device, std::cout, std::cerr);
    for (const std::string& line : lines) {
      // Pushes out the results of the previous command before the next one, which may run for a
      // long time, begins.
      std::cout.flush();
      if (!session.execute(line)) {
        std::cerr << "kelto_host: stopped at command '" << line << "'\n";
        status = kExitFailure;
        // Effects of the commands before the failing one remain, and the later ones are not tried.
        break;
      }
    }
  }
  std::cout.flush();
  return status;
}
