// Breakpoints, watchpoints and tracepoints through the core interface: filing, duplicates,
// listing, removal, the callback-answer matrix and the pending-halt queue.
#include <gmock/gmock.h>

#include "tests/frame/plugin_fixture.h"

using ::testing::HasSubstr;

namespace {
enum class Outcome { Halt, Queue, Ignored };
struct MatrixCase {
  uint32_t type;
  int answer;  // -100: no callback
  Outcome expected;
};

int g_answer = 0;
int answerCallback(Core*, Breakpoint*) { return g_answer; }

std::string caseName(const testing::TestParamInfo<MatrixCase>& info) {
  const char* kind = info.param.type == BP_BREAK ? "break" : info.param.type == BP_TRACE ? "trace" : "watch";
  const int a = info.param.answer;
  const std::string answer = a == -100 ? "none" : a < 0 ? "minus" + std::to_string(-a) : std::to_string(a);
  return std::string(kind) + "_" + answer;
}
}  // namespace

class CallbackMatrix : public FakeDeviceTest, public testing::WithParamInterface<MatrixCase> {};

// What a hit becomes, by kind and callback answer.
TEST_P(CallbackMatrix, HitBecomesHaltQueueOrNothing) {
  const MatrixCase& c = GetParam();
  giveMemory(SEG_DATA, 0x40, 1);
  core->pokeReg(0x100, 0x500);
  Breakpoint b = record(c.type, 0x10, SEG_DATA, 4);
  if (c.type == BP_BREAK) b = record(BP_BREAK, 0x502);
  if (c.type == BP_WATCH_READ) chip->script.accesses.push_back({SEG_DATA, 0x11, BP_WATCH_READ});
  if (c.answer != -100) b.breakCallback = &answerCallback;
  g_answer = c.answer;
  const int id = core->addBreakpoint(&b);
  ASSERT_GT(id, 0);

  testing::internal::CaptureStdout();
  // Breakpoints are checked when an instruction finishes; the others in every cycle.
  Breakpoint* first = c.type == BP_BREAK ? core->step(1) : device->cycle(1);
  const std::string out = testing::internal::GetCapturedStdout();
  if (c.answer == 3 || c.answer == -1) {
    EXPECT_THAT(out, HasSubstr("Unsupported return value from break callback function\n"));
  }

  Breakpoint** list = core->getBreakpoints(static_cast<BPtype>(15));
  ASSERT_NE(list[0], nullptr);
  EXPECT_EQ(list[0]->hitCount, 1);  // counted whatever the callback answered

  if (c.expected == Outcome::Halt) {
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, id);
    return;
  }
  EXPECT_EQ(first, nullptr);
  const uint64_t cycles = chip->cycles;
  Breakpoint* next = core->step(1);
  if (c.expected == Outcome::Queue) {
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->id, id);
    EXPECT_EQ(chip->cycles, cycles);  // handed out without running a cycle
  } else {
    EXPECT_TRUE(next == nullptr || next->id != id || chip->cycles != cycles);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CallbackMatrix,
    testing::Values(MatrixCase{BP_BREAK, -100, Outcome::Halt}, MatrixCase{BP_BREAK, 0, Outcome::Ignored},
                    MatrixCase{BP_BREAK, 1, Outcome::Halt}, MatrixCase{BP_BREAK, 2, Outcome::Halt},
                    MatrixCase{BP_BREAK, 3, Outcome::Ignored},
                    MatrixCase{BP_WATCH_READ, -100, Outcome::Queue},
                    MatrixCase{BP_WATCH_READ, 0, Outcome::Ignored},
                    MatrixCase{BP_WATCH_READ, 1, Outcome::Queue},
                    MatrixCase{BP_WATCH_READ, 2, Outcome::Halt},
                    MatrixCase{BP_WATCH_READ, -1, Outcome::Ignored},
                    MatrixCase{BP_TRACE, -100, Outcome::Halt}, MatrixCase{BP_TRACE, 0, Outcome::Ignored},
                    MatrixCase{BP_TRACE, 1, Outcome::Queue}, MatrixCase{BP_TRACE, 2, Outcome::Halt},
                    MatrixCase{BP_TRACE, 3, Outcome::Ignored}),
    caseName);

