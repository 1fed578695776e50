// The plug-in's program, interrupt, sleep, run-control and example tests of KeltoB-03, run in-process
// with the checking mode attached to every device they create, from its power-on reset: every pass
// the repeat test leaves out and every function call an activity gate leaves out runs anyway, and
// one that changes the store fails the running test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "family_b/model/Vsim_top.h"
#include "frame/Model_device.h"
#include "tests/support/plugin_host.h"

namespace {

std::vector<std::unique_ptr<kelto_b::Vsim_top::RepeatCheck>>& attachedChecks() {
  static std::vector<std::unique_ptr<kelto_b::Vsim_top::RepeatCheck>> checks;
  return checks;
}

// Whether every test that ran names a device of another build (KeltoB-01, -02, -04 to -09).
bool onlyOtherBuildsRan() {
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const ::testing::TestInfo& test = *suite.GetTestInfo(j);
      if (!test.should_run()) continue;
      const std::string name = test.name();
      const size_t at = name.find("KeltoB_0");
      if (at == std::string::npos || name.compare(at, 9, "KeltoB_03") == 0) return false;
    }
  }
  return true;
}

// After the last test: the checks attached to the devices saw passes and calls left out (the mode
// was on, not just attached to devices that never ran).
class ChecksSawWorkLeftOut : public ::testing::Environment {
 public:
  void TearDown() override {
    // The suites also run on the other builds' devices, through their plug-ins loaded from file: a
    // run made only of those tests creates no device here.
    if (attachedChecks().empty() && onlyOtherBuildsRan()) return;
    uint64_t passes = 0, calls = 0;
    for (const auto& check : attachedChecks()) {
      passes += check->predicted;
      calls += check->gates_settled;
    }
    EXPECT_GT(attachedChecks().size(), 0u) << "no device was created in-process";
    EXPECT_GT(passes, 0u) << "no pass was left out under the checking mode";
    EXPECT_GT(calls, 0u) << "no gated call was left out under the checking mode";
  }
};
const auto* const kChecksSawWorkLeftOut = ::testing::AddGlobalTestEnvironment(new ChecksSawWorkLeftOut);

}  // namespace

void plugin_host_created(Model* device) {
  attachedChecks().push_back(std::make_unique<kelto_b::Vsim_top::RepeatCheck>());
  kelto_b::Vsim_top::RepeatCheck& check = *attachedChecks().back();
  check.on_wrong = [](const char* what) { ADD_FAILURE() << what; };
  static_cast<kelto_b::Vsim_top*>(dynamic_cast<Model_device&>(*device).m_model)->m_repeatCheck = &check;
}
