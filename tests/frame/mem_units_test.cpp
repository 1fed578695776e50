// Memory units over model storage and the memory facade's unit registry.
#include <gmock/gmock.h>

#include "frame/MemUnit.h"

using ::testing::HasSubstr;

TEST(VerilogMemUnit, SnapshotOfStorageBytes) {
  uint8_t storage[2] = {1, 0};
  VerilogMemUnit unit("bits9", 0x40, storage, 9);
  EXPECT_EQ(unit.getSize(), 2u);  // a partial byte counts as one
  EXPECT_EQ(unit.getBits(), 9u);
  EXPECT_EQ(unit.getAddress(), 0x40u);
  EXPECT_EQ(unit.getName(), "bits9");
  EXPECT_EQ(unit.isChanged(0, 0), 1);  // the snapshot starts as zeros
  EXPECT_EQ(unit.update(0, 0), 2);
  EXPECT_EQ(unit.isChanged(0, 0), 0);
  storage[1] = 7;
  EXPECT_EQ(unit.isChanged(0, 1), 0);  // a partial range looks at its own bytes only
  EXPECT_EQ(unit.isChanged(1, 1), 1);

  std::vector<uint8_t> bytes(2);
  EXPECT_EQ(unit.read(0, 0, bytes), 1);
  EXPECT_EQ(bytes[1], 7);
  EXPECT_EQ(unit.write(1, 2, std::vector<uint8_t>{9}), 1);  // second argument: the end index
  EXPECT_EQ(storage[1], 9);
}

TEST(VerilogMemUnit, NullStorageIsUnreadable) {
  VerilogMemUnit unit("none", 0, nullptr, 8);
  std::vector<uint8_t> bytes(1);
  EXPECT_EQ(unit.read(0, 0, bytes), -1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(unit.isChanged(0, 0), -1);
  EXPECT_EQ(unit.update(0, 0), -1);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              HasSubstr("Have issues to read the value of VerilogMemUnit\n"));
}

namespace {
// A unit that counts its destructions.
struct CountedUnit : VerilogMemUnit {
  int* deaths;
  CountedUnit(const std::string& name, int* d) : VerilogMemUnit(name, 0, nullptr, 8), deaths(d) {}
  ~CountedUnit() override { ++*deaths; }
};
}  // namespace

TEST(MemFacade, RegistryByIdAndName) {
  int deathsFirst = 0, deathsSecond = 0, deathsOther = 0;
  auto* first = new CountedUnit("N/A", &deathsFirst);
  {
    MemFacade facade(nullptr, 0);
    facade.addMemUnit(5, first);
    facade.addMemUnits({{3, new CountedUnit("other", &deathsOther)}});
    EXPECT_TRUE(facade.exists(5));
    EXPECT_FALSE(facade.exists(4));
    EXPECT_EQ(facade.getMemUnit(4u), nullptr);
    EXPECT_EQ(facade.getMemUnit(std::string("N/A")), first);
    EXPECT_EQ(facade.getMemUnit(std::string("N/")), nullptr);  // exact names only
    auto* second = new CountedUnit("N/A", &deathsSecond);
    facade.addMemUnit(5, second);  // replaces; the first belongs to the caller again
    EXPECT_EQ(facade.getMemUnit(5u), second);
  }
  EXPECT_EQ(deathsFirst, 0);
  EXPECT_EQ(deathsSecond, 1);
  EXPECT_EQ(deathsOther, 1);
  delete first;
}