TEST_F(FakeDeviceTest, DuplicateFilingAndIds) {
  Breakpoint a = record(BP_BREAK, 0x80);
  const int id = core->addBreakpoint(&a);
  ASSERT_GT(id, 0);
  EXPECT_EQ(a.id, id);  // written into the host's record

  Breakpoint dup = record(BP_BREAK, 0x80);
  dup.id = -7;
  dup.address2 = 0x1234;                 // takes no part in the test
  std::strcpy(dup.text, "other text");  // neither does the text
  EXPECT_EQ(core->addBreakpoint(&dup), -1);
  EXPECT_EQ(dup.id, -7);  // a refused record keeps its id

  Breakpoint other = dup;
  other.userData = &other;  // differs in a compared field
  const int id2 = core->addBreakpoint(&other);
  EXPECT_EQ(id2, id + 1);

  // Addresses equal in their low 32 bits share a key but are not duplicates.
  Breakpoint high = record(BP_BREAK, 0x1'0000'0080ull);
  EXPECT_GT(core->addBreakpoint(&high), 0);

  Breakpoint none = record(0, 0x80);
  EXPECT_EQ(core->addBreakpoint(&none), -1);
  Breakpoint instr = record(BP_BREAK_INSTR, 0x80);
  EXPECT_EQ(core->addBreakpoint(&instr), -1);
  EXPECT_EQ(core->addBreakpoint(nullptr), -1);
}

TEST_F(FakeDeviceTest, BreakpointsSharingAnAddressHitTogether) {
  core->pokeReg(0x100, 0x600);
  Breakpoint a = record(BP_BREAK, 0x602);
  Breakpoint b = record(BP_BREAK, 0x602);
  b.userData = &b;
  Breakpoint high = record(BP_BREAK, 0x2'0000'0602ull);
  const int ida = core->addBreakpoint(&a), idb = core->addBreakpoint(&b), idh = core->addBreakpoint(&high);
  Breakpoint* halt = core->step(1);
  ASSERT_NE(halt, nullptr);
  EXPECT_EQ(halt->id, ida);
  EXPECT_EQ(halt->hitPc, 0x602u);
  EXPECT_EQ(halt->hitAddress, 0x602u);
  Breakpoint* second = core->step(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->id, idb);
  Breakpoint* third = core->step(1);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->id, idh);
}

TEST_F(FakeDeviceTest, WatchpointNeedsASupportedAccessKind) {
  // Register file: mask 0xA supports kind 1 (write) and 3 (both), not 2 (read).
  Breakpoint read = record(BP_WATCH_READ, 1, SEG_REGFILE);
  EXPECT_EQ(core->addBreakpoint(&read), -1);
  Breakpoint write = record(BP_WATCH_WRITE, 1, SEG_REGFILE);
  EXPECT_GT(core->addBreakpoint(&write), 0);
  Breakpoint both = record(BP_WATCH_READ | BP_WATCH_WRITE, 1, SEG_REGFILE);
  EXPECT_GT(core->addBreakpoint(&both), 0);
  // Write plus trace bits: access-kind number 5, which no segment supports; not a tracepoint.
  Breakpoint mixed = record(BP_WATCH_WRITE | BP_TRACE, 1, SEG_REGFILE);
  EXPECT_EQ(core->addBreakpoint(&mixed), -1);
  // A segment number beyond the seven the host knows is refused.
  Breakpoint far = record(BP_WATCH_READ, 1, 9);
  EXPECT_EQ(core->addBreakpoint(&far), -1);
}

TEST_F(FakeDeviceTest, ListingByKindMask) {
  chip->script.accessMask[SEG_DATA] = 0xE;
  giveMemory(SEG_DATA, 0x10);
  Breakpoint br = record(BP_BREAK, 0x90);
  Breakpoint w2 = record(BP_WATCH_WRITE, 1, SEG_DATA);
  Breakpoint w4 = record(BP_WATCH_READ, 2, SEG_DATA);
  Breakpoint w6 = record(BP_WATCH_READ | BP_WATCH_WRITE, 3, SEG_DATA);
  Breakpoint tr = record(BP_TRACE, 0, SEG_DATA, 4);
  for (Breakpoint* b : {&br, &w2, &w4, &w6, &tr}) ASSERT_GT(core->addBreakpoint(b), 0);

  auto ids = [&](uint32_t mask) {
    std::vector<int> out;
    for (Breakpoint** p = core->getBreakpoints(static_cast<BPtype>(mask)); *p; ++p) out.push_back((*p)->id);
    return out;
  };
  EXPECT_EQ(ids(2), (std::vector<int>{w2.id, w6.id}));
  EXPECT_EQ(ids(4), (std::vector<int>{w4.id, w6.id}));
  EXPECT_EQ(ids(6), (std::vector<int>{w2.id, w4.id, w6.id}));
  EXPECT_EQ(ids(1 | 8), (std::vector<int>{br.id, tr.id}));
  EXPECT_TRUE(ids(0).empty());

  EXPECT_EQ(core->removeBreakpoint(-3), -3);
  EXPECT_EQ(core->removeBreakpoint(w4.id), 1);
  EXPECT_EQ(core->removeBreakpoint(w4.id), -1);
  EXPECT_EQ(core->removeBreakpoint(0), 4);
  EXPECT_EQ(device->cycle(3), nullptr);  // no tracepoint left to report
}

