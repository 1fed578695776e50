// The debug-variable registry's text commands.
#include "frame/dbg_vars.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

using ::testing::HasSubstr;

namespace {
// Runs a command with the given words and answers (result, standard output).
template <class F>
std::pair<bool, std::string> run(F&& command, std::vector<std::string> words) {
  // The pointers refer to the strings in `words`, which is taken by value and so outlives the
  // command; the command gets writable text and no null pointer after the last word.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  testing::internal::CaptureStdout();
  const bool ok = command(static_cast<int>(argv.size()), argv.data());
  return {ok, testing::internal::GetCapturedStdout()};
}
}  // namespace

// Each test gets a new registry whose entries point at the fixture's own members, so a set command
// shows up directly in a member and a changed member would show in a print. The widths cover less
// than a byte, partial and whole integers, and byte arrays.
class DbgVars : public testing::Test {
 protected:
  void SetUp() override {
    vars.dbgVarInsert("cpu", &v12, 12, "", 0, 0);
    vars.dbgVarInsert("cpu_flag", &v1, 1, "", 0, 0);
    // The count after the flags tells how many bound pairs follow: one here, 99 down to 0. A width
    // of 100 bits needs 13 bytes, the size of `wide`.
    vars.dbgVarInsert("cpu_wide", wide, 100, "", 0, 1, 99, 0);
    vars.dbgVarInsert("big", big, 200, "", 0, 2, 199, 0, 3, 0);
    vars.dbgVarInsert("word", &v64, 64, "", 0, 0);
    vars.dbgVarInsert("half", &v16, 16, "", 0, 0);
    vars.dbgVarInsert("forty", &v40, 40, "", 0, 0);
  }
  bool print(std::vector<std::string> w, std::string* out = nullptr) {
    auto r = run([this](int n, char** a) { return vars.printDbgVar(n, a); }, std::move(w));
    if (out) *out = r.second;
    return r.first;
  }
  bool set(std::vector<std::string> w, std::string* out = nullptr) {
    auto r = run([this](int n, char** a) { return vars.setDbgVar(n, a); }, std::move(w));
    if (out) *out = r.second;
    return r.first;
  }

