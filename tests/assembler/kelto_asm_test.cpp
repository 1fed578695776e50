// The command-line assembler: HEX and listing files, build names, and errors as file:line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/ihex.h"

namespace {

class KeltoAsm : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() replaces the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char tmpl[] = "/tmp/kelto_asm_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write(const std::string& name, const std::string& text) const {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // run() starts the program.
    std::ofstream(path(name)) << text;
  }
  // A file that cannot be opened reads as an empty string.
  static std::string read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs the program with the arguments; answers its exit status, standard error in `err`.
  int run(const std::string& args, std::string& err) const {
    // The shell splits this line, so arguments are passed unquoted and paths must not contain
    // spaces. Each run overwrites the previous standard error file.
    std::string cmd = std::string(KELTO_ASM_PROGRAM) + " " + args + " 2>" + path("stderr");
    int status = std::system(cmd.c_str());
    err = read(path("stderr"));
    // -1 lies outside the 0-255 range of exit statuses, so an abnormal end can never match an
    // expected status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string dir_;
};

TEST_F(KeltoAsm, WritesHexAndListingForTheChosenBuild) {
  write("p.s", ".if kelto_a1\n loadk r16, 1\n.else\n loadk r16, 2\n.endif\nhere: rjump here\n");
  std::string err;
  ASSERT_EQ(run("-D kelto_a1 -o " + path("p.hex") + " -l " + path("p.lst") + " " + path("p.s"), err), 0)
      << err;
  EXPECT_EQ(err, "");
  ihex::Image image;
  std::string error;
  ASSERT_TRUE(ihex::parseFile(path("p.hex"), 0x10000, image, error)) << error;
  ASSERT_EQ(image.runs.size(), 1u);
  // loadk r16, 1 is 0xE001 and the jump to itself has offset -1, 0xCFFF; both are stored low byte
  // first.
  EXPECT_EQ(image.runs[0].bytes, (std::vector<uint8_t>{0x01, 0xE0, 0xFF, 0xCF}));
  EXPECT_NE(read(path("p.lst")).find("0001  CFFF        here: rjump here"), std::string::npos)
      << read(path("p.lst"));

  // Without -D the name is undefined, so the same source takes its .else branch and the first byte
  // becomes 2.
  ASSERT_EQ(run("-o " + path("q.hex") + " " + path("p.s"), err), 0) << err;
  ASSERT_TRUE(ihex::parseFile(path("q.hex"), 0x10000, image, error)) << error;
  EXPECT_EQ(image.runs[0].bytes[0], 0x02);
}

TEST_F(KeltoAsm, ReportsErrorsWithFileAndLineAndWritesNothing) {
  write("bad.s", "nop\nloadk r1, 1\nrjump nowhere\n");
  std::string err;
  EXPECT_EQ(run("-o " + path("bad.hex") + " " + path("bad.s"), err), 1);
  // Comparing the whole text also proves that nothing else is printed and that the first error
  // does not hide the second.
  EXPECT_EQ(err, path("bad.s") + ":2: Rd must be r16-r31, got r1\n" + path("bad.s") +
                     ":3: undefined symbol 'nowhere'\n");
  EXPECT_FALSE(std::ifstream(path("bad.hex")).good());

  // Status 1 stands for a source that cannot be read or assembled, 2 for a wrong command line,
  // such as an unknown option or no source at all.
  EXPECT_EQ(run(path("missing.s"), err), 1);
  EXPECT_NE(err.find("cannot read"), std::string::npos);
  EXPECT_EQ(run("-x " + path("bad.s"), err), 2);
  EXPECT_EQ(run("", err), 2);
}

}  // namespace
