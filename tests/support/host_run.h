// Runs the built test host program as a user would, in a shell: the exit status and what it printed
// on standard output and standard error. Shared by the host's own tests and the plug-in tests that
// drive a device through it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace host_run {

struct Result {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// The text as one shell word.
inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A scratch directory for the files of one test, removed with its contents at the end.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/kelto_host_XXXXXX";
    path = mkdtemp(pattern) ? pattern : "/tmp";
  }
  ~TempDir() {
    for (const std::string& f : files) std::remove(f.c_str());
    rmdir(path.c_str());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string write(const std::string& name, const std::string& text) {
    const std::string file = path + "/" + name;
    std::ofstream(file, std::ios::binary) << text;
    files.push_back(file);
    return file;
  }
  std::string file(const std::string& name) const { return path + "/" + name; }
  std::string path;
  std::vector<std::string> files;
};

// Runs `program` with the arguments, standard input empty.
inline Result runHost(const std::string& program, const std::vector<std::string>& args) {
  TempDir dir;
  const std::string errFile = dir.write("stderr", "");
  std::string command = quote(program);
  for (const std::string& a : args) command += " " + quote(a);
  command += " 2>" + quote(errFile) + " </dev/null";
  Result r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(errFile);
  std::ostringstream err;
  err << in.rdbuf();
  r.err = err.str();
  return r;
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace host_run