  ScopeDbgVars vars;
  uint16_t v12 = 0xABC, v16 = 0;
  uint8_t v1 = 1;
  uint64_t v64 = 0x0123456789ABCDEFull, v40 = 0;
  // Every byte holds its own index, so a printed dump shows which offsets were read.
  uint8_t wide[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  uint8_t big[25] = {};
};

TEST_F(DbgVars, PrintFormatsByWidth) {
  std::string out;
  EXPECT_TRUE(print({"^cpu$"}, &out));
  // The name is padded to 60 columns (3 + 57), and 12 bits print as three hex digits.
  EXPECT_EQ(out, std::string("cpu") + std::string(57, ' ') + "  --  12'habc\n");
  EXPECT_TRUE(print({"^cpu_flag$"}, &out));
  EXPECT_THAT(out, HasSubstr("  --  1'h1\n"));
  EXPECT_TRUE(print({"^word$"}, &out));
  EXPECT_THAT(out, HasSubstr("64'h0123456789abcdef\n"));
  EXPECT_TRUE(print({"^cpu_wide$"}, &out));
  EXPECT_THAT(out, HasSubstr("100'h\n0000: 00 01 02 03 04 05 06 07 08 09 0a 0b 0c\n"));
  EXPECT_TRUE(print({"^big$"}, &out));
  // 25 bytes do not fit in one row of 16, so a second row starts at offset 0x10.
  EXPECT_THAT(out, HasSubstr("\n0010:"));
  // The words after the pattern are a start byte and a count: 4 and 2 select bytes 4 and 5,
  // printed without a row offset.
  EXPECT_TRUE(print({"^cpu_wide$", "4", "2"}, &out));
  EXPECT_THAT(out, HasSubstr("100'h 04 05\n"));
  // A byte range past the storage shows only what exists.
  EXPECT_TRUE(print({"^cpu_wide$", "11", "50"}, &out));
  EXPECT_THAT(out, HasSubstr("100'h 0b 0c\n"));
  EXPECT_TRUE(print({"cpu"}, &out));  // the pattern matches anywhere in the name
  EXPECT_THAT(out, HasSubstr("cpu_flag"));
  EXPECT_THAT(out, HasSubstr("cpu_wide"));
  // An unbalanced parenthesis is no valid pattern; it must come back as a failed command with a
  // message.
  EXPECT_FALSE(print({"("}, &out));
  EXPECT_THAT(out, HasSubstr("error: "));
  EXPECT_FALSE(print({}, &out));
  EXPECT_THAT(out, HasSubstr("ERROR: wrong set format, should not enter here"));
}

TEST_F(DbgVars, SetWholeValuesAndBytes) {
  EXPECT_TRUE(set({"half", "0x1234"}));
  EXPECT_EQ(v16, 0x1234);
  EXPECT_TRUE(set({"forty", "0xFFFFFFFFFF"}));
  // The whole 64-bit variable is compared, so the three bytes above the 40 registered bits must
  // still be zero.
  EXPECT_EQ(v40, 0xFFFFFFFFFFull);
  // Values go to consecutive bytes from index 2, and a dot skips one: byte 3 keeps its value.
  EXPECT_TRUE(set({"cpu_wide", "2", "0x11", ".", "0x22"}));
  EXPECT_EQ(wide[2], 0x11);
  EXPECT_EQ(wide[3], 3);
  EXPECT_EQ(wide[4], 0x22);

  std::string out;
  EXPECT_FALSE(set({"cpu_wide", "1", "5", "xyz", "7"}, &out));
  EXPECT_THAT(out, HasSubstr("Bad value: xyz\n"));
  EXPECT_EQ(wide[1], 5);  // bytes before the bad word stay
  // The bad word was aimed at this byte, which still holds the value from the earlier set.
  EXPECT_EQ(wide[2], 0x11);

  // Indexes beyond the storage are refused, not written.
  EXPECT_FALSE(set({"cpu_wide", "12", "1", "2"}, &out));
  // Index 12 is the last byte, so the first value is stored before the second, aimed at index 13,
  // fails.
  EXPECT_EQ(wide[12], 1);
  EXPECT_THAT(out, HasSubstr("out of range"));
  EXPECT_FALSE(set({"cpu_wide", "-1", "9"}, &out));
  EXPECT_FALSE(set({"cpu_wide", "zz", "9"}, &out));
  EXPECT_THAT(out, HasSubstr("wrong address format"));

  EXPECT_FALSE(set({"cpu.*", "1"}, &out));
  EXPECT_THAT(out, HasSubstr("can't find the var. Please note set not support wildchar match."));
  EXPECT_FALSE(set({"half"}, &out));
}

TEST_F(DbgVars, FirstRegistrationWins) {
  uint8_t other = 0;
  vars.dbgVarInsert("cpu", &other, 8, "", 0, 0);
  VerilatedDbgVar* v = vars.dbgvarFind("cpu");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->data, &v12);
  EXPECT_EQ(v->width, 12);
  EXPECT_EQ(vars.dbgvarFind("nope"), nullptr);
  ScopeDbgVars empty;
  EXPECT_EQ(empty.dbgvarFind("cpu"), nullptr);
  char* none[] = {nullptr};
  EXPECT_TRUE(empty.printDbgVar(1, none));
}

TEST(DbgVarsDeath, ThirdDimensionIsFatal) {
  // The death test matches only the child's stderr, hence the redirect inside the statement; it
  // runs in the child process and leaves this one's stdout alone.
  EXPECT_DEATH(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);  // the runtime reports fatal errors on stdout
        ScopeDbgVars vars;
        uint8_t x = 0;
        vars.dbgVarInsert("x", &x, 8, "", 0, 3, 1, 0, 1, 0, 1, 0);
      },
      "Unsupported multi-dimensional public varInsert: x");
}