TEST_F(FakeDeviceTest, RemovedRecordsAreNeverHandedOut) {
  giveMemory(SEG_DATA, 0x40);
  chip->script.accesses.push_back({SEG_DATA, 0x8, BP_WATCH_READ});
  Breakpoint w = record(BP_WATCH_READ, 0x8, SEG_DATA);
  const int id = core->addBreakpoint(&w);
  device->cycle(3);  // queued three times
  EXPECT_EQ(core->removeBreakpoint(id), 1);
  chip->script.accesses.clear();
  EXPECT_EQ(core->step(1), nullptr);

  // A tracepoint that is the standing halt reason: once removed, cycle must not answer it again.
  Breakpoint t = record(BP_TRACE, 0x10, SEG_DATA, 1);
  chip->script.memory[SEG_DATA][0x10] = 9;
  const int tid = core->addBreakpoint(&t);
  ASSERT_NE(device->cycle(1), nullptr);
  EXPECT_EQ(core->removeBreakpoint(tid), 1);
  EXPECT_EQ(device->cycle(1), nullptr);
}

struct SelfRemoval {
  int removeId = 0;
};

TEST_F(FakeDeviceTest, CallbackMayRemoveBreakpointsWhileBeingCalled) {
  core->pokeReg(0x100, 0x700);
  static SelfRemoval removal;
  auto remover = [](Core* c, Breakpoint* self) {
    c->removeBreakpoint(removal.removeId);  // the other record of this address
    c->removeBreakpoint(self->id);          // and itself
    return 2;
  };
  Breakpoint a = record(BP_BREAK, 0x702);
  a.breakCallback = remover;
  Breakpoint b = record(BP_BREAK, 0x702);
  b.userData = &b;
  core->addBreakpoint(&a);
  removal.removeId = core->addBreakpoint(&b);
  EXPECT_EQ(core->step(1), nullptr);  // the removed records are neither halt reason nor queued
  EXPECT_EQ(core->step(1), nullptr);
  EXPECT_EQ(core->getBreakpoints(BP_BREAK)[0], nullptr);
}

TEST_F(FakeDeviceTest, BreakInstructionRecordComesFirst) {
  core->pokeReg(0x100, 0x800);
  chip->script.program[0x800] = 0x9598;
  core->pokeReg(0x100, 0x800);  // reload the instruction word at the new address
  Breakpoint b = record(BP_BREAK, 0x802);
  const int id = core->addBreakpoint(&b);
  Breakpoint* halt = core->step(1);
  ASSERT_NE(halt, nullptr);
  EXPECT_EQ(halt->type, 16u);
  EXPECT_EQ(halt->address, 0x800u);
  EXPECT_EQ(halt->hitAddress, 0x800u);
  EXPECT_EQ(halt->hitCount, 1);
  EXPECT_EQ(halt->coreIndex, 0u);
  EXPECT_EQ(halt->breakCallback, nullptr);
  Breakpoint* next = core->step(1);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->id, id);
}

TEST_F(FakeDeviceTest, TracepointFilingRules) {
  giveMemory(SEG_DATA, 0x20, 0);
  Breakpoint named = record(BP_TRACE, 0, SEG_DATA, 4);
  named.text[0] = 'x';
  EXPECT_EQ(core->addBreakpoint(&named), -1);

  testing::internal::CaptureStderr();
  Breakpoint unreadable = record(BP_TRACE, 0x100, SEG_DATA, 4);
  EXPECT_EQ(core->addBreakpoint(&unreadable), -1);
  Breakpoint huge = record(BP_TRACE, 0, SEG_DATA, 1ull << 40);  // never allocated
  EXPECT_EQ(core->addBreakpoint(&huge), -1);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              HasSubstr("Tracepoint at seg=1 addr=0x100 size=0x4 failed, location unreadable\n"));

  // The snapshot starts as zeros: memory holding a non-zero byte reports once.
  chip->script.memory[SEG_DATA][3] = 5;
  Breakpoint t = record(BP_TRACE, 0, SEG_DATA, 4);
  Breakpoint same = t;
  const int id = core->addBreakpoint(&t);
  EXPECT_GT(core->addBreakpoint(&same), id);  // no duplicate test for tracepoints
  Breakpoint* halt = device->cycle(1);
  ASSERT_NE(halt, nullptr);
  EXPECT_EQ(halt->id, id);
  core->removeBreakpoint(same.id);
  EXPECT_EQ(core->step(1), nullptr);
  EXPECT_EQ(device->cycle(2), nullptr);
}

TEST_F(FakeDeviceTest, TracepointOverAPartlyReadableRangeWatchesOnlyWhatIsRead) {
  giveMemory(SEG_DATA, 0x10, 0);
  Breakpoint t = record(BP_TRACE, 0x0C, SEG_DATA, 8);  // bytes 0x10.. do not exist
  ASSERT_GT(core->addBreakpoint(&t), 0);
  EXPECT_EQ(device->cycle(2), nullptr);  // unread bytes are not taken for changed data
  chip->script.memory[SEG_DATA][0x0F] = 1;
  EXPECT_NE(device->cycle(1), nullptr);
}
